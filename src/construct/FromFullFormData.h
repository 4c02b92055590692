#pragma once

#include <algorithm>

#include "construct/BuildCSR.h"
#include "model/Allocate.h"
#include "model/Arrays.h"

namespace sparsearray {

/// A new array from its extents, row pointers, n x 1 array of 1-based columns, and values.
template <class T, int Rank>
Owned<Instance<T, Rank>> FromFullFormData(const IndexVector& dimensions,
                                          const IndexVector& rowPointers,
                                          const IndexMatrix& columnIndices, Expr* values) {
  const OutsideStorage storage{.extents = dimensions.Elements(),
                               .rowPointers = rowPointers.Elements(),
                               .columnIndices = columnIndices.Elements(),
                               .entryCount = std::max<Index>(columnIndices.extents[0], 0),
                               .values = values};
  return NewInstance<T, Rank>(BuildCSR<T>(storage, Rank));
}

}  // namespace sparsearray
