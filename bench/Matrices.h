// The Real64 matrices that the benchmark runs on.
#pragma once

#include <vector>

#include "Host.h"
#include "model/Records.h"

namespace bench {

using namespace sparsearray;

enum class Disorder { None, Zeros, Shuffled };

/// A square matrix with `rowLength` distinct random columns a row.
struct Recipe {
  Index size;
  Index rowLength;
  Disorder disorder;

  bool operator==(const Recipe&) const = default;
};

struct Matrix {
  Matrix(const host::Library& library, const Recipe& recipe);

  /// The arguments that it was made from.
  std::vector<Owned<Expr>> fullForm;
  Owned<Expr> object;
  SparseArray* instance;

  const CSR& Storage() const { return *instance->csrRecord; }
};

}  // namespace bench
