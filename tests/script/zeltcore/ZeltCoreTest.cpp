// The shared engine as embedding programs and extension libraries meet it: its exported names,
// and extensions that bind to it.
#include <gtest/gtest.h>

#include "CoreTestSupport.h"

#include <cstdio>
#include <set>
#include <string>
#include <vector>

#include "script/values/CScalars.h"
#include "script/CalcPlus.h"
#include "script/ext/ExtExports.h"
#include "script/ext/ExtLibraries.h"
#include "script/lex/Lexema.h"
#include "script/tree/XCall.h"
#include "script/tree/XFunction.h"
#include "script/tree/XImmediate.h"

namespace {

// Bound while the program starts up. That works because the list is a local static, built at the
// first call of ExtensionEvents.
std::vector<std::string>& events = ExtensionEvents();

std::string Lib(const char* name) {
  return TestExtension(name);
}

// The dynamic symbols the library defines, by name and by kind letter and name ("T name").
std::set<std::string> DefinedSymbols() {
  std::set<std::string> names;
  // The option -D reads the dynamic symbol table, and --defined-only leaves out names the library
  // merely imports.
  FILE* nm = popen(("nm -D --defined-only '" + std::string(ZELTCORE_FILE) + "'").c_str(), "r");
  if (!nm) return names;
  char line[4096];
  while (fgets(line, sizeof line, nm)) {
    char kind[8];
    char name[4000];
    // The address is read and skipped. The widths 7 and 3999 leave room for the terminator in both
    // buffers, and a line without three fields is passed over.
    if (sscanf(line, "%*s %7s %3999s", kind, name) != 2) continue;
    // Each symbol goes in twice: the bare name serves checks where the kind does not matter, such
    // as virtual tables, and "T name" those that ask for a function in the code section.
    names.insert(name);
    names.insert(std::string(kind) + " " + name);
  }
  pclose(nm);
  return names;
}

// The names of the C++ functions the library defines, without their argument types.
std::set<std::string> DefinedFunctionNames() {
  std::set<std::string> names;
  // The option -C turns the symbols into readable C++ names with their argument lists, which the
  // loop then cuts off.
  FILE* nm = popen(("nm -DC --defined-only '" + std::string(ZELTCORE_FILE) + "'").c_str(), "r");
  if (!nm) return names;
  char line[4096];
  while (fgets(line, sizeof line, nm)) {
    const std::string text = line;
    // The match starts at the blank before the letter, so the name begins 3 characters on: "... T
    // CType::f(int)" gives "CType::f". Symbols without a parenthesis, such as plain C functions
    // and data, are left out.
    size_t kind = text.find(" T ");
    if (kind == std::string::npos) kind = text.find(" W ");  // members defined in their class
    const size_t open = text.find('(');
    if (kind != std::string::npos && open != std::string::npos && open > kind + 3)
      names.insert(text.substr(kind + 3, open - kind - 3));
  }
  pclose(nm);
  return names;
}

// The registered host function of that name (letter case ignored), or null.
XFunction* Registered(const char* name) {
  // The lookup gives an untyped pointer to a Lexema. The data of that entry is itself a pointer to
  // the function, so its address is read as XFunction** and followed once.
  auto* entry = static_cast<Lexema*>(XUserFunction::funcs(name));
  return entry ? *static_cast<XFunction**>(entry->yyData()) : nullptr;
}

// Runs the function through a call node, as a script's call would. The result -1 stands for "no
// value", so a test should not expect -1 as a real answer.
double CallWith(XFunction* f, double x) {
  XCall call(f);
  call.Add(new XImmediate(new CDouble(x)));
  call.Calculate();
  return call.value ? call.value->value() : -1;
}

class SharedEngine : public ::testing::Test {
 protected:
  void SetUp() override {
    // Closing comes before clearing: libraries left from an earlier test report their close, and
    // those reports must not end up in this test's list.
    CloseExtension(true);
    events.clear();
  }
  void TearDown() override {
    // A failed ASSERT leaves a test early, perhaps with its local parser still current. This takes
    // that parser away from the engine before the libraries are closed.
    SetParser(nullptr);
    CloseExtension(true);
  }
};

}  // namespace

std::vector<std::string>& ExtensionEvents() {
  static std::vector<std::string> list;
  return list;
}

extern "C" __attribute__((visibility("default"))) void ZeltTestEvent(const char* library,
                                                                     const char* what) {
  // The parts are copied into one string, such as "valid:init". The list therefore stays readable
  // after the library that passed the text has been unloaded.
  ExtensionEvents().push_back(std::string(library) + ":" + what);
}

TEST(ZeltCoreExports, ThePlainCInterfaceUnderItsOwnNames) {
  const std::set<std::string> symbols = DefinedSymbols();
  // Stops at once when nm gave nothing. The checks for absent names further down would otherwise
  // pass without having looked at any symbol.
  ASSERT_FALSE(symbols.empty()) << "nm gave nothing for " << ZELTCORE_FILE;
  const char* plain[] = {"RegFunc",
                         "RegProc",
                         "InitFuncList",
                         "DeleteFuncList",
                         "GetFuncList",
                         "InitExtension",
                         "LoadExtLibrary",
                         "InstallExtLibrary",
                         "CloseExtLibrary",
                         "CloseExtension",
                         "ResetExtension",
                         "IsLibraryLoaded",
                         "GetExtensionNumber",
                         "GetExtensionIndex",
                         "GetLibraryName",
                         "GetLibraryFileName",
                         "GetLibraryShortFileName",
                         "GetHelpFile",
                         "GetFunctionCount",
                         "GetFunctionList",
                         "GetFunctionName",
                         "GetFunctionDescription",
                         "GetFunctionsDescription",
                         "SetParserExtension",
                         "LibSetParentWindow",
                         "SetZeltSourcePathToExtension",
                         "RunTimeError",
                         "RunTimeErrorFunction",
                         "ctRunTimeError",
                         "UserStop",
                         "UserPause",
                         "GetRunTimeError",
                         "GetRunTimeErrorFile",
                         "GetRunTimeErrorLine",
                         "GetRunTimeErrorType",
                         "ResetRunTimeError",
                         "GetUserError",
                         "SetUserError",
                         "ResetUserError",
                         "GetDebug",
                         "SetDebug",
                         "GetFormat",
                         "SetFormat",
                         "SetCurrentLinePos",
                         "GetCurrentLinePos",
                         "SetCurrentFile",
                         "GetCurrentFile",
                         "IsCurrentFile",
                         "AddFVector",
                         "AddIVector",
                         "AddFIVector",
                         "GetKeyWord"};
  // The "T " form asks for the plain name as a defined function. A function that lost its C
  // linkage would be exported under a name with its argument types encoded, and would fail here.
  for (const char* name : plain) EXPECT_TRUE(symbols.count(std::string("T ") + name)) << name;

  // The engine's classes come with their virtual tables and static members; the symbol classes
  // used only inside the engine and the platform helpers do not.
  for (const char* name :
       {"_ZTV8CalcPlus", "_ZTV5CType", "_ZTV13XUserFunction", "_ZN13XUserFunction5funcsE",
        "_ZN8Keywords10DictionaryE", "_ZN10Expression5DebugE", "_ZN5CDate12MonthIsFirstE",
        "_ZN4YLex6lexstrE", "_ZN13XUserFunction4ArgcE", "_ZN13XUserFunction4ArgvE"})
    EXPECT_TRUE(symbols.count(name)) << name;

  // The free functions whose exported names carry their argument types.
  const std::set<std::string> functions = DefinedFunctionNames();
  // These are compared without their argument lists, so a changed parameter type goes unnoticed
  // here while a missing function does not.
  for (const char* name : {"SetParser",
                           "GetParser",
                           "CallBack",
                           "InitIncludeList",
                           "CloseIncludeList",
                           "IsIncludeInList",
                           "AddIncludeInList",
                           "InitZeltPath",
                           "GetZeltPrgmPath",
                           "SetZeltPrgmPath",
                           "GetZeltSourcePath",
                           "SetZeltSourcePath",
                           "GetZeltIncludePaths",
                           "SetZeltIncludePaths",
                           "GetZeltExtensionPaths",
                           "SetZeltExtensionPaths",
                           "MakeFull",
                           "Crypte",
                           "UnCrypte",
                           "IsZeltExe",
                           "InitFileTable",
                           "CloseAll",
                           "MyOpen",
                           "MyClose",
                           "GetFilePtr",
                           "MySeek",
                           "MyFileSize",
                           "MyFilePos",
                           "MyEof",
                           "ReadChar",
                           "ReadLine",
                           "ReadString",
                           "ReadInt",
                           "ReadFloat",
                           "GetReadWriteSize",
                           "_WriteInt",
                           "_WriteFloat",
                           "MyCopyFile",
                           "MyDeleteFile",
                           "MyMoveFile"})
    EXPECT_TRUE(functions.count(name)) << name;

  // Every exported class has its members in the library (ListIdx is defined in its header
  // alone); the symbol classes used only inside the engine have none.
  const auto hasMembers = [&functions](const std::string& cls) {
    // The set is sorted, so names that begin with "CType::" stand together and lower_bound lands
    // on the first of them. If the name found there lacks the prefix, no name has it. The colons
    // keep a longer class name with the same beginning from matching.
    const auto it = functions.lower_bound(cls + "::");
    return it != functions.end() && it->compare(0, cls.size() + 2, cls + "::") == 0;
  };
  for (const char* cls :
       {"CType",        "CNil",      "CBool",         "CLong",       "CDouble",    "CString",
        "CDate",        "CArray",    "CIVector",      "CFVector",    "Expression", "PtrStack",
        "XImmediate",   "XEndl",     "XTab",          "Var",         "XVariable",  "XBlock",
        "XConditional", "XWhile",    "XLoop",         "XBreak",      "XReturn",    "XEcho",
        "XSet",         "XFunction", "XUserFunction", "XCall",       "XDynamic",   "XAr1",
        "XAr2",         "XBool1",    "XBool2",        "XComparison", "PrintObj",   "LexObj",
        "LexList",      "LexStack",  "LexRef",        "Lexema",      "Keywords",   "SyntaxError",
        "LStream",      "LSFile",    "YLex",          "LexDefine",   "LSMacro",    "CalcPlus",
        "TMarkList"})
    EXPECT_TRUE(hasMembers(cls)) << cls;
  for (const char* cls : {"Keyword", "LexVar", "LexFunc", "LexStruct"})
    EXPECT_FALSE(hasMembers(cls)) << cls;
  for (const std::string& s : symbols) {
    // Encoded C++ names put the length before each part, so LexFunc appears as 7LexFunc and the
    // namespace platform as 8platform. Searching the whole symbol also finds them inside argument
    // types.
    EXPECT_EQ(s.find("7LexFunc"), std::string::npos) << s;
    EXPECT_EQ(s.find("8platform"), std::string::npos) << s;
  }
}

TEST_F(SharedEngine, AnExtensionBindsToTheSharedEngine) {
  // zext_valid leaves the engine's symbols to the process; zext_linked names zeltcore itself.
  for (const char* lib : {"zext_valid", "zext_linked"}) {
    const int slot = InstallExtLibrary(Lib(lib).c_str());
    ASSERT_GE(slot, 0) << lib;
    EXPECT_STREQ(GetHelpFile(slot), "") << lib;  // zeltcore's GetHelpFile is not its own
    // The extension registers this as ExtTwice; the lookup in lower case finds it as well.
    XFunction* twice = Registered("exttwice");
    ASSERT_NE(twice, nullptr) << lib;
    EXPECT_EQ(CallWith(twice, 4), 8.0) << lib;
    // Closing has to take the function out of the registry. The next round looks for the same
    // name, and a leftover entry would answer in place of the second library's function.
    CloseExtension(true);
    EXPECT_EQ(Registered("exttwice"), nullptr) << lib;
  }
  // Each library reports one init and, for a single CloseExtension call, two closes. Its
  // CloseLibrary must therefore cope with being called again.
  EXPECT_EQ(events, (std::vector<std::string>{"valid:init", "valid:close", "valid:close",
                                              "linked:init", "linked:close", "linked:close"}));
}

TEST_F(SharedEngine, ExtensionsReceiveTheParserWhenBoundAndOnEveryHandOver) {
  CalcPlus script;
  CalcPlus* parser = &script;
  // Set before the library is installed, so that the library gets the parser while it is being
  // bound and not through a later hand-over.
  SetParser(parser);
  ASSERT_GE(InstallExtLibrary(Lib("zext_named").c_str()), 0);
  // Reaches the extension already loaded, and takes the local parser away from the engine before
  // it goes out of scope.
  SetParser(nullptr);
  char bound[64];
  // Formatted with %p like the extension's own report, so the two texts match exactly when the
  // pointers are the same.
  std::snprintf(bound, sizeof bound, "named:parser %p", static_cast<void*>(parser));
  // The order is part of the check: the name is asked for first, then the parser is handed over,
  // then InitLibrary runs, so an extension can rely on having its parser during its
  // initialisation. The last entry is the null pointer from SetParser, as the C library prints it.
  EXPECT_EQ(events, (std::vector<std::string>{"named:name was " + Lib("zext_named"), bound,
                                              "named:init", "named:parser (nil)"}));
}
