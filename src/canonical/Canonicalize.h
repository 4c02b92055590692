#pragma once

#include "model/ElementTypes.h"
#include "model/Lifetime.h"
#include "model/Records.h"

namespace sparsearray {

/// The array without implicit values, with only the first other entry at each position, and with
/// each row in order of column. An argument that is so already comes back itself.
template <Numeric T, int Rank>
Owned<Instance<T, Rank>> Canonicalize(SparseArray& array);

}  // namespace sparsearray
