/*
 * Gives back references to slot arrays and lists; the last one drops what the record holds, then
 * frees it, unless the record is eternal.
 */
#include "model/Lifetime.h"

namespace sparsearray {
namespace {

void FreeFixedArrayRecord(FixedArray* slots) noexcept {
  // Reads the handles, so it must come before their block is freed.
  DropSlots(slots->elementHandles, slots->elementCount);
  RuntimeFree(slots->elementHandles);
  RuntimeFree(slots);
}

void FreeFixedArray(FixedArray* slots) noexcept {
  if (!RestoreIfEternal(slots, eternalFixedArray)) FreeFixedArrayRecord(slots);
}

void FreeListVectorRecord(ListVector* list) noexcept {
  // May free the slots too, unless another holder still counts on them.
  Drop(list->fixedArray);
  RuntimeFree(list);
}

void FreeListVector(ListVector* list) noexcept {
  if (!RestoreIfEternal(list, eternalListVector)) FreeListVectorRecord(list);
}

}  // namespace

void Drop(FixedArray* slots) noexcept {
  if (--slots->referenceCount == 0) FreeFixedArray(slots);
}

void Drop(ListVector* list) noexcept {
  if (--list->referenceCount == 0) FreeListVector(list);
}

}  // namespace sparsearray
