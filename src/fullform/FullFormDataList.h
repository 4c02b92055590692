#pragma once

#include "model/Globals.h"
#include "model/Properties.h"

namespace sparsearray {

Owned<Expr> AssembleFullFormData(const SparseArray& array, Expr* typeName,
                                 Owned<Expr> (*nonzeroValues)(const SparseArray&));

/// `{type name, dimensions, Automatic, {1, {row pointers, column indices}, values}}`, whose four
/// parts are the arguments of `FromFullFormData`, except that storage without entries gives `{}`
/// for its column indices, which that refuses.
template <class T>
Owned<Expr> FullFormDataList(const SparseArray& array) {
  return AssembleFullFormData(array, typeNameString<T>, NonzeroValues<T>);
}

}  // namespace sparsearray
