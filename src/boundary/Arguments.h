// How the expression convention takes each kind of parameter.
#pragma once

#include <concepts>
#include <type_traits>

#include "boundary/ClassBridge.h"
#include "model/Arrays.h"
#include "model/Properties.h"

namespace sparsearray {

/// One argument of a function of class (T, Rank), for the length of a call. `Take` fills `slot`
/// with the 64-bit word that the operation receives, or says that the expression does not suit.
template <class T, int Rank, class Parameter>
struct Argument;

template <class Parameter>
concept InstanceParameter = OneOf<std::remove_cvref_t<Parameter>, SparseArray, UnreadInstance>;

template <class T, int Rank, InstanceParameter Parameter>
struct Argument<T, Rank, Parameter> {
  SparseArray* slot = nullptr;
  Owned<Instance<T, Rank>> reference;

  bool Take(Expr* expression) {
    reference = UnpackArgument<T, Rank>(expression);
    slot = reference.get();
    return slot != nullptr;
  }
};

template <class T, int Rank, std::integral Parameter>
struct Argument<T, Rank, Parameter> {
  Parameter slot = 0;

  bool Take(Expr* expression) {
    return IsTrue(TestGet_Integer(expression, 64, std::is_signed_v<Parameter>, &slot));
  }
};

template <class T, int Rank, int ArrayRank>
struct Argument<T, Rank, const Array<Index, ArrayRank>&> {
  RuntimeArray* slot = nullptr;
  OwnedTensor reference;

  bool Take(Expr* expression) {
    reference.reset(ArrayIn<Index, ArrayRank>(expression).release());
    slot = reference.get();
    return slot != nullptr;
  }
};

template <class T, int Rank>
struct Argument<T, Rank, Expr*> {
  Expr* slot = nullptr;

  bool Take(Expr* expression) {
    slot = expression;
    return true;
  }
};

}  // namespace sparsearray
