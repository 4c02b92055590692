// Dense arrays and their element types.

#include <algorithm>
#include <array>
#include <complex>
#include <cstring>
#include <numeric>
#include <span>
#include <sstream>

#include "Internal.h"

namespace standin {
namespace {

// What the code needs to handle elements through untyped pointers: a caller picks a row by type
// code and never names the C++ type.
struct TypeRow {
  const char* name;
  Index size;
  void (*store)(double value, void* element);
  void (*print)(std::ostream& out, const void* element);
};

// `Printed` differs from `Stored` where a stream would not print the number itself: the 8-bit
// integers would come out as characters.
template <class Stored, class Printed = Stored>
constexpr TypeRow Row(const char* name) {
  return {name, sizeof(Stored),
          [](double value, void* element) {
            if constexpr (std::is_class_v<Stored>) {
              *static_cast<Stored*>(element) = static_cast<typename Stored::value_type>(value);
            } else {
              *static_cast<Stored*>(element) = static_cast<Stored>(value);
            }
          },
          [](std::ostream& out, const void* element) {
            const Stored value = *static_cast<const Stored*>(element);
            if constexpr (std::is_class_v<Stored>) {
              out << value.real();
              // The forced sign joins the parts, as in 1+2i; a zero imaginary part is left out.
              if (value.imag() != 0) out << std::showpos << value.imag() << 'i';
            } else {
              out << static_cast<Printed>(value);
            }
          }};
}

// A type code is the 1-based place in this table, so the order of the rows is fixed: 7 is
// Integer64, 10 is Real64.
const TypeRow& RowOf(Index typeCode) {
  static constexpr std::array rows = {Row<std::int8_t, int>("Integer8"),
                                      Row<std::uint8_t, int>("UnsignedInteger8"),
                                      Row<std::int16_t>("Integer16"),
                                      Row<std::uint16_t>("UnsignedInteger16"),
                                      Row<std::int32_t>("Integer32"),
                                      Row<std::uint32_t>("UnsignedInteger32"),
                                      Row<std::int64_t>("Integer64"),
                                      Row<std::uint64_t>("UnsignedInteger64"),
                                      Row<float>("Real32"),
                                      Row<double>("Real64"),
                                      Row<std::complex<float>>("ComplexReal32"),
                                      Row<std::complex<double>>("ComplexReal64"),
                                      Row<sparsearray::NativeHalf, float>("Real16")};
  // A code outside 1 to 13 makes `at` throw; code 0 becomes a huge unsigned index.
  return rows.at(typeCode - 1);
}

DenseArray& Dense(RuntimeArray* array) { return *static_cast<DenseArray*>(array); }

// Only for arrays of 64-bit integers, since the type code is not looked at.
std::span<Index> IndicesOf(RuntimeArray* array) {
  return std::span<Index>(static_cast<Index*>(array->elements), Dense(array).count);
}

RuntimeArray* NewArray(Index typeCode, const std::vector<Index>& shape) {
  // Starting at 1 gives an array of rank 0 its single element.
  Index count = 1;
  Index bytes = ElementSize(typeCode);
  for (const Index extent : shape) {
    // Bytes are the count times the element size, so a count whose bytes fit cannot overflow
    // either.
    if (extent < 0 || __builtin_mul_overflow(bytes, extent, &bytes)) Violation("an absurd extent");
    count *= extent;
  }
  // An empty array has null elements, so null means a lack of memory only when the count is
  // positive.
  void* elements = count > 0 ? TakeMemory(bytes) : nullptr;
  if (elements == nullptr && count > 0) return nullptr;
  auto* array = new DenseArray{{nullptr, nullptr, {}, elements, 1}, typeCode, shape, count};
  // Points into the array's own copy of the shape, which lives as long as the array does.
  array->extents = array->shape.data();
  LiveArrays().insert(array);
  return array;
}

void FreeArray(RuntimeArray* array) {
  // The live set is asked first, so the count of a dead array is never read.
  if (LiveArrays().erase(array) == 0 || array->referenceCount != 0) {
    Violation("freeing an array that is dead or still held");
  }
  GiveMemory(array->elements, Dense(array).count * ElementSize(Dense(array).typeCode));
  delete &Dense(array);
}

std::string ArrayType(bool packed, Index typeCode) {
  return std::string(packed ? "PackedArray[" : "NumericArray[") + TypeName(typeCode) + ']';
}

// The expression takes a reference of its own, which Runtime_FreeExpr drops; the caller's stays
// with the caller.
Expr* Wrap(bool packed, RuntimeArray* array) {
  ++array->referenceCount;
  return NewExpression({.type = ArrayType(packed, Dense(array).typeCode), .array = array});
}

Truth Unwrap(bool packed, Expr* expression, Index typeCode, Index rank, RuntimeArray** array) {
  const Payload& payload = PayloadOf(expression);
  // The type is compared first: only a match shows that there is an array whose rank can be read.
  const bool fits =
      payload.type == ArrayType(packed, typeCode) && std::ssize(Dense(payload.array).shape) == rank;
  // On a fit the caller gets its own reference; otherwise `*array` stays as it was.
  if (fits) *array = sparsearray::Share(payload.array).release();
  return Answer(fits);
}

// Each level prints one axis, and all share `element`, which moves on by one at each leaf. A 2 x 2
// array of 1 to 4 thus prints as {{1, 2}, {3, 4}}, and one of rank 0 as its bare element.
std::string FormatFrom(const DenseArray& array, std::size_t axis, const char*& element) {
  if (axis == array.shape.size()) {
    element += ElementSize(array.typeCode);
    return FormatElement(array.typeCode, element - ElementSize(array.typeCode));
  }
  std::string text = "{";
  for (Index item = 0; item < array.shape[axis]; ++item) {
    text += (item > 0 ? ", " : "") + FormatFrom(array, axis + 1, element);
  }
  return text + '}';
}

}  // namespace

const char* TypeName(Index typeCode) { return RowOf(typeCode).name; }
Index ElementSize(Index typeCode) { return RowOf(typeCode).size; }

std::string FormatElement(Index typeCode, const void* element) {
  std::ostringstream out;
  RowOf(typeCode).print(out, element);
  return out.str();
}

std::string Format(const RuntimeArray* array) {
  const char* element = static_cast<const char*>(array->elements);
  return FormatFrom(*static_cast<const DenseArray*>(array), 0, element);
}

Owned<Expr> NewIndices(const std::vector<Index>& extents, const std::vector<Index>& elements) {
  const Owned<RuntimeArray> array(NewArray(7, extents));
  if (Dense(array.get()).count != std::ssize(elements)) Violation("elements that miss the extents");
  std::ranges::copy(elements, IndicesOf(array.get()).begin());
  // Wrapping adds a reference and `array` drops its own on return, so the expression ends up as
  // the only holder.
  return Owned<Expr>(Wrap(true, array.get()));
}

Owned<Expr> NewValues(Index typeCode, const std::vector<double>& elements) {
  const Owned<RuntimeArray> array(NewArray(typeCode, {std::ssize(elements)}));
  const TypeRow& row = RowOf(typeCode);
  for (Index item = 0; item < std::ssize(elements); ++item) {
    row.store(elements[item], static_cast<char*>(array->elements) + item * row.size);
  }
  // Integer64, Real64 and ComplexReal64 become packed arrays, the other types numeric arrays.
  return Owned<Expr>(Wrap(typeCode == 7 || typeCode == 10 || typeCode == 12, array.get()));
}

}  // namespace standin

namespace sparsearray {

using namespace standin;

RuntimeArray* Runtime_CreateNumericArray(Index typeCode, Index rank, const Index* extents) {
  if (!EnterAllocating(__func__, rank > 0 ? std::to_string(extents[0]) : "")) return nullptr;
  return NewArray(typeCode, {extents, extents + rank});
}

Expr* CreateQTensorExpr(RuntimeArray* array) {
  if (!EnterAllocating(__func__)) return nullptr;
  const bool refuse = GetLiberties().nullExpressionForEmptyTensor && Dense(array).count == 0;
  // A refusal is the null symbol, an expression with a reference, and not a null pointer.
  return refuse ? LoadENULL() : Wrap(true, array);
}

Expr* CreateQNumericArrayExpr(RuntimeArray* array) {
  return EnterAllocating(__func__) ? Wrap(false, array) : nullptr;
}

Truth TestGet_QTensor(Expr* expression, Index typeCode, Index rank, RuntimeArray** array) {
  Enter(__func__);
  return Unwrap(true, expression, typeCode, rank, array);
}

Truth TestGet_QNumericArray(Expr* expression, Index typeCode, Index rank, RuntimeArray** array) {
  Enter(__func__);
  return Unwrap(false, expression, typeCode, rank, array);
}

void FreeQTensor(RuntimeArray* array) {
  Enter(__func__);
  FreeArray(array);
}

void FreeQNumericArray(RuntimeArray* array) {
  Enter(__func__);
  FreeArray(array);
}

// What its three numbers mean is the runtime's own; the one call it has takes 0, 1 and 1.
void QNumericArray_setData(RuntimeArray* array, Index first, Index second, const void* element,
                           Index third) {
  Enter(__func__);
  if (first != 0 || second != 1 || third != 1) Violation("a fill but (0, 1, element, 1)");
  const Index size = ElementSize(Dense(array).typeCode);
  const auto* bytes = static_cast<const char*>(element);
  // With each byte zero, the fill below can write bytes without regard to the element type.
  if (std::count(bytes, bytes + size, 0) != size) Violation("a fill with anything but zero");
  std::fill_n(static_cast<char*>(array->elements), Dense(array).count * size, 0);
}

void QNumericArray_computeSortPermutation(RuntimeArray* order, RuntimeArray* keys) {
  EnterRaising(__func__);
  const auto places = IndicesOf(order);
  std::iota(places.begin(), places.end(), 0);
  // Reversed before a stable sort, equal keys come out in falling order: keys 5, 3, 5 give 1, 2, 0
  // in place of 1, 0, 2.
  if (GetLiberties().reverseEqualKeys) std::ranges::reverse(places);
  std::ranges::stable_sort(places, {}, [key = IndicesOf(keys)](Index item) { return key[item]; });
}

std::int32_t QNumericArrayMathBinary(RuntimeArray** result, RuntimeArray* array,
                                     RuntimeArray* scalar, Index operation, Index typeCode,
                                     Index last) {
  if (operation != 257 || typeCode != 7 || last != 0) Violation("arithmetic but (+, Integer64, 0)");
  if (!EnterAllocating(__func__) || GetLiberties().failArithmetic) return 1;
  if (!Dense(scalar).shape.empty()) return 1;
  *result = NewArray(typeCode, Dense(array).shape);
  std::ranges::transform(IndicesOf(array), IndicesOf(*result).begin(),
                         [&](Index item) { return WrappingAdd(item, IndicesOf(scalar)[0]); });
  return 0;
}

RuntimeArray* getEternalQTensor() {
  Enter(__func__);
  // The first reference is never dropped here, so balanced sharing by callers cannot bring the
  // count to 0.
  static RuntimeArray* const tensor = NewArray(7, {0});
  return tensor;
}

}  // namespace sparsearray
