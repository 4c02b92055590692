// Counting and freeing the records. Nothing that releases or frees polls or raises, so it can
// run in a destructor and while an abort is pending.
#pragma once

#include "model/ElementTypes.h"
#include "model/Globals.h"
#include "model/Records.h"
#include "platform/Owned.h"

namespace sparsearray {

/// Whether `record` is the eternal one, which gets its count back instead of being freed.
template <class Record>
bool RestoreIfEternal(Record* record, const Record* eternal) noexcept {
  if (record != eternal) return false;
  record->referenceCount = EternalReferenceCount;
  return true;
}

/// Drops the reference of each slot. A null slot was never filled and holds none.
template <class T>
void DropSlots(T** slots, Index count) noexcept {
  for (Index slot = 0; slots != nullptr && slot < count; ++slot) {
    if (slots[slot] != nullptr) Drop(slots[slot]);
  }
}

template <class T>
void FreeCSRValues(CSR* csr) noexcept {
  if constexpr (!Numeric<T>) DropSlots(static_cast<T*>(csr->values), csr->nonzeroCount);
  RuntimeFree(csr->values);
  RuntimeFree(csr);
}

template <class T>
[[gnu::noinline]] void FreeCSR(CSR* csr) noexcept {
  if (RestoreIfEternal(csr, eternalCSR<T>)) return;
  RuntimeFree(csr->dimensions);
  RuntimeFree(csr->rowPointers);
  RuntimeFree(csr->columnIndices);
  FreeCSRValues<T>(csr);
}

template <class T>
void Drop(TypedCSR<T>* csr) noexcept {
  if (--csr->referenceCount == 0) FreeCSR<T>(csr);
}

/// A hold on the instance's `CSR`, empty if it has none. Polls before the count changes.
template <class T>
Owned<TypedCSR<T>> RetainCSRReference(const SparseArray& array) {
  PollAbort();
  return HasCSR(array) ? Share(static_cast<TypedCSR<T>*>(array.csrRecord)) : nullptr;
}

template <class T>
void ReleaseCSRReference(const SparseArray& array) noexcept {
  if (HasCSR(array)) Drop(static_cast<TypedCSR<T>*>(array.csrRecord));
}

template <class T>
void FreeSparseArrayRecord(SparseArray* array) noexcept {
  ReleaseCSRReference<T>(*array);
  RuntimeFree(array);
}

template <class T, int Rank>
[[gnu::noinline]] void FreeSparseArray(SparseArray* array) noexcept {
  if (RestoreIfEternal(array, eternalSparseArray<T, Rank>)) return;
  ReleaseKSparseArrayData(array->sparseArrayData);
  array->sparseArrayData = nullptr;
  FreeSparseArrayRecord<T>(array);
}

template <class T, int Rank>
void Drop(Instance<T, Rank>* array) noexcept {
  if (--array->referenceCount == 0) FreeSparseArray<T, Rank>(array);
}

void Drop(FixedArray* slots) noexcept;
void Drop(ListVector* list) noexcept;

/// The instance itself, with one more reference.
template <class T, int Rank>
Owned<Instance<T, Rank>> ConvertSparseArray(SparseArray& array) {
  return Share(static_cast<Instance<T, Rank>*>(&array));
}

/// The result of an operation that has none.
struct Null {};

/// Gives back one reference to the instance at `address`, which is trusted unless it is 0.
template <class T, int Rank>
Null Release(UnsignedInteger64 address) {
  if (address != 0) Drop(reinterpret_cast<Instance<T, Rank>*>(address));
  return {};
}

}  // namespace sparsearray
