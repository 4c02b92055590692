// Times each operation and its floor in one run, and prints the best times as one table.
// `--quick` makes one pass over small matrices, to show that the benchmark still works.

#include <benchmark/benchmark.h>
#include <malloc.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "Floors.h"
#include "Matrices.h"

namespace bench {
namespace {

// Set once in main, before the first matrix is made. It shrinks the recipes in MatrixFor, cuts
// Time to a single pass and silences the "missed" mark in PrintRatios.
bool quick = false;

// The library is loaded at the first call and shared from then on. main runs its Initialize before
// a matrix is built, because building one already calls into the library.
const host::Library& Library() {
  static const host::Library library(SPARSEARRAY_LIBRARY);
  return library;
}

template <class Signature>
Signature* EntryPoint(const std::string& operation, const char* form = "Direct") {
  return Library().EntryPoint<Signature>(operation + "_SparseArray_Real64_2", form);
}

/// One matrix is kept at a time, so rows that share one stand together.
const Matrix& MatrixFor(Recipe recipe) {
  // The reference handed out is valid until a call with another recipe, whose emplace destroys the
  // old matrix before it builds the new one. Work made from a matrix must not run after that.
  static std::optional<Matrix> matrix;
  static Recipe current{};
  // A row needs rowLength distinct columns, so the size is not cut below that: {1'000'000, 10}
  // shrinks to 10'000 rows, while {4'000, 1'000} would come to 40 and stops at 1'000.
  if (quick)
    recipe = {std::max(recipe.size / 100, recipe.rowLength), recipe.rowLength, recipe.disorder};
  // The exchange stores the new recipe and yields the previous one, so an equal recipe skips the
  // build. The first call builds because current starts at size 0, unlike the recipes used here.
  if (std::exchange(current, recipe) != recipe) matrix.emplace(Library(), recipe);
  return *matrix;
}

/// Given a matrix, does what is not to be timed and returns what is.
using Work = std::function<void()>;
using Plan = std::function<Work(const Matrix&)>;

Plan Floor(void (*floor)(const CSR&)) {
  // The Work refers to the matrix and does not copy it, so the matrix must outlive it.
  return [=](const Matrix& matrix) { return [&, floor] { floor(matrix.Storage()); }; };
}

/// A direct call whose result is an instance.
Plan Making(const char* operation) {
  // The entry points are looked up when the matrix is given, which keeps the lookup out of the
  // timing. The release is timed with the call, just as the copying floors free what they
  // allocate.
  return [=](const Matrix& matrix) {
    return [&, make = EntryPoint<void*(void*)>(operation),
            release = EntryPoint<void(void*)>("Release")] { release(make(matrix.instance)); };
  };
}

/// A direct call whose result is an expression or a runtime array.
template <class Result, class... Rest>
Plan Giving(const char* operation, Rest... rest) {
  return [=](const Matrix& matrix) {
    // The extra arguments follow the instance in both the signature and the call:
    // Giving<Expr>("ColumnIndexes", Index{1}) calls an Expr*(void*, Index) with 1. Dropping the
    // result is timed too.
    return [&, rest..., give = EntryPoint<Result*(void*, Rest...)>(operation)] {
      Drop(give(matrix.instance, rest...));
    };
  };
}

Work FromFullFormData(const Matrix& matrix) {
  return [&, make = EntryPoint<void*(void*, void*, void*, Expr*)>("FromFullFormData"),
          release = EntryPoint<void(void*)>("Release")] {
    const auto part = [&](int position) {
      return standin::ArrayOf(matrix.fullForm[position].get());
    };
    release(make(part(0), part(1), part(2), matrix.fullForm[3].get()));
  };
}

/// A comparison of the matrix with a copy in storage of its own.
Plan Comparing(std::function<bool(SparseArray*, SparseArray*)> compare) {
  return [compare = std::move(compare)](const Matrix& matrix) {
    // The copy is made here, untimed. It sits in a shared_ptr because std::function needs a
    // copyable callable, and it goes back through Release when the last Work that holds it is
    // gone.
    const std::shared_ptr<void> copy(EntryPoint<void*(void*)>("Copy")(matrix.instance),
                                     EntryPoint<void(void*)>("Release"));
    return [&matrix, compare, copy] {
      // CompareArrays stops at the first array that differs, so only equal operands make it read
      // everything. An unequal answer ends the program, and the time of such a short comparison
      // never reaches the table.
      if (!compare(matrix.instance, static_cast<SparseArray*>(copy.get()))) std::abort();
    };
  };
}

Work DirectLength(const Matrix& matrix) {
  return [&, length = EntryPoint<Index(void*)>("NonzeroLength")] { length(matrix.instance); };
}

Work CLength(const Matrix& matrix) {
  return [&, length = EntryPoint<LibraryFunction>("NonzeroLength", "CInvocation")] {
    SparseArray* instance = matrix.instance;
    // An entry holds the address of a variable that holds the argument, so an instance is reached
    // through two pointers.
    void* const arguments[] = {&instance};
    Index result = 0;
    length(nullptr, 1, arguments, &result);
  };
}

Work ExpressionLength(const Matrix& matrix) {
  // The argument list is built once, outside the timing, and shared by the calls. Dropping each
  // result stays inside, as part of what this form costs.
  const std::shared_ptr<Expr> arguments = standin::NewList({matrix.object.get()});
  return [arguments, length = EntryPoint<Index(Expr*, Expr**)>("NonzeroLength", "ExprInvocation")] {
    Expr* result = nullptr;
    length(arguments.get(), &result);
    Drop(result);
  };
}

/// Keeps the best time of each benchmark, and prints nothing.
class BestTimes : public benchmark::BenchmarkReporter {
 public:
  // Returning false would make the benchmark library skip the runs.
  bool ReportContext(const Context& /*context*/) override { return true; }

  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) {
      // With repetitions the library also reports aggregates such as the mean and median, which
      // are not runs and must not compete for the best time.
      if (run.run_type != Run::RT_Iteration) continue;
      // The accumulated time covers all iterations of a run: 0.002 s over 100'000 calls is 20 ns a
      // call.
      const double time = run.real_accumulated_time / static_cast<double>(run.iterations);
      best = std::min(best, time);
    }
  }

  double best = std::numeric_limits<double>::infinity();
};

/// The best of several runs, in seconds a call.
double Time(const Work& work, int calls = 1) {
  // Registered benchmarks stay in a global list. Without this, each call would also run the
  // earlier ones, whose lambdas refer to locals that no longer exist.
  benchmark::ClearRegisteredBenchmarks();
  benchmark::RegisterBenchmark("work",
                               [&](benchmark::State& state) {
                                 for ([[maybe_unused]] auto pass : state) work();
                               })
      ->Iterations(quick ? 1 : calls)
      ->Repetitions(quick ? 1 : 11);
  BestTimes times;
  benchmark::RunSpecifiedBenchmarks(&times);
  return times.best;
}

// The target is the highest accepted ratio of the operation's time to its floor's. Below 1 the
// operation has to beat the floor: 0.25 asks for a quarter of its time.
struct Row {
  const char* name;
  Recipe recipe;
  Plan operation;
  const char* floorName;
  Plan floor;
  double target;
};

constexpr Recipe tidy{1'000'000, 10, Disorder::None};

void PrintRatios() {
  const auto canonicalize = Making("Canonicalize");
  const auto copying = Floor(CopyArrays);
  const auto sorting = Floor(SortEachRow);
  const Row rows[] = {
      {"Copy", tidy, Making("Copy"), "memcpy", copying, 1.2},
      {"FullFormDataList", tidy, Giving<Expr>("FullFormDataList"), "memcpy", copying, 1.3},
      {"NonzeroValues", tidy, Giving<Expr>("NonzeroValues"), "memcpy", Floor(CopyValues), 1.3},
      {"ColumnIndexes", tidy, Giving<Expr>("ColumnIndexes", Index{1}), "memcpy", Floor(CopyColumns),
       1.3},
      {"FromFullFormData", tidy, FromFullFormData, "memcpy", copying, 1.5},
      {"SameQ", tidy, Comparing(EntryPoint<bool(SparseArray*, SparseArray*)>("SameQ")), "memcmp",
       Comparing([](auto* first, auto* second) {
         return CompareArrays(*first->csrRecord, *second->csrRecord);
       }),
       1.3},
      {"Canonicalize, canonical", tidy, canonicalize, "memcpy", copying, 1.5},
      {"Canonicalize, a tenth zeros",
       {1'000'000, 10, Disorder::Zeros},
       canonicalize,
       "row sort",
       sorting,
       0.7},
      {"Canonicalize, shuffled",
       {1'000'000, 10, Disorder::Shuffled},
       canonicalize,
       "row sort",
       sorting,
       1.0},
      {"Canonicalize, shuffled",
       {50'000, 200, Disorder::Shuffled},
       canonicalize,
       "row sort",
       sorting,
       0.4},
      {"Canonicalize, shuffled",
       {4'000, 1'000, Disorder::Shuffled},
       canonicalize,
       "row sort",
       sorting,
       0.25},
      {"ToDenseArray",
       {4'000, 200, Disorder::None},
       Giving<RuntimeArray>("ToDenseArray"),
       "scatter",
       Floor(FillAndScatter),
       1.2}};

  std::puts(
      "| operation                   |    rows | a row |     ms | floor    |     ms | ratio | "
      "target | peak |\n"
      "|-----------------------------|--------:|------:|-------:|----------|-------:|------:|------"
      "-:|-----:|");
  for (const Row& row : rows) {
    const Matrix& matrix = MatrixFor(row.recipe);
    // The floor's Work is a temporary, so anything it owns, such as the copy in Comparing, is
    // freed before the operation's Work is prepared.
    const double floor = Time(row.floor(matrix));
    const Work work = row.operation(matrix);
    // This reading is thrown away, so that memory taken by the matrix, the floor and the untimed
    // preparation does not count in the peak read after the timing.
    standin::TakePeakBytes();
    const double time = Time(work);
    const double peak = static_cast<double>(standin::TakePeakBytes()) /
                        static_cast<double>(EntryPoint<Index(void*)>("ByteCount")(matrix.instance));
    // The row count comes from the matrix, not the recipe, and so shows the reduced size in a
    // quick run. The mark compares the unrounded ratio: 1.204 prints as 1.20 and still misses a
    // target of 1.2.
    std::printf("| %-27s | %7ld | %5ld | %6.2f | %-8s | %6.2f | %5.2f | %6.2f | %4.2f |%s\n",
                row.name, matrix.Storage().dimensions[0], row.recipe.rowLength, time * 1e3,
                row.floorName, floor * 1e3, time / floor, row.target, peak,
                !quick && time / floor > row.target ? " missed" : "");
  }
  std::puts("\npeak: the most memory taken beyond the argument, as a multiple of its ByteCount\n");
}

void PrintCosts() {
  for (const Index size : {10'000, 100'000, 1'000'000}) {
    const Matrix& matrix = MatrixFor({size, 10, Disorder::Shuffled});
    const Index entries = matrix.Storage().nonzeroCount;
    // One length query is too short to time alone, so a run makes 100'000 of them. Canonicalize is
    // instead timed one call a run and divided by the entries.
    const auto call = [&](Work (*plan)(const Matrix&)) {
      return Time(plan(matrix), 100'000) * 1e9;
    };
    std::printf(
        "%8ld entries: shuffled Canonicalize %.1f ns an entry; NonzeroLength %.1f ns direct, "
        "%.1f ns C, %.0f ns expression\n",
        entries, Time(Making("Canonicalize")(matrix)) * 1e9 / static_cast<double>(entries),
        call(DirectLength), call(CLength), call(ExpressionLength));
  }
}

}  // namespace
}  // namespace bench

int main(int argumentCount, char** arguments) {
  // The string_view makes this compare characters; two plain pointers would compare addresses.
  bench::quick = argumentCount > 1 && arguments[1] == std::string_view("--quick");
  int noFlags = 1;
  // With a count of 1 the benchmark library sees only the program name, and does not have to
  // interpret --quick.
  benchmark::Initialize(&noFlags, arguments);

  // The allocator keeps what is freed, so that neither side is timed on page faults.
  mallopt(M_MMAP_MAX, 0);
  // With mmap turned off, large blocks come from the heap too, and -1 turns off giving its top
  // back to the system. Pages touched once are then reused by later runs.
  mallopt(M_TRIM_THRESHOLD, -1);
  standin::GetLiberties().dirtyMemory = false;

  bench::Library().Initialize();
  bench::PrintRatios();
  bench::PrintCosts();
}
