/*
 * Turns a vector of runtime arrays into a List expression of the same length, one element for each
 * slot.
 */
#include "boundary/Results.h"

namespace sparsearray {

Owned<Expr> ListVectorToList(const ListVector& list) {
  const auto slots = StoredBlock(list.fixedArray->elementHandles, list.fixedArray->elementCount);
  auto result = Adopt(CreateHeaded_IE_E(std::ssize(slots), symbolList));
  Index position = 0;
  for (RuntimeArray* slot : slots) {
    const auto element = Adopt(CreateQTensorExpr(slot));
    // `position` is raised before use, so the first slot fills element 1.
    SetElement_EIE_E(result.get(), ++position,
                     element.get() == nullExpression ? symbolNull : element.get());
  }
  return result;
}

}  // namespace sparsearray
