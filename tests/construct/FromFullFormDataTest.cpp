/*
 * Covers building an array from its four full-form parts: extents, row pointers, columns and
 * values. Valid parts must print back as the data they came from, while faulty ones must yield a
 * particular error name. The table of malformed matrices serves both the direct call and the
 * reading of a generic array, so the two ways in have to agree on the error.
 */
#include "support/Fixture.h"

namespace tests {
namespace {

using FromFullFormData = Fixture;

// The fault labels the trace when a case fails; error is the name the library must report for the
// data.
struct Malformed {
  const char* fault;
  Data data;
  const char* error;
};

/// What can be wrong with a matrix both as full-form data and as engine data.
std::vector<Malformed> MalformedMatrices() {
  // Three cases aim at arithmetic that wraps. From maxIndex down to -2 the 64-bit difference comes
  // out positive, so subtracting would hide the decrease. Column minIndex less 1 becomes maxIndex,
  // and maxIndex rows would need one pointer more than an Index can count.
  return {{"first pointer not 0", {{2, 2}, {1, 1, 2}, {1, 2}, {1, 2}}, "LengthMismatch"},
          {"pointers decrease", {{2, 2}, {0, 3, 2}, {1, 2}, {1, 2}}, "LengthMismatch"},
          {"pointers wrap", {{3, 2}, {0, maxIndex, -2, 2}, {1, 2}, {1, 2}}, "LengthMismatch"},
          {"last pointer low", {{2, 2}, {0, 1, 1}, {1, 2}, {1, 2}}, "LengthMismatch"},
          {"pointers without entries", {{2, 2}, {0, 1, 1}, {}, {}}, "LengthMismatch"},
          {"too few values", {{2, 2}, {0, 1, 2}, {1, 2}, {1}}, "LengthMismatch"},
          {"negative rows", {{-1, 2}, {0}, {}, {}}, "PartRange"},
          {"negative columns", {{1, -2}, {0, 0}, {}, {}}, "PartRange"},
          {"column 0", {{2, 2}, {0, 1, 2}, {1, 0}, {1, 2}}, "PartRange"},
          {"column past the end", {{2, 2}, {0, 1, 2}, {3, 1}, {1, 2}}, "PartRange"},
          {"column that wraps", {{1, maxIndex}, {0, 1}, {minIndex}, {1}}, "PartRange"},
          {"an entry but no columns", {{1, 0}, {0, 1}, {1}, {1}}, "PartRange"},
          {"rows + 1 wraps", {{maxIndex, 1}, {0}, {}, {}}, "Overflow"}};
}

TEST_F(FromFullFormData, BuildsEveryClass) {
  for (const Class& type : AllClasses()) {
    SCOPED_TRACE(type.Name());
    for (const Data& data : {Sample(type.rank), Empty(type.rank)}) {
      EXPECT_EQ(Eval(type, "FromFullFormData", FullForm(type, data)), Printed(data));
      const auto array = Make(type, data);
      EXPECT_EQ(Format(array.get()), "SparseArray[<" + type.Name() + ">]");
      const SparseArray& record = RecordOf(array);
      const CSR& csr = StorageOf(array);
      // A new array stands on its own: no engine data, tag 1 for storage of its own, and a single
      // reference on both records.
      EXPECT_TRUE(!record.sparseArrayData && record.csrTag == 1 && record.referenceCount == 1);
      EXPECT_TRUE(csr.reservedHead == 0 && csr.reservedTail == 0 && csr.referenceCount == 1);
      // Without entries there are no column and value blocks at all, so code that reads them must
      // look at the count first.
      EXPECT_EQ(csr.columnIndices == nullptr && csr.values == nullptr, data.values.empty());
    }
  }
}

TEST_F(FromFullFormData, TakesWhatItNeedsOfLongerArguments) {
  const Class type = ClassOf("Integer16", 1);
  // A vector needs one extent and two pointers, and the second pointer, 2, says how many columns
  // and values to take. The surplus -1, -7, 9 and 6 are ignored, wrong as some would be. The
  // repeated column and the zero value stay, since building does not canonicalize.
  EXPECT_EQ(Eval(type, "FromFullFormData",
                 {NewIndices({2}, {5, -1}), NewIndices({3}, {0, 2, -7}),
                  NewIndices({2, 2}, {5, 5, 9, 9}), ValuesFor(type, {0, 4, 6})}),
            Printed({{5}, {0, 2}, {5, 5}, {0, 4}}));
}

TEST_F(FromFullFormData, RefusesMalformedStorageByEitherDoor) {
  for (const Class& type : {ClassOf("Real32", 2), ClassOf("InertExpression", 2)}) {
    for (const auto& [fault, data, error] : MalformedMatrices()) {
      SCOPED_TRACE(fault);
      EXPECT_EQ(Eval(type, "FromFullFormData", FullForm(type, data)), error);
      // A numeric class meets the same fault when Dimensions has to read a generic array; there
      // the error is raised instead of returned.
      if (type.IsNumeric()) {
        EXPECT_EQ(Eval(Form::Expression, type, "Dimensions", {MakeGeneric(type, data)}),
                  "raised " + std::string(error));
      }
    }
  }
}

TEST_F(FromFullFormData, RefusesShortArguments) {
  const Class type = ClassOf("Real64", 2);
  const auto build = [&](const Arguments& parts) { return Eval(type, "FromFullFormData", parts); };
  // One extent is too few for a matrix.
  EXPECT_EQ(build(FullForm(type, {{1}, {0, 0}, {}, {}})), "LengthMismatch");
  // 2^40 rows with two pointers must fail on the length, before anything is sized by the row
  // count.
  EXPECT_EQ(build(FullForm(type, {{Index{1} << 40, 1}, {0, 0}, {}, {}})), "LengthMismatch");
  const Arguments parts = FullForm(type, Sample(2));
  // An array of shape 3 by 0 has three rows but no elements, so the check must count elements and
  // not the first dimension.
  EXPECT_EQ(build({parts[0], parts[1], NewIndices({3, 0}, {}), parts[3]}), "LengthMismatch");
}

TEST_F(FromFullFormData, LooksAtTheValuesOnlyWhenThereAreEntries) {
  const auto build = [](const Class& type, const Data& data, const Argument& values) {
    const Arguments parts = FullForm(type, data);
    return Eval(type, "FromFullFormData", {parts[0], parts[1], parts[2], values});
  };
  const Class numeric = ClassOf("Integer64", 1);
  const Class inert = ClassOf("InertExpression", 1);
  // A numeric class insists on a flat array of its own type: another type, a 3 by 1 array and a
  // list of expressions all fail.
  EXPECT_EQ(build(numeric, Sample(1), NewValues(8, {1, 2, 3})), "ArrayType");
  EXPECT_EQ(build(numeric, Sample(1), NewIndices({3, 1}, {1, 2, 3})), "ArrayType");
  EXPECT_EQ(build(numeric, Sample(1), ValuesFor(inert, {1, 2, 3})), "ArrayType");
  // With no entries the values go unread, so even a bare symbol will do.
  EXPECT_EQ(build(numeric, Empty(1), NewSymbol("x")), Printed(Empty(1)));
  EXPECT_EQ(build(inert, Sample(1), NewValues(10, {1, 2, 3})), Printed(Sample(1)));
  // Unlike the numeric classes, which accept surplus values, a list of expressions must match the
  // entry count exactly.
  EXPECT_EQ(build(inert, Sample(1), ValuesFor(inert, {1, 2, 3, 4})), "LengthMismatch");
  EXPECT_EQ(build(inert, Empty(1), NewSymbol("x")), Printed(Empty(1)));
}

TEST_F(FromFullFormData, SharesExpressionsOncePerSlot) {
  const Class type = ClassOf("InertExpression", 1);
  const auto symbol = NewSymbol("x");
  const Arguments parts = FullForm(type, Sample(1));
  const auto array =
      Call(type, "FromFullFormData",
           {parts[0], parts[1], parts[2], NewList({symbol.get(), symbol.get(), symbol.get()})});
  // One reference belongs to the local symbol and three to the slots of the array, which has to
  // stay alive until here. The temporary list has already given its own back.
  EXPECT_EQ(symbol->referenceCount, 4);
}

}  // namespace
}  // namespace tests
