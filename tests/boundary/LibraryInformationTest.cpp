/*
 * Checks the packed description that the library gives of itself, and what happens when the array
 * for it cannot be made. The text is compared literally, so the order of keys and the spelling of
 * numbers count as well as the content.
 */
#include "support/Fixture.h"

namespace tests {
namespace {

using LibraryInformation = Fixture;

// Looks the function up by its plain name, as it is not one of the functions that the record
// describes. The caller owns the array that it gets on success.
std::int32_t GetInformation(RuntimeArray*& result) {
  void* function = TheLibrary().Symbol("GetLibraryInformationV2");
  return reinterpret_cast<sparsearray::LibraryFunction*>(function)(GetLibraryData(), 5, nullptr,
                                                                   &result);
}

TEST_F(LibraryInformation, IsSpelledAsTheEngineExpects) {
  RuntimeArray* result = nullptr;
  ASSERT_EQ(GetInformation(result), 0);
  const Owned<RuntimeArray> bytes(result);
  // The length comes from the array's extent, so the bytes need no terminator.
  const std::string packed(static_cast<char*>(bytes->elements), bytes->extents[0]);
  EXPECT_TRUE(packed.starts_with("1:eJ"));  // a zlib stream of level 6

  const std::string text = host::UnpackRecord(packed);
  EXPECT_TRUE(
      text.starts_with(R"({"ExportedFunctions":["ConvertSparseArray_SparseArray_Integer8_1",)"
                       R"("FromFullFormData_SparseArray_Integer8_1",)"));
  // Both entries below name the same initialization getter, so the text is shared.
  const std::string initialization =
      R"("Initialization":"Initialization_febc0a67_5679_466e_b31f_6aa50da0df76_Pointer",)";
  const std::string dimensions =
      R"("Dimensions_SparseArray_ComplexReal32_2":{"Type":{"Kind":"TypeArrow","Arguments":[)"
      R"({"Kind":"TypeApplication","Type":"SparseArray","Arguments":[)"
      R"({"Kind":"TypeApplication","Type":"Complex","Arguments":["Real32"]},)"
      R"({"Kind":"LiteralType","Value":2,"Type":"Integer64"}]}],)"
      R"("Result":{"Kind":"TypeApplication","Type":"PackedArray","Arguments":["Integer64",)"
      R"({"Kind":"LiteralType","Value":1,"Type":"Integer64"}]}},)"
      R"("Direct":"Dimensions_SparseArray_ComplexReal32_2_Pointer",)" +
      initialization +
      R"("ExprInvocation":"Dimensions_SparseArray_ComplexReal32_2_ExprInvocation_Pointer",)"
      R"("CInvocation":"Dimensions_SparseArray_ComplexReal32_2_CInvocation_Pointer",)"
      R"("QuorvelEngine":true,"ExpressionExported":true})";
  // One entry from the middle is compared in full. A complex type of rank 2 covers a type nested
  // in another and a literal argument.
  EXPECT_NE(text.find(dimensions), std::string::npos);
  // The last function has no expression or C wrapper, so its entry lists just the direct and
  // initialization getters.
  EXPECT_TRUE(text.ends_with(
      R"("Release_CSR_Expression":{"Type":{"Kind":"TypeArrow","Arguments":[)"
      R"({"Kind":"TypeApplication","Type":"CSR","Arguments":["InertExpression"]}],)"
      R"("Result":"Null"},"Direct":"Release_CSR_Expression_Pointer",)" +
      initialization +
      R"("QuorvelEngine":false}},"InputMode":"List","InvocationMode":"QuorvelEngine",)"
      R"("SystemID":"Linux-ARM64","VersionData":[1.0e0,0,0]})"));
}

TEST_F(LibraryInformation, ReportsThatItsArrayCannotBeMade) {
  // Its address serves as a marker: if the call fails, the result must still point here.
  RuntimeArray untouched{};
  RuntimeArray* result = &untouched;
  // Step 0 makes the very first allocating call return null.
  Inject(Fault::Null, 0);
  EXPECT_NE(GetInformation(result), 0);
  EXPECT_EQ(result, &untouched);
}

}  // namespace
}  // namespace tests
