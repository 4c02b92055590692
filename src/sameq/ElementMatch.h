// When two stored values count as the same. Equal bits always do.
#pragma once

#include <algorithm>
#include <cmath>
#include <concepts>
#include <limits>

#include "model/ElementTypes.h"

namespace sparsearray {

template <std::integral T>
bool ElementsMatch(T first, T second) {
  return first == second;
}

/// Equal or unordered: the two zeros match, and a NaN matches anything.
template <std::floating_point T>
bool ElementsMatch(T first, T second) {
  return !std::islessgreater(first, second);
}

inline bool ElementsMatch(Real16 first, Real16 second) {
  return first.bits == second.bits || first.IsNaN() || second.IsNaN() ||
         (first.IsZero() && second.IsZero());
}

template <class Part>
inline constexpr Part ComponentTolerance = std::numeric_limits<Part>::epsilon();

/// As for reals, or else of one sign and closer than the tolerance relative to the larger.
template <class Part>
bool ComponentMatch(Part first, Part second) {
  if (ElementsMatch(first, second)) return true;
  if (first == 0 || second == 0 || (first < 0) != (second < 0)) return false;
  const Part magnitude = std::max(std::abs(first), std::abs(second));
  const Part distance = std::abs(first - second);
  // Scaling a small magnitude down would lose bits to underflow, so its distance is scaled up.
  constexpr Part reciprocal = 1 / ComponentTolerance<Part>;
  return magnitude >= 1 ? magnitude * ComponentTolerance<Part> > distance
                        : magnitude > distance * reciprocal;
}

template <class Part>
bool ElementsMatch(Complex<Part> first, Complex<Part> second) {
  return ComponentMatch(first.real, second.real) &&
         ComponentMatch(first.imaginary, second.imaginary);
}

}  // namespace sparsearray
