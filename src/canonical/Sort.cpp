#include "canonical/Sort.h"

#include <utility>

namespace sparsearray {

Index OrderBySpanScan(const Rows source, std::span<Index> sortPermutation) {
  const auto table = Block<Index>::Uninitialized(source.ColumnCount());
  PollAbort();
  const std::span<Index> columnPosition = table.Elements();
  std::ranges::fill(columnPosition, -1);

  Index listed = 0;
  for (Index row = 0; row < source.RowCount(); ++row) {
    const Index rowStart = source.rowPointers[row];
    Index spanMin = source.ColumnCount();
    Index spanMax = -1;
    // Backwards, so that the first entry at a column is the one that stays.
    for (Index entry = source.rowPointers[row + 1] - 1; entry >= rowStart; --entry) {
      const Index column = source.columnIndices[entry];
      columnPosition[column] = entry;
      spanMin = std::min(spanMin, column);
      spanMax = std::max(spanMax, column);
    }
    // What earlier rows left lies below `rowStart`. It is written all the same, to spare a branch:
    // the span ends on an entry of this row, which overwrites it.
    for (Index column = spanMin; column <= spanMax; ++column) {
      const Index entry = columnPosition[column];
      sortPermutation[listed] = entry - rowStart;
      listed += entry >= rowStart;
    }
  }
  return listed;
}

Owned<IndexVector> OrderByEngine(std::span<const Index> keys) {
  const auto sortKeys = NewVector(keys);
  auto sortOrder = NewArray<Index, 1>({std::ssize(keys)});
  QNumericArray_computeSortPermutation(sortOrder.get(), sortKeys.get());
  PollAbort();

  // The sort reports no failure, so its answer is checked before it is used as addresses.
  const std::span<Index> order = sortOrder->Elements();
  Index runStart = 0;
  for (Index place = 0; place < std::ssize(order); ++place) {
    const Index key = At(keys, order[place]);
    Require(key >= keys[order[runStart]], PartRangeErrorCode);
    if (key != keys[order[runStart]]) runStart = place;
    if (order[place] < order[runStart]) std::swap(order[place], order[runStart]);
  }
  return sortOrder;
}

}  // namespace sparsearray
