// The compiler driver through its host interface: Call and CallBack, the function list, the
// removal of a temporary source, error records bounded by the caller's array, and the safety
// of registered host functions against scripts that try to redefine them.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <memory>
#include <string>

#include "ScriptTestSupport.h"
#include "TreeTestSupport.h"
#include "script/values/CScalars.h"
#include "script/values/CString.h"
#include "script/CalcPlus.h"
#include "script/tree/FunctionRegistry.h"
#include "script/tree/Var.h"
#include "script/lex/LexTokens.h"
#include "script/tree/XFunction.h"
#include "script/tree/XImmediate.h"
#include "script/tree/XOperators.h"

using zelt_test::EngineTest;
using zelt_test::TempDir;

namespace {

int HostEcho(XUserFunction*) {
  return 0;
}

class CompilerDriverTest : public EngineTest {
 protected:
  // A parser over a script file holding source; compiled and linked when make is set.
  std::unique_ptr<CalcPlus> Parser(const std::string& source, bool make = true) {
    auto parser = std::make_unique<CalcPlus>(dir.File("script.zlt", source).c_str());
    if (make) {
      int count = 0;
      EXPECT_EQ(parser->Make(reports, count, kMax), 0) << (count ? reports[0].message : "");
    }
    return parser;
  }

  static constexpr int kMax = 10;
  TErrorReport reports[kMax] = {};
  TempDir dir;
};

const char* const kFunctions =
    "FUNCTION add(a, b) RETURN a + b; END;\n"
    "FUNCTION first(a) RETURN a; END;\n"
    "FUNCTION ahead;\n"
    "PROCEDURE MAIN() END;\n"
    "FUNCTION broken() VAR a := {1}; RETURN a[5]; END;\n";

TEST_F(CompilerDriverTest, CallRunsAScriptFunctionWithCopiesOfTheArguments) {
  auto parser = Parser(kFunctions);
  CLong two(2), three(3);
  CType* sum = parser->Call("ADD", 2, &two, &three);
  ASSERT_NE(sum, nullptr);
  EXPECT_EQ(sum->type(), kTypeNumber);
  EXPECT_EQ(sum->value(), 5);
  EXPECT_EQ(two.value(), 2);  // the caller's values stay its own

  // With no argument the parameter keeps its value: Nil before any call with one.
  CType* nothing = parser->Call("first", 0);
  ASSERT_NE(nothing, nullptr);
  EXPECT_EQ(nothing->type(), kTypeNil);
  EXPECT_FALSE(GetRunTimeError());
}

TEST_F(CompilerDriverTest, CallRefusesWhatItCannotRun) {
  RegFunc("zt_driver_host", HostEcho, 1, 0);
  auto parser = Parser(kFunctions);
  CLong one(1);
  struct {
    const char* name;
    int n;
    const char* message;
  } cases[] = {
      {"zt_driver_host", 1, "undefined symbol zt_driver_host"},  // host functions are not called
      {"nosuch", 0, "undefined symbol nosuch"},
      {"first", 2, "linker error, symbol first"},          // more arguments than parameters
      {"ahead", 0, "linker error, symbol ahead"},          // declared, never defined
      {"broken", 0, "interpreter errror, symbol broken"},  // stopped by a run-time error
  };
  for (const auto& c : cases) {
    ResetRunTimeError();
    EXPECT_EQ(parser->Call(c.name, c.n, &one, &one), nullptr) << c.name;
    EXPECT_TRUE(GetRunTimeError()) << c.name;
    EXPECT_NE(platform::FromWx(GetRunTimeErrorType()).find(c.message), std::string::npos)
        << platform::FromWx(GetRunTimeErrorType());
  }
}

TEST_F(CompilerDriverTest, CallWithANegativeCountIgnoresTheFlagsTheRunLeaves) {
  auto parser = Parser(kFunctions);
  EXPECT_NE(parser->Call("broken", -1), nullptr);
  EXPECT_NE(platform::FromWx(GetRunTimeErrorType()).find("out of array"), std::string::npos);
}

TEST_F(CompilerDriverTest, CallBackRunsThroughTheCurrentParserOnly) {
  SetParser(nullptr);
  CallBack("hit");  // no parser: nothing happens
  EXPECT_FALSE(GetRunTimeError());

  auto parser = Parser(
      "VAR hits;\nPROCEDURE hit() hits := 7; END;\nFUNCTION get() RETURN hits; END;\n"
      "PROCEDURE MAIN() END;\n");
  SetParser(parser.get());
  EXPECT_EQ(GetParser(), parser.get());
  CallBack("hit");
  SetParser(nullptr);
  CType* hits = parser->Call("get", 0);
  ASSERT_NE(hits, nullptr);
  EXPECT_EQ(hits->value(), 7);
}

TEST_F(CompilerDriverTest, FunctionListNamesTheDefinedFunctionsWithFileAndLine) {
  TMarkList* list = InitFuncList();
  auto parser = Parser(kFunctions);
  ASSERT_EQ(list->GetCount(), 4);  // "ahead" is only declared
  const char* const names[] = {"add", "first", "MAIN", "broken"};
  const int lines[] = {1, 2, 4, 5};
  for (int i = 0; i < 4; ++i) {
    char name[64], file[2048];
    EXPECT_EQ(list->GetItemInfo(name, file, sizeof file, i), lines[i]);
    EXPECT_STREQ(name, names[i]);
    EXPECT_EQ(std::filesystem::path(file).filename(), "script.zlt");
  }
  DeleteFuncList();
}

TEST_F(CompilerDriverTest, ExecRemovesTheTemporarySourceEvenWhenTheRunFails) {
  const std::string source =
      dir.File("temp.zlt", "PROCEDURE MAIN()\n  VAR a := {1};\n  a[3] := 1;\nEND;\n");
  CalcPlus parser(source.c_str());
  int count = 0;
  EXPECT_EQ(parser.Run(reports, count, kMax, source.c_str()), 0);  // run-time errors aside
  EXPECT_EQ(count, 0);
  EXPECT_FALSE(std::filesystem::exists(source));
  EXPECT_TRUE(GetRunTimeError());
  EXPECT_EQ(GetRunTimeErrorLine(), 3);
}

TEST_F(CompilerDriverTest, ErrorRecordsStayWithinTheCallersArray) {
  std::string source;
  for (int i = 0; i < 300; ++i) source += "1;\n";
  CalcPlus parser(dir.File("many.zlt", source).c_str());
  int count = 0;
  EXPECT_EQ(parser.Run(reports, count, kMax), 1);
  EXPECT_EQ(count, 257);  // 256 errors and "too many errors"; only kMax of them filled
  EXPECT_EQ(reports[kMax - 1].line, kMax);
  EXPECT_STREQ(reports[kMax - 1].message, "syntax error : lxInt");

  // Without records the errors go to the standard error stream, one line each.
  CalcPlus quiet(dir.File("one.zlt", "x;\n").c_str());
  count = 0;
  const std::string text =
      zelt_test::StderrOf([&] { EXPECT_EQ(quiet.Compile(nullptr, count, 0), 1); });
  EXPECT_NE(text.find("\t1: unknown symbol x\n"), std::string::npos) << text;
}

TEST_F(CompilerDriverTest, RedefiningAHostFunctionLeavesItUnchanged) {
  RegFunc("zt_redefined", HostEcho, 1, 0);
  auto* entry = static_cast<LexFunc*>(XUserFunction::funcs("zt_redefined"));
  ASSERT_NE(entry, nullptr);
  XFunction* host = entry->func;
  {
    CalcPlus parser(dir.File("redefine.zlt",
                             "FUNCTION zt_redefined(a, b, c)\n  RETURN a;\nEND;\n"
                             "PROCEDURE MAIN() END;\n")
                        .c_str());
    int count = 0;
    EXPECT_EQ(parser.Compile(reports, count, kMax), 1);
    ASSERT_EQ(count, 1);
    EXPECT_STREQ(reports[0].message, "symbol is already defined");
  }
  EXPECT_EQ(host->Args(), 1);
  EXPECT_EQ(host->count, 0);  // no body was attached
  EXPECT_EQ(static_cast<LexFunc*>(XUserFunction::funcs("zt_redefined"))->func, host);
}

// A derived parser that turns names beginning with "@" into user symbols worth 7; with
// resolve set it also supplies their meaning (the symbol plus the assigned value, if any).
class UserSymbolParser : public CalcPlus {
 public:
  UserSymbolParser(const char* file, bool resolve) : CalcPlus(file), resolve_(resolve) {}
  int __name() override {
    const int token = CalcPlus::__name();
    if (token != lxName || nameMode != 0 || yylval.s[0] != '@') return token;
    yylval.node = new XImmediate(new CLong(7));
    return lxUser;
  }
  Expression* UserSym(Expression* symbol, Expression* value) override {
    if (!resolve_) return CalcPlus::UserSym(symbol, value);
    return value ? new XAr2(symbol, '+', value) : symbol;
  }

 private:
  bool resolve_;
};

TEST_F(CompilerDriverTest, UserSymbolsReachTheDerivedParserAsTermsAndAssignments) {
  const std::string source =
      "FUNCTION value()\n"
      "  VAR r;\n"
      "  r := @a + @b := 5;\n"  // 7 + (7 + 5)
      "  @c := 1;\n"
      "  RETURN r * 100 + @d;\n"
      "END;\n"
      "PROCEDURE MAIN() END;\n";
  UserSymbolParser resolving(dir.File("user.zlt", source).c_str(), true);
  int count = 0;
  ASSERT_EQ(resolving.Run(reports, count, kMax), 0) << (count ? reports[0].message : "");
  CType* value = resolving.Call("value", 0);
  ASSERT_NE(value, nullptr);
  EXPECT_EQ(value->value(), 1907);

  // The base parser refuses each user symbol (one record per line); a symbol that error
  // recovery throws away unread is freed with the rest.
  const std::string refused = source + "PROCEDURE p() VAR 1 @e; END;\n";
  UserSymbolParser plain(dir.File("refused.zlt", refused).c_str(), false);
  count = 0;
  EXPECT_EQ(plain.Compile(reports, count, kMax), 1);
  ASSERT_EQ(count, 4);
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(reports[i].line, i + 3);
    EXPECT_STREQ(reports[i].message, "user symbols beginning with '@' are not supported");
  }
  EXPECT_EQ(reports[3].line, 8);
  EXPECT_STREQ(reports[3].message, "syntax error : lxInt");
}

TEST_F(CompilerDriverTest, PrintWritesTheRootBlockOnlyWhenItHasStatements) {
  auto plain = Parser("VAR g;\nPROCEDURE MAIN() END;\n", false);
  int count = 0;
  ASSERT_EQ(plain->Compile(reports, count, kMax), 0);
  EXPECT_EQ(zelt_test::PrintedNode(*plain), "PROCEDURE MAIN()\r\nBEGIN\r\nEND;\r\n\r\n");

  auto initialised = Parser("VAR g := 1;\nPROCEDURE MAIN() END;\n", false);
  ASSERT_EQ(initialised->Compile(reports, count, kMax), 0);
  EXPECT_EQ(zelt_test::PrintedNode(*initialised),
            "BEGIN\r\n  VAR g;\r\n  VAR g;\r\nEND;\r\n\r\n"
            "PROCEDURE MAIN()\r\nBEGIN\r\nEND;\r\n\r\n");
}

}  // namespace
