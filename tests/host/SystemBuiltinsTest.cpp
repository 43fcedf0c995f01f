// The system built-ins that need no window: dates and clocks, commands, the environment and
// the script's arguments, ending the run or the program, the checking switch, the version; and
// the files set's registration.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <ctime>
#include <iterator>

#include "CoreBuiltinsSupport.h"
#include "FileBuiltinsSupport.h"

using namespace host_test;
using namespace core_test;
using namespace files_test;

namespace {

// Runs short scripts through the host and checks what the system built-ins leave behind: probed
// values, printed output, error text and requests made to the frame. Several tests put PRINT
// 'after' behind the call under test, so that word in the output tells whether the script went on.
// The checking switch outlives a run, so it is turned back on after each test. The registration
// test instead compares the host's function list with a table.
class SystemBuiltins : public HostTest {
 protected:
  void TearDown() override {
    SetDebug(true);
    HostTest::TearDown();
  }
};

}  // namespace

TEST_F(SystemBuiltins, TheFilesSetRegistersItsTwentyThreeNamesInOrder) {
  // Each entry is a name, a space, a one-digit argument count and a P for a procedure: "Wait 1P"
  // is a procedure with one argument, "FileExists 1" a function with one.
  const char* const names[] = {"GetFileName 2",          "GetNewFileName 1",
                               "GetWindowsDirectory 0",  "GetOsDirectory 0",
                               "GetCurrentDirectory 0",  "GetProgDirectory 0",
                               "GetSourceDirectory 0",   "GetUserDirectory 0",
                               "GetFileList 2",          "SelectFileList 2",
                               "GetTempDirectory 0",     "GetDirectory 2",
                               "SetCurrentDirectory 1P", "Wait 1P",
                               "GetTickCount 0",         "FileExists 1",
                               "GetDirectoryList 3",     "Installlibrary 1",
                               "loadlibrary 1",          "getLibraryfunctions 1",
                               "getLibraryname 1",       "getlibrarydescription 1",
                               "closelibrary 1"};
  RunMain("");  // starts the host
  wxArrayString registered;
  GetRegisteredFunctionNames(registered);
  // Registered names are lower-cased. The set is expected as one unbroken block, so the first
  // name's position fixes the rest: entry i must sit at first + i.
  const int first = registered.Index("getfilename");
  ASSERT_GE(first, 0);
  ASSERT_GE(registered.size(), size_t(first) + std::size(names));
  for (size_t i = 0; i < std::size(names); ++i) {
    const std::string entry = names[i];
    const std::string name = entry.substr(0, entry.find(' '));
    EXPECT_EQ(registered[first + i].utf8_string(), wxString(name).Lower().utf8_string()) << i;
    XUserFunction* f = FileSetNode(name);
    ASSERT_NE(f, nullptr) << name;
    EXPECT_EQ(f->Args(), entry[entry.find(' ') + 1] - '0') << name;
    EXPECT_EQ(f->isProc, entry.back() == 'P' ? 1 : 0) << name;
  }
  // The two names of each pair are aliases, served by one callback.
  EXPECT_EQ(FileSetNode("GetFileList")->callback, FileSetNode("SelectFileList")->callback);
  EXPECT_EQ(FileSetNode("GetWindowsDirectory")->callback, FileSetNode("GetOsDirectory")->callback);
}

TEST_F(SystemBuiltins, DatesComeFromDayFirstTextsDayNumbersOrToday) {
  // 739966 is 16 December 2026 counted from 1 January of year 1 as day 1.
  const ScriptRun run = RunMain(
      "probe(date('16/12/2026')); probe(date(739966)); probe(date(NIL)); probe(date(1.5));\n"
      "probe(date('" +
      std::string(400, '7') + "')); probe(getdatetime());");
  ASSERT_FALSE(run.runTimeError) << run.errors;
  // Fatal, because the indexing below would run past the end if a probe were missing.
  ASSERT_EQ(Probed().size(), 6u);
  for (int i = 0; i < 2; ++i) {
    const auto& d = static_cast<const CDate&>(*Probed()[i]);
    ASSERT_EQ(d.type(), kTypeDate);
    EXPECT_EQ(d.Day(), 16) << i;
    EXPECT_EQ(d.Month(), 12) << i;
    EXPECT_EQ(d.Year(), 2026) << i;
  }
  const CDate today;
  // NIL and 1.5, which is no whole day number, both fall back to today.
  for (int i = 2; i < 4; ++i) {
    const auto& d = static_cast<const CDate&>(*Probed()[i]);
    EXPECT_EQ(d.i(), today.i()) << i;
  }
  // A text of 400 digits must still give a value of date type; which date it holds is left open.
  EXPECT_EQ(Probed()[4]->type(), kTypeDate);
  const std::string now = Text(*Probed()[5]);
  // The layout is that of ctime without its newline, as in "Wed Dec 16 09:05:07 2026": 24
  // characters, colons at 13 and 16, the year from 20.
  ASSERT_EQ(now.size(), 24u) << now;
  EXPECT_EQ(now.substr(20), std::to_string(today.Year()));
  EXPECT_EQ(now[13], ':');
  EXPECT_EQ(now[16], ':');
}

TEST_F(SystemBuiltins, CommandsEnvironmentAndArgumentsAnswerPlainValues) {
  // Both variables are fixed here so that the environment the tests were started in cannot decide
  // the result.
  setenv("VARODYN_TEST_SET", "v a l", 1);
  unsetenv("VARODYN_TEST_UNSET");
  const ScriptRun run = RunMain(
      "probe(system('exit 3')); probe(system('true')); probe(getenv('VARODYN_TEST_SET'));\n"
      "probe(getenv('VARODYN_TEST_UNSET')); probe(argc()); probe(argv(0)); probe(argv(-1));\n"
      "probe(GETVERSIONNUMBER()); probe(GETHOST()); probe(GETVERSION());");
  ASSERT_FALSE(run.runTimeError) << run.errors;
  ASSERT_EQ(Probed().size(), 10u);
  // This is the command's own exit code, not the raw wait status, which would be 768 (3 * 256).
  EXPECT_EQ(Probed()[0]->value(), 3);
  EXPECT_EQ(Probed()[1]->value(), 0);
  EXPECT_EQ(Text(*Probed()[2]), "v a l");
  EXPECT_EQ(Text(*Probed()[3]), "");
  // With no script arguments the count is 0, and asking for one, even at a negative index, gives
  // an empty text instead of an error.
  EXPECT_EQ(Probed()[4]->value(), 0);
  EXPECT_EQ(Text(*Probed()[5]), "");
  EXPECT_EQ(Text(*Probed()[6]), "");
  EXPECT_EQ(Probed()[7]->type(), kTypeReal);
  EXPECT_EQ(Probed()[7]->value(), 5.1);
  EXPECT_EQ(Probed()[8]->type(), kTypeNumber);
  EXPECT_EQ(Probed()[8]->value(), 10);
  const std::string banner = Text(*Probed()[9]);
  EXPECT_EQ(banner.rfind("     Zelt", 0), 0u) << banner;
  EXPECT_NE(banner.find("5.0"), std::string::npos);
  EXPECT_EQ(banner.substr(banner.size() - 2), "\n\n");
}

TEST_F(SystemBuiltins, CreditsWriteTheBannerAndTheParserGeneratorsLine) {
  const ScriptRun run = RunMain("CREDITS(); PRINT 'after';");
  ASSERT_FALSE(run.runTimeError) << run.errors;
  EXPECT_EQ(run.out.rfind("     Zelt", 0), 0u) << run.out;
  EXPECT_NE(run.out.find("Berkeley YACC"), std::string::npos) << run.out;
  // The line break before the word shows that the credits end their last line before PRINT writes.
  EXPECT_NE(run.out.find("\nafter"), std::string::npos) << run.out;
}

TEST_F(SystemBuiltins, StopEndsTheRunWithItsNoticeAndNoRunTimeError) {
  struct Case {
    const char* call;
    const char* notice;
  };
  // The bare call comes first: a slot keeps its last argument, so after stop(5) a bare stop()
  // would not show the default notice.
  for (const Case& c : {Case{"stop()", "User stop : User Stop"}, Case{"stop(5)", "User stop : 5"},
                        Case{"stop('why')", "User stop : why"}}) {
    const ScriptRun run = RunMain(std::string(c.call) + "; PRINT 'after';");
    EXPECT_FALSE(run.runTimeError) << c.call;
    // The notice goes to the error text although the run does not count as failed, so the two are
    // checked separately.
    EXPECT_NE(run.errors.find(c.notice), std::string::npos) << c.call << run.errors;
    EXPECT_EQ(run.out.find("after"), std::string::npos) << c.call;
  }
  EXPECT_EQ(frame.Count("RequestQuit"), 0);
}

TEST_F(SystemBuiltins, QuitWithATextIsARunTimeErrorAndWithoutOneClosesTheFrameAfterTheRun) {
  ScriptRun run = RunMain("quit('bad input'); PRINT 'after';");
  EXPECT_TRUE(run.runTimeError);
  EXPECT_NE(run.errors.find("bad input"), std::string::npos) << run.errors;
  EXPECT_EQ(run.out.find("after"), std::string::npos);
  // The frame's count runs on through the test, so this 0 is what ties the 1 at the end to the
  // second script.
  EXPECT_EQ(frame.Count("RequestQuit"), 0);

  // The process goes on (the test runs on); the run ends quietly and the frame is asked once.
  // (A call without argument reuses the slot's last value, as every built-in's slot does.)
  run = RunMain("quit(NIL); PRINT 'after';");
  EXPECT_FALSE(run.runTimeError) << run.errors;
  EXPECT_EQ(run.out.find("after"), std::string::npos);
  EXPECT_EQ(run.errors.find("User stop"), std::string::npos) << run.errors;
  EXPECT_EQ(frame.Count("RequestQuit"), 1);
}

TEST_F(SystemBuiltins, CheckOnDecidesWhetherAnIndexErrorEndsTheScript) {
  // Deleting at index 5 of a two-element array is the index error. Both runs share these
  // statements, so only the switch differs.
  const std::string indexError = "VAR a := array(2); probe(adel(a, 5)); PRINT 'after';";
  ScriptRun run = RunMain("checkon(FALSE); " + indexError);
  EXPECT_EQ(run.out, "after") << run.errors;
  EXPECT_FALSE(GetDebug());  // it stays as the script set it
  // The switch goes off and on again within one script, so the last call before the error decides.
  run = RunMain("checkon(FALSE); checkon(TRUE); " + indexError);
  EXPECT_EQ(run.out.find("after"), std::string::npos);
  EXPECT_TRUE(GetDebug());
}

TEST_F(SystemBuiltins, ArgumentsOfAnotherTypeAreRefused) {
  // Near misses are refused too: a real 0.0 as argv's index, a number for checkon's truth value, a
  // number as exec's second or third argument.
  for (const char* call : {"x := argv(0.0)", "checkon(1)", "x := system(3)", "x := getenv(NIL)",
                           "x := exec('true', '', 1)", "x := exec('true', 1, TRUE)"}) {
    const ScriptRun run = RunMain(std::string("VAR x; ") + call + "; PRINT 'after';");
    EXPECT_TRUE(run.runTimeError) << call;
    EXPECT_NE(run.errors.find("Wrong type or number of argument"), std::string::npos) << call;
    EXPECT_EQ(run.out.find("after"), std::string::npos) << call;
  }
}
