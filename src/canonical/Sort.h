// The two sorts that work out an order of the entries first and gather through it afterwards.
// Both leave the first entry at a position ahead of, or in place of, its repeats.
#pragma once

#include <algorithm>
#include <span>

#include "canonical/Entries.h"
#include "model/Allocate.h"
#include "model/Arrays.h"

namespace sparsearray {

/// Lists each row's entries by column without comparing any, the first alone where a column
/// repeats. Returns how many it listed.
Index OrderBySpanScan(Rows source, std::span<Index> sortPermutation);

/// The indices of `keys` in ascending order of key, by the runtime's sort. Of equal keys the
/// earliest comes first.
Owned<IndexVector> OrderByEngine(std::span<const Index> keys);

/// The entries that `order` lists, in that order. None may leave its row, and only a vector's may
/// be left out.
template <class T>
Owned<TypedCSR<T>> Gather(const Entries<T> source, std::span<const Index> order) {
  auto result = AllocateCSR<T>(source.extents, std::ssize(order));
  PollAbort();
  std::ranges::copy(source.rowPointers, result->rowPointers);
  result->rowPointers[source.RowCount()] = std::ssize(order);
  Index* const newColumns = result->columnIndices;
  const std::span<T> newValues = ValuesOf<T>(*result);
  for (Index place = 0; place < std::ssize(order); ++place) {
    newColumns[place] = source.columnIndices[order[place]];
    newValues[place] = source.values[order[place]];
  }
  return result;
}

/// Costs each row its entries plus the span between its outermost columns.
template <class T>
Owned<TypedCSR<T>> SortRowsBySpanScan(const Entries<T>& source) {
  const auto sortPermutation = Block<Index>::Uninitialized(source.EntryCount());
  const Index count = OrderBySpanScan(source, sortPermutation.Elements());
  return Gather(source, sortPermutation.Elements().first(count));
}

/// For a vector; costs nothing in proportion to its length.
template <class T>
Owned<TypedCSR<T>> SortByEnginePermutation(const Entries<T>& source) {
  const auto sortOrder = OrderByEngine(source.columnIndices);
  return Gather(source, sortOrder->Elements());
}

}  // namespace sparsearray
