// The three ways in which the engine calls an operation, each written once.
#pragma once

#include <bit>
#include <cstdint>
#include <cstring>
#include <tuple>
#include <type_traits>
#include <utility>

#include "boundary/Arguments.h"
#include "boundary/Results.h"
#include "model/Globals.h"
#include "model/Lifetime.h"

namespace sparsearray {

enum class Aborts { Ignored, Polled };

enum CompilerErrorKind : Index { NotInitialized = 1, ArgumentCount = 2, ArgumentType = 3 };

/// A result as it leaves the library: a handle gives its reference to the caller.
template <class Value>
Value HandOver(Value result) {
  return result;
}

template <class T>
T* HandOver(Owned<T> result) {
  return result.release();
}

/// The argument that entry `position` of an array of slot addresses leads to.
template <class Parameter>
Parameter LoadArgument(void* const* slots, std::size_t position) {
  if constexpr (std::same_as<Parameter, UnreadInstance>) {
    return {};
  } else if constexpr (std::is_reference_v<Parameter>) {
    return **static_cast<std::remove_reference_t<Parameter>**>(slots[position]);
  } else {
    return *static_cast<Parameter*>(slots[position]);
  }
}

/// A hold on the `CSR` of an argument that is an instance.
template <class T, class Parameter>
Owned<TypedCSR<T>> HoldStorage(const Parameter& argument) {
  if constexpr (std::same_as<Parameter, SparseArray>) {
    return RetainCSRReference<T>(argument);
  } else {
    return nullptr;
  }
}

/// `Operation` as a function of the class (T, Rank).
template <class T, int Rank, Aborts aborts, auto Operation, class = decltype(Operation)>
class TypedFunction;

template <class T, int Rank, Aborts aborts, auto Operation, class Result, class... Parameters>
class TypedFunction<T, Rank, aborts, Operation, Result (*)(Parameters...)> {
  static constexpr Index arity = sizeof...(Parameters);
  using Positions = std::index_sequence_for<Parameters...>;
  using Bare = decltype(HandOver(std::declval<Result>()));

 public:
  template <std::size_t position>
  using Parameter = std::tuple_element_t<position, std::tuple<Parameters...>>;

  /// The direct form: native arguments and a native result.
  static auto Direct(Parameters... arguments) {
    if constexpr (std::same_as<Result, Null>) {
      Run(arguments...);
    } else if constexpr (std::same_as<Result, Real16>) {
      return std::bit_cast<NativeHalf>(Run(arguments...));
    } else {
      return Run(arguments...);
    }
  }

  /// The C convention: arguments through pointers, the result at its own width. Checks nothing.
  static std::int32_t CInvocation(void* const* slots, void* resultSlot) {
    const Bare result = RunOnSlots(slots, Positions{});
    if constexpr (!std::same_as<Result, Null>) std::memcpy(resultSlot, &result, sizeof(Bare));
    return 0;
  }

  /// The expression convention: expressions in and out, and failures as a status.
  static std::int64_t ExprInvocation(Expr* argumentExpression, Expr** resultCell) {
    if (!initializationDone) return New_CompilerError(NotInitialized, 0);
    setExceptionStyle(0);
    if (argumentExpression->length != arity) return New_CompilerError(ArgumentCount, arity);

    std::tuple<Argument<T, Rank, Parameters>...> arguments;
    return std::apply(
        [&](auto&... argument) {
          Index position = 0;
          if (!(argument.Take(argumentExpression->Element(++position)) && ...)) {
            return New_CompilerError(ArgumentType, position);
          }
          Bare result{};
          CallbackCell callbackCell{GuardedInvocation, nullptr};
          void* const frame[] = {&callbackCell, &argument.slot..., &result};
          const std::int64_t status = catchExceptionHandler(arity, frame);
          if (status == 0) *resultCell = ResultExpression(Result(result));
          return status;
        },
        arguments);
  }

 private:
  /// What every form comes down to. An operation that heeds aborts is polled before its first
  /// step and after its last, here, and holds the storage of its arguments in between.
  [[gnu::noinline]] static Bare Run(Parameters... arguments) {
    if constexpr (aborts == Aborts::Ignored) {
      return HandOver(Operation(arguments...));
    } else {
      PollAbort();
      const Owned<TypedCSR<T>> holds[] = {HoldStorage<T>(arguments)...};
      Result result = Operation(arguments...);
      PollAbort();
      return HandOver(std::move(result));
    }
  }

  template <std::size_t... position>
  static Bare RunOnSlots(void* const* slots, std::index_sequence<position...> /*positions*/) {
    return Run(LoadArgument<Parameters>(slots, position)...);
  }

  /// Runs under the runtime's guard. The frame is a block of addresses: the callback cell, each
  /// argument slot in order, then the result slot.
  static void GuardedInvocation(void* /*unused*/, void* const* frame) {
    CInvocation(frame + 1, frame[arity + 1]);
  }
};

}  // namespace sparsearray
