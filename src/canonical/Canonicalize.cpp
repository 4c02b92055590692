// The drivers. Each gives a new `CSR`, or an empty handle when its source is canonical already.

#include "canonical/Canonicalize.h"

#include <array>

#include "canonical/Entries.h"
#include "canonical/Filter.h"
#include "canonical/Sort.h"
#include "model/Properties.h"

namespace sparsearray {
namespace {

constexpr Index EngineSortMinLength = 11;
constexpr Real64 EngineSortMaxDensity = 0.1;
constexpr Index TransposeSortMinRows = 11;
constexpr Real64 TransposeSortMaxDensity = 0.1;

// Beyond both of these, a table with a word for each column would dwarf the matrix.
constexpr Index NarrowMaxColumns = 65536;
constexpr Index NarrowMaxColumnsPerEntry = 16;

/// The entries that the next phase works on, and their storage once a phase has made it.
template <class T>
struct Current {
  Entries<T> entries;
  Owned<TypedCSR<T>> made;

  void Replace(Owned<TypedCSR<T>> csr) {
    entries = EntriesOf<T>(*csr);
    made = std::move(csr);
  }

  /// Drops what must go, and tells whether the rest is in order.
  template <class Repeats>
  bool Filter(Repeats repeats) {
    const auto [keptCount, rowsOrdered] = CountCanonicalEntries(entries, repeats);
    if (keptCount < entries.EntryCount()) Replace(CompactCSR(entries, repeats, keptCount));
    return rowsOrdered;
  }

  Real64 Density() const { return DensityOf(entries.EntryCount(), entries.extents); }
};

/// One round of filtering and sorting; tells whether the vector is canonical now.
template <class T>
bool CanonicalizeIteration(Current<T>& current) {
  if (current.Filter(AdjacentRepeats{})) return true;
  const bool longAndSparse = current.entries.ColumnCount() >= EngineSortMinLength &&
                             current.Density() <= EngineSortMaxDensity;
  current.Replace(longAndSparse ? SortByEnginePermutation(current.entries)
                                : SortRowsBySpanScan(current.entries));
  PollAbort();
  return PositionsStrictlyIncreasing(current.entries.columnIndices);
}

template <class T>
Owned<TypedCSR<T>> CanonicalizeVector(const Entries<T>& source) {
  Current<T> current{source, nullptr};
  // After a sort the repeats stand side by side, so a second round ends at its filter.
  if (!CanonicalizeIteration(current)) CanonicalizeIteration(current);
  return std::move(current.made);
}

/// The density that chooses the sort is taken over `extents`, the matrix's own, even where
/// `source` numbers only the columns that occur.
template <class T>
Owned<TypedCSR<T>> CanonicalizeMatrix(const Entries<T>& source, std::span<const Index> extents) {
  Current<T> current{source, nullptr};
  {
    const auto columnLastRow = NewArray<Index, 1>({source.ColumnCount()});
    if (current.Filter(StampedRepeats{columnLastRow->Elements()})) return std::move(current.made);
  }
  const bool tallAndSparse =
      source.RowCount() >= TransposeSortMinRows &&
      DensityOf(current.entries.EntryCount(), extents) <= TransposeSortMaxDensity;
  return tallAndSparse ? SortRowsByTransposing(current.entries)
                       : SortRowsBySpanScan(current.entries);
}

/// Numbers the columns that occur, in ascending order, and returns how many there are.
/// `numbers` gets each entry's number and `columns` each number's column.
Index NumberColumns(const Rows& source, std::span<Index> numbers, std::span<Index> columns) {
  const auto order = OrderByEngine(source.columnIndices);
  // An entry that a faulty sort leaves out must still get a number that is in range.
  std::ranges::fill(numbers, 0);
  Index count = 0;
  for (const Index entry : order->Elements()) {
    const Index column = source.columnIndices[entry];
    Require(IsWithin(column, source.ColumnCount()), PartRangeErrorCode);
    if (count == 0 || columns[count - 1] != column) columns[count++] = column;
    numbers[entry] = count - 1;
  }
  return count;
}

/// Leaves out the columns without entries for the length of the work.
template <class T>
Owned<TypedCSR<T>> CanonicalizeWideMatrix(const Entries<T>& source) {
  const auto numbers = Block<Index>::Uninitialized(source.EntryCount());
  const auto columns = Block<Index>::Uninitialized(source.EntryCount());
  const std::array extents{source.RowCount(),
                           NumberColumns(source, numbers.Elements(), columns.Elements())};
  auto result = CanonicalizeMatrix<T>(
      {{extents, source.rowPointers, numbers.Elements()}, source.values}, source.extents);
  if (result != nullptr) {
    result->dimensions[1] = source.ColumnCount();
    for (Index& column : StoredBlock(result->columnIndices, result->nonzeroCount)) {
      column = columns.Elements()[column];
    }
  }
  return result;
}

template <class T>
Owned<TypedCSR<T>> CanonicalizeCSR(const CSR& csr, int rank) {
  PatternOf(csr).RequireRank(rank);
  const Entries<T> source = EntriesOf<T>(csr);
  for (const Index extent : source.extents) Require(LoopCount(0, extent) > 0, PartRangeErrorCode);
  Require(RowPointersAreSound(source.rowPointers, source.EntryCount()), PartRangeErrorCode);
  if (rank == 1) return CanonicalizeVector(source);

  // Divides, since the product might not fit.
  const Index columns = source.ColumnCount();
  const bool wide =
      columns > NarrowMaxColumns && (columns - 1) / NarrowMaxColumnsPerEntry >= source.EntryCount();
  return wide ? CanonicalizeWideMatrix(source) : CanonicalizeMatrix(source, source.extents);
}

}  // namespace

template <Numeric T, int Rank>
Owned<Instance<T, Rank>> Canonicalize(SparseArray& array) {
  if (PatternOf(array).EntryCount() > 0) {
    auto csr = CanonicalizeCSR<Signless<T>>(CSROf(array), Rank);
    if (csr != nullptr) return NewInstance<T, Rank>(std::move(csr));
  }
  return ConvertSparseArray<T, Rank>(array);
}

#define INSTANTIATE(T, code)                                       \
  template Owned<Instance<T, 1>> Canonicalize<T, 1>(SparseArray&); \
  template Owned<Instance<T, 2>> Canonicalize<T, 2>(SparseArray&);
SPARSEARRAY_NUMERIC_TYPES(INSTANTIATE)

}  // namespace sparsearray
