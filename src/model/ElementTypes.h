// The fourteen element types.
#pragma once

#include <concepts>
#include <cstdint>
#include <type_traits>

#include "platform/Runtime.h"

namespace sparsearray {

using Integer8 = std::int8_t;
using UnsignedInteger8 = std::uint8_t;
using Integer16 = std::int16_t;
using UnsignedInteger16 = std::uint16_t;
using Integer32 = std::int32_t;
using UnsignedInteger32 = std::uint32_t;
using Integer64 = std::int64_t;
using UnsignedInteger64 = std::uint64_t;

/// IEEE binary16. Nothing computes with it, so its bits are enough.
struct Real16 {
  std::uint16_t bits;

  bool IsZero() const { return (bits & 0x7FFF) == 0; }
  bool IsNaN() const { return (bits & 0x7FFF) > 0x7C00; }
};
using Real32 = float;
using Real64 = double;

template <class Part>
struct Complex {
  Part real;
  Part imaginary;
};
using ComplexReal32 = Complex<Real32>;
using ComplexReal64 = Complex<Real64>;

/// Holds one reference while it is stored.
using InertExpression = Expr*;

// The one list of element types, in the order of the exports: X(type, NumericArrayTypeCode).
#define SPARSEARRAY_NUMERIC_TYPES(X) \
  X(Integer8, 1)                     \
  X(UnsignedInteger8, 2)             \
  X(Integer16, 3)                    \
  X(UnsignedInteger16, 4)            \
  X(Integer32, 5)                    \
  X(UnsignedInteger32, 6)            \
  X(Integer64, 7)                    \
  X(UnsignedInteger64, 8)            \
  X(Real16, 13)                      \
  X(Real32, 9)                       \
  X(Real64, 10)                      \
  X(ComplexReal32, 11)               \
  X(ComplexReal64, 12)
#define SPARSEARRAY_EXPRESSION_TYPES(X) X(InertExpression, 0)
#define SPARSEARRAY_ELEMENT_TYPES(X) SPARSEARRAY_NUMERIC_TYPES(X) SPARSEARRAY_EXPRESSION_TYPES(X)

template <class T>
struct ElementType;

#define SPARSEARRAY_DESCRIBE(T, code)                   \
  template <>                                           \
  struct ElementType<T> {                               \
    static constexpr const char* name = #T;             \
    static constexpr Index numericArrayTypeCode = code; \
  };
SPARSEARRAY_ELEMENT_TYPES(SPARSEARRAY_DESCRIBE)
#undef SPARSEARRAY_DESCRIBE

/// Calls `visit.operator()<T>()` for each element type, in order.
template <class Visit>
void ForEachElementType(Visit visit) {
#define SPARSEARRAY_VISIT(T, code) visit.template operator()<T>();
  SPARSEARRAY_ELEMENT_TYPES(SPARSEARRAY_VISIT)
#undef SPARSEARRAY_VISIT
}

template <class T, class... Candidates>
concept OneOf = (std::same_as<T, Candidates> || ...);

template <class T>
concept Numeric = !std::same_as<T, InertExpression>;

template <class T>
concept ComplexNumber = std::same_as<T, Complex<decltype(T::real)>>;

/// Dense arrays of these types are packed arrays to the engine; the others are numeric arrays.
template <class T>
concept Packed = OneOf<T, Integer64, Real64, ComplexReal64>;

/// The type that kernels work in, so that types which differ only in sign share them.
template <class T>
using Signless = typename std::conditional_t<std::is_integral_v<T>, std::make_unsigned<T>,
                                             std::type_identity<T>>::type;

}  // namespace sparsearray
