#pragma once

#include "model/ElementTypes.h"
#include "model/Records.h"

namespace sparsearray {

/// Builds a `CSR` of expressions from the instance's engine data, and attaches it only once it is
/// complete: after an error or an abort the instance is as it was.
void AttachCSR(SparseArray& array, int rank);

/// The instance's `CSR`. An array of expressions that has only engine data is given one, which it
/// keeps; any other instance without one raises 27.
template <class T, int Rank>
const CSR& EnsureCSR(SparseArray& array) {
  if (!Numeric<T> && !HasCSR(array) && array.sparseArrayData != nullptr) AttachCSR(array, Rank);
  return CSROf(array);
}

}  // namespace sparsearray
