/*
 * Reads the properties of arrays in ordinary, generic and damaged states. Sizes come from the
 * storage the tag announces, whereas parts come from the engine data if there is any. Many tests
 * edit a record in place and read it again, so the order of the edits matters, and borrowed
 * pointers must be put back before the array is dropped. Missing storage, odd ranks and huge
 * counts must give a named error instead of a stray read.
 */
#include <memory>
#include <utility>

#include "support/Fixture.h"

namespace tests {
namespace {

using Properties = Fixture;

TEST_F(Properties, OfEveryClass) {
  for (const Class& type : AllClasses()) {
    SCOPED_TRACE(type.Name());
    const bool vector = type.rank == 1;
    const auto array = Make(type, Sample(type.rank));
    // The fixed part fits 8 bytes plus 8 for each extent and row pointer: 8 * (1 + 1 + 2) = 32 for
    // the vector and 8 * (1 + 2 + 4) = 56 for the matrix. An entry adds 8 for its column and the
    // width of its value.
    EXPECT_EQ(Eval(type, "ByteCount", {array}),
              std::to_string((vector ? 32 : 56) + 3 * (8 + type.width)));
    EXPECT_EQ(Eval(type, "Dimensions", {array}), vector ? "{9}" : "{3, 4}");
    EXPECT_EQ(Eval(type, "NonzeroLength", {array}), "3");
    EXPECT_EQ(Eval(type, "Density", {array}), vector ? "0.333333" : "0.25");
    EXPECT_EQ(Eval(type, "RowIndexes", {array}), vector ? "{0, 3}" : "{0, 2, 2, 3}");
    EXPECT_EQ(Eval(type, "NonzeroValues", {array}), "{1, 2, 3}");
    EXPECT_EQ(Eval(type, "ImplicitValue", {array}), "0");
    EXPECT_EQ(TypeOf(Call(type, "NonzeroValues", {array}).get()),
              type.IsNumeric() ? type.ArrayType() : "Normal");
    // InertExpression has no number type of its own, so its background is the integer 0.
    EXPECT_EQ(TypeOf(Call(type, "ImplicitValue", {array}).get()),
              type.IsNumeric() ? type.type : "Integer64");
    // Reading properties must not leave a reference on the storage behind.
    EXPECT_EQ(StorageOf(array).referenceCount, 1);
  }
}

TEST_F(Properties, WithoutEntries) {
  const Class type = ClassOf("Real32", 2);
  const auto array = Make(type, {{0, 0}, {0}, {}, {}});
  EXPECT_EQ(Eval(type, "ByteCount", {array}), "32");
  // Zero rows and columns must give 0, not the NaN of 0 divided by 0.
  EXPECT_EQ(Eval(type, "Density", {array}), "0");
  EXPECT_EQ(Eval(type, "RowIndexes", {array}), "{0}");
  // NonzeroLength reports the stored count as it is, while ByteCount and NonzeroValues treat zero
  // and below as no entries.
  for (const Index count : {Index{0}, Index{-2}, minIndex}) {
    StorageOf(array).nonzeroCount = count;
    EXPECT_EQ(Eval(type, "NonzeroLength", {array}), std::to_string(count));
    EXPECT_EQ(Eval(type, "ByteCount", {array}), "32");
    EXPECT_EQ(TypeOf(Call(type, "NonzeroValues", {array}).get()), "Normal");
  }
}

TEST_F(Properties, DensityDividesByRowsAndThenByColumns) {
  const Class type = ClassOf("Integer8", 2);
  // Called directly because the printed form shows just six digits. The comparison is exact, since
  // 1/3 divided by 11 may differ in its last bit from 1/33, and the order of the divisions is what
  // is being fixed.
  auto* density = TheLibrary().EntryPoint<double(SparseArray*)>(type.Function("Density"), "Direct");
  const auto array = Make(type, {{3, 11}, {0, 1, 1, 1}, {1}, {1}});
  EXPECT_EQ(density(&RecordOf(array)), 0.0303030303030303);
}

TEST_F(Properties, SizesFollowTheTagAndPartsFollowTheEngineData) {
  const Class type = ClassOf("InertExpression", 2);
  const auto generic = MakeGeneric(type, Sample(2));
  const auto expectEngineParts = [&] {
    EXPECT_EQ(Call(type, "RowIndexes", {generic}).get(), PartsOf(generic).rowPointersExpression);
    EXPECT_EQ(Call(type, "NonzeroValues", {generic}).get(),
              PartsOf(generic).nonzeroValuesExpression);
    EXPECT_EQ(Eval(type, "ImplicitValue", {generic}), "background");
  };
  expectEngineParts();
  EXPECT_EQ(Eval(type, "ByteCount", {generic}), "8");
  EXPECT_EQ(Eval(type, "Dimensions", {generic}), "{3, 4}");
  EXPECT_EQ(Eval(type, "NonzeroLength", {generic}), "3");
  EXPECT_EQ(Eval(type, "Density", {generic}), "0.25");
  // None of the reads so far may have converted the generic array; the step below relies on its
  // tag still being 0.
  ASSERT_EQ(RecordOf(generic).csrTag, 0);

  const auto other = Make(type, Empty(2));
  // Moves the storage across. The exchange clears the other record's tag, so the CSR keeps one
  // owner and is not released twice.
  RecordOf(generic).csrTag = std::exchange(RecordOf(other).csrTag, 0);
  RecordOf(generic).csrRecord = &StorageOf(other);
  expectEngineParts();
  // The sizes now describe the empty 2 by 1 matrix, although the parts still come from the engine
  // data of the 3 by 4 one.
  EXPECT_EQ(Eval(type, "Dimensions", {generic}), "{2, 1}");
  EXPECT_EQ(Eval(type, "NonzeroLength", {generic}), "0");
}

TEST_F(Properties, MissingStorageIsAnArrayTypeError) {
  const Class type = ClassOf("Real64", 2);
  const auto eternal = Wrap(type, static_cast<SparseArray*>(sparsearray::UniversalRegistryGet(
                                      "_Eternal_SparseArray__Real64_2")));
  // The eternal instance has no storage, and these two properties can answer without it.
  EXPECT_EQ(Eval(type, "ByteCount", {eternal}), "8");
  EXPECT_EQ(Eval(type, "ImplicitValue", {eternal}), "0");
  for (const char* operation :
       {"Dimensions", "NonzeroLength", "Density", "RowIndexes", "NonzeroValues", "ToDenseArray",
        "FullFormDataList", "Copy", "BandWidth", "Canonicalize"}) {
    EXPECT_EQ(Eval(type, operation, {eternal}), "ArrayType") << operation;
  }
  for (const char* operation : {"ColumnIndexes", "AdjacencyLists", "NonzeroPositions"}) {
    EXPECT_EQ(Eval(type, operation, {eternal, 1}), "ArrayType") << operation;
  }
  EXPECT_EQ(Eval(type, "SameQ", {eternal, eternal}), "ArrayType");

  const auto blockless = Make(type, Empty(2));
  // The array was built without a value block, so a claimed entry must be refused before the null
  // block is read.
  StorageOf(blockless).nonzeroCount = 1;
  EXPECT_EQ(Eval(type, "NonzeroValues", {blockless}), "ArrayType");
  const auto vector = MakeGeneric(type, Sample(1));
  // The engine data describe a vector but are read here as a matrix, so the rank has to be
  // checked.
  EXPECT_EQ(Eval(Form::Direct, ClassOf("InertExpression", 2), "Density", {vector}), "ArrayType");
}

TEST_F(Properties, ARecordOfRankZeroOrBelowIsReadNoFurtherThanItHasExtents) {
  const Class type = ClassOf("Real64", 2);
  const auto array = Make(type, Sample(2));
  CSR& csr = StorageOf(array);
  // An empty block in place of the extents, so that the sanitizers see a read of any.
  const auto none = std::make_unique<Index[]>(0);
  // The true extents are set aside here and restored at the end.
  Index* const own = std::exchange(csr.dimensions, none.get());
  for (const Index rank : {Index{0}, Index{-1}, minIndex}) {
    SCOPED_TRACE(rank);
    csr.rank = rank;
    // Rank 0 is an empty list of extents; a negative rank cannot be a length at all.
    EXPECT_EQ(Eval(type, "Dimensions", {array}), rank == 0 ? "{}" : "ArrayType");
    // The 32 fixed bytes of a vector plus 3 entries of 16, whatever the rank says.
    EXPECT_EQ(Eval(type, "ByteCount", {array}), "80");
    EXPECT_EQ(Eval(type, "NonzeroLength", {array}), "3");
    EXPECT_EQ(Eval(type, "NonzeroValues", {array}), "{1, 2, 3}");
    EXPECT_EQ(Eval(type, "ColumnIndexes", {array, 1}), "{{4}, {2}, {1}}");
    // These depend on the extents or rows, so they have to refuse. The reads above manage with the
    // entry count and the blocks of columns and values.
    for (const char* operation : {"Density", "RowIndexes", "ToDenseArray", "FullFormDataList",
                                  "Copy", "BandWidth", "Canonicalize"}) {
      EXPECT_EQ(Eval(type, operation, {array}), "ArrayType") << operation;
    }
    for (const char* operation : {"AdjacencyLists", "NonzeroPositions"}) {
      EXPECT_EQ(Eval(type, operation, {array, 1}), "ArrayType") << operation;
    }
    EXPECT_EQ(Eval(type, "SameQ", {array, array}), "ArrayType");
  }
  // none is destroyed before array, so without this the record would go to its release with a
  // dangling pointer.
  csr.rank = 2;
  csr.dimensions = own;
}

TEST_F(Properties, SizesThatDoNotFitAreOverflows) {
  const Class type = ClassOf("Real64", 2);
  const auto array = Make(type, Sample(2));
  // 2^61 reals of 8 bytes make 2^64 bytes, which wraps to 0 in 64 bits.
  StorageOf(array).nonzeroCount = Index{1} << 61;
  EXPECT_EQ(Eval(type, "NonzeroValues", {array}), "Overflow");
  // There is one pointer more than there are rows, and maxIndex + 1 does not fit.
  StorageOf(array).dimensions[0] = maxIndex;
  EXPECT_EQ(Eval(type, "RowIndexes", {array}), "Overflow");
}

}  // namespace
}  // namespace tests
