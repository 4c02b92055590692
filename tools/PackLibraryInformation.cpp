// Build step: describes every exported function from the table of operations and writes the packed
// record as string literals for the library to include.

#include <zlib.h>

#include <cstdint>
#include <fstream>
#include <iostream>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <type_traits>

#include "boundary/Operations.h"

#define TEXT(name) TEXT_OF(name)  // lets a name that is a macro expand first
#define TEXT_OF(name) #name

namespace sparsearray {
namespace {

using Json = nlohmann::ordered_json;

constexpr const char* systemID = "Linux-ARM64";

// Text, because no JSON writer spells a real the way the engine wants it.
constexpr const char* versionData = "[1.0e0,0,0]";

// TEXT quotes what the macro expands to; a bare # would quote the name SPARSEARRAY_INITIALIZATION
// itself.
constexpr const char* initializationGetter = TEXT(SPARSEARRAY_INITIALIZATION) "_Pointer";

template <class... Arguments>
Json Application(const char* head, const Arguments&... arguments) {
  // Json::array is spelled out because the JSON library reads a bare brace list of pairs that
  // begin with strings as an object, as it does with the outer braces here.
  return {{"Kind", "TypeApplication"}, {"Type", head}, {"Arguments", Json::array({arguments...})}};
}

Json Literal(int rank) { return {{"Kind", "LiteralType"}, {"Value", rank}, {"Type", "Integer64"}}; }

Json Arrow(const Json& arguments, const Json& result) {
  return {{"Kind", "TypeArrow"}, {"Arguments", arguments}, {"Result", result}};
}

/// Describes the C++ types in a signature of the class (T, Rank).
template <class T, int Rank>
struct Describer {
  template <class Type>
  static Json Describe() {
    // The null pointer carries the type alone: nothing is built or read, and overload resolution
    // picks the most specialized Of. References and const are dropped, so a parameter taken by
    // reference is described like one taken by value.
    return Of(static_cast<const std::remove_cvref_t<Type>*>(nullptr));
  }

  template <class Result, class... Parameters>
  static Json Of(Result (*const* /*type*/)(Parameters...)) {
    return Arrow(Json::array({Describe<Parameters>()...}), Describe<Result>());
  }

  template <class Object>
  static Json Of(const Owned<Object>* /*type*/) {
    return Describe<Object>();
  }

  template <class Element, int ArrayRank>
  static Json Of(const Array<Element, ArrayRank>* /*type*/) {
    return Application(Packed<Element> ? "PackedArray" : "NumericArray", Describe<Element>(),
                       Literal(ArrayRank));
  }

  template <class Type>
  static Json Of(const Type* /*type*/) {
    // SparseArray itself names no element type or rank, so both come from the Describer's own
    // parameters.
    if constexpr (OneOf<Type, SparseArray, UnreadInstance, Instance<T, Rank>>) {
      return Application("SparseArray", Describe<T>(), Literal(Rank));
    } else if constexpr (std::same_as<Type, ListVector>) {
      return Application("ListVector", Describe<IndexVector>());
    } else if constexpr (ComplexNumber<Type>) {
      return Application("Complex", Describe<decltype(Type::real)>());
    } else if constexpr (std::same_as<Type, Expr>) {
      return Describe<InertExpression>();
    } else if constexpr (std::same_as<Type, bool>) {
      return "Boolean";
    } else if constexpr (std::same_as<Type, Null>) {
      return "Null";
    } else {
      return ElementType<Type>::name;
    }
  }
};

Json Entry(const std::string& name, const Json& type, bool hasWrappers) {
  Json entry = {
      {"Type", type}, {"Direct", name + "_Pointer"}, {"Initialization", initializationGetter}};
  if (hasWrappers) {
    entry["ExprInvocation"] = name + "_ExprInvocation_Pointer";
    entry["CInvocation"] = name + "_CInvocation_Pointer";
  }
  entry["QuorvelEngine"] = hasWrappers;
  if (hasWrappers) entry["ExpressionExported"] = true;
  return entry;
}

struct TypedFunction {
  const char* name;
  // A pointer, so that the table can be constexpr; the Json is built when LibraryInformation calls
  // it.
  Json (*describe)();
};

// decltype needs just the function's type and never calls it. The variadic tail lets that
// expression contain commas, and arity and aborts go unused here. Names come out like
// Copy_SparseArray_Real64_2.
#define SPARSEARRAY_TYPED_FUNCTION(T, Rank, operation, arity, aborts, ...) \
  {#operation "_SparseArray_" #T "_" #Rank, Describer<T, Rank>::Describe<decltype(&__VA_ARGS__)>},
constexpr TypedFunction typedFunctions[] = {SPARSEARRAY_TYPED_FUNCTIONS};

std::string LibraryInformation() {
  Json names = Json::array();
  Json functions = Json::object();
  const auto add = [&](const char* name, const Json& type, bool hasWrappers) {
    names.push_back(name);
    functions[name] = Entry(name, type, hasWrappers);
  };
  for (const auto& [name, describe] : typedFunctions) add(name, describe(), true);
  // Not in the typed table, so its type is written out by hand, and it is listed without wrapper
  // getters.
  add("Release_CSR_Expression", Arrow(Json::array({Application("CSR", "InertExpression")}), "Null"),
      false);

  const Json record = {{"ExportedFunctions", names},
                       {"FunctionData", functions},
                       {"InputMode", "List"},
                       {"InvocationMode", "QuorvelEngine"},
                       {"SystemID", systemID}};
  std::string text = record.dump();
  // Goes in as raw text just before the closing brace, so the record ends in
  // "VersionData":[1.0e0,0,0]}. The leading comma relies on the record having members already.
  return text.insert(text.size() - 1, std::string(",\"VersionData\":") + versionData);
}

/// The text as the engine serializes a string: magic, type byte, little-endian length, bytes.
std::string Serialize(const std::string& text) {
  std::string payload = "!boRS";
  // Low byte first: a length of 300 becomes the bytes 2C 01 00 00. Four bytes hold lengths below 4
  // GiB.
  for (int shift = 0; shift < 32; shift += 8) payload += static_cast<char>(text.size() >> shift);
  return payload + text;
}

std::string Deflate(const std::string& bytes) {
  // compressBound gives room for the worst case; compress2 then sets size to the bytes used, hence
  // the resize.
  uLongf size = compressBound(bytes.size());
  std::string stream(size, '\0');
  if (compress2(reinterpret_cast<Bytef*>(stream.data()), &size,
                reinterpret_cast<const Bytef*>(bytes.data()), bytes.size(), 6) != Z_OK) {
    throw std::runtime_error("cannot deflate the record");
  }
  stream.resize(size);
  return stream;
}

std::string Base64(const std::string& bytes) {
  constexpr const char* digits = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string text;
  std::uint32_t bits = 0;
  int bitCount = 0;
  for (const char byte : bytes) {
    // The cast keeps a byte above 127 from being sign-extended over the bits still pending.
    bits = bits << 8 | static_cast<unsigned char>(byte);
    for (bitCount += 8; bitCount >= 6; bitCount -= 6) text += digits[bits >> (bitCount - 6) & 63];
  }
  // Fills the last digit up with zero bits: the single byte 0x4D gives 010011 and then 01 as
  // 010000, so the text is TQ==.
  if (bitCount > 0) text += digits[bits << (6 - bitCount) & 63];
  while (text.size() % 4 != 0) text += '=';
  return text;
}

void WritePieces(const std::string& text, const char* path) {
  constexpr std::size_t pieceLength = 100;
  std::ofstream file(path);
  for (std::size_t start = 0; start < text.size(); start += pieceLength) {
    // Base64 digits and the "1:" prefix hold no quote or backslash, so nothing needs escaping. A
    // text of 250 characters makes pieces of 100, 100 and 50.
    file << '"' << text.substr(start, pieceLength) << "\",\n";
  }
  // Also catches a file that could not be opened, since writing to it leaves the stream in a
  // failed state.
  if (!file.flush()) throw std::runtime_error(std::string("cannot write ") + path);
}

}  // namespace
}  // namespace sparsearray

int main(int argumentCount, char** arguments) try {
  using namespace sparsearray;
  if (argumentCount != 2) throw std::runtime_error("usage: PackLibraryInformation OUTPUT");
  // The text is complete before WritePieces opens the file, so an earlier failure leaves an
  // existing output as it was.
  WritePieces("1:" + Base64(Deflate(Serialize(LibraryInformation()))), arguments[1]);
  return 0;
} catch (const std::exception& error) {
  std::cerr << error.what() << '\n';
  return 1;
}
