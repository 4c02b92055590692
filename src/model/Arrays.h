// The runtime's dense arrays and Lists, typed.
#pragma once

#include <algorithm>
#include <array>
#include <span>

#include "model/ElementTypes.h"
#include "model/Globals.h"
#include "platform/Owned.h"

namespace sparsearray {

/// A runtime array whose element type and rank are known.
template <class T, int Rank>
struct Array : RuntimeArray {
  /// All elements, row by row.
  std::span<T> Elements() const {
    Index count = 1;
    for (int axis = 0; axis < Rank; ++axis) count = MultiplySizes(count, extents[axis]);
    return StoredBlock(static_cast<T*>(elements), count);
  }
};

using IndexVector = Array<Index, 1>;
using IndexMatrix = Array<Index, 2>;

/// An array whose elements the caller writes. 26 for a negative extent, 53 when it is too large.
RuntimeArray* CreateArray(Index typeCode, Index elementSize, std::span<const Index> extents);

template <class T, int Rank>
Owned<Array<T, Rank>> NewArray(const std::array<Index, Rank>& extents) {
  return Adopt(static_cast<Array<T, Rank>*>(
      CreateArray(ElementType<T>::numericArrayTypeCode, sizeof(T), extents)));
}

/// A copy of `elements` as a rank-1 array.
template <class T>
Owned<Array<T, 1>> NewVector(std::span<const T> elements) {
  auto vector = NewArray<T, 1>({std::ssize(elements)});
  std::ranges::copy(elements, vector->Elements().begin());
  return vector;
}

/// The array as a packed-array or numeric-array expression, as its element type demands.
template <class T, int Rank>
Owned<Expr> ToExpression(const Owned<Array<T, Rank>>& array) {
  return Adopt(Packed<T> ? CreateQTensorExpr(array.get()) : CreateQNumericArrayExpr(array.get()));
}

/// The array in an expression; empty when it is not an array of this element type and rank.
template <class T, int Rank>
Owned<Array<T, Rank>> ArrayIn(Expr* expression) {
  RuntimeArray* array = nullptr;
  const auto test = Packed<T> ? TestGet_QTensor : TestGet_QNumericArray;
  if (!IsTrue(test(expression, ElementType<T>::numericArrayTypeCode, Rank, &array))) return nullptr;
  return Adopt(static_cast<Array<T, Rank>*>(array));
}

/// A List that holds a reference of its own to each of `elements`.
Owned<Expr> NewList(std::span<Expr* const> elements);

inline Owned<Expr> EmptyList() { return NewList({}); }

}  // namespace sparsearray
