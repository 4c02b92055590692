// Finding and dropping the entries that canonical form has no room for: implicit values, and all
// but the first of the others at one position.
#pragma once

#include <algorithm>
#include <cmath>
#include <concepts>
#include <span>
#include <utility>

#include "canonical/Entries.h"
#include "model/Allocate.h"

namespace sparsearray {

/// Zero of either sign, or NaN; for a complex number, in both parts.
template <Numeric T>
bool IsImplicitElement(T value) {
  if constexpr (ComplexNumber<T>) {
    return IsImplicitElement(value.real) && IsImplicitElement(value.imaginary);
  } else if constexpr (std::same_as<T, Real16>) {
    return value.IsZero() || value.IsNaN();
  } else if constexpr (std::floating_point<T>) {
    return !std::islessgreater(value, T{0});
  } else {
    return value == 0;
  }
}

// Two ways to tell a repeat. A pass calls `Start`, then `IsFirst` for the entries that are not
// implicit, in storage order. It may skip a row whose columns strictly increase, which holds no
// repeat; each rule stays right for the rows after it.

/// For a vector: a repeat follows its first entry directly. Sorting brings the others together.
struct AdjacentRepeats {
  Index lastKeptPosition = -1;

  void Start() { lastKeptPosition = -1; }
  bool IsFirst(Index /*row*/, Index column) {
    return std::exchange(lastKeptPosition, column) != column;
  }
};

/// For a matrix: stamping with the row number spares clearing the table between rows.
struct StampedRepeats {
  std::span<Index> columnLastRow;

  void Start() const { std::ranges::fill(columnLastRow, -1); }
  bool IsFirst(Index row, Index column) const {
    return std::exchange(columnLastRow[column], row) != row;
  }
};

struct CanonicalCount {
  Index keptCount = 0;
  bool rowsOrdered = true;  // as far as the kept entries go
};

/// Counts what is kept and whether it is in order; 26 for a column out of range.
template <class T, class Repeats>
CanonicalCount CountCanonicalEntries(const Entries<T> source, Repeats repeats) {
  PollAbort();
  repeats.Start();
  const Index columnCount = source.ColumnCount();
  CanonicalCount count;
  for (Index row = 0; row < source.RowCount(); ++row) {
    const auto columns = source.ColumnsOf(row);
    const auto values = source.values.subspan(source.rowPointers[row], columns.size());
    if (columns.empty()) continue;

    // An increasing row holds no repeat, and is in range if its ends are. Once some row was out of
    // order, looking for such rows costs more than it saves.
    if (count.rowsOrdered && PositionsStrictlyIncreasing(columns)) {
      Require(columns.front() >= 0 && columns.back() < columnCount, PartRangeErrorCode);
      for (const T value : values) count.keptCount += !IsImplicitElement(value);
      continue;
    }

    Index lastKeptColumn = -1;
    for (Index entry = 0; entry < std::ssize(columns); ++entry) {
      const Index column = columns[entry];
      Require(IsWithin(column, columnCount), PartRangeErrorCode);
      if (IsImplicitElement(values[entry]) || !repeats.IsFirst(row, column)) continue;
      ++count.keptCount;
      count.rowsOrdered &= column > lastKeptColumn;
      lastKeptColumn = column;
    }
  }
  return count;
}

/// The `keptCount` entries that `CountCanonicalEntries` keeps, in storage order.
template <class T, class Repeats>
Owned<TypedCSR<T>> CompactCSR(const Entries<T> source, Repeats repeats, Index keptCount) {
  auto result = AllocateCSR<T>(source.extents, keptCount);
  PollAbort();
  repeats.Start();
  Index* const newRowPointers = result->rowPointers;
  Index* const newColumns = result->columnIndices;
  const std::span<T> newValues = ValuesOf<T>(*result);

  Index kept = 0;
  newRowPointers[0] = 0;
  for (Index row = 0; row < source.RowCount(); ++row) {
    const Index start = source.rowPointers[row];
    const Index end = source.rowPointers[row + 1];
    const bool distinct = PositionsStrictlyIncreasing(source.ColumnsOf(row));
    // Each entry is written and only a kept one is stepped over: a branch would often mispredict.
    for (Index entry = start; entry < end && kept < keptCount; ++entry) {
      const Index column = source.columnIndices[entry];
      const T value = source.values[entry];
      newColumns[kept] = column;
      newValues[kept] = value;
      const bool counts = !IsImplicitElement(value);
      kept += distinct ? counts : counts && repeats.IsFirst(row, column);
    }
    newRowPointers[row + 1] = kept;
  }
  return result;
}

}  // namespace sparsearray
