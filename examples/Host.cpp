/*
 * Loads the shared library and makes its functions callable by name. The constructor checks the
 * interface version, starts the library and unpacks its information record: base64 text around a
 * zlib stream that holds a length-prefixed JSON string. That record then drives the lookups, since
 * it names the getter for each function and form, and the getter yields the address to call.
 * Initialize has to run between construction and the first call of an operation.
 */
#include "Host.h"

#include <dlfcn.h>
#include <zlib.h>

#include <cstring>
#include <stdexcept>
#include <string_view>

namespace host {
namespace {

using sparsearray::LibraryData;
using sparsearray::LibraryFunction;
using sparsearray::RuntimeArray;

void Expect(bool condition, const std::string& complaint) {
  if (!condition) throw std::runtime_error(complaint);
}

template <class Signature>
Signature* Exported(const Library& library, const std::string& name) {
  void* symbol = library.Symbol(name);
  Expect(symbol != nullptr, "the library does not export " + name);
  return reinterpret_cast<Signature*>(symbol);
}

std::string DecodeBase64(std::string_view text) {
  constexpr std::string_view digits =
      "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  Expect(text.size() % 4 == 0, "the record is not base64");
  std::string bytes;
  std::size_t bits = 0;
  int bitCount = 0;
  for (const char digit : text.substr(0, text.find('='))) {
    bits = bits << 6 | digits.find(digit);
    bitCount += 6;
    // A byte leaves as soon as eight bits are there, and the cast drops the older bits above it.
    // For "TWFu", T (19) and W (22) give 1238 in 12 bits; shifted right by 4 that is 77, "M".
    if (bitCount >= 8) bytes += static_cast<char>(bits >> (bitCount -= 8));
  }
  return bytes;
}

/// At most `size` bytes from the start of a zlib stream.
std::string Inflate(const std::string& stream, uLongf size) {
  std::string bytes(size, '\0');
  const int status = uncompress(reinterpret_cast<Bytef*>(bytes.data()), &size,
                                reinterpret_cast<const Bytef*>(stream.data()), stream.size());
  // Z_BUF_ERROR is expected when the stream holds more than was asked for; size then tells how
  // many bytes were written.
  Expect(status == Z_OK || status == Z_BUF_ERROR, "the record does not inflate");
  bytes.resize(size);
  return bytes;
}

}  // namespace

std::string UnpackRecord(const std::string& packed) {
  constexpr std::size_t headerSize = 9;  // "!boR", "S", and a 32-bit length
  Expect(packed.starts_with("1:"), "the record has an unknown packing");
  const std::string stream = DecodeBase64(packed.substr(2));
  const std::string header = Inflate(stream, headerSize);
  Expect(header.size() == headerSize && header.starts_with("!boRS"), "the record is no string");
  std::uint32_t length = 0;
  std::memcpy(&length, &header[5], sizeof length);
  // One byte more than declared is requested, so that a longer payload shows. For length 20 it
  // asks for 30 bytes and accepts exactly 29.
  const std::string payload = Inflate(stream, headerSize + length + 1);
  Expect(payload.size() == headerSize + length, "the record has the wrong length");
  return payload.substr(headerSize);
}

// RTLD_NOW resolves the library's undefined functions here, so a missing one fails the load and
// not a later call.
Library::Library(const std::string& path) : handle(dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL)) {
  if (handle == nullptr) throw std::runtime_error(dlerror());
  const LibraryData* data = standin::GetLibraryData();
  Expect(Exported<std::int64_t()>(*this, "QuorvelLibrary_getVersion")() == 7,
         "the library has another interface version");
  Expect(Exported<std::int32_t(const LibraryData*)>(*this, "QuorvelLibrary_initialize")(data) == 0,
         "the library refuses to start");

  RuntimeArray* result = nullptr;
  auto* getInformation = Exported<LibraryFunction>(*this, "GetLibraryInformationV2");
  Expect(getInformation(data, 0, nullptr, &result) == 0, "the library gives no record");
  // Takes over the array's reference, so it is released even if unpacking or parsing throws. The
  // text's length is the first extent, not a terminator.
  const Owned<RuntimeArray> bytes(result);
  record = Json::parse(
      UnpackRecord(std::string(static_cast<char*>(bytes->elements), bytes->extents[0])));
}

std::int32_t Library::Initialize() const {
  // Every function names the same initialization.
  return EntryPoint<std::int32_t()>(record.at("ExportedFunctions").at(0), "Initialization")();
}

void* Library::Symbol(const std::string& name) const { return dlsym(handle, name.c_str()); }

void* Library::Address(const std::string& function, const char* form) const {
  // The getter is called with no arguments and writes the function's address where a result would
  // go. Unknown functions or forms make at() throw.
  auto* getter = Exported<LibraryFunction>(*this, record.at("FunctionData").at(function).at(form));
  void* address = nullptr;
  Expect(getter(standin::GetLibraryData(), 0, nullptr, &address) == 0, "a getter fails");
  return address;
}

Owned<Expr> Library::Call(const std::string& function, const std::vector<Expr*>& arguments) const {
  auto* wrapper = EntryPoint<std::int64_t(Expr*, Expr**)>(function, "ExprInvocation");
  Expr* result = nullptr;
  // The temporary argument list lives until the end of this statement, and so through the call.
  const std::int64_t status = wrapper(standin::NewList(arguments).get(), &result);
  if (status != 0) throw Failure{status};

  // True, False and Null come without a reference; every other result comes with one.
  const Json& type = record.at("FunctionData").at(function).at("Type").at("Result");
  // Share adds the reference that the returned Owned will later give back.
  return type == "Boolean" || type == "Null" ? sparsearray::Share(result) : Owned<Expr>(result);
}

}  // namespace host
