#pragma once

#include <algorithm>
#include <utility>

#include "model/Allocate.h"
#include "model/Pattern.h"
#include "structure/EnsureCSR.h"

namespace sparsearray {

/// Copies the column indices and values as they stand, unchecked. Expressions are shared.
template <class T>
void CopyEntries(const CSR& source, TypedCSR<T>& copy) {
  std::ranges::copy(PatternOf(source).ColumnIndices(), copy.columnIndices);
  PollAbort();
  const auto values = ValuesOf<const T>(source);
  if constexpr (Numeric<T>) {
    std::ranges::copy(values, ValuesOf<T>(copy).begin());
  } else {
    std::ranges::transform(values, ValuesOf<T>(copy).begin(),
                           [](Expr* value) { return Share(value).release(); });
  }
}

/// A new instance with storage of its own and no engine data, so its implicit value is 0.
template <class T, int Rank>
Owned<Instance<T, Rank>> Copy(SparseArray& array) {
  const Pattern pattern = PatternOf(array);
  pattern.RequireRank(Rank);
  const auto rowPointers = pattern.RowPointers();

  // The copy is made first, so that a failure there leaves the argument unconverted.
  auto csr = AllocateCSR<Signless<T>>(pattern.Extents(), pattern.EntryCount());
  auto& storage = *csr;
  auto copy = NewInstance<T, Rank>(std::move(csr));
  PollAbort();
  std::ranges::copy(rowPointers, storage.rowPointers);
  PollAbort();
  if (pattern.EntryCount() > 0) CopyEntries(EnsureCSR<T, Rank>(array), storage);
  return copy;
}

}  // namespace sparsearray
