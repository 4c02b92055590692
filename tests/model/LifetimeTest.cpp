/*
 * Exercises the reference counts of the two records behind an array, the SparseArray instance and
 * the CSR it points to. Tests raise or set counts by hand, release through the library and then
 * look at what is left. Several run with an abort pending, because cleanup of an instance must
 * finish regardless.
 */
#include "support/Fixture.h"

namespace tests {
namespace {

using Lifetime = Fixture;

Index AddressOf(const void* record) { return reinterpret_cast<Index>(record); }

void ReleaseExpressionCSR(CSR* csr) {
  TheLibrary().EntryPoint<void(CSR*)>("Release_CSR_Expression", "Direct")(csr);
}

/// A new instance that no expression holds.
SparseArray* Detached(const Class& type) {
  // The extra reference outweighs the one that object drops on return, so the record comes back
  // with a count of 1 that the caller must release.
  const auto object = Make(type, Sample(type.rank));
  ++RecordOf(object).referenceCount;
  return &RecordOf(object);
}

TEST_F(Lifetime, ReleaseFreesEveryClassInEveryFormThoughAnAbortIsPending) {
  for (const Class& type : AllClasses()) {
    for (const Form form : allForms) {
      // Taken before the array exists, so an equal census at the end means that whatever was
      // allocated has been returned.
      const Census empty = TakeCensus();
      SparseArray* array = Detached(type);
      // The first release merely lowers the count to 1 and the second frees the record, which is
      // why the count is read between them. The third passes a null address and must do nothing.
      array->referenceCount = 2;
      const PendingAbort abort;
      EXPECT_EQ(Eval(form, type, "Release", {AddressOf(array)}), "Null");
      EXPECT_EQ(array->referenceCount, 1);
      EXPECT_EQ(Eval(form, type, "Release", {AddressOf(array)}), "Null");
      EXPECT_EQ(Eval(form, type, "Release", {0}), "Null");
      EXPECT_EQ(TakeCensus(), empty) << type.Name();
      EXPECT_NE(*sparsearray::getAbortWatchHandle(), 0);
    }
  }
}

TEST_F(Lifetime, DroppingAnObjectNeverRaises) {
  const Class type = ClassOf("InertExpression", 1);
  auto object = Make(type, Empty(1));
  // There is no expectation here: an exception or a crash while dropping a record with an absurd
  // count is what would fail the test.
  StorageOf(object).nonzeroCount = minIndex;
  const PendingAbort abort;
  object.reset();
}

TEST_F(Lifetime, ConvertSparseArrayIsTheSameInstanceWithOneMoreReference) {
  for (const Class& type : NumericClasses()) {
    const auto array = Make(type, Sample(type.rank));
    const PendingAbort abort;
    EXPECT_EQ(Eval(type, "ConvertSparseArray", {array}), Printed(Sample(type.rank)));
    const auto same = Call(type, "ConvertSparseArray", {array});
    EXPECT_EQ(&RecordOf(same), &RecordOf(array));
    // One reference is held by array and one by same.
    EXPECT_EQ(RecordOf(array).referenceCount, 2);
  }
}

TEST_F(Lifetime, EternalRecordsGetTheirCountBack) {
  for (const Class& type : AllClasses()) {
    const auto registered = [](const std::string& key) {
      return sparsearray::UniversalRegistryGet(key.c_str());
    };
    // For Real64 of rank 2 the key is _Eternal_SparseArray__Real64_2.
    auto* instance = static_cast<SparseArray*>(registered(
        "_Eternal_SparseArray__" + type.Spelling("__") + '_' + std::to_string(type.rank)));
    // Set to 1, the count would reach zero on release; a shared record must then be reset to 65536
    // instead of freed.
    instance->referenceCount = 1;
    Call(type, "Release", {AddressOf(instance)});
    EXPECT_EQ(instance->referenceCount, 65536) << type.Name();

    auto* csr = static_cast<CSR*>(registered("_Eternal_CSR__" + type.Spelling("__")));
    csr->referenceCount = 1;
    // This instance is the one holder of the eternal CSR's single reference, so releasing it takes
    // that count to zero as well.
    auto* holder = static_cast<SparseArray*>(sparsearray::RuntimeAllocate(sizeof(SparseArray)));
    *holder = {nullptr, 1, csr, 1};
    Call(type, "Release", {AddressOf(holder)});
    EXPECT_EQ(csr->referenceCount, 65536) << type.Name();
  }
}

TEST_F(Lifetime, ReleasingAGenericArrayReleasesItsEngineData) {
  const Class type = ClassOf("InertExpression", 2);
  auto generic = MakeGeneric(type, Sample(2));
  SparseArray* array = &RecordOf(generic);
  ++array->referenceCount;
  generic.reset();
  array->csrTag = 7;  // any tag but 1 holds nothing
  // Not a usable address: a release that followed it despite the tag would crash.
  array->csrRecord = reinterpret_cast<CSR*>(8);
  Call(type, "Release", {AddressOf(array)});
}

TEST_F(Lifetime, ACSROutlivesItsInstanceUntilItIsReleasedWithoutAPendingAbort) {
  auto object = Make(ClassOf("InertExpression", 2), Sample(2));
  CSR* csr = &StorageOf(object);
  // Keeps the CSR alive when its instance goes, leaving a count of 1.
  ++csr->referenceCount;
  object.reset();
  {
    const PendingAbort abort;
    // Called directly, this release does stop for a pending abort, and it must do so before
    // touching the count. Otherwise the call after the block, with the abort lifted, would release
    // the record twice.
    EXPECT_THROW(ReleaseExpressionCSR(csr), Exception);
  }
  EXPECT_EQ(csr->referenceCount, 1);
  ReleaseExpressionCSR(csr);
}

}  // namespace
}  // namespace tests
