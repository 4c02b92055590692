// Makes the runtime abort, run out of memory or raise at each step of each operation.

#include "support/Fixture.h"

namespace tests {
namespace {

using FaultSweep = Fixture;

// What a sweep works on: a class, the contents of its arrays, and whether they are passed as
// generic objects or as instances of the class.
struct Subject {
  Class type;
  Data data;
  bool generic;

  /// Fresh ones for each attempt, since a call may leave a generic array converted.
  Arguments ArgumentsFor(const std::string& operation) const {
    // Built from the separate parts, so the generic flag makes no difference here.
    if (operation == "FromFullFormData") return FullForm(type, data);
    const auto make = [&] { return generic ? MakeGeneric(type, data) : Make(type, data); };
    if (operation == "SameQ") return {make(), make()};
    const host::Json& entry = TheLibrary().Record().at("FunctionData").at(type.Function(operation));
    // The record tells how many arguments the operation takes. Where there are two, the second is
    // an integer, since SameQ with its two arrays is dealt with above.
    return entry.at("Type").at("Arguments").size() == 2 ? Arguments{make(), 2} : Arguments{make()};
  }
};

// Drops the "raised " prefix, so "raised Injected" and "Injected" count alike and the check holds
// for forms that throw and forms that return a status. A null allocation shows as Overflow, or for
// ColumnIndexes also as ArrayArithmetic.
bool IsErrorFor(Fault fault, const std::string& operation, std::string outcome) {
  if (outcome.starts_with("raised ")) outcome.erase(0, 7);
  if (fault == Fault::Null) {
    return outcome == "Overflow" || (outcome == "ArrayArithmetic" && operation == "ColumnIndexes");
  }
  return outcome == (fault == Fault::Abort ? "Abort" : "Injected");
}

// Moves the fault one call further each time until it no longer strikes. If it applies to three
// calls of an operation, steps 0 to 2 strike and step 3 runs undisturbed and ends the loop.
void Sweep(const Subject& subject, const std::string& operation, Form form, Fault fault) {
  const auto eval = [&](const Arguments& arguments) {
    return Eval(form, subject.type, operation, arguments);
  };
  const std::string result = eval(subject.ArgumentsFor(operation));
  // Taken after one full run, so that whatever the runtime makes only once is already counted.
  const Census empty = TakeCensus();
  bool struck = true;
  for (Index step = 0; struck; ++step) {
    SCOPED_TRACE(testing::Message() << subject.type.Function(operation) << " generic "
                                    << subject.generic << " form " << static_cast<int>(form)
                                    << " fault " << static_cast<int>(fault) << " step " << step);
    {
      const Arguments arguments = subject.ArgumentsFor(operation);
      const Census before = TakeCensus();
      Inject(fault, step);
      const std::string outcome = eval(arguments);
      // Must come before the second call below, because an abort stays set until it is cleared
      // here.
      struck = EndFault();
      // An abort may strike after the operation last looks for one, and then the normal result is
      // right. A null or a raise must end in an error.
      const bool mustFail = struck && fault != Fault::Abort;
      EXPECT_TRUE((outcome == result && !mustFail) ||
                  (struck && IsErrorFor(fault, operation, outcome)))
          << outcome;
      // A generic array of a non-numeric class may be left converted, which changes the census
      // without being a leak.
      if (!subject.generic || subject.type.IsNumeric()) {
        EXPECT_EQ(TakeCensus(), before);
      }
      // The same arguments must still give the full result after a failure.
      EXPECT_EQ(eval(arguments), result);
    }
    // The arguments of this step are gone by now, so anything beyond the starting census has
    // leaked.
    ASSERT_EQ(TakeCensus(), empty);
  }
}

void SweepFaultsAndForms(const Subject& subject, const std::string& operation) {
  for (const Form form : allForms) {
    // Only the expression convention converts a generic array for a numeric class.
    if (subject.generic && subject.type.IsNumeric() && form != Form::Expression) continue;
    for (const Fault fault : {Fault::Abort, Fault::Null, Fault::Raise}) {
      Sweep(subject, operation, form, fault);
    }
  }
}

TEST_F(FaultSweep, EveryOperation) {
  for (const Class& type :
       {ClassOf("Integer8", 1), ClassOf("Real64", 2), ClassOf("ComplexReal32", 2),
        ClassOf("InertExpression", 1), ClassOf("InertExpression", 2)}) {
    for (const std::string function : TheLibrary().Record().at("ExportedFunctions")) {
      // "Dimensions_SparseArray_Real64_2" gives "Dimensions". The next line keeps only functions
      // of this class, and skips Release, which takes an integer rather than an array.
      const std::string operation = function.substr(0, function.find('_'));
      if (function != type.Function(operation) || operation == "Release") continue;
      for (const bool generic : {false, true}) {
        SweepFaultsAndForms({type, Sample(type.rank), generic}, operation);
      }
    }
  }
}

// The same four entries go through different shapes, from 9 columns to maxIndex. Column 8 comes
// twice, the columns are out of order and one value is 0, so there is something to sort, merge and
// drop.
TEST_F(FaultSweep, EveryRoadOfCanonicalize) {
  // Row pointers for eleven rows, with all four entries in the first row and the others empty.
  const std::vector<Index> tall = {0, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4};
  for (const auto& [extents, rowPointers] :
       {std::pair<std::vector<Index>, std::vector<Index>>{{9}, {0, 4}},
        {{1000}, {0, 4}},
        {{1, 9}, {0, 4}},
        {{11, 9}, tall},
        {{11, maxIndex}, tall}}) {
    const Data data{extents, rowPointers, {8, 3, 5, 8}, {1, 2, 0, 4}};
    SweepFaultsAndForms({ClassOf("Real32", static_cast<int>(extents.size())), data, false},
                        "Canonicalize");
  }
}

// A clean run is traced to count its calls, and the abort is then set during the last of them. It
// can only be noticed if the function looks again after that call.
TEST_F(FaultSweep, AnAbortDuringTheLastRuntimeCallIsStillNoticed) {
  const Class type = ClassOf("Real64", 2);
  const auto array = Make(type, Sample(2));
  auto* values =
      TheLibrary().EntryPoint<Expr*(SparseArray*)>(type.Function("NonzeroValues"), "Direct");
  // Declared outside the traced call, so that releasing the result is not counted as one of its
  // steps.
  Owned<Expr> result;
  const auto calls = TraceOf([&] { result.reset(values(&RecordOf(array))); });
  Inject(Fault::Abort, std::ssize(calls) - 1);
  EXPECT_THROW(values(&RecordOf(array)), Exception);
}

}  // namespace
}  // namespace tests
