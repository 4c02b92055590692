/*
 * Checks how the library sets itself up, on private copies of the built file that each start
 * uninitialized. A call without arguments tells the state of a copy by its error, and the
 * runtime's trace and census show what initialization registers and leaves behind. Each test works
 * in a FreshRegistry, so that entries made by a library loaded earlier do not hide what a copy
 * would register.
 */
#include <unistd.h>

#include <filesystem>

#include "support/Fixture.h"

namespace tests {
namespace {

/// A copy of the file has globals of its own, so it starts uninitialized.
host::Library LoadCopy() {
  // Together with the process id this gives each copy a path of its own, even when several test
  // processes run at once.
  static int copies = 0;
  const std::string path = std::string(SPARSEARRAY_LIBRARY) + '.' + std::to_string(getpid()) + '.' +
                           std::to_string(++copies);
  std::filesystem::copy_file(SPARSEARRAY_LIBRARY, path);
  host::Library library(path);
  // The loaded library stays usable, since Linux keeps a mapped file's contents after its name is
  // removed.
  std::filesystem::remove(path);
  return library;
}

// The call has too few arguments, so it fails either way: with NotInitialized before
// initialization and with ArgumentCount[1] after it.
std::string StatusOfEmptyCall(const host::Library& library) try {
  library.Call("Dimensions_SparseArray_Real64_2", {});
  return "none";
} catch (const host::Failure& failure) {
  return StatusName(failure.status);
}

/// The details of the traced calls of one function.
std::vector<std::string> DetailsOf(const std::vector<std::string>& trace, const std::string& name) {
  std::vector<std::string> details;
  for (const std::string& call : trace) {
    // The space keeps a longer function name with the same beginning from matching.
    if (call.starts_with(name + ' ')) details.push_back(call.substr(name.size() + 1));
  }
  return details;
}

TEST(Initialization, RunsOnceAndRegistersWhatNoOtherModuleHas) {
  const host::Library library = LoadCopy();
  const FreshRegistry registry;
  EXPECT_EQ(StatusOfEmptyCall(library), "NotInitialized");

  const auto trace = TraceOf([&] { EXPECT_EQ(library.Initialize(), 0); });
  EXPECT_EQ(StatusOfEmptyCall(library), "ArgumentCount[1]");
  // A second initialization returns 1 instead of 0 and makes no runtime call at all.
  EXPECT_TRUE(TraceOf([&] { EXPECT_EQ(library.Initialize(), 1); }).empty());

  const auto keys = DetailsOf(trace, "UniversalRegistrySet");
  ASSERT_EQ(keys.size(), 44);
  EXPECT_EQ(keys[3], "_Eternal_FixedArray__PackedArray__Integer64_1");
  EXPECT_EQ(keys[4], "_Eternal_ListVector__PackedArray__Integer64_1");
  EXPECT_EQ(keys[39], "_Eternal_CSR__Complex__Real64");
  const auto* words = static_cast<Index*>(sparsearray::UniversalRegistryGet(keys[39].c_str()));
  EXPECT_EQ(std::vector(words, words + 9), (std::vector<Index>{0, 0, 0, 0, 0, 0, 0, 0, 65536}));

  std::vector<std::string> classNames;
  for (const Class& type : AllClasses()) classNames.push_back(type.Name());
  EXPECT_EQ(DetailsOf(trace, "ObjectClass_GetClassIDByName"), classNames);

  // This copy has globals of its own but shares the registry, so it finds all keys present and
  // sets none.
  const host::Library second = LoadCopy();
  EXPECT_TRUE(DetailsOf(TraceOf([&] { second.Initialize(); }), "UniversalRegistrySet").empty());
}

TEST(Initialization, CutShortItCanBeRunAgainAndLeaksNothing) {
  TheLibrary();  // so that the runtime has made what it makes once
  // Measures what an initialization leaves behind while the library and its registry are still
  // alive. Comparing growth rather than totals makes runs on different copies comparable.
  const auto growthOf = [](const auto& initialize) {
    const host::Library library = LoadCopy();
    const FreshRegistry registry;
    const Census before = TakeCensus();
    initialize(library);
    const Census after = TakeCensus();
    return std::tuple(after.blocks - before.blocks, after.expressions - before.expressions,
                      after.references - before.references);
  };
  const auto undisturbed = growthOf([](const host::Library& library) { library.Initialize(); });

  for (const Fault fault : {Fault::Null, Fault::Raise}) {
    // A step makes at most two allocating calls, so failing the first, second and third in turn
    // gets on and still fails everywhere.
    const auto disturbed = growthOf([&](const host::Library& library) {
      for (Index attempt = 0;; ++attempt) {
        // The fault is armed anew for each attempt. The loop ends once an attempt has too few
        // allocating calls left for the fault to strike.
        Inject(fault, attempt % 3);
        try {
          EXPECT_EQ(library.Initialize(), 0);
          break;
        } catch (const Exception&) {
          EXPECT_EQ(StatusOfEmptyCall(library), "NotInitialized");
        }
      }
      // The last fault did not strike and would otherwise hit a later call.
      EndFault();
    });
    EXPECT_EQ(disturbed, undisturbed);
  }
}

}  // namespace
}  // namespace tests
