/*
 * Checks the expansion of sparse storage into a dense array: where values land, which malformed
 * patterns are refused, and which sizes cannot be allocated.
 */
#include "support/Fixture.h"

namespace tests {
namespace {

using ToDenseArray = Fixture;

TEST_F(ToDenseArray, ScattersEveryNumericClassAndTheLastRepeatWins) {
  for (const Class& type : NumericClasses()) {
    SCOPED_TRACE(type.Name());
    const bool vector = type.rank == 1;
    const auto array = Make(type, Sample(type.rank));
    // The sample vector has columns 8, 3, 8 with values 1, 2, 3, so place 8 ends up with 3: later
    // entries overwrite earlier ones.
    EXPECT_EQ(
        Eval(type, "ToDenseArray", {array}),
        vector ? "{0, 0, 2, 0, 0, 0, 0, 3, 0}" : "{{0, 2, 0, 1}, {0, 0, 0, 0}, {3, 0, 0, 0}}");
    EXPECT_EQ(TypeOf(Call(type, "ToDenseArray", {array}).get()), type.ArrayType());
    EXPECT_EQ(Eval(type, "ToDenseArray", {Make(type, Empty(type.rank))}),
              vector ? "{0, 0}" : "{{0}, {0}}");
  }
}

TEST_F(ToDenseArray, ChecksAForeignPatternBeforeWriting) {
  const Class type = ClassOf("Integer8", 2);
  // Decreasing pointers pass if they stay within the entries. Pointers 0, 2, 1, 3 leave row 2
  // empty and let row 3 read entries 1 and 2, so the value 2 appears twice. In the last case the
  // row length maxIndex + 1 does not fit.
  const struct {
    std::vector<Index> rowPointers, columns;
    const char* result;
  } cases[] = {{{0, 2, 1, 3}, {3, 1, 0}, "{{0, 2, 0, 1}, {0, 0, 0, 0}, {3, 2, 0, 0}}"},
               {{0, 2, 2, 4}, {3, 1, 0}, "PartRange"},
               {{-1, 2, 2, 3}, {3, 1, 0}, "PartRange"},
               {{0, 2, 2, 3}, {4, 1, 0}, "PartRange"},
               {{0, 2, 2, 3}, {3, 1, -1}, "PartRange"},
               {{-1, maxIndex, 2, 3}, {3, 1, 0}, "Overflow"}};
  for (const auto& [rowPointers, columns, result] : cases) {
    EXPECT_EQ(Eval(type, "ToDenseArray", {MakeForeign(type, rowPointers, columns)}), result);
  }
}

TEST_F(ToDenseArray, RefusesASizeThatDoesNotFitOrCannotBeHad) {
  const Class type = ClassOf("Real64", 2);
  // 2^41 reals are too much memory, 2^61 need 2^64 bytes, and 2^63 is already too large as a
  // count.
  for (const int bits : {40, 60, 62}) {
    const auto array = Make(type, {{2, Index{1} << bits}, {0, 0, 0}, {}, {}});
    EXPECT_EQ(Eval(type, "ToDenseArray", {array}), "Overflow") << bits;
  }
  EXPECT_EQ(Eval(type, "ToDenseArray", {Make(type, {{0, maxIndex}, {0}, {}, {}})}), "{}");
}

}  // namespace
}  // namespace tests
