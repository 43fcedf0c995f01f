// Waiting while the window goes on with its events, and starting programs without a shell.
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>
#include <wx/frame.h>
#include <wx/timer.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "CoreBuiltinsSupport.h"

using namespace host_test;

namespace {

namespace fs = std::filesystem;

// Counts the ticks of a 20 ms timer.
class Ticks : public wxTimer {
 public:
  int count = 0;
  void Notify() override { ++count; }
};

// Polls every 20 ms for a file with content. Existence alone is not enough, because a shell
// redirection creates the file empty before the command writes to it.
bool AppearsWithin(const fs::path& path, std::chrono::seconds limit) {
  const auto end = std::chrono::steady_clock::now() + limit;
  while (std::chrono::steady_clock::now() < end) {
    if (fs::exists(path) && fs::file_size(path) > 0) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return false;
}

}  // namespace

TEST(WaitBuiltin, LastsItsTimeWhileTimersRunAndRefusesAReal) {
  Ticks ticks;
  // wxTimer ticks are delivered through the event loop, so the count rises only if Wait keeps
  // handling events. A 500 ms wait has room for about 25 ticks; asking for 5 leaves slack on a
  // busy machine.
  ticks.Start(20);
  const ScriptRun run = RunMain(
      "VAR t := GetTickCount(); Wait(500); probe(GetTickCount() - t);\n"
      "t := GetTickCount(); Wait(0); Wait(-5); probe(GetTickCount() - t);");
  ticks.Stop();
  ASSERT_FALSE(run.runTimeError) << run.errors;
  ASSERT_EQ(Probed().size(), 2u);
  EXPECT_GE(Probed()[0]->value(), 500);
  // Zero and negative times must return promptly: both calls together get less than 100 ms.
  EXPECT_LT(Probed()[1]->value(), 100);
  EXPECT_GE(ticks.count, 5);  // events went on during the wait

  const ScriptRun refused = RunMain("Wait(0.5); PRINT 'after';");
  EXPECT_TRUE(refused.runTimeError);
  EXPECT_NE(refused.errors.find("Wrong type or number of argument"), std::string::npos);
  // The error ends the script, so the PRINT after the refused call never runs.
  EXPECT_EQ(refused.out.find("after"), std::string::npos);
}

TEST(ExecBuiltin, StartsAFoundProgramAtOnceAndAMissingOneNot) {
  char folder[] = "/tmp/host exec XXXXXX";  // a blank in the program's own path
  const fs::path dir = mkdtemp(folder);
  const fs::path program = dir / "write it";
  // The script writes each argument followed by a bar to a file named after itself, which makes
  // the argument boundaries visible: one "two three" must arrive as two arguments and give one|two
  // three|.
  std::ofstream(program) << "#!/bin/sh\nprintf '%s|' \"$@\" > \"$0.out\"\n";
  fs::permissions(program, fs::perms::owner_all);
  std::ofstream(dir / "plain") << "not executable";
  // Five cases in order: a runnable script, an unknown name, a file without execute permission, a
  // directory, and a program found by its bare name.
  const ScriptRun run = RunMain("probe(exec('" + program.string() +
                                "', 'one \"two three\"', TRUE));\n"
                                "probe(exec('no-such-program-here', '', FALSE));\n"
                                "probe(exec('" +
                                (dir / "plain").string() +
                                "', '', TRUE));\n"
                                "probe(exec('" +
                                dir.string() +
                                "', '', TRUE));\n"
                                "probe(exec('sleep', '5', TRUE));");
  ASSERT_FALSE(run.runTimeError) << run.errors;
  ASSERT_EQ(Probed().size(), 5u);
  // The result has the boolean type, yet its value carries the process id, which is used below to
  // end the sleep.
  EXPECT_EQ(Probed()[0]->type(), kTypeBool);
  EXPECT_GT(Probed()[0]->value(), 0);
  EXPECT_EQ(Probed()[1]->value(), 0);
  EXPECT_EQ(Probed()[2]->value(), 0);
  EXPECT_EQ(Probed()[3]->value(), 0);
  const auto pid = pid_t(Probed()[4]->value());  // found through PATH, not waited for
  EXPECT_GT(pid, 0);
  // The guard matters: kill with 0 or a negative id signals whole groups of processes, possibly
  // including this test.
  if (pid > 0) kill(pid, SIGTERM);
  const fs::path out = program.string() + ".out";
  // The program runs on its own after exec returns, so its output has to be waited for before it
  // is read.
  ASSERT_TRUE(AppearsWithin(out, std::chrono::seconds(10)));
  std::ifstream in(out);
  const std::string arguments((std::istreambuf_iterator<char>(in)), {});
  EXPECT_EQ(arguments, "one|two three|");
  fs::remove_all(dir);
}
