// The error codes, and the checks that keep sizes and addresses inside their bounds.
#pragma once

#include <cstdint>
#include <limits>
#include <span>

#include "platform/Runtime.h"

namespace sparsearray {

enum ErrorCode : Index {
  LengthMismatchErrorCode = 25,
  PartRangeErrorCode = 26,
  ArrayTypeErrorCode = 27,
  ArrayArithmeticErrorCode = 28,
  OverflowErrorCode = 53,
};

/// Raises `code` unless the condition holds.
inline void Require(bool condition, ErrorCode code) {
  if (!condition) throwQuorvelException(code);
}

/// What the runtime made. Null, its sign of exhaustion, raises 53.
template <class T>
T* Made(T* object) {
  Require(object != nullptr, OverflowErrorCode);
  return object;
}

constexpr Index WrappingAdd(Index left, Index right) {
  return static_cast<Index>(static_cast<std::uint64_t>(left) + static_cast<std::uint64_t>(right));
}

constexpr Index WrappingSubtract(Index left, Index right) {
  return static_cast<Index>(static_cast<std::uint64_t>(left) - static_cast<std::uint64_t>(right));
}

/// The product of two sizes; 53 when it does not fit.
inline Index MultiplySizes(Index left, Index right) {
  Index product = 0;
  Require(!__builtin_mul_overflow(left, right, &product), OverflowErrorCode);
  return product;
}

/// The number of passes of a loop from `begin` to `end - 1`; 53 when it does not fit.
inline Index LoopCount(Index begin, Index end) {
  const Index last = WrappingSubtract(end, 1);
  if (begin > last) return 0;
  const auto distance = static_cast<std::uint64_t>(WrappingSubtract(last, begin));
  Require(distance < std::uint64_t{std::numeric_limits<Index>::max()}, OverflowErrorCode);
  return static_cast<Index>(distance) + 1;
}

/// A block that a record says it has: empty for a negative count, 27 when it is missing.
template <class T>
std::span<T> StoredBlock(T* block, Index count) {
  count = LoopCount(0, count);
  Require(MultiplySizes(count, sizeof(T)) == 0 || block != nullptr, ArrayTypeErrorCode);
  return std::span<T>(block, count);
}

/// Whether 0 <= index < size, for a size that is not negative.
constexpr bool IsWithin(Index index, Index size) {
  return static_cast<std::uint64_t>(index) < static_cast<std::uint64_t>(size);
}

/// The element at a stored index; 26 when it lies outside the block.
template <class T>
T& At(std::span<T> block, Index index) {
  Require(IsWithin(index, std::ssize(block)), PartRangeErrorCode);
  return block[index];
}

/// The elements between two stored offsets, none if they decrease; 26 when one lies outside.
template <class T>
std::span<T> Slice(std::span<T> block, Index begin, Index end) {
  const Index count = LoopCount(begin, end);
  if (count == 0) return {};
  return {&At(block, begin), &At(block, begin + (count - 1)) + 1};
}

}  // namespace sparsearray
