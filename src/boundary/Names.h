// The class names and registry keys. They are constants, since the runtime may keep the pointers.
#pragma once

#include <array>
#include <initializer_list>
#include <string_view>

#include "model/ElementTypes.h"

namespace sparsearray {

/// A NUL-terminated text. One that is too long does not compile.
using Name = std::array<char, 48>;

consteval Name Join(std::initializer_list<std::string_view> words) {
  Name name{};
  std::size_t length = 0;
  for (const std::string_view word : words) {
    for (const char letter : word) name.at(length++) = letter;
  }
  name.at(length) = '\0';
  return name;
}

/// `head`, the element type and `tail`. A complex type is two words, parted by `separator`.
template <class T>
consteval Name NameAround(const char* head, const char* separator, const char* tail) {
  if constexpr (ComplexNumber<T>) {
    return Join({head, "Complex", separator, ElementType<decltype(T::real)>::name, tail});
  } else {
    return Join({head, ElementType<T>::name, tail});
  }
}

inline constexpr const char* genericClassName = "SparseArray";

template <class T, int Rank>
inline constexpr Name className = NameAround<T>("SparseArray`", "`", Rank == 1 ? "`L1" : "`L2");

template <class T, int Rank>
inline constexpr Name eternalSparseArrayKey = NameAround<T>("_Eternal_SparseArray__", "__",
                                                            Rank == 1 ? "_1" : "_2");

template <class T>
inline constexpr Name eternalCSRKey = NameAround<T>("_Eternal_CSR__", "__", "");

}  // namespace sparsearray
