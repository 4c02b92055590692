#include "model/Pattern.h"

namespace sparsearray {

bool RowPointersAreSound(std::span<const Index> rowPointers, Index entryCount) {
  if (rowPointers.empty() || rowPointers.front() != 0 || rowPointers.back() != entryCount) {
    return false;
  }
  // Collecting sign bits vectorizes; comparing and leaving early does not.
  Index signs = 0;
  for (Index row = 1; row < std::ssize(rowPointers); ++row) {
    signs |= rowPointers[row] | WrappingSubtract(rowPointers[row], rowPointers[row - 1]);
  }
  return signs >= 0;
}

}  // namespace sparsearray
