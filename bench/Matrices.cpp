/*
 * Generates a random sparse matrix as full-form arrays, then has the library build its object from
 * them through the expression convention.
 */
#include "Matrices.h"

#include <algorithm>
#include <random>

namespace bench {

Matrix::Matrix(const host::Library& library, const Recipe& recipe) {
  const auto [size, rowLength, disorder] = recipe;
  // The fixed seed gives the same matrix for the same recipe in every run.
  std::mt19937_64 random(1);
  std::vector<Index> rowPointers{0};
  std::vector<Index> columns;
  std::vector<double> values;
  std::vector<Index> takenInRow(size, -1);
  for (Index row = 0; row < size; ++row) {
    rowPointers.push_back(rowPointers.back() + rowLength);
    while (std::ssize(columns) < rowPointers.back()) {
      const auto column = static_cast<Index>(random() % size);
      // Each column remembers the last row that took it, so nothing is cleared between rows. The
      // draw repeats until the row is full, which needs rowLength to be at most size.
      if (std::exchange(takenInRow[column], row) == row) continue;
      columns.push_back(column + 1);
      const bool zero = disorder == Disorder::Zeros && random() % 10 == 0;
      values.push_back(zero ? 0 : static_cast<double>(1 + random() % 1000));
    }
    if (disorder != Disorder::Shuffled) std::sort(columns.end() - rowLength, columns.end());
  }

  fullForm.push_back(standin::NewIndices({2}, {size, size}));
  fullForm.push_back(standin::NewIndices({size + 1}, rowPointers));
  fullForm.push_back(standin::NewIndices({std::ssize(columns), 1}, columns));
  fullForm.push_back(standin::NewValues(10, values));
  object =
      library.Call("FromFullFormData_SparseArray_Real64_2",
                   {fullForm[0].get(), fullForm[1].get(), fullForm[2].get(), fullForm[3].get()});
  // Borrowed from object, which must stay alive as long as this pointer is used.
  instance = static_cast<SparseArray*>(standin::InstanceOf(object.get()));
}

}  // namespace bench
