// The three sorts. Each works out an order from the pattern alone and then gathers through it.
// An order lists, row by row, the offsets of the row's entries by ascending column.
#pragma once

#include <algorithm>
#include <span>

#include "canonical/Entries.h"
#include "model/Allocate.h"
#include "model/Arrays.h"

namespace sparsearray {

/// Lists only the first entry where a column repeats, and returns how many it listed.
Index OrderBySpanScan(Rows source, std::span<Index> sortPermutation);

/// The indices of `keys` in ascending order of key, by the runtime's sort. Of equal keys the
/// earliest comes first.
Owned<IndexVector> OrderByEngine(std::span<const Index> keys);

Block<Index> OrderByTransposing(Rows source);

/// The entries that `order` lists. Only a vector's order may leave some out.
template <class T>
Owned<TypedCSR<T>> Gather(const Entries<T> source, std::span<const Index> order) {
  auto result = AllocateCSR<T>(source.extents, std::ssize(order));
  PollAbort();
  Index* const newRowPointers = result->rowPointers;
  Index* const newColumns = result->columnIndices;
  const std::span<T> newValues = ValuesOf<T>(*result);
  std::ranges::copy(source.rowPointers, newRowPointers);
  newRowPointers[source.RowCount()] = std::ssize(order);

  for (Index row = 0; row < source.RowCount(); ++row) {
    const Index start = newRowPointers[row];
    const Index end = newRowPointers[row + 1];
    for (Index place = start; place < end; ++place) {
      const Index entry = start + order[place];
      newColumns[place] = source.columnIndices[entry];
      newValues[place] = source.values[entry];
    }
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
  return Gather(source, OrderByEngine(source.columnIndices)->Elements());
}

/// For a matrix; linear in its entries, rows and columns, however far apart the entries lie.
template <class T>
Owned<TypedCSR<T>> SortRowsByTransposing(const Entries<T>& source) {
  return Gather(source, OrderByTransposing(source).Elements());
}

}  // namespace sparsearray
