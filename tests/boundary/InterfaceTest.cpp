// Holds the built file against its own record.

#include <elf.h>

#include <fstream>
#include <set>
#include <span>

#include "support/Fixture.h"

namespace tests {
namespace {

using host::Json;
using Interface = Fixture;

// Names of the library's non-local dynamic symbols, split by whether the library defines them or
// expects them from elsewhere.
struct DynamicSymbols {
  std::set<std::string> exported;
  std::set<std::string> imported;
};

// Reads the symbols straight from the file rather than through the loader, which can look up a
// name but not list them all. The path goes from the header to the section table, from there to
// the dynamic symbol section, and by its link to the section with the names.
DynamicSymbols ReadDynamicSymbols() {
  std::ifstream stream(SPARSEARRAY_LIBRARY, std::ios::binary);
  const std::vector<char> file(std::istreambuf_iterator<char>(stream), {});
  const auto& header = *reinterpret_cast<const Elf64_Ehdr*>(file.data());
  const std::span sections(reinterpret_cast<const Elf64_Shdr*>(&file[header.e_shoff]),
                           header.e_shnum);
  const Elf64_Shdr& table =
      *std::ranges::find(sections, Elf64_Word{SHT_DYNSYM}, &Elf64_Shdr::sh_type);
  // For a symbol table, sh_link is the index of its string section, and each symbol's st_name is
  // an offset into that.
  const char* names = &file[sections[table.sh_link].sh_offset];

  DynamicSymbols symbols;
  for (const Elf64_Sym& symbol :
       std::span(reinterpret_cast<const Elf64_Sym*>(&file[table.sh_offset]),
                 table.sh_size / sizeof(Elf64_Sym))) {
    // This also skips the empty entry that starts every ELF symbol table, as it is marked local.
    if (ELF64_ST_BIND(symbol.st_info) == STB_LOCAL) continue;
    (symbol.st_shndx == SHN_UNDEF ? symbols.imported : symbols.exported)
        .insert(names + symbol.st_name);
  }
  // The sets hold copies of the names, so they outlive the file buffer.
  return symbols;
}

/// A type of the record in short: "PackedArray[Integer64,1]".
std::string Brief(const Json& type) {
  if (type.is_string()) return type;
  // A literal is shown by its value alone, so the rank 2 of a type becomes "2".
  if (type.at("Kind") == "LiteralType") return type.at("Value").dump();
  std::string arguments;
  for (const Json& argument : type.at("Arguments")) {
    arguments += (arguments.empty() ? "" : ",") + Brief(argument);
  }
  // A function type becomes "SparseArray[Real64,2]->Boolean", while an applied type nests, as in
  // "SparseArray[Complex[Real32],2]".
  return type.at("Kind") == "TypeArrow" ? arguments + "->" + Brief(type.at("Result"))
                                        : Brief(type.at("Type")) + '[' + arguments + ']';
}

// One expected operation, with its signature in the short form of Brief and arguments on which it
// must succeed.
struct Operation {
  std::string name;
  std::string signature;
  Arguments arguments;
};

/// The operations that a class must have, in the order of the record.
std::vector<Operation> OperationsOf(const Class& type) {
  const std::string rank = std::to_string(type.rank);
  // A complex type is spelled with an opening bracket, as in "Complex[Real32", and needs the
  // closing one added.
  const std::string element = type.Spelling("[") + (type.type.starts_with("Complex") ? "]" : "");
  const std::string own = "SparseArray[" + element + ',' + rank + ']';
  const std::string vector = "PackedArray[Integer64,1]";
  const std::string dense = type.ArrayType().substr(0, type.ArrayType().find('['));
  const Argument array = Make(type, Sample(type.rank));

  std::vector<Operation> operations;
  // Adds an operation that takes just the array. Those that a class lacks, such as BandWidth for
  // rank 1, are left out by the condition, which keeps the order of the others.
  const auto add = [&](bool exists, const char* name, const std::string& result) {
    if (exists) operations.push_back({name, own + "->" + result, {array}});
  };
  const auto addWithInteger = [&](const char* name, const std::string& result) {
    operations.push_back({name, own + ",Integer64->" + result, {array, 2}});
  };
  add(type.IsNumeric(), "ConvertSparseArray", own);
  operations.push_back({"FromFullFormData",
                        vector + ',' + vector + ",PackedArray[Integer64,2],InertExpression->" + own,
                        FullForm(type, Sample(type.rank))});
  add(true, "FullFormDataList", "InertExpression");
  add(true, "Copy", own);
  operations.push_back({"SameQ", own + ',' + own + "->Boolean", {array, array}});
  add(true, "ByteCount", "Integer64");
  add(true, "Dimensions", vector);
  add(true, "RowIndexes", "InertExpression");
  addWithInteger("ColumnIndexes", "InertExpression");
  // One row has a single list of neighbours, whereas rank 2 needs one list per row.
  addWithInteger("AdjacencyLists", type.rank == 1 ? vector : "ListVector[" + vector + ']');
  add(true, "NonzeroLength", "Integer64");
  add(true, "NonzeroValues", "InertExpression");
  addWithInteger("NonzeroPositions", "InertExpression");
  add(true, "ImplicitValue", element);
  add(type.rank == 2, "BandWidth", vector);
  add(true, "Density", "Real64");
  add(type.IsNumeric(), "Canonicalize", own);
  add(type.IsNumeric(), "ToDenseArray", dense + '[' + element + ',' + rank + ']');
  // Passes 0 rather than the address of an instance, so the test array keeps its reference.
  operations.push_back({"Release", "UnsignedInteger64->Null", {0}});
  return operations;
}

// Compares the exported symbols with the names that the record gives, in both directions: nothing
// may be missing and nothing extra may be visible.
TEST_F(Interface, ExportsJustWhatTheRecordNamesAndEachGetterGivesItsTarget) {
  std::set<std::string> named = {"QuorvelLibrary_getVersion", "QuorvelLibrary_initialize",
                                 "QuorvelLibrary_uninitialize", "GetLibraryInformationV2"};
  for (const auto& [function, entry] : TheLibrary().Record().at("FunctionData").items()) {
    for (const char* form : {"Direct", "Initialization", "CInvocation", "ExprInvocation"}) {
      // Not every function has all four forms.
      if (!entry.contains(form)) continue;
      const std::string getter = entry.at(form);
      // A getter is named after its target, so "Dimensions_SparseArray_Real64_2_Pointer" leads to
      // "Dimensions_SparseArray_Real64_2". Calling the getter must give the address of that
      // symbol.
      const std::string target = getter.substr(0, getter.rfind("_Pointer"));
      named.insert({getter, target});
      EXPECT_EQ(TheLibrary().EntryPoint<void>(function, form), TheLibrary().Symbol(target));
    }
  }
  const DynamicSymbols symbols = ReadDynamicSymbols();
  EXPECT_EQ(symbols.exported.size(), 3080);
  EXPECT_TRUE(symbols.exported == named);
  // These prefixes are the mangled names of operator new and its array form. The library must not
  // import them.
  for (const std::string& symbol : symbols.imported) {
    EXPECT_FALSE(symbol.starts_with("_Znw") || symbol.starts_with("_Zna")) << "operator new";
  }
}

TEST_F(Interface, EveryDescribedFunctionHasItsSignatureAndAnswersAlikeInAllForms) {
  const Json& record = TheLibrary().Record();
  Json expected = Json::array();
  for (const Class& type : AllClasses()) {
    for (const auto& [name, signature, arguments] : OperationsOf(type)) {
      const std::string function = type.Function(name);
      expected.push_back(function);
      EXPECT_EQ(Brief(record.at("FunctionData").at(function).at("Type")), signature);
      Call(type, name, arguments);  // throws on an error, which all forms might agree on
      Eval(type, name, arguments);
    }
  }
  // This function belongs to none of the classes above and comes last in the record.
  expected.push_back("Release_CSR_Expression");
  EXPECT_EQ(expected.size(), 513);
  // The equal count shows that the record describes no function beyond those checked in the loop.
  EXPECT_EQ(record.at("FunctionData").size(), 513);
  // The comparison covers the order too, so OperationsOf must add its operations in the order of
  // the record.
  EXPECT_TRUE(record.at("ExportedFunctions") == expected);
}

}  // namespace
}  // namespace tests
