// The engine's own side: its library data and its generic sparse arrays.

#include "Internal.h"
#include "model/Records.h"

namespace standin {
namespace {

using namespace sparsearray;

// Owns what the base's raw pointers lead to, so those pointers are good only until it is deleted.
struct SparseData : EngineSparseArrayData {
  std::vector<Owned<Expr>> expressions;
  std::vector<Index> extents;
  ExpressionParts parts;
  DimensionRecord dimensions;
};

/// Knows that a `CSR` which the library attached holds expressions.
void ReleaseGenericInstance(void* instance) {
  auto* array = static_cast<SparseArray*>(instance);
  if (--array->referenceCount != 0) return;
  ReleaseKSparseArrayData(array->sparseArrayData);
  if (CSR* csr = array->csrRecord; array->csrTag == 1 && --csr->referenceCount == 0) {
    // The values must go first, as they are found through the record and blocks freed below.
    for (Expr* value : ValuesOf<Expr*>(*csr)) Drop(value);
    // The pointers are copied into the list before the loop, so `csr` itself can be freed as the
    // last of them.
    for (void* block : std::initializer_list<void*>{csr->dimensions, csr->rowPointers,
                                                    csr->columnIndices, csr->values, csr}) {
      RuntimeFree(block);
    }
  }
  RuntimeFree(array);
}

std::int32_t CreateNumericArray(Index typeCode, Index rank, const Index* extents,
                                RuntimeArray** array) {
  if (typeCode != 2 || rank != 1) Violation("a record array but of rank-1 bytes");
  *array = Runtime_CreateNumericArray(typeCode, rank, extents);
  return *array != nullptr;  // a status of no stated meaning, here the reverse of the usual one
}

void* NumericArrayData(RuntimeArray* array) { return array->elements; }

}  // namespace

const LibraryData* GetLibraryData() {
  static constexpr NumericArrayFunctions functions{CreateNumericArray, {}, NumericArrayData};
  static constexpr LibraryData data{{}, &functions};
  return &data;
}

Owned<Expr> NewSparseArray(const std::vector<Index>& extents, const std::vector<Index>& rowPointers,
                           const std::vector<Index>& columnIndices, Expr* values,
                           Expr* implicitValue) {
  auto* data = new SparseData{};
  // The vector holds the reference while `parts` gets the bare pointer, which stays good when the
  // vector grows.
  const auto keep = [&](Owned<Expr> part) {
    return data->expressions.emplace_back(std::move(part)).get();
  };
  data->extents = extents;
  // The record points at the copy in `data`, as the caller's vector may not outlive the object.
  data->dimensions = {nullptr, data->extents.data(), std::ssize(extents)};
  data->parts = {keep(NewIndices({std::ssize(rowPointers)}, rowPointers)),
                 keep(NewIndices({std::ssize(columnIndices), 1}, columnIndices)),
                 keep(Share(values)), keep(Share(implicitValue))};
  data->expressionParts = &data->parts;
  // These point into the arrays of the expressions just kept, so both views show the same indices.
  data->rowPointers = static_cast<Index*>(ArrayOf(data->parts.rowPointersExpression)->elements);
  data->columnIndices = static_cast<Index*>(ArrayOf(data->parts.columnIndicesExpression)->elements);
  data->dimensionRecord = &data->dimensions;
  data->nonzeroCount = std::ssize(columnIndices);

  // Has to come from the runtime's allocator, because ReleaseGenericInstance gives it back with
  // RuntimeFree.
  auto* array = static_cast<SparseArray*>(RuntimeAllocate(sizeof(SparseArray)));
  *array = {data, 0, nullptr, 1};
  // With the method in place, freeing the object reaches ReleaseGenericInstance and, through it,
  // `data`.
  SetClassRawMethod("SparseArray", "releaseInstance", ReleaseGenericInstance);
  std::int32_t classMethodsFlag = 0;
  return Adopt(Create_ObjectInstanceByNameInitWithHead(array, "SparseArray", &classMethodsFlag,
                                                       NewSymbol("System`SparseArray").get()));
}

}  // namespace standin

void sparsearray::ReleaseKSparseArrayData(const EngineSparseArrayData* data) {
  standin::Enter(__func__);
  // The cast back to the derived type makes its members' destructors run, so `data` must be null
  // or come from NewSparseArray.
  delete static_cast<const standin::SparseData*>(data);
}
