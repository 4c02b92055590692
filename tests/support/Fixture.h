// Every test calls the built library through its record and getters, as an engine does.
#pragma once

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "Host.h"
#include "StandIn.h"
#include "model/Records.h"

namespace tests {

using namespace standin;
using sparsearray::CSR;
using sparsearray::Share;
using sparsearray::SparseArray;

inline constexpr Index minIndex = std::numeric_limits<Index>::min();
inline constexpr Index maxIndex = std::numeric_limits<Index>::max();

/// The initialized library that the tests share.
const host::Library& TheLibrary();

/// Fails a test that leaves anything alive or any count changed.
class Fixture : public testing::Test {
  void SetUp() override;
  void TearDown() override;

  Census before;
};

struct Class {
  std::string type;
  Index typeCode;
  Index width;
  int rank;

  bool IsNumeric() const { return typeCode != 0; }
  std::string Function(const std::string& operation) const;
  /// The element type with a complex one as two words.
  std::string Spelling(const std::string& separator) const;
  std::string Name() const;
  /// What `TypeOf` says of a dense array of this element type.
  std::string ArrayType() const;
};

std::vector<Class> AllClasses();
std::vector<Class> NumericClasses();
Class ClassOf(const std::string& type, int rank);

/// Full-form data: the columns are 1-based.
struct Data {
  std::vector<Index> extents;
  std::vector<Index> rowPointers;
  std::vector<Index> columns;
  std::vector<double> values;
};

/// A vector of length 9 with 1, 2, 3 at 8, 3, 8, or a 3 x 4 matrix with them at (1, 4), (1, 2)
/// and (3, 1).
Data Sample(int rank);
Data Empty(int rank);

/// How `Eval` prints an instance that holds `data`.
std::string Printed(const Data& data);

/// An expression to pass, or an integer that becomes one.
struct Argument {
  Argument(const Owned<Expr>& value) : expression(Share(value.get())) {}
  Argument(const Argument& other) : Argument(other.expression) {}
  Argument(Index value) : expression(NewInteger(value)) {}
  Argument& operator=(const Argument&) = delete;

  Owned<Expr> expression;
};
using Arguments = std::vector<Argument>;

Owned<Expr> ValuesFor(const Class& type, const std::vector<double>& values);
Arguments FullForm(const Class& type, const Data& data);

/// An object of the class, or of the engine's generic class with the background `background`.
Owned<Expr> Make(const Class& type, const Data& data);
Owned<Expr> MakeGeneric(const Class& type, const Data& data);

/// The records behind an object, which a test may bend as another module might.
SparseArray& RecordOf(const Owned<Expr>& object);
CSR& StorageOf(const Owned<Expr>& object);
const sparsearray::ExpressionParts& PartsOf(const Owned<Expr>& generic);

/// An object as another module might make it: `Sample`, its pattern overwritten word for word.
Owned<Expr> MakeForeign(const Class& type, const std::vector<Index>& rowPointers,
                        const std::vector<Index>& storedColumns);

/// An object of the class with a reference of its own to any instance record.
Owned<Expr> Wrap(const Class& type, SparseArray* record);

/// The result of a call in the expression convention that is expected to succeed.
Owned<Expr> Call(const Class& type, const std::string& operation, const Arguments& arguments);

enum class Form { Direct, C, Expression };
inline constexpr Form allForms[] = {Form::Direct, Form::C, Form::Expression};

/// Calls in one form, releases the result, and prints it or the name of the error. An error that
/// the expression convention raises instead of returning is marked "raised".
std::string Eval(Form form, const Class& type, const std::string& operation,
                 const Arguments& arguments);

/// The same in all three forms, which must agree.
std::string Eval(const Class& type, const std::string& operation, const Arguments& arguments);

/// The runtime calls that `action` makes.
template <class Action>
std::vector<std::string> TraceOf(Action action) {
  StartTrace();
  action();
  return TakeTrace();
}

/// Keeps the abort word set for as long as it lives.
struct PendingAbort {
  PendingAbort() { *sparsearray::getAbortWatchHandle() = 1; }
  ~PendingAbort() { *sparsearray::getAbortWatchHandle() = 0; }
};

}  // namespace tests
