// Between the engine's object expressions and our instances.
#pragma once

#include "boundary/Names.h"
#include "construct/BuildCSR.h"
#include "model/Allocate.h"
#include "model/Lifetime.h"

namespace sparsearray {

/// The instance in an object of the named class, borrowed; null for any other expression.
inline SparseArray* InstanceIn(Expr* expression, const char* name) {
  void* instance = nullptr;
  const bool found = IsTrue(TestGet_ObjectInstanceByName(expression, name, &instance));
  return found ? static_cast<SparseArray*>(instance) : nullptr;
}

/// A new instance that shares nothing with the engine's data.
template <Numeric T, int Rank>
Owned<Instance<T, Rank>> ConvertEngineSparseArray(const EngineSparseArrayData& data) {
  auto array = NewInstance<T, Rank>(BuildCSR<T>(StorageOf(data, Rank), Rank));
  PollAbort();
  return array;
}

/// An argument as an instance of the class, or empty if it is none. The engine's generic arrays of
/// the same rank serve too: converted for a numeric class, as they are for expressions.
template <class T, int Rank>
[[gnu::noinline]] Owned<Instance<T, Rank>> UnpackArgument(Expr* argument) {
  SparseArray* array = InstanceIn(argument, className<T, Rank>.data());
  if (array == nullptr) {
    array = InstanceIn(argument, genericClassName);
    const EngineSparseArrayData* data = array != nullptr ? array->sparseArrayData : nullptr;
    if (data == nullptr || data->dimensionRecord->rank != Rank) return nullptr;
    if constexpr (Numeric<T>) return ConvertEngineSparseArray<T, Rank>(*data);
  }
  return Share(static_cast<Instance<T, Rank>*>(array));
}

/// The "releaseInstance" method, by which an object expression gives back its reference.
template <class T, int Rank>
void ReleaseInstance(void* instance) {
  Drop(static_cast<Instance<T, Rank>*>(instance));
}

/// An object expression with a reference of its own to the instance.
template <class T, int Rank>
[[gnu::noinline]] Owned<Expr> ToObjectExpression(Instance<T, Rank>* array) {
  const char* name = className<T, Rank>.data();
  std::int32_t classMethodsFlag = 0;
  auto reference = Share(array);  // the object's, once there is one
  const std::int64_t held = array->referenceCount;
  // Should no object come to hold it, it goes back once. The runtime may have given it back
  // already, through the method, and then the count is lower.
  Rollback unheld([&] {
    if (array->referenceCount != held) static_cast<void>(reference.release());
  });
  Owned<Expr> object(
      Create_ObjectInstanceByNameInitWithHead(array, name, &classMethodsFlag, symbolSparseArray));
  if (classMethodsFlag == 1) SetClassRawMethod(name, "releaseInstance", ReleaseInstance<T, Rank>);
  if (Made(object.get()) != nullExpression) static_cast<void>(reference.release());
  return object;
}

}  // namespace sparsearray
