#pragma once

#include <algorithm>
#include <cstring>
#include <span>

#include "model/Globals.h"
#include "model/Pattern.h"
#include "sameq/ElementMatch.h"
#include "structure/EnsureCSR.h"

namespace sparsearray {

/// Whether two blocks agree in their first `count` words. One block agrees with itself unread.
bool SameIndices(const Index* first, const Index* second, Index count);

/// Whether the extents, the entry counts and the row pointers agree.
bool SameRows(const Pattern& first, const Pattern& second);

/// Whether two runs of as many expressions are the same by the engine's own test.
bool SameQArray(std::span<const InertExpression> first, std::span<const InertExpression> second);

/// Whether two runs of as many numbers match. Only stretches whose bytes differ are looked into.
template <Numeric T>
bool SameQArray(std::span<const T> first, std::span<const T> second) {
  constexpr std::size_t stretch = 4096;
  for (std::size_t start = 0; start < first.size(); start += stretch) {
    const auto left = first.subspan(start, std::min(stretch, first.size() - start));
    const auto right = second.subspan(start, left.size());
    if (std::memcmp(left.data(), right.data(), left.size_bytes()) != 0 &&
        !std::ranges::equal(left, right,
                            [](T one, T other) { return ElementsMatch(one, other); })) {
      return false;
    }
  }
  return true;
}

/// Whether two arrays store the same entries in the same order. Implicit values play no part.
template <class T, int Rank>
bool SameQ(SparseArray& first, SparseArray& second) {
  if (!SameRows(PatternOf(first), PatternOf(second))) return false;
  if (PatternOf(first).EntryCount() == 0) return true;

  PollAbort();
  const CSR& left = EnsureCSR<T, Rank>(first);
  const CSR& right = EnsureCSR<T, Rank>(second);
  if (!SameIndices(left.columnIndices, right.columnIndices, left.nonzeroCount)) return false;

  PollAbort();
  return left.values == right.values ||
         SameQArray(ValuesOf<const Signless<T>>(left), ValuesOf<const Signless<T>>(right));
}

}  // namespace sparsearray
