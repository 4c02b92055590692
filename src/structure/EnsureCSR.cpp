/*
 * Turns engine data into a `CSR` whose reference the instance then owns.
 */
#include "structure/EnsureCSR.h"

#include "construct/BuildCSR.h"

namespace sparsearray {

void AttachCSR(SparseArray& array, int rank) {
  auto csr = BuildCSR<InertExpression>(StorageOf(*array.sparseArrayData, rank), rank);
  // Last step that may raise; `csr` still frees the record here.
  PollAbort();
  array.csrRecord = csr.release();
  array.csrTag = 1;
}

}  // namespace sparsearray
