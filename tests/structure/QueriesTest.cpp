/*
 * Pins the printed results of the structural queries: column indexes, adjacency lists, entry
 * positions and band width. Arrays come from Make as the library's own instances or from
 * MakeGeneric as the engine's, and the text from Eval is compared; its overload without a form
 * also demands that all three calling forms agree. Later tests write straight into the records
 * behind an object, which shows which record a query reads and how it meets odd pointers and
 * counts. Switches set through GetLiberties last until the fixture's TearDown resets them.
 */
#include "support/Fixture.h"

namespace tests {
namespace {

using Queries = Fixture;

TEST_F(Queries, OfEveryClassAndOfGenericArrays) {
  const struct {
    const char* operation;
    // For ColumnIndexes and AdjacencyLists this is the base: column 8 is stored as 7, so base -5
    // gives 2. For NonzeroPositions it is the number of leading entries wanted, from 0 to the 3
    // present.
    Index argument;
    const char* ofVector;
    const char* ofMatrix;
  } cases[] = {{"ColumnIndexes", 1, "{{8}, {3}, {8}}", "{{4}, {2}, {1}}"},
               {"ColumnIndexes", 0, "{{7}, {2}, {7}}", "{{3}, {1}, {0}}"},
               {"ColumnIndexes", -5, "{{2}, {-3}, {2}}", "{{-2}, {-4}, {-5}}"},
               {"AdjacencyLists", 1, "{8, 3, 8}", "{{4, 2}, {}, {1}}"},
               {"AdjacencyLists", 0, "{7, 2, 7}", "{{3, 1}, {}, {0}}"},
               {"NonzeroPositions", 3, "{{8}, {3}, {8}}", "{{1, 4}, {1, 2}, {3, 1}}"},
               {"NonzeroPositions", 1, "{{8}}", "{{1, 4}}"},
               {"NonzeroPositions", 0, "{}", "{}"},
               {"NonzeroPositions", 4, "PartRange", "PartRange"},
               {"NonzeroPositions", -1, "PartRange", "PartRange"},
               {"NonzeroPositions", minIndex, "PartRange", "PartRange"}};
  for (const Class& type : AllClasses()) {
    SCOPED_TRACE(type.Name());
    const auto own = Make(type, Sample(type.rank));
    for (const auto& [operation, argument, ofVector, ofMatrix] : cases) {
      // A fresh one, since a case may leave it converted.
      const auto generic = MakeGeneric(type, Sample(type.rank));
      const char* expected = type.rank == 1 ? ofVector : ofMatrix;
      EXPECT_EQ(Eval(type, operation, {own, argument}), expected);
      // One form only: the three-form Eval would pass the same array three times, and the later
      // calls could meet it converted.
      EXPECT_EQ(Eval(Form::Expression, type, operation, {generic, argument}), expected);
    }
    if (type.rank == 2) {
      // Entry (3, 1) lies 3 - 1 = 2 below the diagonal, and (1, 4) lies 4 - 1 = 3 above it.
      EXPECT_EQ(Eval(type, "BandWidth", {own}), "{2, 3}");
      EXPECT_EQ(Eval(Form::Expression, type, "BandWidth", {MakeGeneric(type, Sample(2))}),
                "{2, 3}");
    }
  }
}

TEST_F(Queries, WithoutEntries) {
  const Class vector = ClassOf("Real16", 1);
  const Class matrix = ClassOf("Real16", 2);
  EXPECT_EQ(TypeOf(Call(vector, "ColumnIndexes", {Make(vector, Empty(1)), 1}).get()), "Normal");
  EXPECT_EQ(TypeOf(Call(vector, "AdjacencyLists", {Make(vector, Empty(1)), 1}).get()),
            "PackedArray[Integer64]");
  const auto rowless = Make(matrix, {{0, 4}, {0}, {}, {}});
  EXPECT_EQ(Eval(matrix, "AdjacencyLists", {rowless, 1}), "{}");
  EXPECT_EQ(Eval(matrix, "BandWidth", {rowless}), "{0, 0}");

  const auto empty = Make(matrix, Empty(2));
  const auto lists = Call(matrix, "AdjacencyLists", {empty, 1});
  // Equal pointers: the two rows without entries share one array.
  EXPECT_EQ(ArrayOf(lists->Element(1)), ArrayOf(lists->Element(2)));
  GetLiberties().nullExpressionForEmptyTensor = true;
  EXPECT_EQ(Eval(Form::Expression, matrix, "AdjacencyLists", {empty, 1}), "{Null, Null}");
  // Then the wrapper holds the array's last reference, and a wrapper frees a packed array as such.
  const auto vectorArray = Make(vector, Empty(1));
  // The argument is made outside the trace and the unused result dies inside it, so the trace
  // covers the release of the result alone.
  const auto trace = TraceOf([&] { Call(vector, "AdjacencyLists", {vectorArray, 1}); });
  EXPECT_EQ(std::ranges::count(trace, "FreeQTensor"), 1);
}

TEST_F(Queries, AddingTheBaseWraps) {
  const Class type = ClassOf("InertExpression", 1);
  const Data data{{2}, {0, 1}, {2}, {1}};
  const std::string wrapped = '{' + std::to_string(minIndex) + '}';
  // Column 2 is stored as 1, and 1 + maxIndex wraps to minIndex.
  EXPECT_EQ(Eval(type, "AdjacencyLists", {Make(type, data), maxIndex}), wrapped);
  // The engine's columns are 1-based, so base minIndex means adding minIndex - 1 to column 1; the
  // sum wraps out of the range and back to minIndex.
  EXPECT_EQ(Eval(type, "ColumnIndexes", {MakeGeneric(type, {{2}, {0, 1}, {1}, {1}}), minIndex}),
            '{' + wrapped + '}');
}

TEST_F(Queries, ColumnIndexesOfEngineData) {
  const Class type = ClassOf("InertExpression", 2);
  const auto generic = MakeGeneric(type, Sample(2));
  auto& parts = const_cast<sparsearray::ExpressionParts&>(PartsOf(generic));
  // With base 1 the engine's 1-based columns already are the answer, so the very same expression
  // comes back.
  EXPECT_EQ(Call(type, "ColumnIndexes", {generic, 1}).get(), parts.columnIndicesExpression);
  GetLiberties().failArithmetic = true;
  EXPECT_EQ(Eval(type, "ColumnIndexes", {generic, 0}), "ArrayArithmetic");
  parts.columnIndicesExpression = parts.implicitValueExpression;
  EXPECT_EQ(Eval(type, "ColumnIndexes", {generic, 1}), "background");
  // failArithmetic is still set, so this result shows that a wrong type is reported ahead of
  // failing arithmetic.
  EXPECT_EQ(Eval(type, "ColumnIndexes", {generic, 0}), "ArrayType");
}

TEST_F(Queries, ANumericInstanceWithEngineDataTakesItsColumnsFromThere) {
  const Class type = ClassOf("Integer8", 2);
  const auto array = Make(type, Sample(2));
  const auto generic = MakeGeneric(type, {{3, 5}, {0, 1, 2, 3}, {5, 5, 5}, {7, 8, 9}});
  // Moves the engine data across; the null left in generic keeps two records from holding the same
  // data.
  RecordOf(array).sparseArrayData = std::exchange(RecordOf(generic).sparseArrayData, nullptr);
  EXPECT_EQ(Eval(type, "ColumnIndexes", {array, 0}), "{{4}, {4}, {4}}");
  // The rows 1, 1, 3 follow from the instance's row pointers 0, 2, 2, 3, while the columns, all 5,
  // come from the engine data.
  EXPECT_EQ(Eval(type, "NonzeroPositions", {array, 3}), "{{1, 5}, {1, 5}, {3, 5}}");
  EXPECT_EQ(Eval(type, "AdjacencyLists", {array, 1}), "{{4, 2}, {}, {1}}");
  EXPECT_EQ(Eval(type, "FullFormDataList", {array}),
            R"({"Integer8", {3, 4}, Automatic, {1, {{0, 1, 2, 3}, {{5}, {5}, {5}}}, {7, 8, 9}}})");
}

TEST_F(Queries, ForeignRowPointersAreCheckedBeforeUse) {
  const Class type = ClassOf("Real64", 2);
  const struct {
    // The first case has row lengths 2, -1 and 1. Its lists take the stored columns one after
    // another, so row 3 gets the third of them, 2. Its positions follow the pointers instead: row
    // 3 spans entry 1, whose column 1 prints as {3, 2}.
    std::vector<Index> rowPointers;
    const char *lists, *band, *positions;
  } cases[] = {{{0, 2, 1, 2}, "{{0, 1}, {}, {2}}", "{1, 1}", "{{1, 1}, {1, 2}, {3, 2}}"},
               {{0, 2, 1, 3}, "PartRange", "{1, 1}", "PartRange"},
               {{1, 3, 3, 3}, "{{0, 1}, {}, {}}", "{0, 2}", "PartRange"},
               {{0, 1, 2, 4}, "PartRange", "PartRange", "{{1, 1}, {2, 2}, {3, 3}}"},
               {{-1, 1, 2, 3}, "PartRange", "PartRange", "PartRange"},
               {{minIndex, 1, 2, 3}, "{{}, {0}, {1}}", "Overflow", "Overflow"}};
  for (const auto& [rowPointers, lists, band, positions] : cases) {
    SCOPED_TRACE(testing::PrintToString(rowPointers));
    const auto array = MakeForeign(type, rowPointers, {0, 1, 2});
    EXPECT_EQ(Eval(type, "AdjacencyLists", {array, 0}), lists);
    EXPECT_EQ(Eval(type, "BandWidth", {array}), band);
    EXPECT_EQ(Eval(type, "NonzeroPositions", {array, 3}), positions);
  }
}

TEST_F(Queries, NegativeCountsMeanNoneButTheMostNegativeOverflows) {
  const Class type = ClassOf("Real64", 2);
  const auto array = Make(type, Sample(2));
  for (const Index count : {Index{-2}, minIndex}) {
    StorageOf(array).dimensions[0] = StorageOf(array).nonzeroCount = count;
    EXPECT_EQ(Eval(type, "BandWidth", {array}), count == minIndex ? "Overflow" : "{0, 0}");
    EXPECT_EQ(Eval(type, "AdjacencyLists", {array, 1}), count == minIndex ? "Overflow" : "{}");
    EXPECT_EQ(Eval(type, "ColumnIndexes", {array, 1}), count == minIndex ? "Overflow" : "{}");
  }
}

}  // namespace
}  // namespace tests
