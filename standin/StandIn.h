// What the stand-in runtime offers beyond the engine's interface: values for a host to pass,
// and the means for a test to watch the runtime and to make it fail.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/Owned.h"
#include "platform/Runtime.h"

namespace standin {

using sparsearray::Expr;
using sparsearray::Index;
using sparsearray::Owned;
using sparsearray::RuntimeArray;

/// What the runtime throws; deliberately no `std::exception`. A guard returns its status.
struct Exception {
  std::int64_t status;
};

/// The name of a guard status or compiler error: "PartRange", "Abort", "ArgumentType[2]".
std::string StatusName(std::int64_t status);

const sparsearray::LibraryData* GetLibraryData();

// Values.

Owned<Expr> NewInteger(Index value);
Owned<Expr> NewSymbol(const std::string& name);
Owned<Expr> NewList(const std::vector<Expr*>& elements);

/// A packed Integer64 array.
Owned<Expr> NewIndices(const std::vector<Index>& extents, const std::vector<Index>& elements);

/// A rank-1 packed or numeric array, as the element type demands.
Owned<Expr> NewValues(Index typeCode, const std::vector<double>& elements);

/// An object of the engine's generic class "SparseArray". Nothing is checked, so it can be made
/// malformed. `columnIndices` are 1-based and give the entry count.
Owned<Expr> NewSparseArray(const std::vector<Index>& extents, const std::vector<Index>& rowPointers,
                           const std::vector<Index>& columnIndices, Expr* values,
                           Expr* implicitValue);

/// The array or the instance inside an expression, borrowed.
RuntimeArray* ArrayOf(Expr* expression);
void* InstanceOf(Expr* expression);

/// "Real32", "Symbol", "Normal", "PackedArray[Real64]", or an object's class name.
std::string TypeOf(Expr* expression);

/// Lists and arrays in braces, symbols without their context, strings in quotes.
std::string Format(Expr* expression);
std::string Format(const RuntimeArray* array);
std::string FormatElement(Index typeCode, const void* element);

// Watching.

struct Census {
  Index blocks = 0;
  Index arrays = 0;
  Index expressions = 0;
  Index references = 0;  // to all arrays, expressions and registered records

  bool operator==(const Census&) const = default;
};
Census TakeCensus();

/// The most bytes that blocks and arrays took since the last call, beyond what they took then.
Index TakePeakBytes();

/// Records the name of each runtime call, with its key text or size, until the trace is taken.
void StartTrace();
std::vector<std::string> TakeTrace();

/// Makes the runtime ask for the methods of a class again.
void ForgetClassMethods(const std::string& className);

/// Runs with an empty registry for as long as it lives.
class FreshRegistry {
 public:
  FreshRegistry();
  FreshRegistry(const FreshRegistry&) = delete;
  FreshRegistry& operator=(const FreshRegistry&) = delete;
  ~FreshRegistry();
};

// Failing.

enum class Fault {
  Abort,  // sets the abort word during a runtime call, and leaves it set
  Null,   // a call that allocates returns null
  Raise,  // a call that allocates throws
};

/// Arms a fault for the `step`th call from now that it applies to, counting from 0.
void Inject(Fault fault, Index step);

/// Disarms the fault, clears the abort word, and tells whether the fault had struck.
bool EndFault();

enum class ObjectFailure { None, NullExpression, Raise };

/// Liberties that the interface allows a runtime.
struct Liberties {
  bool dirtyMemory = true;
  bool reverseEqualKeys = true;
  bool nullExpressionForEmptyTensor = false;
  /// How making an object fails, once the class-methods flag is written; first the instance is
  /// given back through its class's method if `releaseBeforeFailing` and the class has one.
  ObjectFailure objectFailure = ObjectFailure::None;
  bool releaseBeforeFailing = false;
  bool failArithmetic = false;
};
Liberties& GetLiberties();

}  // namespace standin
