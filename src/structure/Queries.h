// Questions about where the entries are. None reads a value, so each is compiled once; all answer
// in storage order, with repeats as stored. Adding an index base wraps.
#pragma once

#include <span>
#include <type_traits>

#include "model/Arrays.h"
#include "model/Lifetime.h"
#include "model/Pattern.h"
#include "structure/EnsureCSR.h"

namespace sparsearray {

/// Each entry's column plus `indexBase` as an n x 1 array, or `{}`. Engine data answers first.
Owned<Expr> ColumnIndexes(const SparseArray& array, Index indexBase);

/// A new vector of `columns` plus `indexBase`.
Owned<IndexVector> ListColumns(std::span<const Index> columns, Index indexBase);

/// One such vector a row; the rows without entries share an empty one.
Owned<ListVector> ListColumnsByRow(const Pattern& pattern, Index indexBase);

template <class T, int Rank>
Owned<std::conditional_t<Rank == 1, IndexVector, ListVector>> AdjacencyLists(SparseArray& array,
                                                                             Index indexBase) {
  if constexpr (Rank == 1) {
    if (PatternOf(array).EntryCount() == 0) return ListColumns({}, indexBase);
    return ListColumns(PatternOf(EnsureCSR<T, Rank>(array)).ColumnIndices(), indexBase);
  } else {
    return ListColumnsByRow(PatternOf(EnsureCSR<T, Rank>(array)), indexBase);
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
