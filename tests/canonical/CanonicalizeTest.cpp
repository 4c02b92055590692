/*
 * Pits Canonicalize against a simple model that can be checked by eye, then pins down which
 * algorithm it picks, which values it drops and which malformed patterns it refuses. Data flows
 * from RandomData through Make into the library, and SameQ compares the outcome with what
 * NaiveCanonical makes of the same data. Columns in Data count from 1, while row pointers start at
 * 0 and number one more than the rows. The generators have fixed seeds, so a failure repeats on
 * the next run.
 */
#include <cstring>
#include <map>
#include <random>

#include "support/Fixture.h"

namespace tests {
namespace {

using Canonicalize = Fixture;

// One extent describes a vector and two a matrix; entryCount is what gets stored, before zeros and
// repeats are taken out.
struct Shape {
  std::vector<Index> extents;
  Index entryCount;
};

/// Entries in random rows, with zeros, and with repeats both near and far.
Data RandomData(const Shape& shape, std::mt19937_64& random) {
  // Yields 0 to bound - 1, so bound must be positive; a test against below(8) hits about one time
  // in eight.
  const auto below = [&](Index bound) { return static_cast<Index>(random() % bound); };
  // A vector keeps just these two pointers. A matrix of r rows gains r - 1 more in the loop, which
  // makes the r + 1 it needs.
  Data data{shape.extents, {0, shape.entryCount}, {}, {}};
  for (Index row = 1; shape.extents.size() == 2 && row < shape.extents[0]; ++row) {
    data.rowPointers.push_back(below(shape.entryCount + 1));
  }
  // Sorting turns the random cuts into valid pointers: they lie between 0 and entryCount, so those
  // two stay at the ends, and equal neighbours become empty rows.
  std::ranges::sort(data.rowPointers);
  for (Index entry = 0; entry < shape.entryCount; ++entry) {
    const bool repeat = entry > 0 && below(8) == 0;
    // Copies one of the up to four columns just before: entry 2 can look back to entry 1 or 0. The
    // source may belong to an earlier row, in which case nothing need repeat within this one.
    data.columns.push_back(repeat ? data.columns[entry - 1 - below(std::min<Index>(entry, 4))]
                                  : 1 + below(shape.extents.back()));
    // Whole numbers up to 127 fit a signed byte, so the same data serves Integer8 as well as the
    // wider classes.
    data.values.push_back(below(8) == 0 ? 0 : static_cast<double>(1 + below(127)));
  }
  return data;
}

// The map sorts a row by column, and emplace leaves a column that is already there alone, so the
// first nonzero value wins. Columns 3, 1, 3, 1 with values 0, 5, 7, 6 give column 1 the 5 and
// column 3 the 7, because the zero is skipped before it can claim its column.
Data NaiveCanonical(const Data& data) {
  Data result{data.extents, {0}, {}, {}};
  for (std::size_t row = 1; row < data.rowPointers.size(); ++row) {
    std::map<Index, double> kept;
    for (Index entry = data.rowPointers[row - 1]; entry < data.rowPointers[row]; ++entry) {
      if (data.values[entry] != 0) kept.emplace(data.columns[entry], data.values[entry]);
    }
    for (const auto& [column, value] : kept) {
      result.columns.push_back(column);
      result.values.push_back(value);
    }
    result.rowPointers.push_back(std::ssize(result.columns));
  }
  return result;
}

// Besides agreeing with the model, the call must leave its argument unchanged and, given an array
// that is already canonical, hand back the very same record instead of a new one.
void ExpectAgreesWithModel(const Class& type, const Data& data) {
  SCOPED_TRACE(type.Name() + testing::PrintToString(data.extents));
  const auto same = [&](const Owned<Expr>& array, const Data& content) {
    return Eval(Form::Direct, type, "SameQ", {array, Make(type, content)}) == "True";
  };
  const auto array = Make(type, data);
  const auto canonical = Call(type, "Canonicalize", {array});
  EXPECT_TRUE(same(canonical, NaiveCanonical(data)));
  EXPECT_TRUE(same(array, data));
  EXPECT_EQ(&RecordOf(Call(type, "Canonicalize", {canonical})), &RecordOf(canonical));
}

TEST_F(Canonicalize, AgreesWithANaiveModelForEveryClass) {
  const Shape shapes[] = {{{1}, 3},
                          {{10}, 0},
                          {{10}, 12},
                          {{40}, 5},
                          {{300}, 200},
                          {{maxIndex}, 60},
                          {{1, 1}, 2},
                          {{3, 4}, 0},
                          {{10, 50}, 30},
                          {{11, 50}, 30},
                          {{11, 50}, 90},
                          {{40, 9}, 300},
                          {{2, 1LL << 40}, 3},
                          {{30, maxIndex}, 200}};
  std::mt19937_64 random(1);
  for (const Class& type : NumericClasses()) {
    for (const Shape& shape : shapes) {
      // The rank test sits in the loop condition, so shapes of the other rank run no rounds. Even
      // rounds set reverseEqualKeys and odd ones clear it; the first nonzero repeat has to win
      // under both.
      for (int round = 0; round < 4 && std::ssize(shape.extents) == type.rank; ++round) {
        GetLiberties().reverseEqualKeys = round % 2 == 0;
        ExpectAgreesWithModel(type, RandomData(shape, random));
      }
    }
  }
}

TEST_F(Canonicalize, AgreesWithTheModelWhereTheTransposeWorksInBands) {
  std::mt19937_64 random(2);
  for (const Shape& shape : {Shape{{3001, 70001}, 200000}, Shape{{600, 4096}, 200000}}) {
    // Drawn once per shape, so the matrix classes all work on the same entries.
    const Data data = RandomData(shape, random);
    for (const Class& type : NumericClasses()) {
      if (type.rank == 2) ExpectAgreesWithModel(type, data);
    }
  }
}

TEST_F(Canonicalize, TakesTheRoadThatTheThresholdsName) {
  // Runs Canonicalize on an array of the given density and reads the road off the recorded calls:
  // a sort request marks ordering by the engine, an allocation of one word per row marks the
  // transpose.
  const auto roadOf = [](const std::vector<Index>& extents, Index keptCount) {
    const Class type = ClassOf("Real64", static_cast<int>(extents.size()));
    // Descending rows of up to five, after a zero that must not count toward the density.
    Data data{extents, {0}, {1}, {0}};
    // Vectors and two-row matrices hold their kept entries in one row; other matrices spread them
    // five to a row, with columns 5, 4, 3, 2, 1.
    const Index rowLength = type.rank == 1 || extents[0] == 2 ? keptCount : 5;
    for (Index entry = 0; entry < keptCount; ++entry) {
      data.columns.push_back(rowLength - entry % rowLength);
      data.values.push_back(1);
    }
    for (Index row = 1; row <= (type.rank == 1 ? 1 : extents[0]); ++row) {
      // The added 1 is the leading zero, stored in the first row. With 11 rows and 2 kept entries
      // each pointer after the first is 3, so the later rows are empty.
      data.rowPointers.push_back(1 + std::min(row * rowLength, keptCount));
    }
    const auto array = Make(type, data);
    const auto trace = TraceOf([&] { Call(type, "Canonicalize", {array}); });
    const auto made = [&](const std::string& call) { return std::ranges::count(trace, call) > 0; };
    // A vector sorts by the engine's order; a matrix asks for one only to number wide columns.
    const bool ordered = made("QNumericArray_computeSortPermutation");
    if (type.rank == 1) return ordered ? "engine" : "span";
    // Only the second transpose takes a block with a word for each row, as long as the row count
    // differs from the counts of entries, of kept entries and of the columns that occur.
    const bool transposed =
        extents[0] > 2 && made("RuntimeAllocate " + std::to_string(8 * extents[0]));
    if (ordered) return transposed ? "numbered, transpose" : "numbered, span";
    return transposed ? "transpose" : "span";
  };
  // Two entries in 19 places are just over a tenth full and in 20 exactly a tenth, which is where
  // the engine's sort takes over.
  EXPECT_STREQ(roadOf({19}, 2), "span");
  EXPECT_STREQ(roadOf({20}, 2), "engine");
  // Both matrices are far sparser than a tenth, so here the row count decides: 10 rows stay with
  // the span, 11 go to the transpose.
  EXPECT_STREQ(roadOf({10, 20}, 2), "span");
  EXPECT_STREQ(roadOf({11, 20}, 2), "transpose");
  // 60 of 600 places is exactly a tenth and still transposes; one more entry tips it.
  EXPECT_STREQ(roadOf({20, 30}, 60), "transpose");
  EXPECT_STREQ(roadOf({20, 30}, 61), "span");
  EXPECT_STREQ(roadOf({2, 65536}, 2), "span");
  EXPECT_STREQ(roadOf({2, 65537}, 2), "numbered, span");
  // With many entries the limit on width grows: 80000 is 16 times the 5000 stored entries, the
  // leading zero included.
  EXPECT_STREQ(roadOf({2, 80000}, 4999), "span");
  EXPECT_STREQ(roadOf({2, 80001}, 4999), "numbered, span");
  // Wide rows are numbered, but the density is still the matrix's own.
  EXPECT_STREQ(roadOf({13, 65536}, 14), "transpose");
  EXPECT_STREQ(roadOf({10, 70000}, 14), "numbered, span");
  // Just five columns occur, so measured on numbered columns the 14 entries would fill 14 of 55
  // places and miss the transpose.
  EXPECT_STREQ(roadOf({11, 70000}, 14), "numbered, transpose");
  EXPECT_STREQ(roadOf({13, Index{1} << 40}, 14), "numbered, transpose");
}

/// Whether a stored element with these parts survives a sort, and then with the same bits.
template <class Part>
bool Survives(const char* typeName, std::vector<Part> parts) {
  const Class type = ClassOf(typeName, 2);
  // The element under test is stored first but in column 2, so sorting must carry it behind the 1
  // from column 1. That is why its bits are looked for one width into the result; if it was
  // dropped, one entry remains.
  const auto array = Make(type, {{1, 2}, {0, 2}, {2, 1}, {0, 1}});
  std::memcpy(StorageOf(array).values, parts.data(), type.width);
  const auto canonical = Call(type, "Canonicalize", {array});
  const CSR& csr = StorageOf(canonical);
  if (csr.nonzeroCount == 1) return false;
  EXPECT_EQ(std::memcmp(static_cast<char*>(csr.values) + type.width, parts.data(), type.width), 0);
  return true;
}

TEST_F(Canonicalize, ZerosAndNaNsGoAndEverythingElseKeepsItsBits) {
  const struct {
    std::uint16_t half;
    std::uint32_t single;
    std::uint64_t real;
    bool survives;
  } cases[] = {{0x8000, 0x80000000, 0x8000000000000000, false},  // -0
               {0x7C01, 0x7F800001, 0x7FF0000000000001, false},  // signalling NaN
               {0xFE00, 0xFFC00000, 0xFFF8000000000000, false},  // quiet NaN
               {0x8001, 0x80000001, 0x8000000000000001, true},   // subnormal
               {0xFC00, 0xFF800000, 0xFFF0000000000000, true}};  // -infinity
  for (const auto& [half, single, real, survives] : cases) {
    SCOPED_TRACE(half);
    EXPECT_EQ(Survives<std::uint16_t>("Real16", {half}), survives);
    EXPECT_EQ(Survives<std::uint32_t>("Real32", {single}), survives);
    EXPECT_EQ(Survives<std::uint64_t>("Real64", {real}), survives);
    // With a zero real part the imaginary part alone decides. The next two lines show the
    // opposite: a 1 in the other part saves the element even from a NaN, and as integers these
    // bits are plain nonzero numbers.
    EXPECT_EQ(Survives<std::uint32_t>("ComplexReal32", {0, single}), survives);
    EXPECT_TRUE(Survives<std::uint64_t>("ComplexReal64", {real, 1}));
    EXPECT_TRUE(Survives<std::uint64_t>("Integer64", {real}));
  }
}

TEST_F(Canonicalize, RefusesAForeignPatternThatBreaksTheInvariants) {
  // Foreign columns count from 0. Two row pointers make a vector, more make a matrix.
  const struct {
    std::vector<Index> rowPointers, columns;
  } cases[] = {{{0, 2}, {0, 1, 2}},        {{0, 3}, {0, 1, 9}},
               {{0, 3}, {2, -1, 0}},       {{1, 2, 2, 3}, {0, 1, 2}},
               {{0, 2, 1, 3}, {0, 1, 2}},  {{0, 2, 2, 4}, {0, 1, 2}},
               {{0, 2, 2, 3}, {-1, 1, 2}}, {{0, 2, 2, 3}, {maxIndex, 1, 2}}};
  for (const auto& [rowPointers, columns] : cases) {
    const Class type = ClassOf("Integer16", rowPointers.size() == 2 ? 1 : 2);
    const auto array = MakeForeign(type, rowPointers, columns);
    EXPECT_EQ(Eval(type, "Canonicalize", {array}), "PartRange");
    if (type.rank == 1) continue;
    // A width of 2^40 is beyond the limit at which columns get numbered, so the same faults must
    // be caught there too.
    StorageOf(array).dimensions[1] = Index{1} << 40;
    EXPECT_EQ(Eval(type, "Canonicalize", {array}), "PartRange");
    // An impossible width is reported ahead of the broken pattern.
    StorageOf(array).dimensions[1] = minIndex;
    EXPECT_EQ(Eval(type, "Canonicalize", {array}), "Overflow");
  }
}

}  // namespace
}  // namespace tests
