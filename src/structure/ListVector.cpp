#include "structure/ListVector.h"

#include <utility>

#include "model/Allocate.h"

namespace sparsearray {

Owned<ListVector> CreateFilledListVector(IndexVector* fill, Index count) {
  PollAbort();
  auto handles = Block<RuntimeArray*>::Uninitialized(LoopCount(0, count));
  auto* record = AllocateRecord<FixedArray>();
  *record = {.elementHandles = handles.Release(), .elementCount = 0, .referenceCount = 1};
  auto slots = Adopt(record);
  // The count follows the filling, so that an abort frees just the slots that hold something.
  while (slots->elementCount < count) {
    slots->elementHandles[slots->elementCount++] = Share(fill).release();
    PollAbort();
  }

  auto* list = AllocateRecord<ListVector>();
  *list = {.fixedArray = slots.release(), .referenceCount = 1};
  return Adopt(list);
}

void ReplaceSlot(ListVector& list, Index slot, Owned<IndexVector> element) {
  Drop(std::exchange(list.fixedArray->elementHandles[slot], element.release()));
}

}  // namespace sparsearray
