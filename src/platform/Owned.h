// Move-only handles for whatever must be given back. A raw pointer is borrowed.
#pragma once

#include <memory>
#include <span>
#include <utility>

#include "platform/Checked.h"
#include "platform/Runtime.h"

namespace sparsearray {

// Each counted type has a `Drop`, which gives back one reference. None polls or raises.

inline void Drop(Expr* expression) noexcept {
  if (--expression->referenceCount == 0) Runtime_FreeExpr(expression);
}

inline void Drop(RuntimeArray* array) noexcept {
  if (--array->referenceCount == 0) FreeQNumericArray(array);
}

struct Dropper {
  void operator()(auto* object) const noexcept { Drop(object); }
};

/// One reference to a counted object, or none.
template <class T>
using Owned = std::unique_ptr<T, Dropper>;

/// Takes over the reference that the runtime has just handed out; 53 if it handed out null.
template <class T>
Owned<T> Adopt(T* object) {
  return Owned<T>(Made(object));
}

/// Adds a reference.
template <class T>
Owned<T> Share(T* object) {
  ++object->referenceCount;
  return Owned<T>(object);
}

struct TensorDropper {
  void operator()(RuntimeArray* array) const noexcept {
    if (--array->referenceCount == 0) FreeQTensor(array);
  }
};

/// A packed array in the hands of an expression-convention wrapper, which frees it as a tensor.
using OwnedTensor = std::unique_ptr<RuntimeArray, TensorDropper>;

/// A block from the runtime's allocator; null when it has no elements.
template <class T>
class Block {
 public:
  static Block Uninitialized(Index count) {
    const Index bytes = MultiplySizes(count, sizeof(T));
    return Block(count > 0 ? Made(RuntimeAllocate(bytes)) : nullptr, count);
  }

  static Block Zeroed(Index count) {
    MultiplySizes(count, sizeof(T));
    return Block(count > 0 ? Made(RuntimeCallocate(count, sizeof(T))) : nullptr, count);
  }

  std::span<T> Elements() const { return std::span<T>(block.get(), count); }

  /// Hands the block to a record, which frees it from now on.
  T* Release() { return block.release(); }

 private:
  struct Freer {
    void operator()(T* elements) const noexcept { RuntimeFree(elements); }
  };

  Block(void* memory, Index elementCount) : block(static_cast<T*>(memory)), count(elementCount) {}

  std::unique_ptr<T, Freer> block;
  Index count;
};

/// Undoes a step at the end of its scope unless it is dismissed, whatever the runtime throws.
template <class Undo>
class Rollback {
 public:
  explicit Rollback(Undo action) : undo(std::move(action)) {}
  Rollback(const Rollback&) = delete;
  Rollback& operator=(const Rollback&) = delete;
  ~Rollback() {
    if (armed) undo();
  }

  void Dismiss() { armed = false; }

 private:
  Undo undo;
  bool armed = true;
};

}  // namespace sparsearray
