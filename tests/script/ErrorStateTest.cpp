/*
 * Checks the engine's global error state: the debug and format settings, the current script
 * position, the record of the last run-time error and the separate user error flag. A test sets a
 * position, raises an error and compares stderr, the log and the stored record. The position must
 * be set first, because the report reads the quoted line from the file named there. LogCapture
 * collects what would go to the log, and stderr is captured anew around the calls whose text
 * matters.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "ScriptTestSupport.h"
#include "script/RunTimeError.h"

using namespace zelt_test;
using testing::internal::CaptureStderr;
using testing::internal::GetCapturedStderr;

namespace {

class ErrorState : public EngineTest {};

// The buffer has the full size of the engine's field, so the longest name that can be stored fits
// with its terminator.
std::string CurrentFile() {
  char buffer[kZeltFileNameSize];
  GetCurrentFile(buffer);
  return buffer;
}

}  // namespace

// Runs in a new process: checks the start values, then raises an error at line 0.
void CheckFreshStateAndExit() {
  LogCapture log;  // a console program's default log target would repeat the text
  // Starting from values other than the defaults shows that the call really writes line, column
  // and file.
  int line = -1;
  int column = -1;
  char file[kZeltFileNameSize] = "x";
  GetCurrentLinePos(line, column, file);
  const bool defaults = GetDebug() && GetFormat() == 5 && line == 0 && column == 0 &&
                        file[0] == 0 && !GetRunTimeError() && !GetUserError();
  SetCurrentFile("f");
  RunTimeError(" bad ");
  const bool stored =
      GetRunTimeError() && GetRunTimeErrorLine() == 0 && GetRunTimeErrorType() == " //  bad ";
  // The exit code is what carries the result back to the test in the parent process.
  std::exit(defaults && stored ? 0 : 1);
}

// The start values can only be seen in a process that has not evaluated anything yet: the
// current line never goes back to 0. The "threadsafe" style runs the check in a new process.
TEST(ErrorStateFresh, StartsWithDefaultsAndReportsWithoutLine) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(CheckFreshStateAndExit(), testing::ExitedWithCode(0),
              "^Runtime Error : bad\nFile : f\n$");
}

TEST_F(ErrorState, SettingsStoreWhatTheyAreGiven) {
  EXPECT_FALSE(SetDebug(false));
  EXPECT_FALSE(GetDebug());
  EXPECT_TRUE(SetDebug(true));
  // Zero, negative and very large digit counts are stored as they are, without a limit.
  for (int digits : {12, 0, -3, 1000}) {
    EXPECT_EQ(SetFormat(digits), digits);
    EXPECT_EQ(GetFormat(), digits);
  }
  EXPECT_TRUE(SetUserError(true));
  EXPECT_TRUE(GetUserError());
  ResetUserError();
  EXPECT_FALSE(GetUserError());
}

TEST_F(ErrorState, CurrentPosition) {
  SetCurrentLinePos(7, 2, "script.zlt");
  SetCurrentLinePos(0, 5, "a");  // line 0: nothing changes
  int line = 0, column = 0;
  char file[kZeltFileNameSize];
  GetCurrentLinePos(line, column, file);
  EXPECT_EQ(line, 7);
  EXPECT_EQ(column, 2);
  EXPECT_STREQ(file, "script.zlt");
  // Upper and lower case count as equal, but a name that is merely the beginning of the current
  // one does not match.
  EXPECT_TRUE(IsCurrentFile("SCRIPT.zlt"));
  EXPECT_FALSE(IsCurrentFile("script.zl"));

  // A null file name stores an empty name while line and column still change. When reading, a null
  // buffer means that the name is not wanted.
  SetCurrentLinePos(3, 5, nullptr);
  GetCurrentLinePos(line, column, nullptr);
  EXPECT_EQ(line, 3);
  EXPECT_EQ(column, 5);
  EXPECT_EQ(CurrentFile(), "");

  // A name longer than the field is cut, never written past it.
  SetCurrentFile(std::string(3000, 'n').c_str());
  EXPECT_EQ(CurrentFile(), std::string(kZeltFileNameSize - 1, 'n'));
}

TEST_F(ErrorState, RunTimeErrorQuotesTheScriptLine) {
  TempDir dir;
  // The lines end in CR LF, and the quoted text must come out without the CR.
  const std::string path = dir.File("s.zlt", "x := 1;\r\na := b;\r\nend\r\n");
  SetCurrentLinePos(2, 4, path.c_str());
  LogCapture log;
  CaptureStderr();
  RunTimeError("  bad \t");
  const std::string text = "bad\nLine 2 : a := b;\nFile : " + path;
  EXPECT_EQ(GetCapturedStderr(), "Runtime Error : " + text + "\n");
  // The log gets title and text as two entries; stderr gets them joined by " : ".
  EXPECT_EQ(log.errors, (std::vector<std::string>{"Runtime Error", text}));
  EXPECT_TRUE(GetRunTimeError());
  EXPECT_EQ(GetRunTimeErrorLine(), 2);
  EXPECT_EQ(platform::FromWx(GetRunTimeErrorFile()), path);
  // The message is printed stripped but kept as given after the line text.
  EXPECT_EQ(platform::FromWx(GetRunTimeErrorType()), "a := b; //   bad \t");

  // The user error flag is raised first to show that resetting the run-time error leaves it alone.
  SetUserError(true);
  ResetRunTimeError();
  EXPECT_FALSE(GetRunTimeError());
  EXPECT_EQ(GetRunTimeErrorLine(), 0);
  EXPECT_TRUE(GetRunTimeErrorFile().empty());
  EXPECT_TRUE(GetRunTimeErrorType().empty());
  EXPECT_TRUE(GetUserError());
}

TEST_F(ErrorState, LineTextStaysEmptyWhenTheLineCannotBeRead) {
  TempDir dir;
  const std::string shortFile = dir.File("short.zlt", "one\ntwo\n");
  const std::string longLine = dir.File("long.zlt", std::string(5000, 'q') + "\nnext\n");
  struct Case {
    std::string file;
    int line;
    std::string lineText;
  } cases[] = {
      {shortFile, 2, "two"},
      {shortFile, 3, ""},  // past the end
      {dir.path() + "/missing.zlt", 1, ""},
      {longLine, 1, std::string(kZeltFileNameSize - 1, 'q')},
      {longLine, 2, "next"},
  };
  for (const Case& c : cases) {
    SetCurrentLinePos(c.line, 1, c.file.c_str());
    LogCapture log;
    // Keeps the messages out of the test output; the text is thrown away, since the stored type is
    // what matters here.
    CaptureStderr();
    RunTimeError("m");
    GetCapturedStderr();
    EXPECT_EQ(platform::FromWx(GetRunTimeErrorType()), c.lineText + " // m") << c.file << c.line;
  }
}

TEST_F(ErrorState, RunTimeErrorFunctionForms) {
  TempDir dir;
  const std::string path = dir.File("s.zlt", "call(1)\n");
  LogCapture log;

  SetCurrentLinePos(1, 1, path.c_str());
  CaptureStderr();
  RunTimeErrorFunction("Wrong argument count", "GetPoint");
  const std::string withLine =
      "Wrong argument count\nError in function : GetPoint - line 1 : call(1)\nFile : " + path;
  EXPECT_EQ(GetCapturedStderr(), "Runtime Error : " + withLine + "\n");
  EXPECT_EQ(platform::FromWx(GetRunTimeErrorType()), "call(1)");  // the line text alone
  EXPECT_EQ(GetRunTimeErrorLine(), 1);

  SetCurrentLinePos(-1, 1, "f");
  CaptureStderr();
  RunTimeErrorFunction("m", "F");
  EXPECT_EQ(GetCapturedStderr(), "Runtime Error : m\nError in function : F\nFile : f\n");
  // One LogCapture spans both calls, so the entries of the first are still in front of those of
  // the second.
  EXPECT_EQ(log.errors, (std::vector<std::string>{"Runtime Error", withLine, "Runtime Error",
                                                  "m\nError in function : F\nFile : f"}));
  EXPECT_EQ(GetRunTimeErrorLine(), -1);
  EXPECT_TRUE(GetRunTimeError());
}

TEST_F(ErrorState, PercentSignsAreWrittenAsTheyStand) {
  TempDir dir;
  // Percent signs stand in the file name, the script line, the message and the function name. If
  // one of these texts were used as a printf format, the output would differ from what is expected
  // below.
  const std::string path = dir.File("p%s.zlt", "printf('%d %s %n');\n");
  SetCurrentLinePos(1, 1, path.c_str());
  LogCapture log;
  CaptureStderr();
  RunTimeError("100%d %s");
  RunTimeErrorFunction("%s%s%s", "f%d");
  ctRunTimeError("50%s");
  const std::string out = GetCapturedStderr();
  EXPECT_NE(out.find("100%d %s\nLine 1 : printf('%d %s %n');\nFile : " + path), std::string::npos);
  EXPECT_NE(out.find("%s%s%s\nError in function : f%d - line 1"), std::string::npos);
  EXPECT_NE(out.find("Run Time Error : 50%s\n"), std::string::npos);
  // The first two calls log a title and a text each and the last logs one entry, so index 1 is the
  // first text and index 4 is the checked error.
  ASSERT_EQ(log.errors.size(), 5u);
  EXPECT_EQ(log.errors[1], "100%d %s\nLine 1 : printf('%d %s %n');\nFile : " + path);
  EXPECT_EQ(log.errors[4], "Run Time Error : 50%s");
}

TEST_F(ErrorState, CheckedErrorsReportOnlyWhileDebugging) {
  LogCapture log;
  // With debugging off the call has no effect at all: no output, no log entry and no user error
  // flag.
  SetDebug(false);
  CaptureStderr();
  ctRunTimeError("quiet");
  EXPECT_EQ(GetCapturedStderr(), "");
  EXPECT_FALSE(GetUserError());
  EXPECT_TRUE(log.errors.empty());

  SetDebug(true);
  CaptureStderr();
  ctRunTimeError("loud");
  EXPECT_EQ(GetCapturedStderr(), "Run Time Error : loud\n");
  EXPECT_EQ(log.errors, std::vector<std::string>{"Run Time Error : loud"});
  EXPECT_TRUE(GetUserError());
  EXPECT_FALSE(GetRunTimeError());  // the last-error record is not touched
}

TEST_F(ErrorState, UserStopAndPause) {
  LogCapture log;
  CaptureStderr();
  // A null message prints nothing but still raises the user error flag, so the stop itself does
  // not depend on the text.
  UserStop(nullptr);
  EXPECT_EQ(GetCapturedStderr(), "");
  EXPECT_TRUE(GetUserError());

  ResetUserError();
  // The stop and its message work without debugging as well; what depends on debugging is the log
  // entry.
  SetDebug(false);
  CaptureStderr();
  UserStop("halt");
  EXPECT_EQ(GetCapturedStderr(), "User stop : halt\n");
  EXPECT_TRUE(GetUserError());
  EXPECT_TRUE(log.errors.empty());  // logged only while debugging
  SetDebug(true);
  CaptureStderr();
  UserStop("halt");
  GetCapturedStderr();
  EXPECT_EQ(log.errors, std::vector<std::string>{"User stop : halt"});

  ResetUserError();
  CaptureStderr();
  // The result follows the debug setting, but the text is printed either way, directly after the
  // prefix and without a space. Unlike a stop, a pause leaves the user error flag alone.
  EXPECT_TRUE(UserPause("here"));
  UserPause(nullptr);
  SetDebug(false);
  EXPECT_FALSE(UserPause("x"));
  EXPECT_EQ(GetCapturedStderr(), "User Pausehere\nUser Pause\nUser Pausex\n");
  EXPECT_FALSE(GetUserError());
}
