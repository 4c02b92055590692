// Shared by the stand-in's own files.
#pragma once

#include <string>
#include <string_view>
#include <unordered_set>

#include "StandIn.h"

namespace standin {

using sparsearray::Truth;

/// The status of what a fault or a liberty raises.
inline constexpr std::int64_t injectedStatus = -2;

/// Every runtime function starts with one of these three, which is where tracing and faults happen.
void Enter(const char* function, std::string_view detail = {});
/// For a function that allocates but has no result, so it can fail only by raising.
void EnterRaising(const char* function, std::string_view detail = {});
/// False when the function must return null.
[[nodiscard]] bool EnterAllocating(const char* function, std::string_view detail = {});

/// Ends the process: the caller has broken the contract.
[[noreturn]] void Violation(const char* what);

/// Memory that counts toward the peak; null when there is too little.
void* TakeMemory(std::size_t bytes);
void GiveMemory(void* memory, std::size_t bytes);

/// Sets the bits that callers must ignore.
inline Truth Answer(bool truth) { return Truth{static_cast<std::uint8_t>(truth ? 0xA5 : 0xA4)}; }

/// What an expression is, hung from its first opaque word.
struct Payload {
  std::string type;
  std::string text = {};  // how an atom prints
  Index integer = 0;
  RuntimeArray* array = nullptr;
  void* instance = nullptr;
};
inline Payload& PayloadOf(Expr* expression) {
  return *static_cast<Payload*>(expression->opaque[0]);
}
Expr* NewExpression(Payload payload, Index length = 0);
Expr* NewNumber(Index typeCode, const void* value);

struct DenseArray : RuntimeArray {
  Index typeCode;
  std::vector<Index> shape;
  Index count;
};
const char* TypeName(Index typeCode);
Index ElementSize(Index typeCode);

// What the census counts.
std::unordered_set<Expr*>& LiveExpressions();
std::unordered_set<RuntimeArray*>& LiveArrays();

}  // namespace standin
