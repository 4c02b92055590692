// A short tour of the library, with one call or more in each of the three forms.
//
// Arguments are borrowed, and every result that is not a plain number is the caller's to release.
// `Owned` does that for expressions and runtime arrays; a bare instance goes back to `Release`.

#include <exception>
#include <iomanip>
#include <iostream>
#include <string>
#include <vector>

#include "Host.h"

namespace {

using namespace standin;
using host::Library;

std::string Real64Matrix(const std::string& operation) {
  return operation + "_SparseArray_Real64_2";
}

/// The expression convention: expressions in, an expression or a status out. The object that comes
/// back owns the instance, and releases it when it is dropped.
Owned<Expr> BuildMatrix(const Library& library, const std::vector<Index>& columns) {
  constexpr Index real64Code = 10;
  const auto dimensions = NewIndices({2}, {3, 4});
  const auto rowPointers = NewIndices({4}, {0, 3, 5, 6});
  const auto columnIndices = NewIndices({6, 1}, columns);
  const auto values = NewValues(real64Code, {2.5, 1, 0, 7, 7, -4});
  return library.Call(Real64Matrix("FromFullFormData"),
                      {dimensions.get(), rowPointers.get(), columnIndices.get(), values.get()});
}

/// The direct form: a native call, whose errors arrive as exceptions.
void PrintGrid(const Library& library, void* matrix) {
  auto* toDenseArray =
      library.EntryPoint<RuntimeArray*(void*)>(Real64Matrix("ToDenseArray"), "Direct");
  const Owned<RuntimeArray> dense(toDenseArray(matrix));
  const auto* element = static_cast<const double*>(dense->elements);
  for (Index row = 0; row < dense->extents[0]; ++row) {
    for (Index column = 0; column < dense->extents[1]; ++column) {
      std::cout << std::setw(6) << *element++;
    }
    std::cout << '\n';
  }
}

/// The C convention: the address of each argument, and of a place for the result.
template <class Result>
Result Ask(const Library& library, const std::string& operation, void* matrix) {
  auto* wrapper =
      library.EntryPoint<sparsearray::LibraryFunction>(Real64Matrix(operation), "CInvocation");
  void* const arguments[] = {&matrix};
  Result result{};
  wrapper(GetLibraryData(), 1, arguments, &result);
  return result;
}

void Tour(const Library& library) {
  const auto untidy = BuildMatrix(library, {4, 1, 2, 3, 3, 1});
  std::cout << "Built a 3 x 4 matrix with a row out of order, a stored zero and a repeat:\n  "
            << Format(
                   library.Call(Real64Matrix("AdjacencyLists"), {untidy.get(), NewInteger(1).get()})
                       .get())
            << " are the columns of its rows\n\n";
  PrintGrid(library, InstanceOf(untidy.get()));

  // A direct call returns a bare instance, which is ours until we release it.
  auto* canonicalize = library.EntryPoint<void*(void*)>(Real64Matrix("Canonicalize"), "Direct");
  auto* release = library.EntryPoint<void(void*)>(Real64Matrix("Release"), "Direct");
  const std::unique_ptr<void, void (*)(void*)> tidy(canonicalize(InstanceOf(untidy.get())),
                                                    release);

  const Owned<RuntimeArray> band(Ask<RuntimeArray*>(library, "BandWidth", tidy.get()));
  const Owned<Expr> fullForm(Ask<Expr*>(library, "FullFormDataList", tidy.get()));
  std::cout << "\nCanonicalized it:\n"
            << "  NonzeroLength  " << Ask<Index>(library, "NonzeroLength", tidy.get()) << '\n'
            << "  Density        " << Ask<double>(library, "Density", tidy.get()) << '\n'
            << "  BandWidth      " << Format(band.get()) << "\n\n"
            << "Exported it:\n  " << Format(fullForm.get()) << "\n\n";

  try {
    BuildMatrix(library, {4, 1, 2, 3, 3, 9});
  } catch (const host::Failure& failure) {
    std::cout << "Tried column 9 of 4, and was refused: " << StatusName(failure.status) << " ("
              << failure.status << ")\n";
  }
}

}  // namespace

int main(int argumentCount, char** arguments) try {
  const Library library(argumentCount > 1 ? arguments[1] : SPARSEARRAY_LIBRARY);
  library.Initialize();
  std::cout << "Loaded the library: " << library.Record().at("ExportedFunctions").size()
            << " functions.\n\n";

  const Census before = TakeCensus();
  Tour(library);
  const bool balanced = TakeCensus() == before;
  std::cout << (balanced ? "Everything has been released.\n" : "Something is still held.\n");
  return balanced ? 0 : 1;
} catch (const std::exception& error) {
  std::cerr << error.what() << '\n';
  return 1;
}
