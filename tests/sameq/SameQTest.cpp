/*
 * Tests when two arrays count as the same: extents, row pointers, columns and values must agree,
 * with special rules for floating-point values. Real values match if equal or if either is NaN,
 * and complex parts also match one step apart. LastPartsMatch places the deciding difference at
 * the very end of long vectors, so that a comparison which stops early is caught. The remaining
 * tests fix what is decided before values are looked at, and when a size overflows.
 */
#include <cmath>

#include "support/Fixture.h"

namespace tests {
namespace {

using SameQ = Fixture;

/// Compares two long vectors that differ at most in their last part, and in an early NaN if the
/// type has one; both ways round.
template <class Part>
bool LastPartsMatch(const char* typeName, Part first, Part second) {
  const Class type = ClassOf(typeName, 1);
  // One more than 4096, so the last element falls outside blocks of 4096 or of any smaller power
  // of two.
  constexpr Index count = 4097;
  const Data data{{1}, {0, count}, std::vector<Index>(count, 1), std::vector<double>(count, 1)};
  const auto left = Make(type, data);
  const auto right = Make(type, data);
  // Counts in parts, not elements. ComplexReal32 is 8 bytes wide with parts of 4, so last is 4097
  // * 2 - 1 = 8193, the imaginary part of the final element.
  const Index last = count * type.width / Index{sizeof(Part)} - 1;
  static_cast<Part*>(StorageOf(left).values)[last] = first;
  static_cast<Part*>(StorageOf(right).values)[last] = second;
  // A NaN matches whatever it meets, so it must neither fail the comparison nor end it before the
  // last part is reached.
  if constexpr (std::is_floating_point_v<Part>) static_cast<Part*>(StorageOf(left).values)[0] = NAN;
  const std::string result = Eval(Form::Direct, type, "SameQ", {left, right});
  // Swapping the sides must not change the answer, which matters where the tolerance depends on
  // size.
  EXPECT_EQ(Eval(Form::Direct, type, "SameQ", {right, left}), result);
  return result == "True";
}

TEST_F(SameQ, FindsEachKindOfDifferenceInEveryClass) {
  const std::vector<void (*)(Data&)> changes = {[](Data& data) { ++data.extents.back(); },
                                                [](Data& data) { data.columns.back() = 2; },
                                                [](Data& data) { data.values.back() = 4; },
                                                [](Data& data) {
                                                  // The pointer grows along with the entry, which
                                                  // keeps the data well formed. The added value is 0,
                                                  // so a stored zero still counts as a difference.
                                                  ++data.rowPointers.back();
                                                  data.columns.push_back(1);
                                                  data.values.push_back(0);
                                                }};
  for (const Class& type : AllClasses()) {
    SCOPED_TRACE(type.Name());
    const Data data = Sample(type.rank);
    const auto array = Make(type, data);
    EXPECT_EQ(Eval(type, "SameQ", {array, array}), "True");
    EXPECT_EQ(Eval(type, "SameQ", {array, Make(type, data)}), "True");
    EXPECT_EQ(Eval(Form::Expression, type, "SameQ", {MakeGeneric(type, data), array}), "True");
    for (const auto change : changes) {
      Data other = data;
      change(other);
      EXPECT_EQ(Eval(type, "SameQ", {array, Make(type, other)}), "False");
      EXPECT_EQ(Eval(Form::Expression, type, "SameQ", {array, MakeGeneric(type, other)}), "False");
    }
  }
}

TEST_F(SameQ, RowsThatDifferDecideBeforeAnyConversion) {
  const Class type = ClassOf("InertExpression", 2);
  Data moved = Sample(2);
  // The pointers become 0, 1, 2, 3 against 0, 2, 2, 3, while columns and values stay equal.
  moved.rowPointers[1] = 1;
  const auto generic = MakeGeneric(type, moved);
  EXPECT_EQ(Eval(type, "SameQ", {generic, Make(type, Sample(2))}), "False");
  // A tag of 0 shows that the generic array was not converted to reach the answer.
  EXPECT_EQ(RecordOf(generic).csrTag, 0);
}

TEST_F(SameQ, RealsMatchWhenEqualOrUnordered) {
  // In order: the two zeros, a signalling NaN against 1, a quiet NaN against infinity, opposite
  // infinities, neighbours at 1, and the smallest subnormal against 0. Neighbours differ, so plain
  // reals have no tolerance.
  const struct {
    std::uint16_t first, second;
    bool match;
  } halves[] = {{0x0000, 0x8000, true},  {0x7C01, 0x3C00, true},  {0xFE00, 0x7C00, true},
                {0x7C00, 0xFC00, false}, {0x3C00, 0x3C01, false}, {0x0001, 0x0000, false}};
  for (const auto& [first, second, match] : halves) {
    EXPECT_EQ(LastPartsMatch("Real16", first, second), match) << first << ' ' << second;
  }
  EXPECT_TRUE(LastPartsMatch("Real32", 0.0F, -0.0F));
  EXPECT_FALSE(LastPartsMatch("Real32", 1.0F, 1 + 0x1p-23F));
  EXPECT_TRUE(LastPartsMatch<double>("Real64", NAN, INFINITY));
  EXPECT_FALSE(LastPartsMatch("Real64", 0.0, 0x1p-1074));
}

TEST_F(SameQ, ComplexPartsMatchWithinOneStep) {
  // A step is the gap between neighbouring floats, which halves below a power of two. Hence 1 +
  // 2^-23 is one step from 1, but 1 - 2^-23 is two and fails, as does 0.5 - 2^-24 against 0.5.
  // Subnormal neighbours such as 2^-149 and 2^-148 do not match, and neither do infinity and the
  // largest finite float, although their bit patterns are adjacent.
  const struct {
    float first, second;
    bool match;
  } parts[] = {{1, 1 + 0x1p-23F, true},
               {1, 1 + 0x1p-22F, false},
               {1, 1 - 0x1p-23F, false},
               {0.5F, 0.5F + 0x1p-24F, true},
               {0.5F, 0.5F + 0x1p-23F, false},
               {0.5F - 0x1p-24F, 0.5F, false},
               {0x1p-120F, 0x1p-120F + 0x1p-143F, true},
               {0x1p-149F, 0x1p-148F, false},
               {0, 0x1p-149F, false},
               {0, NAN, true},
               {-3, -3 - 0x1p-22F, true},
               {1, -1, false},
               {INFINITY, std::numeric_limits<float>::max(), false}};
  for (const auto& [first, second, match] : parts) {
    EXPECT_EQ(LastPartsMatch("ComplexReal32", first, second), match) << first << ' ' << second;
  }
  // The same rule in double precision: 2^-1052 is one step at 2^-1000, while 2^-51 is two steps at
  // 1.
  EXPECT_TRUE(LastPartsMatch("ComplexReal64", 0x1p-1000, 0x1p-1000 + 0x1p-1052));
  EXPECT_FALSE(LastPartsMatch("ComplexReal64", 1.0, 1 + 0x1p-51));
}

TEST_F(SameQ, CountsThatDoNotFitOverflowUnlessTheBlockIsShared) {
  const Class type = ClassOf("Integer8", 2);
  const auto first = Make(type, Sample(2));
  const auto second = Make(type, Sample(2));
  // Comparing the row pointers would take maxIndex + 1 of them, a count that does not fit. An
  // array compared with itself has the same block on both sides, so no size is needed.
  StorageOf(first).dimensions[0] = StorageOf(second).dimensions[0] = maxIndex;
  EXPECT_EQ(Eval(type, "SameQ", {first, second}), "Overflow");
  EXPECT_EQ(Eval(type, "SameQ", {first, first}), "True");
}

TEST_F(SameQ, SharedExtentsDoNotMakeItReadPastAVectorsRowPointers) {
  const Class type = ClassOf("Integer8", 2);
  const auto matrix = Make(type, Sample(2));
  const auto vector = Make(ClassOf("Integer8", 1), Sample(1));
  // Both records now point to the same extents although their ranks differ. Equal addresses must
  // not pass for equal shapes, as the matrix has four row pointers and the vector two.
  Index* own = std::exchange(StorageOf(vector).dimensions, StorageOf(matrix).dimensions);
  EXPECT_EQ(Eval(Form::Direct, type, "SameQ", {matrix, vector}), "False");
  // Put back so that each record goes to its release with its own block.
  StorageOf(vector).dimensions = own;
}

}  // namespace
}  // namespace tests
