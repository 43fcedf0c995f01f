/*
 * Checks how the lexer moves through a stack of source files: the position it reports, the switch
 * to a pushed file and back, what happens at the end of input or when a file cannot be opened, and
 * how a file name is resolved to a path. The current stream and the search paths are shared by the
 * whole process, so the fixture resets the paths around each test, and a lexer must clear the
 * current stream when it goes.
 */
#include <gtest/gtest.h>

#include <sstream>

#include "ScriptTestSupport.h"
#include "TestLexer.h"
#include "script/lex/SyntaxError.h"
#include "script/files/ZeltPaths.h"

namespace {

using zelt_test::LogCapture;
using zelt_test::TempDir;
using zelt_test::TestLexer;

class LexerStreams : public zelt_test::EngineTest {
 protected:
  // The base class is set up first and torn down last, with the search paths emptied in between,
  // so paths set by one test cannot change how names resolve in the next.
  void SetUp() override {
    EngineTest::SetUp();
    SetZeltIncludePaths(wxArrayString());
    SetZeltPrgmPath(wxString());
  }
  void TearDown() override {
    SetZeltIncludePaths(wxArrayString());
    SetZeltPrgmPath(wxString());
    EngineTest::TearDown();
  }
  TempDir dir;
};

// Gives the same text with two-character line ends, so one expected result serves both forms.
std::string WithCrLf(const std::string& text) {
  std::string out;
  for (char c : text) out += c == '\n' ? std::string("\r\n") : std::string(1, c);
  return out;
}

// "token@line:column" for each token, read from the current stream after it.
std::string Positions(const std::string& file) {
  TestLexer lexer(file.c_str());
  std::string out;
  // "end" is tested before the position is read, because at the end of input there is no current
  // stream to read it from.
  for (std::string t = lexer.Next(); t != "end"; t = lexer.Next())
    out += t + "@" + std::to_string(YLex::lexstr->line) + ":" + std::to_string(YLex::lexstr->pos) +
           " ";
  return out;
}

TEST_F(LexerStreams, LinesAndColumnsThroughCommentsAndStrings) {
  const std::string source = "a\n  bc /* one\ntwo */ d\n'x\ny' e // z\n\n f\n";
  // The column counts the characters read on the line; the one that ended the token was given
  // back. Line breaks inside strings and comments count.
  EXPECT_EQ(Positions(dir.File("lf.zlt", source)),
            "name:a@1:1 name:bc@2:4 name:d@3:8 str:x\ny@5:2 name:e@5:4 name:f@7:2 ");
  EXPECT_EQ(Positions(dir.File("crlf.zlt", WithCrLf(source))), Positions(dir.path() + "/lf.zlt"));
}

TEST_F(LexerStreams, PushedFileIsReadThenTheOneBelowResumes) {
  const std::string main = dir.File("main.zlt", "a\nd\n");
  const std::string inc = dir.File("inc.zlh", "b\nc");
  {
    TestLexer lexer(main.c_str());
    EXPECT_EQ(lexer.Next(), "name:a");
    lexer.File(inc.c_str(), 0);
    // Pushing a file does not interrupt the one being read; clearing input makes the next token
    // come from the pushed file.
    lexer.input = nullptr;
    EXPECT_EQ(lexer.Next(), "name:b");
    EXPECT_EQ(YLex::lexstr->name, inc);
    EXPECT_EQ(lexer.Next(), "name:c");
    EXPECT_EQ(lexer.Next(), "name:d");
    EXPECT_EQ(YLex::lexstr->name, main);
    EXPECT_EQ(YLex::lexstr->line, 2) << "the file below kept its position";
    EXPECT_EQ(lexer.Next(), "end");
    EXPECT_EQ(lexer.Next(), "end") << "an empty stack stays at the end";
    EXPECT_EQ(YLex::lexstr, nullptr);
  }
  // Without clearing input the current file is read to its end first.
  TestLexer lexer(main.c_str());
  EXPECT_EQ(lexer.Next(), "name:a");
  lexer.File(inc.c_str(), 0);
  // The rest of the main file, "d", comes out before the pushed file's "b" and "c".
  EXPECT_EQ(lexer.All(), "name:d name:b name:c");
}

TEST_F(LexerStreams, EndOfMainFileClearsMacrosAndReportsOpenBlocks) {
  TestLexer lexer(dir.File("main.zlt", "a\nb").c_str());
  lexer.defines->Add(new LexDefine("FLAG"));
  lexer.iflevel = 1;
  EXPECT_EQ(lexer.All(), "name:a name:b");
  EXPECT_TRUE(lexer.defines->isEmpty());
  std::ostringstream errors;
  lexer.Errors(errors);
  EXPECT_EQ(errors.str(), dir.path() + "/main.zlt\t2: unclosed ifdef directive\n");
}

TEST_F(LexerStreams, MissingFilesRaiseRunTimeErrorsAndAreDropped) {
  LogCapture log;
  {
    TestLexer lexer((dir.path() + "/absent.zlt").c_str());
    EXPECT_EQ(lexer.Next(), "end");
    EXPECT_TRUE(GetRunTimeError());
    EXPECT_NE(GetRunTimeErrorType().Find("Cannot open file : [" + dir.path() + "/absent.zlt]"),
              wxNOT_FOUND);
  }
  // Clears the first failure, so the check at the end can only be satisfied by the second one.
  ResetRunTimeError();
  TestLexer lexer(dir.File("main.zlt", "a b").c_str());
  EXPECT_EQ(lexer.Next(), "name:a");
  lexer.File("gone.zlh", 0);
  lexer.input = nullptr;
  EXPECT_EQ(lexer.Next(), "name:b") << "reading goes on below the file that failed";
  EXPECT_TRUE(GetRunTimeError());
  EXPECT_NE(GetRunTimeErrorType().Find("Cannot open file : [gone.zlh]"), wxNOT_FOUND);
}

TEST_F(LexerStreams, EmptyFileNameReportsEndOfBlock) {
  LogCapture log;
  TestLexer lexer("");
  EXPECT_EQ(lexer.Next(), "end");
  EXPECT_NE(GetRunTimeErrorType().Find("End of block not found"), wxNOT_FOUND);
}

TEST_F(LexerStreams, FileNamesResolveThroughIncludePathsThenProgramFolder) {
  // lib.zlh lies in both include folders and must come from the one added first; only2.zlh shows
  // that the search goes on to the second. The program folder is searched through its include
  // subfolder, and the backslash in the given name matches a forward slash there. A name found
  // nowhere is kept as given.
  TempDir first, second, program;
  second.File("lib.zlh", "x");
  first.File("lib.zlh", "x");
  second.File("only2.zlh", "x");
  std::filesystem::create_directories(program.path() + "/include/sub");
  program.File("include/sub/prg.zlh", "x");
  wxArrayString paths;
  paths.Add(first.path());
  paths.Add(second.path());
  SetZeltIncludePaths(paths);
  SetZeltPrgmPath(program.path());

  const std::string here = dir.File("here.zlt", "x");
  struct Case {
    std::string given, resolved;
  } cases[] = {
      {here, here},
      {"lib.zlh", first.path() + "/lib.zlh"},
      {"only2.zlh", second.path() + "/only2.zlh"},
      {"sub\\prg.zlh", program.path() + "/include/sub/prg.zlh"},
      {"nowhere.zlh", "nowhere.zlh"},
      {"C:\\scripts\\x.zlt", "C:\\scripts\\x.zlt"},
  };
  for (const Case& c : cases) EXPECT_EQ(LSFile(c.given.c_str(), 0).name, c.resolved) << c.given;

  // A relative name that exists is made absolute against the current folder.
  const std::filesystem::path cwd = std::filesystem::current_path();
  // The current folder belongs to the whole process, so the resolved name is copied out and the
  // old folder restored before anything is checked.
  std::filesystem::current_path(dir.path());
  const std::string relative = LSFile("here.zlt", 0).name;
  std::filesystem::current_path(cwd);
  EXPECT_EQ(relative, here);
}

TEST_F(LexerStreams, DestroyedLexerLeavesNoCurrentStreamBehind) {
  {
    TestLexer lexer(dir.File("main.zlt", "a b c").c_str());
    EXPECT_EQ(lexer.Next(), "name:a");
    EXPECT_NE(YLex::lexstr, nullptr);
  }
  // The file was only partly read, so it is the destructor, not the end of input, that has to
  // clear the shared pointer.
  EXPECT_EQ(YLex::lexstr, nullptr);
}

}  // namespace
