// How the expression convention answers with each kind of result.
#pragma once

#include <concepts>
#include <type_traits>

#include "boundary/ClassBridge.h"
#include "model/Arrays.h"
#include "model/Lifetime.h"

namespace sparsearray {

/// A List of the packed arrays in the slots, with the symbol Null where the runtime gives none.
Owned<Expr> ListVectorToList(const ListVector& list);

// Each `ResultExpression` consumes the result and gives what goes into the result cell: a new
// reference, but for the three symbols, which go in without one.

inline Expr* ResultExpression(Null /*result*/) { return symbolNull; }

inline Expr* ResultExpression(bool result) { return result ? symbolTrue : symbolFalse; }

template <std::integral T>
Expr* ResultExpression(T result) {
  return Made(CreateIntegerExpr(&result, 8 * sizeof(T), std::is_signed_v<T>));
}

template <OneOf<Real16, Real32, Real64> T>
Expr* ResultExpression(T result) {
  return Made(CreateQRealExpr(&result, 8 * sizeof(T)));
}

template <class Part>
Expr* ResultExpression(Complex<Part> result) {
  return Made(CreateComplex_RR_E(&result.real, &result.imaginary, 8 * sizeof(Part)));
}

inline Expr* ResultExpression(Owned<Expr> result) { return result.release(); }

template <class T, int Rank>
Expr* ResultExpression(Owned<Array<T, Rank>> result) {
  if constexpr (Packed<T>) {
    const OwnedTensor tensor(result.release());
    return Made(CreateQTensorExpr(tensor.get()));
  } else {
    return ToExpression(result).release();
  }
}

inline Expr* ResultExpression(Owned<ListVector> result) {
  return ListVectorToList(*result).release();
}

template <class T, int Rank>
Expr* ResultExpression(Owned<Instance<T, Rank>> result) {
  return ToObjectExpression(result.get()).release();
}

}  // namespace sparsearray
