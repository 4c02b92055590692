#include "model/Properties.h"

namespace sparsearray {

Owned<IndexVector> Dimensions(const SparseArray& array) {
  const Pattern pattern = PatternOf(array);
  // A rank of 0 has no extents to give; a negative one would be a negative length.
  Require(pattern.rank >= 0, ArrayTypeErrorCode);
  return NewVector(pattern.Extents());
}

Index NonzeroLength(const SparseArray& array) { return PatternOf(array).nonzeroCount; }

Real64 DensityOf(Index entryCount, std::span<const Index> extents) {
  auto density = static_cast<Real64>(entryCount);
  for (const Index extent : extents) density /= static_cast<Real64>(extent);
  return density;
}

Owned<Expr> RowIndexes(const SparseArray& array) {
  if (const auto* data = array.sparseArrayData) {
    return Share(data->expressionParts->rowPointersExpression);
  }
  return ToExpression(NewVector(PatternOf(array).RowPointers()));
}

}  // namespace sparsearray
