// Questions about where the entries are. None reads a value, so the work of each is compiled once;
// `AdjacencyLists` and `BandWidth` are templates over the element type only to give a generic array
// its storage. All answer in storage order, with repeats as stored. Adding an index base wraps.
#pragma once

#include <span>
#include <type_traits>

#include "model/Arrays.h"
#include "model/Lifetime.h"
#include "model/Pattern.h"
#include "structure/EnsureCSR.h"
#include "structure/ListVector.h"

namespace sparsearray {

/// Each entry's column plus `indexBase` as an n x 1 array, or `{}`. Engine data answers first.
Owned<Expr> ColumnIndexes(const SparseArray& array, Index indexBase);

void CopyShifted(std::span<const Index> indices, Index offset, std::span<Index> target);

/// Gives each row that has entries a vector of its own in `lists`.
void ListColumnsByRow(const Pattern& pattern, Index indexBase, ListVector& lists);

/// Each entry's column plus `indexBase`: as one vector, or for a matrix as one vector a row, where
/// the rows without entries share an empty one.
template <class T, int Rank>
Owned<std::conditional_t<Rank == 1, IndexVector, ListVector>> AdjacencyLists(SparseArray& array,
                                                                             Index indexBase) {
  // The result is made first, so that a failure there leaves the argument unconverted.
  if constexpr (Rank == 1) {
    const Index count = PatternOf(array).EntryCount();
    auto list = NewArray<Index, 1>({count});
    PollAbort();
    if (count > 0) {
      const Pattern pattern = PatternOf(EnsureCSR<T, Rank>(array));
      CopyShifted(pattern.ColumnIndices(), indexBase, list->Elements());
    }
    return list;
  } else {
    const Index rows = PatternOf(array).RowCount();
    const auto emptyRowVector = NewArray<Index, 1>({0});
    auto lists = CreateFilledListVector(emptyRowVector.get(), rows);
    PollAbort();
    ListColumnsByRow(PatternOf(EnsureCSR<T, Rank>(array)), indexBase, *lists);
    return lists;
  }
}

Owned<Expr> ListPositions(const SparseArray& array, int rank, Index positionCount);

/// The 1-based positions of the first entries, one a row, or `{}`; 26 for a count out of range.
template <int Rank>
Owned<Expr> NonzeroPositions(const SparseArray& array, Index positionCount) {
  return ListPositions(array, Rank, positionCount);
}

Owned<IndexVector> MeasureBand(const Pattern& pattern);

/// How far the entries reach below and above the diagonal, each at least 0.
template <class T>
Owned<IndexVector> BandWidth(SparseArray& array) {
  return MeasureBand(PatternOf(EnsureCSR<T, 2>(array)));
}

}  // namespace sparsearray
