/*
 * Checks when a call on an engine-made generic array attaches a CSR record to its argument, as
 * seen in csrTag. Rows of the uses table name an operation and whether it converts, and Use::Eval
 * supplies the arguments that the operation takes. Since conversion changes the array itself, a
 * new one is built for each row, each bad data set and each fault step. The remaining tests cover
 * failures partway and data whose rank is not that of the class.
 */
#include "support/Fixture.h"

namespace tests {
namespace {

using EnsureCSR = Fixture;

struct Use {
  const char* operation;
  int rank;
  bool convertsWithEntries;
  bool convertsWithoutEntries;

  Class Type() const { return ClassOf("InertExpression", rank); }

  std::string Eval(const Owned<Expr>& array, Form form = Form::Expression) const {
    const std::string name = operation;
    Arguments arguments{array};
    // SameQ compares the array with itself; for the queries below, the 1 is the base or, for
    // NonzeroPositions, the count.
    if (name == "SameQ") arguments.emplace_back(array);
    if (name == "AdjacencyLists" || name == "ColumnIndexes" || name == "NonzeroPositions") {
      arguments.emplace_back(1);
    }
    return tests::Eval(form, Type(), operation, arguments);
  }
};

constexpr Use uses[] = {{"AdjacencyLists", 1, true, false},
                        {"AdjacencyLists", 2, true, true},
                        {"BandWidth", 2, true, true},
                        {"Copy", 1, true, false},
                        {"Copy", 2, true, false},
                        {"SameQ", 1, true, false},
                        {"SameQ", 2, true, false},
                        {"ColumnIndexes", 2, false, false},
                        {"NonzeroPositions", 2, false, false},
                        {"FullFormDataList", 2, false, false}};

TEST_F(EnsureCSR, IsAppliedJustWhereItIsNeededAndOnce) {
  for (const Use& use : uses) {
    SCOPED_TRACE(use.Type().Function(use.operation));
    const auto empty = MakeGeneric(use.Type(), Empty(use.rank));
    use.Eval(empty);
    // The bool promotes to 0 or 1, so a converted record must carry a tag of exactly 1.
    EXPECT_EQ(RecordOf(empty).csrTag, use.convertsWithoutEntries);

    const auto array = MakeGeneric(use.Type(), Sample(use.rank));
    const std::string first = use.Eval(array);
    // A copy of the record, taken between the two calls: an equal csrRecord pointer afterwards
    // shows that the second call kept the first conversion.
    const SparseArray converted = RecordOf(array);
    EXPECT_EQ(converted.csrTag, use.convertsWithEntries);
    EXPECT_NE(converted.sparseArrayData, nullptr);
    EXPECT_EQ(use.Eval(array), first);
    EXPECT_EQ(RecordOf(array).csrRecord, converted.csrRecord);
  }
}

TEST_F(EnsureCSR, BadDataFailsTheSameWayEveryTimeAndLeavesTheArgumentAlone) {
  for (const Use& use : uses) {
    if (!use.convertsWithEntries) continue;
    SCOPED_TRACE(use.Type().Function(use.operation));
    Data shortValues = Sample(use.rank);
    shortValues.values.pop_back();
    Data wildColumn = Sample(use.rank);
    wildColumn.columns.back() = 99;
    // Three columns meet two values, column 99 lies past an extent of 9 or 4, and 3 - rank swaps
    // ranks 1 and 2.
    for (const auto& [data, error] :
         {std::pair(shortValues, "LengthMismatch"), std::pair(wildColumn, "PartRange"),
          std::pair(Sample(3 - use.rank), "ArrayType")}) {
      const auto array = MakeGeneric(use.Type(), data);
      EXPECT_EQ(use.Eval(array, Form::Direct), error);
      // Gets the same array as the call before, so an equal error shows that the first failure did
      // not alter the outcome.
      EXPECT_EQ(use.Eval(array, Form::C), error);
      EXPECT_EQ(RecordOf(array).csrTag, 0);
    }
  }
}

TEST_F(EnsureCSR, AFailureToMakeTheResultLeavesTheArgumentUnconverted) {
  for (const Use& use : {Use{"Copy", 2, true, false}, Use{"AdjacencyLists", 1, true, false}}) {
    for (Index step = 0;; ++step) {
      const auto array = MakeGeneric(use.Type(), Sample(use.rank));
      Inject(Fault::Null, step);
      use.Eval(array, Form::Direct);
      // The step has no bound of its own: the loop ends at the first step for which EndFault
      // returns false.
      if (!EndFault()) break;
      EXPECT_EQ(RecordOf(array).csrTag, 0) << use.operation << " step " << step;
    }
  }
}

TEST_F(EnsureCSR, EngineDataOfTheOtherRankIsAnsweredOnlyWhereNothingCanOverrun) {
  const Class type = ClassOf("InertExpression", 1);
  const auto matrix = MakeGeneric(type, Sample(2));
  const auto empty = MakeGeneric(type, Empty(2));
  EXPECT_EQ(Eval(Form::C, type, "NonzeroPositions", {matrix, 1}), "ArrayType");
  EXPECT_EQ(Eval(Form::C, type, "Copy", {empty}), "ArrayType");
  // SameQ answers despite the foreign rank: different data compare False, two separately made
  // empty matrices True.
  EXPECT_EQ(Eval(Form::C, type, "SameQ", {matrix, Make(type, Sample(1))}), "False");
  EXPECT_EQ(Eval(Form::C, type, "SameQ", {empty, MakeGeneric(type, Empty(2))}), "True");
  EXPECT_EQ(Eval(Form::C, type, "FullFormDataList", {matrix}),
            Eval(ClassOf(type.type, 2), "FullFormDataList", {matrix}));
}

}  // namespace
}  // namespace tests
