// What an array tells about itself. The sizes come from the `CSR` where there is one; the parts
// come from the engine data where there is that.
#pragma once

#include <type_traits>

#include "model/Arrays.h"
#include "model/ElementTypes.h"
#include "model/Pattern.h"
#include "model/Records.h"

namespace sparsearray {

/// An estimate of the bytes that the storage takes; 8 without a `CSR`.
template <class T, int Rank>
Index ByteCount(const SparseArray& array) {
  if (!HasCSR(array)) return 8;
  const Pattern pattern = PatternOf(array);
  // Unsigned, since an estimate may wrap but never raises. Without extents there are no rows.
  const Index rowPointerCount = pattern.rank < 1 ? 1 : pattern.RowPointerCount();
  const UnsignedInteger64 words = WrappingAdd(1 + Rank, rowPointerCount);
  const UnsignedInteger64 entries = pattern.EntryCount();
  return static_cast<Index>(8 * words + entries * (8 + sizeof(T)));
}

Owned<IndexVector> Dimensions(const SparseArray& array);

Index NonzeroLength(const SparseArray& array);

/// Stored entries per position, divided by one extent after the other.
Real64 DensityOf(Index entryCount, std::span<const Index> extents);

template <int Rank>
Real64 Density(const SparseArray& array) {
  const Pattern pattern = PatternOf(array);
  if (pattern.nonzeroCount == 0) return 0.0;
  Require(pattern.rank >= Rank, ArrayTypeErrorCode);
  return DensityOf(pattern.nonzeroCount, pattern.Extents().first(Rank));
}

/// The row pointers as a packed array: the engine's own where the instance has them.
Owned<Expr> RowIndexes(const SparseArray& array);

/// The stored values as an array, or as a List for expressions and when there are none.
template <class T>
Owned<Expr> NonzeroValues(const SparseArray& array) {
  if (const auto* data = array.sparseArrayData) {
    return Share(data->expressionParts->nonzeroValuesExpression);
  }
  const std::span<const T> values = ValuesOf<T>(CSROf(array));
  if constexpr (Numeric<T>) {
    return values.empty() ? EmptyList() : ToExpression(NewVector(values));
  } else {
    return NewList(values);
  }
}

/// An instance argument that the operation does not look at. The direct and C forms leave it
/// unread; the expression form still unpacks it, as it does every instance.
struct UnreadInstance {
  const SparseArray* address;
};

/// The value of every position without an entry: zero for a number, whatever the engine data says.
template <Numeric T>
T ImplicitValue(UnreadInstance /*array*/) {
  return {};
}

/// For expressions, the engine's own background where it has one, else 0.
template <std::same_as<InertExpression> T>
Owned<Expr> ImplicitValue(const SparseArray& array) {
  const auto* data = array.sparseArrayData;
  return Share(data != nullptr ? data->expressionParts->implicitValueExpression : integerZero);
}

}  // namespace sparsearray
