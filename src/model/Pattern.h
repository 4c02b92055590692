// Where an array's entries are, whatever its element type.
#pragma once

#include <algorithm>
#include <span>

#include "model/Records.h"
#include "platform/Checked.h"

namespace sparsearray {

/// The words of a `CSR` or of engine data as they stand. Another module may have written them,
/// so the blocks are reached through the accessors, which raise 27 for one that is missing.
struct Pattern {
  Index rank;
  const Index* dimensions;
  const Index* rowPointers;
  const Index* columnIndices;  // 1-based in engine data, 0-based in a `CSR`
  Index nonzeroCount;

  /// Any rank but 1 counts as a matrix, but one of rank 0 or below has no extent to count (27).
  Index RowCount() const {
    if (rank == 1) return 1;
    Require(rank > 1, ArrayTypeErrorCode);
    return StoredBlock(dimensions, 1)[0];
  }
  Index RowPointerCount() const { return WrappingAdd(RowCount(), 1); }
  Index EntryCount() const { return std::max<Index>(nonzeroCount, 0); }

  std::span<const Index> Extents() const { return StoredBlock(dimensions, rank); }
  std::span<const Index> RowPointers() const { return StoredBlock(rowPointers, RowPointerCount()); }
  std::span<const Index> ColumnIndices() const { return StoredBlock(columnIndices, EntryCount()); }

  void RequireRank(Index classRank) const { Require(rank == classRank, ArrayTypeErrorCode); }
};

inline Pattern PatternOf(const CSR& csr) {
  return {csr.rank, csr.dimensions, csr.rowPointers, csr.columnIndices, csr.nonzeroCount};
}

inline Pattern PatternOf(const EngineSparseArrayData& data) {
  return {data.dimensionRecord->rank, data.dimensionRecord->extents, data.rowPointers,
          data.columnIndices, data.nonzeroCount};
}

/// From the instance's `CSR` if it has one, else from its engine data; 27 with neither.
inline Pattern PatternOf(const SparseArray& array) {
  if (HasCSR(array)) return PatternOf(*array.csrRecord);
  Require(array.sparseArrayData != nullptr, ArrayTypeErrorCode);
  return PatternOf(*array.sparseArrayData);
}

/// Whether row pointers start at 0, never decrease and end at `entryCount`.
bool RowPointersAreSound(std::span<const Index> rowPointers, Index entryCount);

}  // namespace sparsearray
