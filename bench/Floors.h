// What the operations are measured against. Like them, each takes and frees its own memory.
#pragma once

#include "model/Records.h"

namespace bench {

using sparsearray::CSR;

void CopyArrays(const CSR& csr);
void CopyColumns(const CSR& csr);
void CopyValues(const CSR& csr);
bool CompareArrays(const CSR& first, const CSR& second);

/// A zero fill and an unchecked scatter.
void FillAndScatter(const CSR& csr);

/// The plain way to canonical form: copy each row's pairs, sort them, drop zeros and repeats.
void SortEachRow(const CSR& csr);

}  // namespace bench
