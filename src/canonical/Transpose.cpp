// Ordering rows by transposing twice. A transpose by counting keeps the order within a column, so
// the second one meets each row's entries by ascending column.
//
// Only the pattern is transposed. In place of its value an entry carries a tag that says where it
// came from, which halves what must be moved; the values follow in one gather at the end.

#include <algorithm>
#include <bit>
#include <numeric>
#include <utility>

#include "canonical/Sort.h"

namespace sparsearray {
namespace {

int BitWidth(Index value) {
  return static_cast<int>(std::bit_width(static_cast<std::size_t>(value)));
}

constexpr Index LowBits(Index word, int bits) { return word & ((Index{1} << bits) - 1); }

/// Placing an entry straight into its column misses the cache every time in a large matrix, so
/// there the entries go into a few hundred bands of columns first. This is a band's width as a
/// power of two: 0, a single column, for a matrix that fits the cache.
int BandBits(Index columnCount, Index entryCount, Index largestTag) {
  constexpr Index cachedEntries = Index{1} << 17;
  constexpr Index bandCount = 512;
  if (entryCount <= cachedEntries) return 0;
  return std::min(BitWidth(columnCount / bandCount), 63 - BitWidth(largestTag));
}

/// Sorts stably by counting: `walk` shows its visitor each (bucket, word) in order, and the words
/// land in `target`. Afterwards each cursor stands at the end of its bucket.
template <class Walk>
void PlaceByCounting(std::span<Index> cursors, std::span<Index> target, Walk walk) {
  std::ranges::fill(cursors, 0);
  walk([=](Index bucket, Index /*word*/) { ++cursors[bucket]; });
  std::exclusive_scan(cursors.begin(), cursors.end(), cursors.begin(), Index{0});
  walk([=](Index bucket, Index word) { target[cursors[bucket]++] = word; });
}

/// Orders each band by the column in its words' low bits, through a copy, and leaves the tags.
void PlaceWithinBands(std::span<Index> words, std::span<const Index> bandEnds, int bandBits) {
  Index largest = 0;
  for (Index start = 0; const Index end : bandEnds) {
    largest = std::max(largest, end - std::exchange(start, end));
  }
  const auto scratch = Block<Index>::Uninitialized(largest);
  const auto cursors = Block<Index>::Uninitialized(Index{1} << bandBits);

  for (Index start = 0; const Index end : bandEnds) {
    const auto band = words.subspan(start, end - start);
    const auto copy = scratch.Elements().first(band.size());
    std::ranges::copy(band, copy.begin());
    PlaceByCounting(cursors.Elements(), band, [=](auto visit) {
      for (const Index word : copy) visit(LowBits(word, bandBits), word >> bandBits);
    });
    start = end;
  }
}

/// The tags in the storage order of the transposed matrix. `walk` shows its visitor the (column,
/// tag) of each entry in storage order.
template <class Walk>
Block<Index> TransposeCSR(Index columnCount, Index entryCount, Index largestTag, Walk walk) {
  const int bandBits = BandBits(columnCount, entryCount, largestTag);
  auto tags = Block<Index>::Uninitialized(entryCount);
  const auto bandEnds = Block<Index>::Uninitialized(((columnCount - 1) >> bandBits) + 1);
  PollAbort();
  PlaceByCounting(bandEnds.Elements(), tags.Elements(), [=](auto visit) {
    walk([=](Index column, Index tag) {
      visit(column >> bandBits, tag << bandBits | LowBits(column, bandBits));
    });
  });
  if (bandBits > 0) PlaceWithinBands(tags.Elements(), bandEnds.Elements(), bandBits);
  return tags;
}

}  // namespace

Block<Index> OrderByTransposing(const Rows source) {
  const Index rowCount = source.RowCount();
  Index longestRow = 0;
  for (Index row = 0; row < rowCount; ++row) {
    longestRow = std::max(longestRow, std::ssize(source.ColumnsOf(row)));
  }

  // On the way there the tag is the entry's row and its offset in that row; on the way back the
  // row is the column, and the offset is what remains.
  const int offsetBits = BitWidth(longestRow - 1);
  const Index largestTag = MultiplySizes(rowCount, Index{1} << offsetBits) - 1;
  const auto firstTranspose =
      TransposeCSR(source.ColumnCount(), source.EntryCount(), largestTag, [=](auto visit) {
        for (Index row = 0; row < rowCount; ++row) {
          Index tag = row << offsetBits;
          for (const Index column : source.ColumnsOf(row)) visit(column, tag++);
        }
      });
  return TransposeCSR(rowCount, source.EntryCount(), longestRow - 1,
                      [=, tags = firstTranspose.Elements()](auto visit) {
                        for (const Index tag : tags)
                          visit(tag >> offsetBits, LowBits(tag, offsetBits));
                      });
}

}  // namespace sparsearray
