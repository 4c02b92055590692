/*
 * Gives the tests their arrays and their way to call the library. Data becomes an object through
 * Make, which calls the library, or MakeGeneric, which does not; Eval then runs an operation in
 * one of three forms and turns the result or the error into text to compare. The native forms go
 * through EvalNative, which takes argument kinds and result width from the library's own record
 * and has ConsumeNative print and release the result. Releasing matters, because Fixture takes a
 * census before each test and expects the same figures after it.
 */
#include "support/Fixture.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <span>

namespace tests {
namespace {

using host::Json;
using sparsearray::ListVector;

// The pointers carry no reference of their own, so the arguments must outlive their use.
std::vector<Expr*> Borrow(const Arguments& arguments) {
  std::vector<Expr*> expressions;
  for (const Argument& argument : arguments) expressions.push_back(argument.expression.get());
  return expressions;
}

template <class Print>
std::string Braced(Index count, Print print) {
  std::string text = "{";
  for (Index item = 0; item < count; ++item) text += (item > 0 ? ", " : "") + print(item);
  return text + '}';
}

std::string Braced(std::span<const Index> items, Index offset = 0) {
  return Braced(std::ssize(items),
                [&](Index item) { return std::to_string(items[item] + offset); });
}

std::string PrintInstance(const Class& type, const SparseArray& array) {
  const CSR& csr = *array.csrRecord;
  const auto value = [&](Index entry) {
    const char* element = static_cast<char*>(csr.values) + entry * type.width;
    return type.IsNumeric() ? FormatElement(type.typeCode, element)
                            : Format(static_cast<Expr**>(csr.values)[entry]);
  };
  // A vector has two row pointers, a matrix one more than its rows. Stored columns are 0-based and
  // print 1-based, so Sample(2) starts {3, 4}{0, 2, 2, 3}{4, 2, 1}. Without the max, a negative
  // count would turn into a huge span.
  return Braced(std::span(csr.dimensions, csr.rank)) +
         Braced(std::span(csr.rowPointers, csr.rank == 1 ? 2 : csr.dimensions[0] + 1)) +
         Braced(std::span(csr.columnIndices, std::max<Index>(csr.nonzeroCount, 0)), 1) +
         Braced(csr.nonzeroCount, value);
}

/// The head of a type in the record; a complex type is one word.
std::string HeadOf(const Json& type) {
  if (type.is_string()) return type;
  const std::string head = type.at("Type");
  // Complex applied to Real32 becomes ComplexReal32, the name that AllClasses uses; other
  // applications keep just their head.
  return head == "Complex" ? head + HeadOf(type.at("Arguments").at(0)) : head;
}

using Word = std::uintptr_t;

Word ToWord(const std::string& head, Expr* argument) {
  if (head == "SparseArray") return reinterpret_cast<Word>(InstanceOf(argument));
  if (head == "PackedArray") return reinterpret_cast<Word>(ArrayOf(argument));
  if (head == "InertExpression") return reinterpret_cast<Word>(argument);
  // Any other head is read as an integer from its printed form; a negative one travels as its
  // two's complement bits.
  return std::stoll(Format(argument));
}

Index WidthOf(const std::string& head) {
  if (head == "Null" || head == "Boolean") return head == "Null" ? 0 : 1;
  const bool handle = head.ends_with("Array") || head == "ListVector";
  return handle ? 8 : ClassOf(head, 1).width;
}

/// Room for the widest result and more, to show a write past the result's end.
struct ResultSlot {
  static constexpr char untouched = 0x5A;
  ResultSlot() { bytes.fill(untouched); }

  template <class T>
  T As() const {
    T value;
    std::memcpy(&value, bytes.data(), sizeof value);
    return value;
  }

  // The widest result, ComplexReal64, takes 16 bytes, which leaves 8 to reveal an overrun.
  alignas(16) std::array<char, 24> bytes;
};

/// Spare arguments travel in registers and do no harm, so one signature serves all arities. The
/// floating-point one fills the register of a floating-point result with bits that are no zero at
/// any width, so that a result left elsewhere shows.
template <class Result>
void CallDirect(void* function, const std::array<Word, 4>& words, ResultSlot& slot, Index width) {
  constexpr double filler = 1.0 / 3;
  const auto [first, second, third, fourth] = words;
  const Result result = reinterpret_cast<Result (*)(Word, Word, Word, Word, double)>(function)(
      first, second, third, fourth, filler);
  // Copies width and not sizeof(Result) bytes: a Boolean fetched as a Word defines just its low
  // byte, and Null defines none.
  std::memcpy(slot.bytes.data(), &result, width);
}

// The 64-bit ARM convention returns a struct of two equal floating-point members in two
// floating-point registers, where a call typed to return a Word would not look.
template <class Part>
struct Pair {
  Part real, imaginary;
};

// Result does not appear among CallDirect's parameters, so its instances share one pointer type
// and auto can deduce it across the branches. Integers, Booleans, pointers and Null go through
// Word.
auto DirectCaller(const std::string& head) {
  if (head == "Real16") return &CallDirect<sparsearray::NativeHalf>;
  if (head == "Real32") return &CallDirect<float>;
  if (head == "Real64") return &CallDirect<double>;
  if (head == "ComplexReal32") return &CallDirect<Pair<float>>;
  if (head == "ComplexReal64") return &CallDirect<Pair<double>>;
  return &CallDirect<Word>;
}

/// The library exports nothing that frees a list, so a native caller does it by hand.
std::string ConsumeList(ListVector* list) {
  // The frees below pay no heed to the counts, so both must be 1, or another holder would be left
  // with freed memory.
  auto* slots = list->fixedArray;
  EXPECT_EQ(list->referenceCount, 1);
  EXPECT_EQ(slots->referenceCount, 1);
  std::string text = Braced(slots->elementCount, [&](Index slot) {
    return Format(Owned<RuntimeArray>(slots->elementHandles[slot]).get());
  });
  // From the inside out, since each block holds the pointer to the one freed before it.
  sparsearray::RuntimeFree(slots->elementHandles);
  sparsearray::RuntimeFree(slots);
  sparsearray::RuntimeFree(list);
  return text;
}

std::string ConsumeNative(const Class& type, const std::string& head, const ResultSlot& slot) {
  if (head == "Null") return "Null";
  // at() throws for a byte above 1, which a plain conversion to bool would hide.
  if (head == "Boolean") return std::array{"False", "True"}.at(slot.As<std::uint8_t>());
  if (head == "InertExpression") return Format(Owned<Expr>(slot.As<Expr*>()).get());
  if (head == "ListVector") return ConsumeList(slot.As<ListVector*>());
  if (head == "SparseArray") {
    // Printed first, since the release may free the record.
    std::string text = PrintInstance(type, *slot.As<SparseArray*>());
    TheLibrary().EntryPoint<void(Word)>(type.Function("Release"), "Direct")(slot.As<Word>());
    return text;
  }
  // Must follow the SparseArray test, as that head ends in "Array" too.
  if (head.ends_with("Array")) return Format(Owned<RuntimeArray>(slot.As<RuntimeArray*>()).get());
  return FormatElement(ClassOf(head, 1).typeCode, slot.bytes.data());
}

std::string EvalNative(Form form, const Class& type, const std::string& function,
                       const Arguments& arguments) {
  const Json& signature = TheLibrary().Record().at("FunctionData").at(function).at("Type");
  std::array<Word, 4> words{};
  std::vector<void*> slots;
  for (const Argument& argument : arguments) {
    Word& word = words.at(slots.size());
    word = ToWord(HeadOf(signature.at("Arguments").at(slots.size())), argument.expression.get());
    // words is a fixed array, so these addresses stay good; a fifth argument would make its at()
    // throw. The direct form passes the words themselves, the C form their addresses.
    slots.push_back(&word);
  }
  const std::string head = HeadOf(signature.at("Result"));
  ResultSlot slot;
  // Stays 0 when the call throws, so a failed call must leave the whole slot untouched.
  Index written = 0;
  std::string text;
  try {
    if (form == Form::Direct) {
      void* entryPoint = TheLibrary().EntryPoint<void>(function, "Direct");
      DirectCaller(head)(entryPoint, words, slot, WidthOf(head));
    } else {
      auto* wrapper =
          TheLibrary().EntryPoint<sparsearray::LibraryFunction>(function, "CInvocation");
      EXPECT_EQ(wrapper(nullptr, 0, slots.data(), slot.bytes.data()), 0);
    }
    written = WidthOf(head);
    text = ConsumeNative(type, head, slot);
  } catch (const Exception& exception) {
    text = StatusName(exception.status);
  }
  EXPECT_EQ(std::count(slot.bytes.begin() + written, slot.bytes.end(), ResultSlot::untouched),
            std::ssize(slot.bytes) - written)
      << function << " writes past its result";
  return text;
}

}  // namespace

const host::Library& TheLibrary() {
  static const host::Library library(SPARSEARRAY_LIBRARY);
  // A static initializer, so that Initialize runs once, right after the library loads.
  [[maybe_unused]] static const auto status = library.Initialize();
  return library;
}

void Fixture::SetUp() {
  // Comes before the census, so that what loading allocates is not charged to the first test.
  TheLibrary();
  before = TakeCensus();
}

void Fixture::TearDown() {
  // Cleared along with the liberties before anything is counted, which also lets the next test
  // start from the defaults.
  EndFault();
  GetLiberties() = {};
  const Census after = TakeCensus();
  EXPECT_EQ(after.blocks, before.blocks);
  EXPECT_EQ(after.arrays, before.arrays);
  EXPECT_EQ(after.expressions, before.expressions);
  EXPECT_EQ(after.references, before.references);
}

std::string Class::Function(const std::string& operation) const {
  return operation + "_SparseArray_" + type + '_' + std::to_string(rank);
}

std::string Class::Spelling(const std::string& separator) const {
  // "Complex" has 7 letters, so ComplexReal32 splits into Complex and Real32.
  return type.starts_with("Complex") ? "Complex" + separator + type.substr(7) : type;
}

std::string Class::Name() const {
  return "SparseArray`" + Spelling("`") + "`L" + std::to_string(rank);
}

std::string Class::ArrayType() const {
  const bool packed = type == "Integer64" || type.ends_with("Real64");
  return (packed ? "PackedArray[" : "NumericArray[") + type + ']';
}

std::vector<Class> AllClasses() {
  // Written out apart from the library's own list, so that a slip there shows.
  const Class vectors[] = {{"Integer8", 1, 1, 1},        {"UnsignedInteger8", 2, 1, 1},
                           {"Integer16", 3, 2, 1},       {"UnsignedInteger16", 4, 2, 1},
                           {"Integer32", 5, 4, 1},       {"UnsignedInteger32", 6, 4, 1},
                           {"Integer64", 7, 8, 1},       {"UnsignedInteger64", 8, 8, 1},
                           {"Real16", 13, 2, 1},         {"Real32", 9, 4, 1},
                           {"Real64", 10, 8, 1},         {"ComplexReal32", 11, 8, 1},
                           {"ComplexReal64", 12, 16, 1}, {"InertExpression", 0, 8, 1}};
  std::vector<Class> classes;
  for (const Class& vector : vectors) {
    // Two copies go in and the second becomes rank 2, so type i of the table, counted from 0, sits
    // at 2i and 2i + 1. ClassOf relies on this.
    classes.insert(classes.end(), 2, vector);
    classes.back().rank = 2;
  }
  return classes;
}

std::vector<Class> NumericClasses() {
  std::vector<Class> classes = AllClasses();
  std::erase_if(classes, [](const Class& type) { return !type.IsNumeric(); });
  return classes;
}

Class ClassOf(const std::string& type, int rank) {
  const std::vector<Class> classes = AllClasses();
  // The search stops at the rank 1 class, and rank - 1 steps to its neighbour; for an unknown type
  // at() throws. The rank must be 1 or 2, since 3 would reach the next type.
  return classes.at(std::ranges::find(classes, type, &Class::type) - classes.begin() + rank - 1);
}

Data Sample(int rank) {
  // The vector repeats position 8; the matrix has columns out of order in row 1 and nothing in row
  // 2.
  return rank == 1 ? Data{{9}, {0, 3}, {8, 3, 8}, {1, 2, 3}}
                   : Data{{3, 4}, {0, 2, 2, 3}, {4, 2, 1}, {1, 2, 3}};
}

Data Empty(int rank) {
  return rank == 1 ? Data{{2}, {0, 0}, {}, {}} : Data{{2, 1}, {0, 0, 0}, {}, {}};
}

std::string Printed(const Data& data) {
  // Has to match PrintInstance group for group. These columns are 1-based already, and 10 is the
  // type code of Real64.
  return Braced(data.extents) + Braced(data.rowPointers) + Braced(data.columns) +
         Format(NewValues(10, data.values).get());
}

Owned<Expr> ValuesFor(const Class& type, const std::vector<double>& values) {
  if (type.IsNumeric()) return NewValues(type.typeCode, values);
  Arguments elements;
  for (const double value : values) elements.emplace_back(static_cast<Index>(value));
  return NewList(Borrow(elements));
}

Arguments FullForm(const Class& type, const Data& data) {
  return {NewIndices({std::ssize(data.extents)}, data.extents),
          NewIndices({std::ssize(data.rowPointers)}, data.rowPointers),
          NewIndices({std::ssize(data.columns), 1}, data.columns), ValuesFor(type, data.values)};
}

Owned<Expr> Make(const Class& type, const Data& data) {
  return Call(type, "FromFullFormData", FullForm(type, data));
}

Owned<Expr> MakeGeneric(const Class& type, const Data& data) {
  // The data goes in as given, so this can build the malformed arrays that the library is then
  // expected to refuse.
  return NewSparseArray(data.extents, data.rowPointers, data.columns,
                        ValuesFor(type, data.values).get(), NewSymbol("background").get());
}

SparseArray& RecordOf(const Owned<Expr>& object) {
  return *static_cast<SparseArray*>(InstanceOf(object.get()));
}

CSR& StorageOf(const Owned<Expr>& object) { return *RecordOf(object).csrRecord; }

const sparsearray::ExpressionParts& PartsOf(const Owned<Expr>& generic) {
  return *RecordOf(generic).sparseArrayData->expressionParts;
}

Owned<Expr> MakeForeign(const Class& type, const std::vector<Index>& rowPointers,
                        const std::vector<Index>& storedColumns) {
  auto array = Make(type, Sample(type.rank));
  // Copies without a bound into storage sized for Sample: at most 4 row pointers and 3 columns for
  // a matrix. Unlike in Data, the columns are 0-based here.
  std::ranges::copy(rowPointers, StorageOf(array).rowPointers);
  std::ranges::copy(storedColumns, StorageOf(array).columnIndices);
  return array;
}

Owned<Expr> Wrap(const Class& type, SparseArray* record) {
  Make(type, Empty(type.rank));  // has the library register the class's method
  ++record->referenceCount;
  std::int32_t classMethodsFlag = 0;
  return Owned<Expr>(sparsearray::Create_ObjectInstanceByNameInitWithHead(
      record, type.Name().c_str(), &classMethodsFlag, NewSymbol("System`SparseArray").get()));
}

Owned<Expr> Call(const Class& type, const std::string& operation, const Arguments& arguments) {
  return TheLibrary().Call(type.Function(operation), Borrow(arguments));
}

std::string Eval(Form form, const Class& type, const std::string& operation,
                 const Arguments& arguments) try {
  if (form != Form::Expression) return EvalNative(form, type, type.Function(operation), arguments);
  const Owned<Expr> result = Call(type, operation, arguments);
  const bool instance = TypeOf(result.get()) == type.Name();
  return instance ? PrintInstance(type, RecordOf(result)) : Format(result.get());
} catch (const host::Failure& failure) {
  return StatusName(failure.status);
} catch (const Exception& exception) {
  // EvalNative names its exceptions without this mark, so the three-form Eval reports a mismatch
  // when the expression form raises.
  return "raised " + StatusName(exception.status);
}

std::string Eval(const Class& type, const std::string& operation, const Arguments& arguments) {
  // The three calls share their arguments, so a change that the first makes to them is seen by the
  // others.
  std::string direct = Eval(Form::Direct, type, operation, arguments);
  EXPECT_EQ(Eval(Form::C, type, operation, arguments), direct) << type.Function(operation);
  EXPECT_EQ(Eval(Form::Expression, type, operation, arguments), direct) << type.Function(operation);
  return direct;
}

}  // namespace tests
