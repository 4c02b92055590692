// Loads the library the way an engine does.
#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "StandIn.h"

namespace host {

using sparsearray::Expr;
using sparsearray::Owned;
using Json = nlohmann::ordered_json;

/// A non-zero status from the expression convention.
struct Failure {
  std::int64_t status;
};

/// The JSON text inside a packed library-information record.
std::string UnpackRecord(const std::string& packed);

/// The library stays loaded for good: the runtime keeps pointers to its class methods.
class Library {
 public:
  /// Loads the file, checks its interface version and reads its record.
  explicit Library(const std::string& path);

  /// Runs the module initialization, which must precede every call; 0 the first time, then 1.
  std::int32_t Initialize() const;

  const Json& Record() const { return record; }

  /// An exported symbol, or null.
  void* Symbol(const std::string& name) const;

  /// The address of a function in the form "Direct", "CInvocation" or "ExprInvocation", from the
  /// getter that the record names.
  template <class Signature>
  Signature* EntryPoint(const std::string& function, const char* form) const {
    return reinterpret_cast<Signature*>(Address(function, form));
  }

  /// Calls a function in the expression convention; throws `Failure` for a non-zero status.
  Owned<Expr> Call(const std::string& function, const std::vector<Expr*>& arguments) const;

 private:
  void* Address(const std::string& function, const char* form) const;

  void* handle;
  Json record;
};

}  // namespace host
