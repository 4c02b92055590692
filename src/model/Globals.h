// The module globals: written by the initialization, only read afterwards.
#pragma once

#include <cstdint>

#include "model/Records.h"
#include "platform/Runtime.h"

namespace sparsearray {

inline bool initializationDone = false;

/// The engine sets this word from outside, so every poll must read it afresh.
inline const volatile std::int32_t* abortWatchFlag = nullptr;

inline RuntimeArray* eternalTensor = nullptr;
inline Expr* nullExpression = nullptr;

inline Expr* symbolList = nullptr;
inline Expr* symbolAutomatic = nullptr;
inline Expr* symbolNull = nullptr;
inline Expr* symbolSparseArray = nullptr;
inline Expr* symbolTrue = nullptr;
inline Expr* symbolFalse = nullptr;
inline Expr* integerZero = nullptr;
inline Expr* integerOne = nullptr;
template <class T>
inline Expr* typeNameString = nullptr;

// Other modules use these records as placeholders and may hand them to us to free.
template <class T, int Rank>
inline SparseArray* eternalSparseArray = nullptr;
template <class T>
inline CSR* eternalCSR = nullptr;
inline FixedArray* eternalFixedArray = nullptr;
inline ListVector* eternalListVector = nullptr;

/// Raises the engine's abort if one is pending.
inline void PollAbort() {
  if (*abortWatchFlag != 0) [[unlikely]] {
    checkAbortWatchThrow();
  }
}

}  // namespace sparsearray
