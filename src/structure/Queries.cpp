/*
 * Answers where a sparse array's entries lie: as columns in any index base, as 1-based positions,
 * as one vector per row, or as reach from the diagonal. The queries work from row pointers and
 * column indices and write into a new array, or into lists that the caller made. Engine data holds
 * 1-based columns and a plain pattern 0-based ones, so ColumnIndexes and ListPositions pick their
 * offset by the source. Where row pointers drive a copy, what they give is checked against the
 * number of entries.
 */
#include "structure/Queries.h"

#include <algorithm>
#include <array>
#include <utility>

namespace sparsearray {
namespace {

/// `indices` plus `offset` as an n x 1 packed array.
Owned<Expr> ShiftedColumn(std::span<const Index> indices, Index offset) {
  const auto column = NewArray<Index, 2>({std::ssize(indices), 1});
  PollAbort();
  CopyShifted(indices, offset, column->Elements());
  return ToExpression(column);
}

/// The engine's 1-based column indices in another base, by the runtime's arithmetic.
Owned<Expr> Rebase(Expr* engineColumns, Index indexBase) {
  // The engine's columns are in base 1 already, so they are shared and not copied.
  if (indexBase == 1) return Share(engineColumns);
  const auto columns = ArrayIn<Index, 2>(engineColumns);
  Require(columns != nullptr, ArrayTypeErrorCode);
  const auto scalar = NewArray<Index, 0>({});
  // Only the difference from base 1 is added: base 0 adds -1, which turns columns 1 and 3 into 0
  // and 2.
  scalar->Elements().front() = WrappingSubtract(indexBase, 1);

  RuntimeArray* sum = nullptr;
  const auto status = QNumericArrayMathBinary(&sum, columns.get(), scalar.get(), arrayAdditionCode,
                                              ElementType<Index>::numericArrayTypeCode, 0);
  Require(status == 0, ArrayArithmeticErrorCode);
  return ToExpression(Adopt(static_cast<IndexMatrix*>(sum)));
}

/// The pairs (row, column + `offset`) of the first entries of a matrix.
Owned<Expr> ListPairs(std::span<const Index> rowPointers, std::span<const Index> allColumns,
                      Index offset, Index count) {
  const auto result = NewArray<Index, 2>({count, 2});
  PollAbort();
  const std::span<Index> pairs = result->Elements();
  Index written = 0;
  for (Index row = 1; row < std::ssize(rowPointers); ++row) {
    // The row's end is cut at `count`: with pointers 0, 2, 5 and a count of 3, row 1 gives two
    // pairs and row 2 only one.
    const auto columns = Slice(allColumns, rowPointers[row - 1], std::min(rowPointers[row], count));
    Index* pair = Slice(pairs, 2 * written, 2 * (written + std::ssize(columns))).data();
    for (const Index column : columns) {
      *pair++ = row;
      *pair++ = WrappingAdd(column, offset);
    }
    written += std::ssize(columns);
    // A later row could start past `count`, and its slice would then end before it starts.
    if (rowPointers[row] >= count) break;
  }
  // Foreign row pointers may cover fewer entries than the record says it has.
  Require(written == count, PartRangeErrorCode);
  return ToExpression(result);
}

}  // namespace

Owned<Expr> ColumnIndexes(const SparseArray& array, Index indexBase) {
  if (const auto* data = array.sparseArrayData) {
    return Rebase(data->expressionParts->columnIndicesExpression, indexBase);
  }
  const Pattern pattern = PatternOf(array);
  if (LoopCount(0, pattern.nonzeroCount) == 0) return EmptyList();
  return ShiftedColumn(pattern.ColumnIndices(), indexBase);
}

// `target` needs room for all of `indices`, as only their number ends the copy.
void CopyShifted(std::span<const Index> indices, Index offset, std::span<Index> target) {
  if (offset == 0) {
    std::ranges::copy(indices, target.begin());
  } else {
    std::ranges::transform(indices, target.begin(),
                           [offset](Index index) { return WrappingAdd(index, offset); });
  }
}

void ListColumnsByRow(const Pattern& pattern, Index indexBase, ListVector& lists) {
  const auto rowPointers = pattern.RowPointers();
  const auto columns = pattern.ColumnIndices();
  const Index rows = lists.fixedArray->elementCount;
  // The row pointers only give lengths here: each row goes on where the one before it ended.
  Index cursor = 0;
  for (Index row = 0; row < rows; ++row) {
    const Index length = WrappingSubtract(rowPointers[row + 1], rowPointers[row]);
    // The slot keeps the vector that the list was filled with.
    if (length <= 0) continue;
    // Comparing with what is left, and not adding to `cursor`, keeps a huge length from
    // overflowing.
    Require(length <= std::ssize(columns) - cursor, PartRangeErrorCode);
    auto list = NewArray<Index, 1>({length});
    CopyShifted(columns.subspan(cursor, length), indexBase, list->Elements());
    ReplaceSlot(lists, row, std::move(list));
    cursor += length;
  }
}

Owned<Expr> ListPositions(const SparseArray& array, int rank, Index positionCount) {
  // No positions are wanted, so neither the rank nor the pattern is looked at.
  if (positionCount == 0) return EmptyList();
  const Pattern pattern = PatternOf(array);
  pattern.RequireRank(rank);
  Require(positionCount > 0 && positionCount <= pattern.nonzeroCount, PartRangeErrorCode);

  // The columns are the engine's whenever it has some, and those are 1-based already.
  const auto* data = array.sparseArrayData;
  const auto columns = (data != nullptr ? PatternOf(*data) : pattern).ColumnIndices();
  const Index offset = data != nullptr ? 0 : 1;
  return rank == 1 ? ShiftedColumn(Slice(columns, 0, positionCount), offset)
                   : ListPairs(pattern.RowPointers(), columns, offset, positionCount);
}

Owned<IndexVector> MeasureBand(const Pattern& pattern) {
  const Index rows = LoopCount(0, pattern.RowCount());
  const auto rowPointers = pattern.RowPointers();
  const auto columns = pattern.ColumnIndices();
  Index lowerBandwidth = 0;
  Index upperBandwidth = 0;
  for (Index row = 0; row < rows; ++row) {
    for (const Index column : Slice(columns, rowPointers[row], rowPointers[row + 1])) {
      // An entry at row 3, column 1 raises the lower reach to 2, while its upper distance of -2
      // loses to the starting 0.
      lowerBandwidth = std::max(lowerBandwidth, WrappingSubtract(row, column));
      upperBandwidth = std::max(upperBandwidth, WrappingSubtract(column, row));
    }
  }
  return NewVector<Index>(std::array{lowerBandwidth, upperBandwidth});
}

}  // namespace sparsearray
