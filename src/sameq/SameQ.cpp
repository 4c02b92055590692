/*
 * Compares two sparse arrays' index blocks and expression values, trying shared pointers and sizes
 * before contents.
 */
#include "sameq/SameQ.h"

namespace sparsearray {

bool SameIndices(const Index* first, const Index* second, Index count) {
  if (first == second) return true;
  // A count below 1 gives empty spans, which agree; a missing block raises 27 otherwise.
  const auto left = StoredBlock(first, count);
  const auto right = StoredBlock(second, count);
  return left.empty() || std::memcmp(left.data(), right.data(), left.size_bytes()) == 0;
}

bool SameRows(const Pattern& first, const Pattern& second) {
  const bool sameExtents =
      first.dimensions == second.dimensions ||
      (first.rank == second.rank && SameIndices(first.dimensions, second.dimensions, first.rank));
  if (!sameExtents || first.nonzeroCount != second.nonzeroCount) return false;
  // Records that share their extents may still differ in rank, and so in the length of this block.
  const Index count = first.RowPointerCount();
  // Keeps the comparison inside the second block: with shared extents {5, 4}, ranks 2 and 1 give
  // counts 6 and 2, so separate row pointers differ unread.
  return (first.rowPointers == second.rowPointers || count <= second.RowPointerCount()) &&
         SameIndices(first.rowPointers, second.rowPointers, count);
}

bool SameQArray(std::span<const InertExpression> first, std::span<const InertExpression> second) {
  return std::ranges::equal(
      first, second, [](Expr* one, Expr* other) { return IsTrue(SameQ_E_E_Boolean(one, other)); });
}

}  // namespace sparsearray
