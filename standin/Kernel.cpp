// Memory, exceptions, aborts and the registry, with the watching and failing that tests ask for.

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <map>
#include <optional>
#include <unordered_map>
#include <utility>

#include "Internal.h"

namespace standin {
namespace {

constexpr std::int64_t abortStatus = -1;
/// A compiler error is its kind times this, plus its detail: it needs all 64 bits to get through.
constexpr std::int64_t compilerErrorUnit = std::int64_t{1} << 32;
/// More is refused, as a real machine would.
constexpr std::size_t largestAllocation = std::size_t{1} << 36;

using Registry = std::map<std::string, void*>;

struct State {
  // Callers read this word directly through the handle, so they can see an abort without a call.
  volatile std::int32_t abortWord = 0;
  std::optional<Fault> fault;
  Index stepsToFault = 0;
  std::optional<std::vector<std::string>> trace;
  Liberties liberties;

  // Each live block with its size, which RuntimeFree is not told.
  std::unordered_map<void*, std::size_t> blocks;
  std::unordered_set<Expr*> expressions;
  std::unordered_set<RuntimeArray*> arrays;
  // The last one is in use; there is one from the start, and each FreshRegistry lays another on
  // top.
  std::vector<Registry> registries{1};
  Index bytes = 0;
  Index peakBytes = 0;
};

/// Never destroyed, since a host's static objects may release things after ours would be gone.
State& GetState() {
  static auto* const state = new State;
  return *state;
}

// Counts down only on calls that can take this kind of fault. Step 2 lets two go by, strikes at
// the third and leaves -1, so it strikes once and EndFault can tell that it did.
bool Strikes(Fault fault) { return GetState().fault == fault && GetState().stepsToFault-- == 0; }

void* NewBlock(std::size_t bytes) {
  void* block = TakeMemory(bytes);
  if (block != nullptr) GetState().blocks[block] = bytes;
  return block;
}

}  // namespace

void Enter(const char* function, std::string_view detail) {
  State& state = GetState();
  if (state.trace) {
    state.trace->push_back(detail.empty() ? function : function + (' ' + std::string(detail)));
  }
  // An abort only sets the word; nothing is thrown until checkAbortWatchThrow.
  if (Strikes(Fault::Abort)) state.abortWord = 1;
}

void EnterRaising(const char* function, std::string_view detail) {
  Enter(function, detail);
  // Entering first means that the trace also shows the call that fails.
  if (Strikes(Fault::Raise)) throw Exception{injectedStatus};
}

bool EnterAllocating(const char* function, std::string_view detail) {
  EnterRaising(function, detail);
  return !Strikes(Fault::Null);
}

void Violation(const char* what) {
  std::cerr << "runtime contract broken: " << what << '\n';
  std::abort();
}

void* TakeMemory(std::size_t bytes) {
  State& state = GetState();
  void* memory = bytes <= largestAllocation ? std::malloc(bytes) : nullptr;
  if (memory == nullptr) return nullptr;
  // Filling the block makes a read of memory that nobody set give the same odd bytes each time.
  if (state.liberties.dirtyMemory) std::memset(memory, 0xCD, bytes);
  state.bytes += static_cast<Index>(bytes);
  state.peakBytes = std::max(state.peakBytes, state.bytes);
  return memory;
}

void GiveMemory(void* memory, std::size_t bytes) {
  GetState().bytes -= static_cast<Index>(bytes);
  std::free(memory);
}

std::unordered_set<Expr*>& LiveExpressions() { return GetState().expressions; }
std::unordered_set<RuntimeArray*>& LiveArrays() { return GetState().arrays; }
Liberties& GetLiberties() { return GetState().liberties; }

std::string StatusName(std::int64_t status) {
  static const std::map<std::int64_t, std::string> names = {
      {abortStatus, "Abort"},
      {injectedStatus, "Injected"},
      {25, "LengthMismatch"},
      {26, "PartRange"},
      {27, "ArrayType"},
      {28, "ArrayArithmetic"},
      {53, "Overflow"},
      {1 * compilerErrorUnit, "NotInitialized"},
      {2 * compilerErrorUnit, "ArgumentCount"},
      {3 * compilerErrorUnit, "ArgumentType"}};
  // Above the unit a status is a kind and a detail: 2 units plus 3 splits into ArgumentCount and
  // [3], while 26 stays whole and names PartRange.
  const std::int64_t detail = status > compilerErrorUnit ? status % compilerErrorUnit : 0;
  return names.at(status - detail) + (detail != 0 ? '[' + std::to_string(detail) + ']' : "");
}

Census TakeCensus() {
  const State& state = GetState();
  Census census{std::ssize(state.blocks), std::ssize(state.arrays), std::ssize(state.expressions)};
  for (const Expr* expression : state.expressions) census.references += expression->referenceCount;
  for (const RuntimeArray* array : state.arrays) census.references += array->referenceCount;
  for (const auto& [key, record] : state.registries.back()) {
    // The reference count is the last word of a record, found from the size of its block, so each
    // record must come from RuntimeAllocate or RuntimeCallocate.
    census.references += static_cast<Index*>(record)[state.blocks.at(record) / sizeof(Index) - 1];
  }
  return census;
}

Index TakePeakBytes() {
  // The total restarts too, so the next peak measures growth from here. Freeing an older block
  // then takes it below 0, which a signed count allows.
  GetState().bytes = 0;
  return std::exchange(GetState().peakBytes, 0);
}

void StartTrace() { GetState().trace.emplace(); }

std::vector<std::string> TakeTrace() {
  // Taking the trace also ends it; without a start the result is empty.
  return std::exchange(GetState().trace, std::nullopt).value_or(std::vector<std::string>{});
}

FreshRegistry::FreshRegistry() { GetState().registries.emplace_back(); }
// Drops the pointers and brings the previous registry back; the records themselves are not freed.
FreshRegistry::~FreshRegistry() { GetState().registries.pop_back(); }

void Inject(Fault fault, Index step) {
  GetState().fault = fault;
  GetState().stepsToFault = step;
}

bool EndFault() {
  GetState().abortWord = 0;
  // Steps below 0 mean that the fault struck; with a fault set, false means that the run ended
  // before its step came.
  return std::exchange(GetState().fault, std::nullopt) && GetState().stepsToFault < 0;
}

}  // namespace standin

namespace sparsearray {

using standin::Enter;
using standin::EnterAllocating;
using standin::GetState;
using standin::Violation;

void* RuntimeAllocate(std::size_t bytes) {
  return EnterAllocating(__func__, std::to_string(bytes)) ? standin::NewBlock(bytes) : nullptr;
}

void* RuntimeCallocate(std::size_t count, std::size_t size) {
  void* block = EnterAllocating(__func__) ? standin::NewBlock(count * size) : nullptr;
  // The zeros replace whatever TakeMemory filled in.
  return block != nullptr ? std::memset(block, 0, count * size) : nullptr;
}

void RuntimeFree(void* block) {
  Enter(__func__);
  if (block == nullptr) return;
  // Taking the entry out gives the size, and makes a second free of the same block find nothing.
  const auto entry = GetState().blocks.extract(block);
  if (entry.empty()) Violation("freeing a block that is not alive");
  standin::GiveMemory(block, entry.mapped());
}

void throwQuorvelException(Index code) {
  Enter(__func__);
  throw standin::Exception{code};
}

// The callback gets a copy of the frame's count + 2 words, as a runtime may give it. The words past
// those lead to a trap, which a count short of the frame writes.
std::int64_t catchExceptionHandler(Index argumentCount, void* const* frame) try {
  Enter(__func__);
  std::array<void*, 8> copy;
  // The frame has two words more than the count, so at most 6 fit in the copy of 8.
  if (!IsWithin(argumentCount, std::ssize(copy) - 1)) Violation("a guard count that fits no frame");
  std::array<std::byte, 32> trap{};
  copy.fill(trap.data());
  std::copy_n(frame, argumentCount + 2, copy.begin());
  static_cast<CallbackCell*>(frame[0])->callback(nullptr, copy.data());
  // A callback that writes through a word past the copied ones hits the trap and leaves it
  // nonzero. An exception skips this check.
  if (trap != decltype(trap){}) Violation("a guard count short of the frame");
  return 0;
} catch (const standin::Exception& exception) {
  // Only the runtime's own exceptions become a status; others pass through.
  return exception.status;
}

void setExceptionStyle(Index style) {
  Enter(__func__);
  if (style != 0) Violation("an exception style but 0");
}

std::int64_t New_CompilerError(Index kind, Index detail) {
  Enter(__func__);
  // Kind 3 with detail 2 comes out of StatusName as ArgumentType[2].
  return kind * standin::compilerErrorUnit + detail;
}

volatile std::int32_t* getAbortWatchHandle() {
  Enter(__func__);
  return &GetState().abortWord;
}

// The word stays set, which is the harder case for the clean-up that follows.
void checkAbortWatchThrow() {
  Enter(__func__);
  if (GetState().abortWord != 0) throw standin::Exception{standin::abortStatus};
}

void* UniversalRegistryGet(const char* key) {
  Enter(__func__, key);
  const auto& registry = GetState().registries.back();
  const auto entry = registry.find(key);
  return entry != registry.end() ? entry->second : nullptr;
}

void UniversalRegistrySet(const char* key, void* pointer) {
  standin::EnterRaising(__func__, key);
  // A second record under the same key replaces the pointer and does not free the first.
  GetState().registries.back()[key] = pointer;
}

}  // namespace sparsearray
