// Making the two records of an array.
#pragma once

#include <algorithm>
#include <concepts>
#include <span>

#include "model/ElementTypes.h"
#include "model/Lifetime.h"
#include "model/Records.h"
#include "platform/Owned.h"

namespace sparsearray {

/// Room for one record, which the caller fills at once.
template <class Record>
Record* AllocateRecord() {
  return Block<Record>::Uninitialized(1).Release();
}

/// The number of row pointers of a vector or matrix with these extents; 53 when it does not fit.
inline Index RowPointerCountFor(std::span<const Index> extents) {
  return extents.size() == 1 ? 2 : LoopCount(0, WrappingAdd(extents[0], 1));
}

/// A `CSR` of the given extents with room for `entryCount` entries. The caller writes all its row
/// pointers, column indices and values. Expression slots start null, so it can be freed half full.
template <class T>
Owned<TypedCSR<T>> AllocateCSR(std::span<const Index> extents, Index entryCount) {
  const Index rowPointerCount = RowPointerCountFor(extents);
  // The large sizes are tried before the runtime is asked for anything.
  MultiplySizes(entryCount, std::max(sizeof(T), sizeof(Index)));
  MultiplySizes(rowPointerCount, sizeof(Index));

  auto dimensions = Block<Index>::Uninitialized(std::ssize(extents));
  std::ranges::copy(extents, dimensions.Elements().begin());
  auto rowPointers = Block<Index>::Uninitialized(rowPointerCount);
  auto columnIndices = Block<Index>::Uninitialized(entryCount);
  auto values = Numeric<T> ? Block<T>::Uninitialized(entryCount) : Block<T>::Zeroed(entryCount);

  auto* csr = AllocateRecord<TypedCSR<T>>();
  *csr = {{.reservedHead = 0,
           .dimensions = dimensions.Release(),
           .rank = std::ssize(extents),
           .rowPointers = rowPointers.Release(),
           .columnIndices = columnIndices.Release(),
           .values = values.Release(),
           .nonzeroCount = entryCount,
           .reservedTail = 0,
           .referenceCount = 1}};
  return Adopt(csr);
}

/// A new instance that takes over `csr`.
template <class T, int Rank, class Stored>
Owned<Instance<T, Rank>> NewInstance(Owned<TypedCSR<Stored>> csr) {
  static_assert(std::same_as<Signless<T>, Signless<Stored>>);
  auto* array = AllocateRecord<Instance<T, Rank>>();
  *array = {
      {.sparseArrayData = nullptr, .csrTag = 1, .csrRecord = csr.release(), .referenceCount = 1}};
  return Adopt(array);
}

}  // namespace sparsearray
