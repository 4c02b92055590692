/*
 * Builds the nested List from the inside out; the element type enters only through `typeName` and
 * the `nonzeroValues` callback, so one body serves them all.
 */
#include "fullform/FullFormDataList.h"

#include <array>

#include "structure/Queries.h"

namespace sparsearray {

Owned<Expr> AssembleFullFormData(const SparseArray& array, Expr* typeName,
                                 Owned<Expr> (*nonzeroValues)(const SparseArray&)) {
  const auto dimensions = ToExpression(Dimensions(array));
  const auto rowPointers = RowIndexes(array);
  PollAbort();
  const auto columnIndices = ColumnIndexes(array, 1);
  PollAbort();
  const auto values = nonzeroValues(array);
  PollAbort();

  // Each List takes references of its own, so the handles here can release theirs on return.
  const auto patternList = NewList(std::array{rowPointers.get(), columnIndices.get()});
  const auto storageList = NewList(std::array{integerOne, patternList.get(), values.get()});
  return NewList(std::array{typeName, dimensions.get(), symbolAutomatic, storageList.get()});
}

}  // namespace sparsearray
