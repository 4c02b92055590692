#include <iostream>

#include "Host.h"

int main(int argumentCount, char** arguments) {
  using namespace standin;
  const host::Library library(argumentCount > 1 ? arguments[1] : SPARSEARRAY_LIBRARY);
  library.Initialize();
  const auto matrix =
      library.Call("FromFullFormData_SparseArray_Real64_2",
                   {NewIndices({2}, {2, 3}).get(), NewIndices({3}, {0, 2, 3}).get(),
                    NewIndices({3, 1}, {3, 1, 2}).get(), NewValues(10, {5, 6, 7}).get()});
  const auto dense = library.Call("ToDenseArray_SparseArray_Real64_2", {matrix.get()});
  std::cout << Format(dense.get()) << '\n';
}
