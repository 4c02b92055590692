/*
 * Tests the nested list that describes an array, both as printed text and as parts that can be fed
 * back to FromFullFormData. PartsIn takes the list apart for this round trip. An array without
 * entries and one backed by engine data each have rules of their own.
 */
#include "support/Fixture.h"

namespace tests {
namespace {

using FullFormDataList = Fixture;

/// The four parts of the list, which `FromFullFormData` takes when the array has entries.
Arguments PartsIn(const Owned<Expr>& list) {
  // The storage is the fourth element, laid out as a 1, then the pair of row pointers and columns,
  // then the values. The type name and the background are passed over, as FromFullFormData does
  // not take them.
  Expr* storage = list->Element(4);
  return {Share(list->Element(2)), Share(storage->Element(2)->Element(1)),
          Share(storage->Element(2)->Element(2)), Share(storage->Element(3))};
}

TEST_F(FullFormDataList, GoesOutAndBackInForEveryClass) {
  for (const Class& type : AllClasses()) {
    const Data data = Sample(type.rank);
    const std::string expected =
        "{\"" + type.type + "\", " +
        (type.rank == 1 ? "{9}, Automatic, {1, {{0, 3}, {{8}, {3}, {8}}}, {1, 2, 3}}}"
                        : "{3, 4}, Automatic, {1, {{0, 2, 2, 3}, {{4}, {2}, {1}}}, {1, 2, 3}}}");
    EXPECT_EQ(Eval(type, "FullFormDataList", {Make(type, data)}), expected);
    // A standalone array and a generic one have to produce the same text and survive the same
    // round trip.
    for (const auto& array : {Make(type, data), MakeGeneric(type, data)}) {
      const auto list = Call(type, "FullFormDataList", {array});
      EXPECT_EQ(Format(list.get()), expected);
      EXPECT_EQ(Eval(type, "FromFullFormData", PartsIn(list)), Printed(data));
    }
  }
}

TEST_F(FullFormDataList, WithoutEntriesHoldsTwoEmptyLists) {
  const Class type = ClassOf("Real64", 1);
  const auto list = Call(type, "FullFormDataList", {Make(type, Empty(1))});
  EXPECT_EQ(Format(list.get()), R"({"Real64", {2}, Automatic, {1, {{0, 0}, {}}, {}}})");
  const Arguments parts = PartsIn(list);
  // Without entries the columns and values are ordinary lists instead of numeric arrays, so code
  // that expects an array there must look at the count first.
  EXPECT_EQ(TypeOf(parts[2].expression.get()), "Normal");
  EXPECT_EQ(TypeOf(parts[3].expression.get()), "Normal");
}

TEST_F(FullFormDataList, SharesTheEnginesOwnExpressions) {
  const Class type = ClassOf("InertExpression", 2);
  const auto generic = MakeGeneric(type, Empty(2));
  const Arguments parts = PartsIn(Call(type, "FullFormDataList", {generic}));
  // Compares addresses, not contents: the list must hold the very expressions of the engine data,
  // not equal copies.
  EXPECT_EQ(parts[1].expression.get(), PartsOf(generic).rowPointersExpression);
  EXPECT_EQ(parts[2].expression.get(), PartsOf(generic).columnIndicesExpression);
  EXPECT_EQ(parts[3].expression.get(), PartsOf(generic).nonzeroValuesExpression);
}

}  // namespace
}  // namespace tests
