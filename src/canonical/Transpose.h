// Transposing by counting. It keeps the order within a column, so doing it twice sorts each row.
//
// Placing an entry straight into its column misses the cache every time in a large matrix. There
// the entries go into a few hundred bands of columns first, and are then placed band by band.
#pragma once

#include <algorithm>
#include <array>
#include <bit>
#include <numeric>
#include <span>

#include "canonical/Entries.h"
#include "model/Allocate.h"

namespace sparsearray {

/// The width of a band as a power of two: 0, a single column, when the matrix fits the cache.
inline int BandBits(const Rows& source) {
  constexpr Index cachedEntries = Index{1} << 16;
  constexpr Index bandCount = 512;
  // Leaves 47 bits of a word to the row number, more than memory has row pointers for.
  constexpr int widestBand = 16;
  if (source.EntryCount() <= cachedEntries) return 0;
  const auto width = static_cast<std::size_t>(source.ColumnCount() / bandCount);
  return std::min(static_cast<int>(std::bit_width(width)), widestBand);
}

/// Counts the keys into `cursors`, and turns each count into the place of the bucket's first entry.
/// When every entry has been placed through its cursor, each stands at its bucket's end.
template <class BucketOf>
void StartCursors(std::span<Index> cursors, std::span<const Index> keys, Index firstPlace,
                  BucketOf bucketOf) {
  std::ranges::fill(cursors, 0);
  for (const Index key : keys) ++cursors[bucketOf(key)];
  std::exclusive_scan(cursors.begin(), cursors.end(), cursors.begin(), firstPlace);
}

/// Moves the entries into their bands in `result`. Each new index is the entry's row, followed by
/// `bandBits` bits that tell its column within the band.
template <class T>
void PlaceIntoBands(const Entries<T> source, int bandBits, std::span<Index> bandEnds, CSR& result) {
  const Index lowBits = (Index{1} << bandBits) - 1;
  Index* const indices = result.columnIndices;
  const std::span<T> values = ValuesOf<T>(result);
  StartCursors(bandEnds, source.columnIndices, 0, [=](Index column) { return column >> bandBits; });
  for (Index row = 0; row < source.RowCount(); ++row) {
    const Index end = source.rowPointers[row + 1];
    for (Index entry = source.rowPointers[row]; entry < end; ++entry) {
      const Index column = source.columnIndices[entry];
      const Index place = bandEnds[column >> bandBits]++;
      indices[place] = row << bandBits | (column & lowBits);
      values[place] = source.values[entry];
    }
  }
}

/// Orders each band of `result` by column, through a copy of it, and writes the columns' ends.
template <class T>
void PlaceWithinBands(int bandBits, std::span<const Index> bandEnds, std::span<Index> columnEnds,
                      CSR& result) {
  const Index width = Index{1} << bandBits;
  const auto columnOf = [=](Index index) { return index & (width - 1); };
  Index* const indices = result.columnIndices;
  T* const values = static_cast<T*>(result.values);

  Index largest = 0;
  for (Index start = 0; const Index end : bandEnds) {
    largest = std::max(largest, end - std::exchange(start, end));
  }
  const auto indexScratch = Block<Index>::Uninitialized(largest);
  const auto valueScratch = Block<T>::Uninitialized(largest);

  for (Index start = 0; const Index end : bandEnds) {
    const auto bandIndices = indexScratch.Elements().first(end - start);
    const auto bandValues = valueScratch.Elements();
    std::copy(indices + start, indices + end, bandIndices.begin());
    std::copy(values + start, values + end, bandValues.begin());

    const auto cursors = columnEnds.first(std::min(width, std::ssize(columnEnds)));
    StartCursors(cursors, bandIndices, start, columnOf);
    for (Index entry = 0; entry < end - start; ++entry) {
      const Index index = bandIndices[entry];
      const Index place = cursors[columnOf(index)]++;
      indices[place] = index >> bandBits;
      values[place] = bandValues[entry];
    }
    columnEnds = columnEnds.subspan(cursors.size());
    start = end;
  }
}

/// The transposed matrix, each of its rows in the order of the source's rows.
template <class T>
Owned<TypedCSR<T>> TransposeCSR(const Entries<T>& source) {
  const Index columns = source.ColumnCount();
  auto result = AllocateCSR<T>(std::array{columns, source.RowCount()}, source.EntryCount());
  PollAbort();
  result->rowPointers[0] = 0;
  const std::span<Index> columnEnds(result->rowPointers + 1, columns);

  const int bandBits = BandBits(source);
  if (bandBits == 0) {
    PlaceIntoBands(source, 0, columnEnds, *result);
  } else {
    const auto bandEnds = Block<Index>::Uninitialized(((columns - 1) >> bandBits) + 1);
    PlaceIntoBands(source, bandBits, bandEnds.Elements(), *result);
    PlaceWithinBands<T>(bandBits, bandEnds.Elements(), columnEnds, *result);
  }
  return result;
}

}  // namespace sparsearray
