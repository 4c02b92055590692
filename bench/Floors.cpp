/*
 * Does the bare memory work that the library's operations are timed against: copying, comparing,
 * scattering and sorting the three arrays of a CSR record. The routines only read the record and
 * keep no state between calls. Those that produce data write it to blocks of their own, which are
 * freed on return, so allocation is part of their time. Since nobody reads these results, compiler
 * barriers keep the work from being optimized away.
 */
#include "Floors.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <utility>
#include <vector>

namespace bench {
namespace {

using sparsearray::Index;

template <class T>
std::unique_ptr<T[]> Allocate(Index count) {
  // The elements stay uninitialized, so no hidden zero fill is timed. Letting the pointer escape
  // keeps the compiler from removing the block and the writes to it.
  auto block = std::make_unique_for_overwrite<T[]>(count);
  benchmark::DoNotOptimize(block.get());
  return block;
}

Index RowCount(const CSR& csr) { return csr.dimensions[0]; }

// Values pass through here as well, which relies on a double being as wide as an Index.
std::unique_ptr<Index[]> CopyWords(const void* words, Index count) {
  auto copy = Allocate<Index>(count);
  std::memcpy(copy.get(), words, count * sizeof(Index));
  benchmark::ClobberMemory();
  return copy;
}

}  // namespace

void CopyArrays(const CSR& csr) {
  const auto rowPointers = CopyWords(csr.rowPointers, RowCount(csr) + 1);
  const auto columns = CopyWords(csr.columnIndices, csr.nonzeroCount);
  const auto values = CopyWords(csr.values, csr.nonzeroCount);
}

void CopyColumns(const CSR& csr) { CopyWords(csr.columnIndices, csr.nonzeroCount); }

void CopyValues(const CSR& csr) { CopyWords(csr.values, csr.nonzeroCount); }

bool CompareArrays(const CSR& first, const CSR& second) {
  // The comparison is by bits, so 0.0 and -0.0 differ. Lengths come from the first record, so the
  // second must have at least as many rows and entries.
  const auto same = [](const void* left, const void* right, Index count) {
    return std::memcmp(left, right, count * sizeof(Index)) == 0;
  };
  return same(first.rowPointers, second.rowPointers, RowCount(first) + 1) &&
         same(first.columnIndices, second.columnIndices, first.nonzeroCount) &&
         same(first.values, second.values, first.nonzeroCount);
}

void FillAndScatter(const CSR& csr) {
  const Index width = csr.dimensions[1];
  const auto dense = Allocate<double>(RowCount(csr) * width);
  std::memset(dense.get(), 0, RowCount(csr) * width * sizeof(double));
  const auto* values = static_cast<const double*>(csr.values);
  for (Index row = 0; row < RowCount(csr); ++row) {
    for (Index entry = csr.rowPointers[row]; entry < csr.rowPointers[row + 1]; ++entry) {
      // Columns count from zero here: with width 4, row 2 and column 1 land in element 9.
      dense[row * width + csr.columnIndices[entry]] = values[entry];
    }
  }
  benchmark::ClobberMemory();
}

void SortEachRow(const CSR& csr) {
  const auto newRowPointers = Allocate<Index>(RowCount(csr) + 1);
  const auto newColumns = Allocate<Index>(csr.nonzeroCount);
  const auto newValues = Allocate<double>(csr.nonzeroCount);
  const auto* values = static_cast<const double*>(csr.values);
  // Declared outside the loop so that its capacity is reused from row to row.
  std::vector<std::pair<Index, double>> pairs;
  Index kept = newRowPointers[0] = 0;
  for (Index row = 0; row < RowCount(csr); ++row) {
    pairs.clear();
    for (Index entry = csr.rowPointers[row]; entry < csr.rowPointers[row + 1]; ++entry) {
      pairs.emplace_back(csr.columnIndices[entry], values[entry]);
    }
    std::sort(pairs.begin(), pairs.end(),
              [](const auto& left, const auto& right) { return left.first < right.first; });
    Index previous = -1;
    for (const auto& [column, value] : pairs) {
      // A skipped zero leaves previous alone, so a nonzero repeat after it is still kept: (0, 7),
      // (2, 0), (2, 4), (2, 9) becomes (0, 7), (2, 4).
      if (value == 0 || column == previous) continue;
      newColumns[kept] = previous = column;
      newValues[kept++] = value;
    }
    newRowPointers[row + 1] = kept;
  }
  benchmark::ClobberMemory();
}

}  // namespace bench
