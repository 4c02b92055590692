// What the engine's two libraries offer: the layouts they share with us and their functions.
#pragma once

#include <cstddef>
#include <cstdint>

namespace sparsearray {

/// Extents, counts, offsets and indices.
using Index = std::int64_t;

// The half-precision type that travels in a floating-point register.
#ifdef __aarch64__
using NativeHalf = __fp16;
#else
using NativeHalf = _Float16;
#endif

/// A runtime answer of which only bit 0 has a meaning.
enum class Truth : std::uint8_t {};
constexpr bool IsTrue(Truth truth) { return (static_cast<std::uint8_t>(truth) & 1U) != 0; }

/// The start of an engine expression. Its `length` elements follow `head` directly.
struct Expr {
  std::int32_t referenceCount;
  void* opaque[2];
  Index length;
  Expr* head;

  /// The element at a 1-based position.
  Expr*& Element(Index position) { return reinterpret_cast<Expr**>(this + 1)[position - 1]; }
};
static_assert(offsetof(Expr, length) == 24 && offsetof(Expr, head) == 32 && sizeof(Expr) == 40);

/// The start of a dense array of the runtime, packed or numeric.
struct RuntimeArray {
  void* opaqueHead;
  const Index* extents;
  void* opaque[4];
  void* elements;
  std::int64_t referenceCount;
};
static_assert(offsetof(RuntimeArray, extents) == 8 && offsetof(RuntimeArray, elements) == 48 &&
              offsetof(RuntimeArray, referenceCount) == 56);

struct ExpressionParts {
  Expr* rowPointersExpression;
  Expr* columnIndicesExpression;
  Expr* nonzeroValuesExpression;
  Expr* implicitValueExpression;
};
static_assert(sizeof(ExpressionParts) == 32);

struct DimensionRecord {
  void* opaque;
  const Index* extents;
  Index rank;
};
static_assert(offsetof(DimensionRecord, extents) == 8 && offsetof(DimensionRecord, rank) == 16);

/// The engine's own form of a sparse array, which is only ever read.
struct EngineSparseArrayData {
  const ExpressionParts* expressionParts;
  void* opaque;
  const Index* rowPointers;
  const Index* columnIndices;  // 1-based
  const DimensionRecord* dimensionRecord;
  Index nonzeroCount;
};
static_assert(offsetof(EngineSparseArrayData, rowPointers) == 16 &&
              offsetof(EngineSparseArrayData, nonzeroCount) == 40);

struct NumericArrayFunctions {
  std::int32_t (*createNumericArray)(Index typeCode, Index rank, const Index* extents,
                                     RuntimeArray** array);
  void* opaque[9];
  void* (*numericArrayData)(RuntimeArray* array);
};
static_assert(offsetof(NumericArrayFunctions, numericArrayData) == 80);

/// What the engine passes to every library function.
struct LibraryData {
  void* opaque[48];
  const NumericArrayFunctions* numericArrayFunctions;
};
static_assert(offsetof(LibraryData, numericArrayFunctions) == 384);

/// The signature of the getters, the C-convention wrappers and `GetLibraryInformationV2`.
using LibraryFunction = std::int32_t(const LibraryData* data, Index argumentCount,
                                     void* const* arguments, void* resultSlot);

/// What `catchExceptionHandler` runs. It finds it in the cell that word 0 of the frame points to.
using GuardedCallback = void(void* unused, void* const* frame);
struct CallbackCell {
  GuardedCallback* callback;
  void* opaque;
};

using RawMethod = void(void* instance);

/// The operation code with which `QNumericArrayMathBinary` adds.
inline constexpr Index arrayAdditionCode = 257;

extern "C" {

// Memory.
void* RuntimeAllocate(std::size_t bytes);
void* RuntimeCallocate(std::size_t count, std::size_t size);
void RuntimeFree(void* block);

// Exceptions and aborts.
[[noreturn]] void throwQuorvelException(Index code);
std::int64_t catchExceptionHandler(Index argumentCount, void* const* frame);
void setExceptionStyle(Index style);
std::int64_t New_CompilerError(Index kind, Index detail);
volatile std::int32_t* getAbortWatchHandle();
void checkAbortWatchThrow();

// Expressions. A returned expression is a new reference; an argument is borrowed.
Expr* LoadENULL();
Expr* CreateStringExpr(const char* text);
Expr* LookupSymbol_E_E(Expr* name);  // given our reference to `name`, which we never drop
Expr* CreateIntegerExpr(const void* value, Index bitWidth, Index isSigned);
Expr* CreateQIntegerExpr(Index value, Index bitWidth, Index isSigned);
Expr* CreateQRealExpr(const void* value, Index bitWidth);
Expr* CreateComplex_RR_E(const void* real, const void* imaginary, Index bitWidth);
Expr* CreateHeaded_IE_E(Index length, Expr* head);
void SetElement_EIE_E(Expr* expression, Index position, Expr* element);
Expr* Part_E_I_E(Expr* expression, Index position);
Index Length_Expression_Integer(Expr* expression);
Expr* CompilerUnpackToLevel(Expr* expression, Index level, Expr* head);
Truth SameQ_E_E_Boolean(Expr* first, Expr* second);
Truth TestGet_Integer(Expr* expression, Index bitWidth, Index isSigned, void* value);
void Runtime_FreeExpr(Expr* expression);

// Dense arrays. An array that is returned or written to an out slot is a new reference.
RuntimeArray* Runtime_CreateNumericArray(Index typeCode, Index rank, const Index* extents);
Expr* CreateQTensorExpr(RuntimeArray* array);
Expr* CreateQNumericArrayExpr(RuntimeArray* array);
Truth TestGet_QTensor(Expr* expression, Index typeCode, Index rank, RuntimeArray** array);
Truth TestGet_QNumericArray(Expr* expression, Index typeCode, Index rank, RuntimeArray** array);
void FreeQTensor(RuntimeArray* array);
void FreeQNumericArray(RuntimeArray* array);
void QNumericArray_setData(RuntimeArray* array, Index, Index, const void* element, Index);
void QNumericArray_computeSortPermutation(RuntimeArray* order, RuntimeArray* keys);
std::int32_t QNumericArrayMathBinary(RuntimeArray** result, RuntimeArray* array,
                                     RuntimeArray* scalar, Index operation, Index typeCode, Index);
RuntimeArray* getEternalQTensor();

// Object classes. The expression that is made takes over one reference to the instance.
Expr* Create_ObjectInstanceByNameInitWithHead(void* instance, const char* className,
                                              std::int32_t* classMethodsFlag, Expr* head);
void SetClassRawMethod(const char* className, const char* methodName, RawMethod* method);
Index ObjectClass_GetClassIDByName(const char* className);
Truth TestGet_ObjectInstanceByName(Expr* expression, const char* className, void** instance);

// The process-wide registry.
void* UniversalRegistryGet(const char* key);
void UniversalRegistrySet(const char* key, void* pointer);

void ReleaseKSparseArrayData(const EngineSparseArrayData* data);

}  // extern "C"

}  // namespace sparsearray
