// Gives every entry point its exported name and its getter. The macros only paste names.

#include <cstdint>
#include <cstring>

#include "boundary/CallingForms.h"
#include "boundary/Initialization.h"
#include "boundary/Operations.h"

namespace sparsearray {
namespace {

template <class Function>
std::int32_t EntryPointGetter(Function* entryPoint, void* resultSlot) {
  // A function pointer does not convert implicitly to `void*`, so the bytes of the pointer
  // variable itself are copied. The slot must have room for one function pointer.
  std::memcpy(resultSlot, &entryPoint, sizeof entryPoint);
  return 0;
}

}  // namespace

#define EXPORT extern "C" [[gnu::visibility("default")]]

#define GETTER(name) GETTER_OF(name)  // lets a name that is a macro expand first
// A getter has the same parameters as a `_CInvocation`, but uses only the slot.
#define GETTER_OF(name)                                                                     \
  EXPORT std::int32_t name##_Pointer(const LibraryData*, Index, void* const*, void* slot) { \
    return EntryPointGetter(&(name), slot);                                                 \
  }

#define PARAMETERS_1(Forms) Forms::Parameter<0> first
#define PARAMETERS_2(Forms) PARAMETERS_1(Forms), Forms::Parameter<1> second
// The rows of the table take one, two or four arguments. Another count needs a `PARAMETERS_` and
// an `ARGUMENTS_` macro of its own.
#define PARAMETERS_4(Forms) \
  PARAMETERS_2(Forms), Forms::Parameter<2> third, Forms::Parameter<3> fourth
#define ARGUMENTS_1 first
#define ARGUMENTS_2 first, second
#define ARGUMENTS_4 first, second, third, fourth

// For `Copy`, `Integer8` and rank 1, this exports `Copy_SparseArray_Integer8_1`, its
// `_CInvocation` and `_ExprInvocation`, and a `_Pointer` getter for each: six symbols from one
// row.
#define ENTRY_POINTS(name, arity, ...)                                                      \
  using name##_Forms = TypedFunction<__VA_ARGS__>;                                          \
  EXPORT auto name(PARAMETERS_##arity(name##_Forms)) {                                      \
    return name##_Forms::Direct(ARGUMENTS_##arity);                                         \
  }                                                                                         \
  EXPORT std::int32_t name##_CInvocation(const LibraryData*, Index, void* const* arguments, \
                                         void* resultSlot) {                                \
    return name##_Forms::CInvocation(arguments, resultSlot);                                \
  }                                                                                         \
  EXPORT std::int64_t name##_ExprInvocation(Expr* arguments, Expr** resultCell) {           \
    return name##_Forms::ExprInvocation(arguments, resultCell);                             \
  }                                                                                         \
  GETTER(name)                                                                              \
  GETTER(name##_CInvocation)                                                                \
  GETTER(name##_ExprInvocation)

// The function comes last, as `...`, because the comma in `Copy<T, Rank>` splits it into two macro
// arguments. `&__VA_ARGS__` puts them together again behind a single `&`.
#define SPARSEARRAY_TYPED_FUNCTION(T, Rank, operation, arity, aborts, ...) \
  ENTRY_POINTS(operation##_SparseArray_##T##_##Rank, arity, T, Rank, Aborts::aborts, &__VA_ARGS__)

SPARSEARRAY_TYPED_FUNCTIONS

/// Gives back one reference to a `CSR` of expressions, unless an abort is pending.
EXPORT void Release_CSR_Expression(CSR* csr) {
  // Polling comes before the drop, so an abort that ends the call here leaves the reference count
  // as it was.
  PollAbort();
  // The cast checks nothing: the caller must pass a `CSR` whose values are expressions.
  if (csr != nullptr) Drop(static_cast<TypedCSR<InertExpression>*>(csr));
}
GETTER(Release_CSR_Expression)

EXPORT std::int32_t SPARSEARRAY_INITIALIZATION() { return InitializeModule(); }
GETTER(SPARSEARRAY_INITIALIZATION)

}  // namespace sparsearray
