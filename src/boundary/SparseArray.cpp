// The library interface: what the engine calls before it knows any of our functions.

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string_view>

#include "model/ElementTypes.h"
#include "platform/Runtime.h"

namespace sparsearray {
namespace {

constexpr std::int64_t interfaceVersion = 7;
constexpr std::int32_t failure = 1;

constexpr std::string_view packedLibraryInformation[] = {
#include "PackedLibraryInformation.inc"
};

struct BufferFreer {
  void operator()(char* buffer) const noexcept { std::free(buffer); }
};

}  // namespace

#pragma GCC visibility push(default)
extern "C" {

std::int64_t QuorvelLibrary_getVersion() { return interfaceVersion; }

std::int32_t QuorvelLibrary_initialize(const LibraryData* /*data*/) { return 0; }

void QuorvelLibrary_uninitialize(const LibraryData* /*data*/) {}

/// Hands over the packed record as a new byte array. Needs no initialization.
std::int32_t GetLibraryInformationV2(const LibraryData* data, Index /*argumentCount*/,
                                     void* const* /*arguments*/, void* resultSlot) {
  Index length = 0;
  for (const std::string_view piece : packedLibraryInformation) length += std::ssize(piece);
  const std::unique_ptr<char, BufferFreer> text(static_cast<char*>(std::malloc(length + 1)));
  if (text == nullptr) return failure;
  char* end = text.get();
  for (const std::string_view piece : packedLibraryInformation) {
    end = std::ranges::copy(piece, end).out;
  }
  *end = '\0';

  const NumericArrayFunctions& functions = *data->numericArrayFunctions;
  RuntimeArray* array = nullptr;
  // Its status has no stated meaning, so only the handle tells.
  functions.createNumericArray(ElementType<UnsignedInteger8>::numericArrayTypeCode, 1, &length,
                               &array);
  if (array == nullptr) return failure;
  void* bytes = functions.numericArrayData(array);
  if (bytes == nullptr) return failure;  // the library data offers no known way to free the array

  std::copy(text.get(), end, static_cast<char*>(bytes));
  *static_cast<RuntimeArray**>(resultSlot) = array;
  return 0;
}

}  // extern "C"
#pragma GCC visibility pop

}  // namespace sparsearray
