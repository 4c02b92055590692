#pragma once

#include <algorithm>
#include <array>
#include <span>

#include "model/Arrays.h"
#include "model/Pattern.h"

namespace sparsearray {

/// Writes each stored value to its position, in storage order, so the last of repeats wins.
template <class T>
void Scatter(const CSR& csr, T* dense) {
  const Pattern pattern = PatternOf(csr);
  const auto rowPointers = pattern.RowPointers();
  const auto allColumns = pattern.ColumnIndices();
  const auto allValues = ValuesOf<const T>(csr);
  const Index width = pattern.Extents().back();
  for (Index row = 0; row + 1 < std::ssize(rowPointers); ++row) {
    PollAbort();
    const auto columns = Slice(allColumns, rowPointers[row], rowPointers[row + 1]);
    const auto values = Slice(allValues, rowPointers[row], rowPointers[row + 1]);
    const std::span<T> target(dense + row * width, width);
    for (Index entry = 0; entry < std::ssize(columns); ++entry) {
      PollAbort();
      At(target, columns[entry]) = values[entry];
    }
  }
}

/// A dense array of the same extents: the stored values, and zero everywhere else.
template <Numeric T, int Rank>
Owned<Array<T, Rank>> ToDenseArray(const SparseArray& array) {
  const CSR& csr = CSROf(array);
  const Pattern pattern = PatternOf(csr);
  pattern.RequireRank(Rank);
  std::array<Index, Rank> extents{};
  std::ranges::copy(pattern.Extents(), extents.begin());

  auto dense = NewArray<T, Rank>(extents);
  const T zero{};
  QNumericArray_setData(dense.get(), 0, 1, &zero, 1);
  if (csr.nonzeroCount > 0) Scatter(csr, static_cast<Signless<T>*>(dense->elements));
  return dense;
}

}  // namespace sparsearray
