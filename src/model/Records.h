// The counted records. The engine and other modules share their layouts.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "platform/Checked.h"
#include "platform/Runtime.h"

namespace sparsearray {

/// The count of an eternal record, to which it returns instead of being freed.
inline constexpr std::int64_t EternalReferenceCount = 65536;

/// Compressed sparse rows. A vector is one row.
struct CSR {
  std::int64_t reservedHead;
  Index* dimensions;
  Index rank;
  Index* rowPointers;
  Index* columnIndices;  // 0-based; null without entries
  void* values;          // null without entries
  Index nonzeroCount;
  std::int64_t reservedTail;
  std::int64_t referenceCount;
};
static_assert(sizeof(CSR) == 72 && offsetof(CSR, rowPointers) == 24 &&
              offsetof(CSR, nonzeroCount) == 48 && offsetof(CSR, referenceCount) == 64);

/// An instance of one of our classes, or of the engine's generic class.
struct SparseArray {
  const EngineSparseArrayData* sparseArrayData;  // null in every instance we make
  std::int64_t csrTag;                           // 1 when `csrRecord` holds a reference
  CSR* csrRecord;
  std::int64_t referenceCount;
};
static_assert(sizeof(SparseArray) == 32 && offsetof(SparseArray, csrTag) == 8 &&
              offsetof(SparseArray, referenceCount) == 24);

/// Rank-1 Integer64 packed arrays, one reference a slot.
struct FixedArray {
  RuntimeArray** elementHandles;
  Index elementCount;
  std::int64_t referenceCount;
};
static_assert(sizeof(FixedArray) == 24 && offsetof(FixedArray, referenceCount) == 16);

struct ListVector {
  FixedArray* fixedArray;
  std::int64_t referenceCount;
};
static_assert(sizeof(ListVector) == 16 && offsetof(ListVector, referenceCount) == 8);

// The records do not say what they hold, so a handle carries that in its type.

template <class T>
struct TypedCSR : CSR {};

template <class T, int Rank>
struct Instance : SparseArray {};

inline bool HasCSR(const SparseArray& array) {
  return array.csrTag == 1 && array.csrRecord != nullptr;
}

/// The instance's `CSR`; 27 when it has none.
inline const CSR& CSROf(const SparseArray& array) {
  Require(HasCSR(array), ArrayTypeErrorCode);
  return *array.csrRecord;
}

/// The stored values; none for a count below 1.
template <class T>
std::span<T> ValuesOf(const CSR& csr) {
  return StoredBlock(static_cast<T*>(csr.values), csr.nonzeroCount > 0 ? csr.nonzeroCount : 0);
}

}  // namespace sparsearray
