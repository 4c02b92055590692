// The one way in for storage from outside: it is checked as it is copied.
#pragma once

#include <algorithm>
#include <span>

#include "model/Allocate.h"
#include "model/Arrays.h"
#include "model/Pattern.h"

namespace sparsearray {

/// An array as a caller or the engine gives it. Each block may be longer than it need be.
struct OutsideStorage {
  std::span<const Index> extents;
  std::span<const Index> rowPointers;
  std::span<const Index> columnIndices;  // 1-based
  Index entryCount;
  Expr* values;
};

/// The storage that engine data describes; 27 when it has another rank.
OutsideStorage StorageOf(const EngineSparseArrayData& data, int rank);

/// `storage` cut to the lengths that an array of this rank needs, with its rows checked.
OutsideStorage CheckShape(OutsideStorage storage, int rank);

/// Copies the row pointers, and the column indices made 0-based; 26 for one out of range.
void CopyPattern(const OutsideStorage& storage, CSR& csr);

/// Fills the slots from a List of exactly as many expressions.
void CopyValues(Expr* values, std::span<InertExpression> slots);

/// Fills the slots from the start of a rank-1 array of their element type.
template <Numeric T>
void CopyValues(Expr* values, std::span<T> slots) {
  const auto array = ArrayIn<T, 1>(values);
  Require(array != nullptr, ArrayTypeErrorCode);
  const auto elements = array->Elements();
  Require(elements.size() >= slots.size(), LengthMismatchErrorCode);
  PollAbort();
  std::ranges::copy(elements.first(slots.size()), slots.begin());
}

/// A `CSR` that keeps the invariants, or else an error with nothing left allocated.
template <class T>
Owned<TypedCSR<T>> BuildCSR(const OutsideStorage& given, int rank) {
  const OutsideStorage storage = CheckShape(given, rank);
  auto csr = AllocateCSR<T>(storage.extents, storage.entryCount);
  PollAbort();
  CopyPattern(storage, *csr);
  if (storage.entryCount > 0) {
    PollAbort();
    CopyValues(storage.values, ValuesOf<T>(*csr));
  }
  return csr;
}

}  // namespace sparsearray
