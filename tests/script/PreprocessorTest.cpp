// Directives and macros, checked at the token level: a source with directives must give the
// same tokens as the plain source it stands for, and malformed directives their messages on
// their lines.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

#include "ScriptTestSupport.h"
#include "TestLexer.h"
#include "script/lex/DirectiveFiles.h"
#include "script/lex/SyntaxError.h"
#include "script/files/ZeltPaths.h"

namespace {

using zelt_test::TempDir;
using zelt_test::TestLexer;

class Preprocessor : public zelt_test::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    InitIncludeList();
    SetZeltIncludePaths(wxArrayString());
    SetZeltPrgmPath(wxString());
  }
  void TearDown() override {
    CloseIncludeList();
    SetZeltIncludePaths(wxArrayString());
    EngineTest::TearDown();
  }

  std::string Source(const std::string& text) {
    return dir.File("s" + std::to_string(++files_) + ".zlt", text);
  }
  std::string Tokens(const std::string& text) {
    TestLexer lexer(Source(text).c_str());
    return lexer.All();
  }
  // "line: message" for each recorded error, after reading every token.
  std::string Errors(const std::string& text) {
    TestLexer lexer(Source(text).c_str());
    lexer.All();
    std::string out;
    for (ListIdx i(lexer.errors, 1); i; i++) {
      const auto* e = static_cast<SyntaxError*>(i.cur);
      out += (out.empty() ? "" : " | ") + std::to_string(e->line) + ": " + e->message;
    }
    return out;
  }
  // "token@line" for each token.
  std::string Lines(const std::string& text) {
    TestLexer lexer(Source(text).c_str());
    std::string out;
    for (std::string t = lexer.Next(); t != "end"; t = lexer.Next())
      out += t + "@" + std::to_string(YLex::lexstr ? YLex::lexstr->line : 0) + " ";
    return out;
  }

  TempDir dir;

 private:
  int files_ = 0;
};

TEST_F(Preprocessor, MacrosExpandToTheTextTheyStandFor) {
  const struct {
    const char* source;
    const char* plain;
  } cases[] = {
      {"#define PI 3.14159\nx := PI * 2", "x := 3.14159 * 2"},
      {"#define SQR(a) ((a)*(a))\nSQR(x+1)", "((x+1)*(x+1))"},
      {"#define SQR(a) ((a)*(a))\nSQR  (x+1)", "((x+1)*(x+1))"},
      {"#define sqr(a) a*a\nSQR(2)", "2*2"},  // names ignore case
      {"#define CAT(a,b) a##b\nCAT(foo,bar)", "foobar"},
      {"#define F(a,b) [a;b]\nF(g(1,2), \"a,b\")", "[g(1,2);\"a,b\"]"},
      {"#define F(a,b) [a;b]\nF('x\"y', ')')", "['x\"y';')']"},
      // Parameters are replaced as whole words, each on its own.
      {"#define M(ab,a) ab+a+max+a_b+ab2\nM(1,2)", "1+2+max+a_b+ab2"},
      {"#define G(x) max(x)\nG(3)", "max(3)"},
      {"#define ONE 1\n#define TWO ONE+ONE\nTWO", "1+1"},
      {"#define FLAG\nFLAG x", "x"},
      {"#define E()\nE() y", "y"},
      {"#define A 1\n#undef a\nA", "A"},
      // An expansion ends between tokens: no number or name runs on into the text after it.
      {"#define N 12\nN.5", "12 . 5"},
      {"#define C 1 // one\nC+C", "1+1"},
      // A macro is not expanded inside its own expansion, even as its last token.
      {"#define A A+1\nA", "A+1"},
      {"#define A B\n#define B A\nA;", "A;"},
      {"#define X 1\n#define X 2\nX", "2 1"},  // the first definition stays
  };
  for (const auto& c : cases) EXPECT_EQ(Tokens(c.source), Tokens(c.plain)) << c.source;
}

TEST_F(Preprocessor, ConditionalBlocks) {
  const struct {
    const char* source;
    const char* tokens;
  } cases[] = {
      {"#define A\n#ifdef A\nyes\n#else\nno\n#endif\nout", "name:yes name:out"},
      {"#ifdef A\nyes\n#else\nno\n#endif\nout", "name:no name:out"},
      {"#ifndef A\nyes\n#else\nno\n#endif", "name:yes"},
      {"#define A\n#ifdef A\n#ifdef B\nb\n#else\nnotb\n#endif\n#endif", "name:notb"},
      // Blocks inside a skipped block stay skipped whatever their condition.
      {"#ifdef A\n#ifndef A\nin\n#else\nin2\n#endif\n#endif\nout", "name:out"},
      {"#ifdef A\n#define B\n#endif\n#ifdef B\nb\n#endif\nz", "name:z"},
      {"#define SQR(a) a\n#ifdef A\nSQR(\n#endif\nz", "name:z"},
      {"  #  IfDef A\nx\n  #endif\ny", "name:y"},
      {"#define PI 3\n#ifndef X\nPI\n#endif\ny", "int:3 name:y"},
      // Not a directive: a '#' after text, or a word that names none.
      {"x # y", "name:x '#' name:y"},
      {"# foo\n#if", "name:foo 273"},
      {"#define PI 3\n# PI", "int:3"},  // the word after '#' is scanned as any name
      // #undef and #ifdef look the macro up by the operand's text, even when it is no name.
      {"#define A\n#ifdef \"A\"\nyes\n#endif", "name:yes"},
      {"#define A 1\n#undef \"A\"\nA", "name:A"},
  };
  for (const auto& c : cases) EXPECT_EQ(Tokens(c.source), c.tokens) << c.source;
}

TEST_F(Preprocessor, MalformedDirectivesAndUsesReportOnTheirLine) {
  std::string manyParams = "#define F(p0";
  for (int i = 1; i < 209; ++i) manyParams += ",p" + std::to_string(i);
  manyParams += ") 1";
  const std::string longArgument = "#define F(a) a\nF(" + std::string(256, 'x') + ")";

  const struct {
    std::string source;
    const char* errors;
  } cases[] = {
      {"#define SQR(a) a\n\nx := SQR;", "3: wrong number of arguments in macro SQR"},
      {"#define PI 3\nPI(2)", "2: wrong number of arguments in macro PI"},
      {"#define F(a,b) a\nF(1)", "2: bad arguments for macro F"},
      {"#define F(a,b) a\nF(1,2,3)", "2: bad arguments for macro F"},
      {"#define F(a,b) a\nF(1,", "2: bad arguments for macro F"},
      {longArgument, "2: bad arguments for macro F"},
      {"#define F(a) a\nF(" + std::string(255, 'x') + ")", ""},
      {"x\n#endif", "2: misplaced #endif"},
      {"#else", "1: misplaced #else"},
      {"#ifdef A\nx\n", "3: unclosed ifdef directive"},
      {"#define PI 1\n#define pi 2", "2: redefinition of symbol pi"},
      {"#define 5 x", "1: error in definition"},
      {"#define F(a x\ny", "1: error in definition"},
      {manyParams, "1: error in definition"},
      {"#undef 5\n#ifdef 6\n#endif", "1: syntax error | 2: syntax error"},
      {"#include x", "1: String expected"},
      {"#include \"absent.zlh\"", "1: Unable to open ZLH library <absent.zlh>"},
      {"#use x", "1: string expected !"},
      {"#use \"mylib\"", "1: Unable to load library <mylib>"},
      // Nothing is recorded, included or loaded inside a block that is not taken.
      {"#ifdef A\n#undef 5\n#define 5\n#include \"absent.zlh\"\n#use \"mylib\"\n#include x\n"
       "#else\n#endif\n#endif\nok",
       "9: misplaced #endif"},
  };
  for (const auto& c : cases) EXPECT_EQ(Errors(c.source), c.errors) << c.source;
  EXPECT_EQ(Tokens("#use \"mylib\" x\n#include \"absent.zlh\" y"), "name:x name:y");
}

TEST_F(Preprocessor, NestingBeyondTheBlockStackIsRefusedButStaysPaired) {
  std::string source = "#define A\n";
  for (int i = 0; i < 33; ++i) source += "#ifdef A\n";
  source += "in\n";
  for (int i = 0; i < 33; ++i) source += "#endif\n";
  source += "#ifdef B\nskipped\n#endif\nout";
  EXPECT_EQ(Tokens(source), "name:in name:out");
  EXPECT_EQ(Errors(source), "34: too many nested #ifdef directives");
}

TEST_F(Preprocessor, LinesKeepTheirNumbers) {
  // The expansion stands on the line of its use; continued definitions and uses whose
  // arguments run over several lines leave the following lines their numbers.
  EXPECT_EQ(Lines("#define PI 3\n\nx PI\ny"), "name:x@3 int:3@3 name:y@4 ");
  EXPECT_EQ(Lines("#define L 1 + \\\n  2\nL\ny"), "int:1@3 '+'@3 int:2@3 name:y@4 ");
  EXPECT_EQ(Lines("#define F(a,b) a\nF(1,\n2)\ny"), "int:1@2 name:y@4 ");
  EXPECT_EQ(Lines("#define FLAG\n#ifdef FLAG\nx\n#endif\ny"), "name:x@3 name:y@5 ");
  // Blanks after the continuing backslash do not keep it in the body.
  EXPECT_EQ(Tokens("#define L 1 \\  \n+ 2\nL"), "int:1 '+' int:2");
  // A line break right after a continued line continues it too.
  EXPECT_EQ(Tokens("#define L 1 \\\n\n+ 2\nL"), "int:1 '+' int:2");
}

TEST_F(Preprocessor, IncludedOnceFromTheIncludePaths) {
  std::filesystem::create_directories(dir.path() + "/sub");
  dir.File("sub/h.zlh", "#define H 7\nh1");  // last line without a line break
  // Headers whose last line has no line break.
  dir.File("sub/last.zlh", "#define LAST 9");
  dir.File("sub/c.zlh", "x // tail");
  wxArrayString paths;
  paths.Add(dir.path());
  SetZeltIncludePaths(paths);

  EXPECT_EQ(Tokens("#include \"sub/h.zlh\"\n#include \"sub/h.zlh\" H"), "name:h1 int:7");
  EXPECT_TRUE(IsIncludeInList("SUB/H.ZLH"));
  EXPECT_EQ(Tokens("#include \"sub\\last.zlh\"\nLAST"), "int:9");
  EXPECT_EQ(Tokens("#include \"sub/c.zlh\"\n y"), "name:x name:y");

  std::string found;
  EXPECT_TRUE(SearchIncludeFile("sub\\h.zlh", &found));
  EXPECT_EQ(found, dir.path() + "/sub/h.zlh");
  EXPECT_FALSE(FindIncludeFile("h.zlh"));
  EXPECT_FALSE(FindIncludeFile("sub"));  // a folder is no header
}

TEST_F(Preprocessor, BlocksMaySpanAnIncludedFile) {
  dir.File("def.zlh", "#define D 4\n#ifdef D\n");
  wxArrayString paths;
  paths.Add(dir.path());
  SetZeltIncludePaths(paths);
  // A block may open in a header and close in the file that included it.
  EXPECT_EQ(Tokens("#include \"def.zlh\"\nD\n#endif\nD"), "int:4 int:4");
  InitIncludeList();
  EXPECT_EQ(Errors("#include \"def.zlh\"\n#endif"), "");
}

TEST_F(Preprocessor, UndefDuringItsOwnExpansion) {
  // The directive arrives inside an argument, while the macro's expansion is being read: the
  // macro must outlive that expansion and be gone afterwards.
  EXPECT_EQ(Tokens("#define F(a) a\nF(\n#undef F\nz)\nF(1)"), "name:z name:F '(' int:1 ')'");
}

TEST(MacroText, ReplaceWord) {
  const struct {
    const char* text;
    const char* word;
    const char* replacement;
    bool whole;
    const char* result;
  } cases[] = {
      {"max(x)+x", "x", "~0", true, "max(~0)+~0"},
      {"ab a a_ _a a1 (a)", "a", "X", true, "ab X a_ _a a1 (X)"},
      {"aaa", "a", "aa", false, "aaaaaa"},  // the search resumes after what was inserted
      {"a##b##", "##", "", false, "ab"},
      {"abc", "", "X", false, "abc"},
      {"\xe9x\xe9", "x", "Y", true, "\xe9Y\xe9"},  // bytes above 127 are not name characters
  };
  for (const auto& c : cases)
    EXPECT_EQ(ReplaceWord(c.text, c.word, c.replacement, c.whole), c.result) << c.text;
}

TEST(MacroText, UseLibraryNameAndFindDot) {
  EXPECT_EQ(UseLibraryName("mylib"), "mylib.dll");
  EXPECT_EQ(UseLibraryName("mylib.dll"), "mylib.dll");
  EXPECT_EQ(UseLibraryName("lib/my.ext"), "lib/my.ext");
  EXPECT_EQ(UseLibraryName(std::string(255, 'a').c_str()), std::string(255, 'a') + ".dll");
  EXPECT_EQ(UseLibraryName(std::string(256, 'a').c_str()), "") << "no room for \".dll\"";
  EXPECT_EQ(FindDot("a.b.c"), 1);
  EXPECT_EQ(FindDot("abc"), -1);
}

}  // namespace
