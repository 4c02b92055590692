/*
 * Verifies that Copy yields independent storage for standalone and generic arrays alike, and that
 * it carries odd patterns over without judging them.
 */
#include "support/Fixture.h"

namespace tests {
namespace {

using Copy = Fixture;

TEST_F(Copy, OfEveryClassOutlivesItsSource) {
  for (const Class& type : AllClasses()) {
    SCOPED_TRACE(type.Name());
    for (const Data& data : {Sample(type.rank), Empty(type.rank)}) {
      for (const auto make : {Make, MakeGeneric}) {
        // The source is a temporary that is gone after this statement, so the checks below read
        // the copy alone.
        const auto copy = Call(type, "Copy", {make(type, data)});
        EXPECT_EQ(Eval(type, "Copy", {copy}), Printed(data));
        EXPECT_EQ(Eval(type, "ImplicitValue", {copy}), "0");
        EXPECT_NE(&StorageOf(Call(type, "Copy", {copy})), &StorageOf(copy));
      }
    }
  }
}

TEST_F(Copy, TakesAForeignPatternAsItStands) {
  const Class type = ClassOf("Integer32", 2);
  const auto array = MakeForeign(type, {7, -1, 2, 9}, {-3, 99, 0});
  // Printing adds 1 to the stored columns, hence -2, 100 and 1.
  EXPECT_EQ(Eval(type, "Copy", {array}), Printed({{3, 4}, {7, -1, 2, 9}, {-2, 100, 1}, {1, 2, 3}}));
  StorageOf(array).nonzeroCount = -1;
  EXPECT_EQ(StorageOf(Call(type, "Copy", {array})).nonzeroCount, 0);
  // At eight bytes a column, 2^60 entries need 2^63 bytes, one more than a signed size holds.
  StorageOf(array).nonzeroCount = Index{1} << 60;
  EXPECT_EQ(Eval(type, "Copy", {array}), "Overflow");
}

}  // namespace
}  // namespace tests
