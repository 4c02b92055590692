// What the phases of canonicalization work on.
#pragma once

#include <span>

#include "model/Pattern.h"
#include "model/Records.h"

namespace sparsearray {

/// A pattern whose row pointers are known to be sound. The first phase to read the columns checks
/// those, and from then on the phases index with both freely.
struct Rows {
  std::span<const Index> extents;
  std::span<const Index> rowPointers;
  std::span<const Index> columnIndices;

  Index RowCount() const { return std::ssize(rowPointers) - 1; }
  Index ColumnCount() const { return extents.back(); }
  Index EntryCount() const { return std::ssize(columnIndices); }

  std::span<const Index> ColumnsOf(Index row) const {
    return columnIndices.subspan(rowPointers[row], rowPointers[row + 1] - rowPointers[row]);
  }
};

template <class T>
struct Entries : Rows {
  std::span<const T> values;
};

/// For a `CSR` that a phase has made, or whose row pointers are checked next.
template <class T>
Entries<T> EntriesOf(const CSR& csr) {
  const Pattern pattern = PatternOf(csr);
  return {{pattern.Extents(), pattern.RowPointers(), pattern.ColumnIndices()},
          ValuesOf<const T>(csr)};
}

inline bool PositionsStrictlyIncreasing(std::span<const Index> positions) {
  for (Index entry = 1; entry < std::ssize(positions); ++entry) {
    if (positions[entry] <= positions[entry - 1]) return false;
  }
  return true;
}

}  // namespace sparsearray
