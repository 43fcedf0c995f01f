// The stop request: a script that never ends on its own is stopped at its next loop pass or
// call, with the run-time error "Script stopped by the user", and the engine runs the next
// script as usual. Also Ctrl+C in the console runner.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <string>
#include <thread>

#include "ScriptTestSupport.h"
#include "script/CalcPlus.h"
#include "script/StopRequest.h"
#include "script/tree/FunctionRegistry.h"

extern char** environ;

using zelt_test::EngineTest;
using zelt_test::TempDir;

namespace {

// A host procedure that asks for a stop, as a window's Stop command would while it runs.
int AskStop(XUserFunction*) {
  ZeltRequestStop();
  return 0;
}

// A host procedure that asks for a poll, as the host's ticking thread does.
int AskPoll(XUserFunction*) {
  ZeltRequestPoll();
  return 0;
}

// The host's poll hook: counts its calls and asks for a stop at the third.
int g_polls = 0;
void PollAndStopAtTheThird() {
  if (++g_polls == 3) ZeltRequestStop();
}

class StopRequestTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    ZeltClearStop();
    RegProc("zt_ask_stop", AskStop, 0);
    RegProc("zt_ask_poll", AskPoll, 0);
    g_polls = 0;
  }
  void TearDown() override {
    ZeltSetPollHook(nullptr);
    ZeltClearStop();
    EngineTest::TearDown();
  }

  // Runs source as a whole script: 0 when it compiled and linked.
  int Run(const std::string& source) {
    CalcPlus parser(dir.File("script.zlt", source).c_str());
    SetParser(&parser);
    int count = 0;
    const int result = parser.Run(reports, count, kMax);
    SetParser(nullptr);
    if (result != 0 && count > 0) ADD_FAILURE() << reports[0].line << ": " << reports[0].message;
    return result;
  }

  bool StoppedByUser() const {
    return GetRunTimeError() &&
           platform::FromWx(GetRunTimeErrorType()).find("Script stopped by the user") !=
               std::string::npos;
  }

  // After a stop the request is gone and a plain script runs cleanly.
  void ExpectEngineUsable() {
    EXPECT_FALSE(ZeltStopRequested());
    ResetRunTimeError();
    testing::internal::CaptureStdout();
    EXPECT_EQ(Run("PROCEDURE MAIN() VAR i, s := 0; FOR i := 1 TO 4 DO s := s + i; END; PRINT s; END;"),
              0);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "10");
    EXPECT_FALSE(GetRunTimeError());
  }

  static constexpr int kMax = 10;
  TErrorReport reports[kMax] = {};
  TempDir dir;
};

TEST_F(StopRequestTest, EndlessScriptsStopAtTheNextPassOrCall) {
  struct Case {
    const char* what;
    const char* source;
  };
  const Case cases[] = {
      {"WHILE", "PROCEDURE MAIN() WHILE TRUE DO zt_ask_stop(); END; END;"},
      {"counted FOR", "PROCEDURE MAIN() VAR i; FOR i := 1 TO 2000000000 DO zt_ask_stop(); END; END;"},
      {"FOR with a test", "PROCEDURE MAIN() VAR i; FOR (i := 0; i >= 0; i++) zt_ask_stop(); END; END;"},
      {"EXIT never reached",
       "PROCEDURE MAIN() VAR n := 0; WHILE TRUE DO n := n + 1; IF n = 3 THEN zt_ask_stop(); END;"
       " IF n < 0 THEN EXIT; END; END; END;"},
      // No loop at all: only the call check can end it (before the recursion stack runs out).
      {"recursion", "FUNCTION down(n) zt_ask_stop(); RETURN down(n + 1); END;\n"
                    "PROCEDURE MAIN() down(0); END;"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ResetRunTimeError();
    EXPECT_EQ(Run(c.source), 0);
    EXPECT_TRUE(StoppedByUser()) << platform::FromWx(GetRunTimeErrorType());
    ExpectEngineUsable();
  }
}

TEST_F(StopRequestTest, AnotherThreadStopsALoopThatCallsNothing) {
  std::thread stopper([] {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    ZeltRequestStop();
  });
  EXPECT_EQ(Run("PROCEDURE MAIN() VAR n := 0; WHILE TRUE DO n := n + 1; END; END;"), 0);
  stopper.join();
  EXPECT_TRUE(StoppedByUser());
  ExpectEngineUsable();
}

TEST_F(StopRequestTest, ARequestLeftFromBeforeTheRunDoesNotStopTheNextScript) {
  ZeltRequestStop();
  testing::internal::CaptureStdout();
  EXPECT_EQ(Run("PROCEDURE MAIN() VAR i, s := 0; FOR i := 1 TO 4 DO s := s + i; END; PRINT s; END;"),
            0);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "10");
  EXPECT_FALSE(GetRunTimeError());
}

// A poll asked for calls the host's hook once at the next pass or call, and the script goes on;
// a stop asked from the hook ends it there.
TEST_F(StopRequestTest, APollCallsTheHostsHookAndMayStop) {
  ZeltSetPollHook(PollAndStopAtTheThird);
  testing::internal::CaptureStdout();
  EXPECT_EQ(Run("PROCEDURE MAIN() VAR n := 0; WHILE TRUE DO n := n + 1; PRINT n; zt_ask_poll(); "
                "END; END;"),
            0);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "123");
  EXPECT_EQ(g_polls, 3);
  EXPECT_TRUE(StoppedByUser());
  // Without a hook a poll changes nothing.
  ZeltSetPollHook(nullptr);
  ZeltRequestPoll();
  ExpectEngineUsable();
}

// Polls asked for from another thread as fast as it can: the script's result is untouched.
TEST_F(StopRequestTest, PollsFromAnotherThreadLeaveTheResult) {
  ZeltSetPollHook([] { ++g_polls; });
  std::atomic<bool> done{false};
  std::thread poller([&done] {
    while (!done) ZeltRequestPoll();
  });
  testing::internal::CaptureStdout();
  const int result = Run(
      "FUNCTION sum(n) IF n = 0 THEN RETURN 0; END; RETURN n + sum(n - 1); END;\n"
      "PROCEDURE MAIN() VAR i, s := 0; FOR i := 1 TO 20000 DO s := s + sum(3); END; PRINT s; END;");
  done = true;
  poller.join();
  EXPECT_EQ(result, 0);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "120000");
  EXPECT_FALSE(GetRunTimeError());
  EXPECT_GT(g_polls, 0);
}

#ifdef ZELT_RUN
// Ctrl+C in the console runner stops the script through the request: the runner reports it
// and ends with the run-time error status, not killed by the signal.
TEST_F(StopRequestTest, ConsoleRunnerStopsOnInterrupt) {
  const std::string script = dir.File("endless.zlt", "PROCEDURE MAIN() WHILE TRUE DO END; END;\n");
  const std::string out = dir.Path("out.txt");
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  // Ignored until the runner sets its handler, so that an early signal cannot kill it.
  posix_spawnattr_t attr;
  posix_spawnattr_init(&attr);
  sigset_t none;
  sigemptyset(&none);
  posix_spawnattr_setsigdefault(&attr, &none);
  posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSIGDEF);
  struct sigaction ignore = {}, previous = {};
  ignore.sa_handler = SIG_IGN;
  sigaction(SIGINT, &ignore, &previous);
  char* argv[] = {const_cast<char*>(ZELT_RUN), const_cast<char*>(script.c_str()), nullptr};
  pid_t pid = 0;
  const int spawned = posix_spawn(&pid, ZELT_RUN, &actions, &attr, argv, environ);
  sigaction(SIGINT, &previous, nullptr);
  posix_spawn_file_actions_destroy(&actions);
  posix_spawnattr_destroy(&attr);
  ASSERT_EQ(spawned, 0);
  int status = 0;
  for (int i = 0; i < 600 && waitpid(pid, &status, WNOHANG) == 0; ++i) {
    kill(pid, SIGINT);
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    status = -1;
  }
  if (status == -1) {
    kill(pid, SIGKILL);
    waitpid(pid, &status, 0);
    FAIL() << "the runner did not stop";
  }
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 2);
  EXPECT_NE(zelt_test::ReadBytes(out).find("Script stopped by the user"), std::string::npos)
      << zelt_test::ReadBytes(out);
}
#endif

}  // namespace
