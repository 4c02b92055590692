/*
 * Checks storage from outside while copying it into a CSR. CheckShape goes first, since both
 * copies rely on the lengths it cuts. They fill blocks already allocated, so a failure leaves
 * these partly written for their owner to free.
 */
#include "construct/BuildCSR.h"

namespace sparsearray {
namespace {

std::span<const Index> FirstOf(std::span<const Index> block, Index count) {
  Require(std::ssize(block) >= count, LengthMismatchErrorCode);
  return block.first(count);
}

}  // namespace

OutsideStorage StorageOf(const EngineSparseArrayData& data, int rank) {
  const Pattern pattern = PatternOf(data);
  pattern.RequireRank(rank);
  const Index entryCount = pattern.EntryCount();
  return {pattern.Extents(), pattern.RowPointers(), pattern.ColumnIndices(), entryCount,
          entryCount > 0 ? data.expressionParts->nonzeroValuesExpression : nullptr};
}

OutsideStorage CheckShape(OutsideStorage storage, int rank) {
  storage.extents = FirstOf(storage.extents, rank);
  // Must come before the row pointers are cut, as their count follows from the extents: 3 rows
  // need 4, a vector 2.
  for (const Index extent : storage.extents) Require(extent >= 0, PartRangeErrorCode);
  storage.rowPointers = FirstOf(storage.rowPointers, RowPointerCountFor(storage.extents));
  storage.columnIndices = FirstOf(storage.columnIndices, storage.entryCount);
  Require(RowPointersAreSound(storage.rowPointers, storage.entryCount), LengthMismatchErrorCode);
  return storage;
}

void CopyPattern(const OutsideStorage& storage, CSR& csr) {
  std::ranges::copy(storage.rowPointers, csr.rowPointers);

  // A column out of range sets a sign bit. Collecting those keeps the pass vectorizable.
  const Index lastColumn = storage.extents.back() - 1;
  // With 5 columns lastColumn is 4: a given 0 becomes -1, and a given 6 becomes 5, where 4 - 5 is
  // negative. The smallest Index wraps to the largest, which the subtraction catches.
  Index signs = 0;
  std::ranges::transform(storage.columnIndices, csr.columnIndices, [&](Index given) {
    const Index column = WrappingSubtract(given, 1);
    signs |= column | WrappingSubtract(lastColumn, column);
    return column;
  });
  Require(signs >= 0, PartRangeErrorCode);
}

void CopyValues(Expr* values, std::span<InertExpression> slots) {
  // The extra reference keeps a runtime from unpacking what is not ours in place.
  const auto list = Adopt(CompilerUnpackToLevel(Share(values).get(), 1, symbolList));
  Require(Length_Expression_Integer(list.get()) == std::ssize(slots), LengthMismatchErrorCode);
  PollAbort();
  Index position = 0;
  // Parts count from 1. If this stops midway, the slots not yet reached are still null.
  for (Expr*& slot : slots) slot = Made(Part_E_I_E(list.get(), ++position));
}

}  // namespace sparsearray
