#include "boundary/Initialization.h"

#include "boundary/Names.h"
#include "model/ElementTypes.h"
#include "model/Globals.h"
#include "platform/Owned.h"

namespace sparsearray {
namespace {

/// Finds the record that any module registered under `key`, or registers a new one.
template <class Record>
void EnsureEternalInstance(Record*& global, const char* key) {
  global = static_cast<Record*>(UniversalRegistryGet(key));
  if (global != nullptr) return;
  auto block = Block<Record>::Uninitialized(1);
  Record& record = block.Elements().front();
  record = {};
  record.referenceCount = EternalReferenceCount;
  UniversalRegistrySet(key, &record);
  global = block.Release();
}

/// The runtime sees the order of these calls, so its irregularities are kept.
template <class T>
void EnsureEternalInstances() {
  constexpr bool csrFirst = OneOf<T, UnsignedInteger8, Integer32, Integer64, UnsignedInteger64>;
  if (csrFirst) EnsureEternalInstance(eternalCSR<T>, eternalCSRKey<T>.data());
  EnsureEternalInstance(eternalSparseArray<T, 1>, eternalSparseArrayKey<T, 1>.data());
  if (!csrFirst) EnsureEternalInstance(eternalCSR<T>, eternalCSRKey<T>.data());
  EnsureEternalInstance(eternalSparseArray<T, 2>, eternalSparseArrayKey<T, 2>.data());
  if (std::same_as<T, Integer8>) {
    EnsureEternalInstance(eternalFixedArray, "_Eternal_FixedArray__PackedArray__Integer64_1");
    EnsureEternalInstance(eternalListVector, "_Eternal_ListVector__PackedArray__Integer64_1");
  }
}

// An expression that an interrupted run has interned is kept, so that a second run leaks nothing.

void InternString(Expr*& global, const char* text) {
  if (global == nullptr) global = Made(CreateStringExpr(text));
}

void InternSymbol(Expr*& global, const char* name) {
  if (global == nullptr) global = Made(LookupSymbol_E_E(Made(CreateStringExpr(name))));
}

void InternInteger(Expr*& global, Index value) {
  if (global == nullptr) global = Made(CreateQIntegerExpr(value, 64, 1));
}

void InternExpressions() {
  if (nullExpression == nullptr) nullExpression = Made(LoadENULL());
  InternSymbol(symbolList, "System`List");
  InternString(typeNameString<Integer8>, ElementType<Integer8>::name);
  InternSymbol(symbolAutomatic, "System`Automatic");
  InternInteger(integerOne, 1);
  ForEachElementType([]<class T> { InternString(typeNameString<T>, ElementType<T>::name); });
  InternInteger(integerZero, 0);
  InternSymbol(symbolNull, "System`Null");
  InternSymbol(symbolSparseArray, "System`SparseArray");
  InternSymbol(symbolTrue, "System`True");
  InternSymbol(symbolFalse, "System`False");
}

}  // namespace

std::int32_t InitializeModule() {
  if (initializationDone) return 1;
  abortWatchFlag = Made(getAbortWatchHandle());
  setExceptionStyle(0);
  eternalTensor = getEternalQTensor();

  // Set early, so that a call the runtime makes from inside this run returns at once.
  initializationDone = true;
  Rollback unfinished([] { initializationDone = false; });

  ForEachElementType([]<class T> { EnsureEternalInstances<T>(); });
  InternExpressions();
  ForEachElementType([]<class T> {
    ObjectClass_GetClassIDByName(className<T, 1>.data());
    ObjectClass_GetClassIDByName(className<T, 2>.data());
  });

  unfinished.Dismiss();
  return 0;
}

}  // namespace sparsearray
