// Runs of C scripts: results of the run entries, the error record and the console.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <iostream>
#include <sstream>

#include "CTestSupport.h"
#include "interp/c/CRunner.h"
#include "interp/c/StubCEngine.h"

namespace {

// A record that a run must not touch.
void FillRecord() { SetLastCScriptError("before.c", 7, "before\n"); }

}  // namespace

// A call with nothing to run gives -1, apart from the 1 of a run that failed, and it returns
// before the record is emptied. The planted values would show any write to it.
TEST(CRunEntries, RejectNothingToRunAndLeaveTheRecord) {
  const char* none[] = {nullptr};
  FillRecord();
  EXPECT_EQ(PicocRunFiles(nullptr, 1, kTestStack, 1), -1);
  EXPECT_EQ(PicocRunFiles(none, 0, kTestStack, 1), -1);
  EXPECT_EQ(PicocRunFiles(none, -2, kTestStack, 1), -1);
  EXPECT_EQ(PicocRunFile(nullptr, kTestStack, 1), -1);
  const RecordCopy r = ReadRecord();
  EXPECT_EQ(r.file, "before.c");
  EXPECT_EQ(r.line, 7);
  EXPECT_EQ(r.message, "before\n");
}

// A plain return from main prints nothing, while exit() also ends the run with its value but adds
// the closing console line. With callMain 0 the script is loaded and main is left alone, so its
// exit(5) has no effect and the result is 0.
TEST(CRunEntries, ResultOfARun) {
  ScriptFolder folder;
  struct Case {
    const char* source;
    int callMain;
    int result;
    const char* console;
  } cases[] = {
      {"int main(void) { return 0; }\n", 1, 0, ""},
      {"int main(void) { return 3; }\n", 1, 3, ""},
      {"int main(int argc, char** argv) { return argc == 0 && argv == 0 ? 4 : 9; }\n", 1, 4, ""},
      {"#include <stdlib.h>\nint main(void) { exit(5); return 2; }\n", 1, 5,
       "\nProgram exits with return value =  5\n"},
      {"#include <stdlib.h>\nint main(void) { exit(5); }\n", 0, 0, ""},  // load only
      {"#include <stdlib.h>\nvoid later(void) {}\nint main(void) { return atexit(later) ? 8 : 0; }\n", 1, 8,
       ""},  // would be called after the run's code is gone
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.source);
    const std::string path = folder.Write("run.c", c.source);
    // Planted anew for each case, so that the empty fields checked below prove this run cleared
    // the record.
    FillRecord();
    ConsoleCapture console;
    EXPECT_EQ(PicocRunFile(path.c_str(), kTestStack, c.callMain), c.result);
    EXPECT_EQ(console.Text(), c.console);
    const RecordCopy r = ReadRecord();
    EXPECT_EQ(r.file, "");
    EXPECT_EQ(r.message, "");
    EXPECT_EQ(r.line, 0);
  }
}

TEST(CRunEntries, AListOfNullEntriesRunsNothing) {
  const char* none[] = {nullptr, nullptr};
  ConsoleCapture console;
  // Loading alone needs no main, so an empty program succeeds; the same list fails below once main
  // is to be called.
  EXPECT_EQ(PicocRunFiles(none, 2, kTestStack, 0), 0);
  EXPECT_EQ(ReadRecord().message, "");
  EXPECT_EQ(PicocRunFiles(none, 2, kTestStack, 1), 1);
  EXPECT_EQ(ReadRecord().message, "main() is not defined\n");
  EXPECT_EQ(ReadRecord().file, "");
  EXPECT_EQ(console.Text(), "\nProgram exits with return value =  1\n");
}

TEST(CRunEntries, FilesOfAProjectShareOneProgram) {
  ScriptFolder folder;
  const std::string a = folder.Write("a.c", "int twice(int x) { return 2 * x; }\n");
  const std::string b = folder.Write("b.c", "int twice(int);\nint main(void) { return twice(21); }\n");
  // The null entry between the two files is skipped and does not end the list: b.c only declares
  // twice, so 42 needs the definition from a.c.
  const char* files[] = {a.c_str(), nullptr, b.c_str()};
  EXPECT_EQ(PicocRunFiles(files, 3, kTestStack, 1), 42);
}

TEST(CRunErrors, CompileErrorFillsTheRecordAndShowsTheLine) {
  ScriptFolder folder;
  const std::string path = folder.Write("bad.c", "int main(void) {\n\t  int x = y;\n  return 0;\n}\n");
  ConsoleCapture console;
  EXPECT_EQ(PicocRunFile(path.c_str(), kTestStack, 1), 1);
  const RecordCopy r = ReadRecord();
  EXPECT_EQ(r.file, path);
  EXPECT_EQ(r.line, 2);
  // The column stays 0 although the line is known, and the console prints it as ":2:0".
  EXPECT_EQ(r.column, 0);
  EXPECT_EQ(r.message, "'y' undeclared\n");
  // The caret line repeats the tab and spaces that indent the source line, which puts the caret
  // under its first visible character whatever the tab width. The line end that opens the closing
  // message is the one that finishes the position.
  EXPECT_EQ(console.Text(), "\t  int x = y;\n\t  ^\n" + path + ":2:0 \nProgram exits with return value =  1\n");

  // The next clean run empties the record.
  const std::string good = folder.Write("good.c", "int main(void) { return 0; }\n");
  EXPECT_EQ(PicocRunFile(good.c_str(), kTestStack, 1), 0);
  EXPECT_EQ(ReadRecord().message, "");
  EXPECT_EQ(ReadRecord().file, "");
}

TEST(CRunErrors, LinkErrorHasNoPosition) {
  ScriptFolder folder;
  const std::string path = folder.Write("link.c", "int nowhere(void);\nint main(void) { return nowhere(); }\n");
  ConsoleCapture console;
  // Symbols are resolved while loading, so the missing function is reported although main is never
  // called.
  EXPECT_EQ(PicocRunFile(path.c_str(), kTestStack, 0), 1);  // also when only loading
  const RecordCopy r = ReadRecord();
  EXPECT_EQ(r.file, "");
  EXPECT_EQ(r.line, 0);
  EXPECT_EQ(r.message, "undefined symbol 'nowhere'\n");
  EXPECT_EQ(console.Text(), "\nProgram exits with return value =  1\n");
}

TEST(CRunErrors, ErrorInTheSecondFileNamesIt) {
  ScriptFolder folder;
  const std::string a = folder.Write("first.c", "int main(void) { return 0; }\n");
  // The quotes and the space in the name must reach the record unchanged.
  const std::string b = folder.Write("second \"x\".c", "int f(void) {\n  return 1\n}\n");
  const char* files[] = {a.c_str(), b.c_str()};
  EXPECT_EQ(PicocRunFiles(files, 2, kTestStack, 1), 1);
  const RecordCopy r = ReadRecord();
  EXPECT_EQ(r.file, b);
  EXPECT_EQ(r.line, 3);
  EXPECT_EQ(r.message, "';' expected (got \"}\")\n");
}

// Overlong texts are shortened to their first 1023 characters, not rejected; file name and message
// have the same limit.
TEST(CRunErrors, LongTextsAreCut) {
  SetLastCScriptError(std::string(3000, 'f'), 1, std::string(5000, 'm'));
  const RecordCopy r = ReadRecord();
  EXPECT_EQ(r.file, std::string(1023, 'f'));
  EXPECT_EQ(r.message, std::string(1023, 'm'));
}

// The file name ends at the colon before the line number, not at the first one, so "C:/x:y.c:12:"
// gives "C:/x:y.c" and 12. In a text of several lines the one with the error counts, not the
// include trace above it. A warning leaves all fields empty, and a text without any known form is
// taken whole as an error without a position.
TEST(CRunErrors, DiagnosticsTakenApart) {
  struct Case {
    const char* text;
    bool error;
    const char* file;
    int line;
    const char* message;
  } cases[] = {
      {"a.c:3: error: identifier expected", true, "a.c", 3, "identifier expected"},
      {"C:/x:y.c:12: error: bad", true, "C:/x:y.c", 12, "bad"},
      {"tcc: error: undefined symbol 'f'", true, "", 0, "undefined symbol 'f'"},
      {"In file included from a.c:1:\nb.h:2: error: oops\n", true, "b.h", 2, "oops"},
      {"a.c:1: warning: implicit declaration of function 'g'", false, "", 0, ""},
      {"C scripts are not available in this build", true, "", 0,
       "C scripts are not available in this build"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const CDiagnostic d = ParseCDiagnostic(c.text);
    EXPECT_EQ(d.error, c.error);
    EXPECT_EQ(d.file, c.file);
    EXPECT_EQ(d.line, c.line);
    EXPECT_EQ(d.text, c.message);
  }
}

// The same program compiled by the host compiler and run as a script must print the same.
#define BOTH_WAYS(...)                \
  namespace compiled { __VA_ARGS__ } \
  const char* kScriptText = #__VA_ARGS__;
// The code must be valid as both C and C++, and can hold no preprocessor lines, since it is a
// macro argument; the script's include is therefore added in the test. Turned into a string, the
// code lies on a single line.
BOTH_WAYS(double Series(int n) {
  double sum = 0;
  int k;
  // The terms alternate, 4 - 4/3 + 4/5 and so on, and approach pi. Their order matters for equal
  // output, because floating-point sums depend on it.
  for (k = 1; k <= n; ++k) sum += (k % 2 ? 4.0 : -4.0) / (2 * k - 1);
  return sum;
} unsigned Hash(const char* s) {
  // Unsigned arithmetic wraps on overflow, so both compilers must reach the same value. The cast
  // in the loop keeps characters above 127 from being sign-extended.
  unsigned h = 2166136261u;
  while (*s) h = (h ^ (unsigned char)*s++) * 16777619u;
  return h;
})

TEST(CRunConsole, PrintfReachesTheConsoleAndPutsDoesNot) {
  ScriptFolder folder;
  // The script returns what its printf returned, so the run's result also checks the character
  // count. The puts text must be missing from the captured output.
  const std::string path = folder.Write(
      "print.c", std::string("#include <stdio.h>\n") + kScriptText +
                     "\nint main(void) {\n  int n = printf(\"pi %.12f hash %u\\n\", Series(100000), "
                     "Hash(\"Varodyn\"));\n  puts(\"not shown\");\n  return n;\n}\n");
  char expected[128];
  const int n = std::snprintf(expected, sizeof expected, "pi %.12f hash %u\n", compiled::Series(100000),
                              compiled::Hash("Varodyn"));
  // The console is std::cout, which the frame shows in its "Log" page.
  std::ostringstream log;
  // The old buffer has to be put back before log is destroyed, or std::cout would go on writing to
  // a buffer that is gone.
  std::streambuf* const saved = std::cout.rdbuf(log.rdbuf());
  const int result = PicocRunFile(path.c_str(), kTestStack, 1);
  std::cout.rdbuf(saved);
  EXPECT_EQ(result, n);
  EXPECT_EQ(log.str(), expected);
  // After n terms the series is off by about 1/n, here 1e-5, well within the tolerance. Without
  // this check, two equally wrong results would pass.
  EXPECT_NEAR(compiled::Series(100000), M_PI, 1e-4);  // the reference itself is sound
}

TEST(CRunConsole, LongPrintfIsWhole) {
  ScriptFolder folder;
  // The array has 3001 bytes and starts zeroed, so the last one ends the string after memset fills
  // 3000. With "<", ">" and "7" the output is 3003 characters.
  const std::string path = folder.Write(
      "long.c", "#include <stdio.h>\n#include <string.h>\nchar text[3001];\nint main(void) {\n"
                "  memset(text, 'x', 3000);\n  return printf(\"<%s>%d\", text, 7) == 3003;\n}\n");
  ConsoleCapture console;
  // Here 1 is the script's comparison coming out true, not the result of a failed run; the console
  // check below tells the two apart.
  EXPECT_EQ(PicocRunFile(path.c_str(), kTestStack, 1), 1);
  EXPECT_EQ(console.Text(), "<" + std::string(3000, 'x') + ">7");
}

TEST(CRunEngine, StubEngineRaisesSmallStacksAndSaysItCannotRun) {
  ScriptFolder folder;
  const std::string path = folder.Write("any.c", "int main(void) { return 0; }\n");
  // The factory holds for every later run, so it is reset to null at the end of the test.
  SetCEngineFactory(StubCEngine::Make);
  const struct {
    int given;
    // Zero, negative and small sizes are raised to 524288; 1048576 is above that and is passed on
    // as given.
    size_t used;
  } cases[] = {{0, 524288}, {-5, 524288}, {102400, 524288}, {1048576, 1048576}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.given);
    EXPECT_EQ(PicocRunFile(path.c_str(), c.given, 1), 1);
    // The run makes its engine through the factory and the test never holds it, so the size is
    // read from the class.
    EXPECT_EQ(StubCEngine::LastStackSize(), c.used);
    EXPECT_EQ(ReadRecord().message, "C scripts are not available in this build\n");
  }
  SetCEngineFactory(nullptr);
}
