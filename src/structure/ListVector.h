#pragma once

#include "model/Arrays.h"
#include "model/Lifetime.h"

namespace sparsearray {

/// A list of `count` slots, each with a reference of its own to `fill`.
Owned<ListVector> CreateFilledListVector(IndexVector* fill, Index count);

/// Puts `element` into a slot, and drops what stood there.
void ReplaceSlot(ListVector& list, Index slot, Owned<IndexVector> element);

}  // namespace sparsearray
