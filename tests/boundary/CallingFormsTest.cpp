/*
 * Checks what the library's functions do with the arguments they are handed: wrong counts, types
 * and ranks, generic arrays in place of class instances, and results that cannot be made into
 * objects. Most tests go through EvalExpression, which gives each outcome as text to compare, be
 * it a printed result, a status name or "raised" with a name. Several tests change state that the
 * whole runtime shares, such as the liberties, the class methods or an armed fault.
 */
#include "support/Fixture.h"

namespace tests {
namespace {

using CallingForms = Fixture;

std::string EvalExpression(const Class& type, const char* operation, const Arguments& arguments) {
  return Eval(Form::Expression, type, operation, arguments);
}

// FromFullFormData takes two index vectors, a rank-2 index array and the values. Values in the
// first two places are reported for position 1, so the lowest wrong position is the one named. A
// vector in the third place has the wrong rank and gives position 3.
TEST_F(CallingForms, ArgumentFailuresNameTheCountOrThePosition) {
  const Class type = ClassOf("Real64", 2);
  const Arguments parts = FullForm(type, Sample(2));
  // Even a call refused for its argument count sets the exception style first, so that is the
  // first entry of the trace.
  EXPECT_EQ(TraceOf([&] {
              EXPECT_EQ(EvalExpression(type, "Dimensions", {}), "ArgumentCount[1]");
            }).front(),
            "setExceptionStyle");
  EXPECT_EQ(EvalExpression(type, "FromFullFormData", {parts[0]}), "ArgumentCount[4]");
  EXPECT_EQ(EvalExpression(type, "FromFullFormData", {parts[3], parts[3], parts[2], parts[3]}),
            "ArgumentType[1]");
  EXPECT_EQ(EvalExpression(type, "FromFullFormData", {parts[0], parts[1], parts[1], parts[3]}),
            "ArgumentType[3]");
  const auto generic = MakeGeneric(type, Sample(2));
  EXPECT_EQ(EvalExpression(type, "ColumnIndexes", {generic, generic}), "ArgumentType[2]");
  // An integer fails the argument check by position. The generic Real32 array below passes it,
  // since only its rank is looked at there, and the wrong value type then shows as a raise.
  EXPECT_EQ(EvalExpression(type, "SameQ", {generic, 1}), "ArgumentType[2]");
  EXPECT_EQ(EvalExpression(type, "SameQ", {generic, MakeGeneric(ClassOf("Real32", 2), Sample(2))}),
            "raised ArrayType");
  // Release takes an unsigned integer, so a negative one is an argument of the wrong type.
  EXPECT_EQ(EvalExpression(type, "Release", {-8}), "ArgumentType[1]");
}

// The wrapper must report the abort by its status alone. The cell starts with a pointer that no
// result could equal, here the argument list itself, so a stray write would show.
TEST_F(CallingForms, AFailureLeavesTheResultCellAlone) {
  const Class type = ClassOf("Real64", 1);
  const auto arguments = NewList({Make(type, Sample(1)).get()});
  auto* wrapper = TheLibrary().EntryPoint<std::int64_t(Expr*, Expr**)>(type.Function("Dimensions"),
                                                                       "ExprInvocation");
  const PendingAbort abort;
  Expr* cell = arguments.get();
  EXPECT_EQ(StatusName(wrapper(arguments.get(), &cell)), "Abort");
  EXPECT_EQ(cell, arguments.get());
}

TEST_F(CallingForms, AnInstanceArgumentIsOfTheClassOrGenericOfItsRank) {
  for (const Class& type : AllClasses()) {
    SCOPED_TRACE(type.Name());
    const auto length = [&](const Argument& array) {
      return EvalExpression(type, "NonzeroLength", {array});
    };
    // Turns rank 1 into 2 and rank 2 into 1.
    const int otherRank = 3 - type.rank;
    const auto generic = MakeGeneric(type, Sample(type.rank));
    EXPECT_EQ(length(generic), "3");
    EXPECT_EQ(length(MakeGeneric(type, Sample(otherRank))), "ArgumentType[1]");
    EXPECT_EQ(length(Make(ClassOf(type.type, otherRank), Sample(otherRank))), "ArgumentType[1]");
    EXPECT_EQ(length(3), "ArgumentType[1]");

    // Without its data pointer the generic object is malformed and must be refused like any wrong
    // type. The pointer is put back afterwards so that the object is whole again when it is
    // released.
    const auto* data = std::exchange(RecordOf(generic).sparseArrayData, nullptr);
    EXPECT_EQ(length(generic), "ArgumentType[1]");
    RecordOf(generic).sparseArrayData = data;
  }
}

TEST_F(CallingForms, ANumericClassConvertsAGenericArrayAndForgetsItsBackground) {
  for (const Class& type : NumericClasses()) {
    SCOPED_TRACE(type.Name());
    // Picks a value type that differs from the class's own: Real32 for Real64, and Real64 for all
    // others.
    const Class other = ClassOf(type.type == "Real64" ? "Real32" : "Real64", type.rank);
    const auto convert = [&](const Class& valueType, const Data& data) {
      return EvalExpression(type, "ConvertSparseArray", {MakeGeneric(valueType, data)});
    };
    EXPECT_EQ(convert(type, Sample(type.rank)), Printed(Sample(type.rank)));
    EXPECT_EQ(convert(other, Sample(type.rank)), "raised ArrayType");
    // With no entries there are no values of the wrong type, so the conversion succeeds where the
    // sample above raised.
    EXPECT_EQ(convert(other, Empty(type.rank)), Printed(Empty(type.rank)));
    EXPECT_EQ(EvalExpression(type, "ImplicitValue", {MakeGeneric(type, Sample(type.rank))}), "0");
  }
}

TEST_F(CallingForms, NumericImplicitValueReadsNoArgument) {
  auto* wrapper = TheLibrary().EntryPoint<sparsearray::LibraryFunction>(
      "ImplicitValue_SparseArray_Real16_1", "CInvocation");
  // Starts at 1 so that the 0 expected below proves that the wrapper wrote the result, although it
  // got neither library data nor arguments.
  std::uint16_t bits = 1;
  EXPECT_EQ(wrapper(nullptr, 0, nullptr, &bits), 0);
  EXPECT_EQ(bits, 0);
}

TEST_F(CallingForms, TheReleaseMethodIsRegisteredWhenAskedForAndARaiseThereLeaksNothing) {
  const Class type = ClassOf("ComplexReal32", 2);
  const auto array = Make(type, Sample(2));
  // Counts how often one clean conversion registers the release method of the class.
  const auto registrations = [&] {
    return std::ranges::count(TraceOf([&] { Call(type, "ConvertSparseArray", {array}); }),
                              "SetClassRawMethod SparseArray`Complex`Real32`L2");
  };
  EXPECT_EQ(registrations(), 0);
  ForgetClassMethods(type.Name());
  // Raises at the first and then the second allocating call. Each time the argument must be back
  // at one reference.
  for (const Index step : {0, 1}) {
    Inject(Fault::Raise, step);
    EXPECT_EQ(EvalExpression(type, "ConvertSparseArray", {array}), "raised Injected");
    EXPECT_EQ(RecordOf(array).referenceCount, 1);
  }
  // Neither failed attempt left the method registered, so this clean call does it, exactly once.
  EXPECT_EQ(registrations(), 1);
}

// Runs both failures with and without an early release, for an operation that makes a new instance
// and for one that returns its argument. In the second case a reference given back twice or not at
// all shows in the argument's own count.
TEST_F(CallingForms, WithoutAnObjectTheReferenceGoesBackOnceAndTheMethodIsStillRegistered) {
  const Class type = ClassOf("Real64", 2);
  for (const ObjectFailure failure : {ObjectFailure::NullExpression, ObjectFailure::Raise}) {
    for (const bool releaseFirst : {false, true}) {
      // Copy gives a new instance, ConvertSparseArray the argument itself.
      for (const char* operation : {"Copy", "ConvertSparseArray"}) {
        SCOPED_TRACE(testing::Message() << operation << " release first " << releaseFirst);
        const auto array = Make(type, Sample(2));
        // Only a class that has its method can be given back through it; one that lacks it is
        // asked for it.
        if (!releaseFirst) ForgetClassMethods(type.Name());
        GetLiberties().objectFailure = failure;
        GetLiberties().releaseBeforeFailing = releaseFirst;
        const auto trace = TraceOf([&] {
          EXPECT_EQ(EvalExpression(type, operation, {array}),
                    failure == ObjectFailure::Raise ? "raised Injected" : "ENULL");
        });
        // Back to the defaults before the next Make, which needs objects to succeed.
        GetLiberties() = {};
        EXPECT_EQ(RecordOf(array).referenceCount, 1);
        // One registration is due only where the method was forgotten and the failure was a null
        // expression. With an early release the class already has its method, and a raise leaves
        // before registering.
        EXPECT_EQ(std::ranges::count(trace, "SetClassRawMethod " + type.Name()),
                  !releaseFirst && failure == ObjectFailure::NullExpression);
        Make(type, Empty(2));  // registers the method again where a raise kept it from that
      }
    }
  }
}

}  // namespace
}  // namespace tests
