#pragma once

#include <algorithm>
#include <span>

#include "model/Allocate.h"
#include "model/Pattern.h"
#include "structure/EnsureCSR.h"

namespace sparsearray {

/// A `CSR` with the same entries as they stand, unchecked. Expressions are shared.
template <class T>
Owned<TypedCSR<T>> CopyCSR(const Pattern& pattern, std::span<const T> values) {
  const auto rowPointers = pattern.RowPointers();
  const auto columnIndices = pattern.ColumnIndices();
  auto copy = AllocateCSR<T>(pattern.Extents(), pattern.EntryCount());
  PollAbort();
  std::ranges::copy(rowPointers, copy->rowPointers);
  PollAbort();
  std::ranges::copy(columnIndices, copy->columnIndices);
  PollAbort();
  if constexpr (Numeric<T>) {
    std::ranges::copy(values, ValuesOf<T>(*copy).begin());
  } else {
    std::ranges::transform(values, ValuesOf<T>(*copy).begin(),
                           [](Expr* value) { return Share(value).release(); });
  }
  return copy;
}

/// A new instance with storage of its own and no engine data, so its implicit value is 0.
template <class T, int Rank>
Owned<Instance<T, Rank>> Copy(SparseArray& array) {
  using Stored = Signless<T>;
  PatternOf(array).RequireRank(Rank);
  std::span<const Stored> values;
  if (PatternOf(array).EntryCount() > 0) values = ValuesOf<Stored>(EnsureCSR<T, Rank>(array));
  return NewInstance<T, Rank>(CopyCSR(PatternOf(array), values));
}

}  // namespace sparsearray
