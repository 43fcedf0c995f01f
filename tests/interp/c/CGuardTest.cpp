// Faulty and endless C scripts end their run and leave the program going; outside a run the
// program's own signal handlers are back.
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>
#include <wx/button.h>
#include <wx/timer.h>

#include <chrono>
#include <cstdlib>
#include <cstring>

#include "CTestSupport.h"
#include "LowMemoryChild.h"
#include "interp/c/CGuard.h"
#include "interp/c/CHostCalls.h"
#include "interp/c/CRunner.h"
#include "interp/js/JSGuard.h"
#include "interp/js/JSStopWindow.h"
#include "platform/gui/TitleBarWidth.h"

namespace {

int RunSource(const ScriptFolder& folder, const std::string& source) {
  const std::string path = folder.Write("script.c", source);
  return PicocRunFile(path.c_str(), kTestStack, 1);
}

void* HandlerOf(int signal) {
  struct sigaction sa;
  sigaction(signal, nullptr, &sa);
  return (sa.sa_flags & SA_SIGINFO) ? reinterpret_cast<void*>(sa.sa_sigaction)
                                    : reinterpret_cast<void*>(sa.sa_handler);
}

}  // namespace

TEST(CGuard, FaultsEndTheRunAndTheProgramGoesOn) {
  ScriptFolder folder;
  const struct {
    const char* name;
    const char* body;
    const char* record;
  } cases[] = {
      {"wild write", "*(volatile int*)16 = 1;", "the C script was stopped by signal 11 (SIGSEGV)"},
      {"endless recursion", "return deeper(1);", "the C script was stopped by signal 11 (SIGSEGV)"},
      {"division by zero", "volatile int zero = 0; return 1 / zero;",
       "the C script was stopped by signal 8 (SIGFPE)"},
      {"illegal instruction", "__asm__(\"ud2\");", "the C script was stopped by signal 4 (SIGILL)"},
      {"bus error", "raise(SIGBUS);", "the C script was stopped by signal 7 (SIGBUS)"},
  };
  void* const before = HandlerOf(SIGSEGV);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ConsoleCapture console;
    EXPECT_EQ(RunSource(folder, std::string("#include <signal.h>\n"
                                            "int deeper(int n) { volatile char pad[64]; pad[0] = n; "
                                            "return deeper(n + 1) + pad[0]; }\n"
                                            "int main(void) { ") +
                                    c.body + " return 0; }\n"),
              1);
    EXPECT_EQ(ReadRecord().message, c.record);
    EXPECT_NE(console.Text().find(std::string(c.record) + ": save your data now"), std::string::npos);
    EXPECT_EQ(HandlerOf(SIGSEGV), before);
  }
  EXPECT_EQ(RunSource(folder, "int main(void) { return 6; }\n"), 6);
}

TEST(CGuard, WatchdogEndsLoopsOnTheirWayThroughTheScriptsOwnCode) {
  QuickWatchdog limits(0.2);
  ScriptFolder folder;
  // Left inside rand, the C library's lock would stay taken and the program would hang.
  for (const char* loop : {"for (;;) {}", "for (;;) rand();", "for (;;) usleep(1000000);"}) {
    SCOPED_TRACE(loop);
    ConsoleCapture console;
    EXPECT_EQ(RunSource(folder, std::string("#include <stdlib.h>\n#include <unistd.h>\nint main(void) { ") +
                                    loop + " }\n"),
              1);
    // The Log says why, as the Errors page does.
    EXPECT_EQ(console.Text(),
              "\nScript stopped: no progress for 0.2 s\n\nProgram exits with return value =  1\n");
    EXPECT_EQ(ReadRecord().message, "Script stopped: no progress for 0.2 s");
    std::rand();
  }
  EXPECT_EQ(RunSource(folder, "int main(void) { return 6; }\n"), 6);
}

namespace {
bool g_hostReturned = false;
// A host function that takes longer than the watchdog allows, passing no check point.
extern "C" void SlowHostCall() {
  const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(500);
  while (std::chrono::steady_clock::now() < end) {
  }
  g_hostReturned = true;
}
}  // namespace

TEST(CGuard, WatchdogLetsAHostCallReturnBeforeItEndsTheRun) {
  QuickWatchdog limits(0.1);
  ScriptFolder folder;
  SetCHostApiSymbols({{"SlowHostCall", reinterpret_cast<const void*>(&SlowHostCall)}});
  g_hostReturned = false;
  EXPECT_EQ(RunSource(folder, "void SlowHostCall(void);\nint main(void) { SlowHostCall(); for (;;) {} }\n"), 1);
  SetCHostApiSymbols({});
  EXPECT_TRUE(g_hostReturned);
  EXPECT_EQ(ReadRecord().message, "Script stopped: no progress for 0.1 s");
}

TEST(CGuard, StopButtonEndsARunAtItsNextCheckPoint) {
  QuickWatchdog limits(30);
  ScriptFolder folder;
  bool pressed = false;
  wxString title, label;
  int width = 0;
  wxTimer timer;
  timer.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
    auto* window = static_cast<JSStopWindow*>(GetCStopWindow());
    if (!window || pressed) return;
    title = window->GetTitle();
    width = window->GetSize().x;
    label = wxWindow::FindWindowByLabel("Running loop.c", window) ? "found" : "";
    wxCommandEvent click(wxEVT_BUTTON, window->GetStopButton()->GetId());
    click.SetEventObject(window->GetStopButton());
    window->GetStopButton()->GetEventHandler()->ProcessEvent(click);
    pressed = true;
  });
  timer.Start(20);
  const std::string path = folder.Write("loop.c", "#include <stdio.h>\nint main(void) { for (;;) printf(\"\"); }\n");
  ConsoleCapture console;
  EXPECT_EQ(PicocRunFile(path.c_str(), kTestStack, 1), 1);
  EXPECT_TRUE(pressed);
  EXPECT_EQ(title, "C script");
  // As wide as a window manager needs to show the whole title (it showed "...").
  EXPECT_GE(width, TitleBarWidth(title));
  EXPECT_EQ(label, "found");
  EXPECT_EQ(ReadRecord().message, "Script stopped by the user");
  EXPECT_NE(
      console.Text().find("\nScript stopped by the user\n\nProgram exits with return value =  1\n"),
      std::string::npos);
  EXPECT_EQ(GetCStopWindow(), nullptr);
}

TEST(CGuard, CheckPointsAndExitOutsideARunDoNothing) {
  CCheckPoint();
  EndCScript(3);
  SUCCEED();
}

// A child of the script's fork() ends where it leaves the script's code, with the script's
// status, by returning from main, by exit or by a fault; only the program's process comes back.
TEST(CGuard, AForkedChildNeverComesBackIntoTheProgram) {
  ScriptFolder folder;
  const pid_t program = getpid();
  for (const char* child : {"return 7;", "exit(7);", "*(volatile int*)16 = 1; return 0;"}) {
    SCOPED_TRACE(child);
    ConsoleCapture console;
    const int result = RunSource(
        folder, std::string("#include <stdio.h>\n#include <stdlib.h>\n#include <unistd.h>\n"
                            "#include <sys/wait.h>\nint main(void) {\n  int status = 0;\n"
                            "  int pid = fork();\n  if (pid == 0) { ") +
                    child +
                    " }\n  waitpid(pid, &status, 0);\n"
                    "  printf(\"%d %d\", WIFEXITED(status), WEXITSTATUS(status));\n  return 3;\n}\n");
    ASSERT_EQ(getpid(), program);  // a child that came back would go on with the tests
    EXPECT_EQ(result, 3);
    const std::string expected = std::string(child).find("16") != std::string::npos ? "1 1" : "1 7";
    EXPECT_EQ(console.Text(), expected);
  }
}

// A host call whose work the machine cannot give memory for (here printf with a width of 1.5
// thousand million) ends the run with a record that says so; the next script runs.
TEST(CGuard, MemoryAHostCallCannotHaveEndsTheRun) {
  ScriptFolder folder;
  const std::string failure = InLowMemoryChild([&]() -> std::string {
    NoWindowsInThisProcess();
    ConsoleCapture console;
    const int result = RunSource(folder, "#include <stdio.h>\nint main(void) { printf(\"%1500000000d\", 1); return 0; }\n");
    if (result != 1) return "result " + std::to_string(result);
    const std::string message = ReadRecord().message;
    if (message.rfind("Not enough memory to ", 0) != 0) return "record: " + message;
    if (console.Text().find(message) == std::string::npos) return "console: " + console.Text();
    if (RunSource(folder, "int main(void) { return 6; }\n") != 6) return "the next script did not run";
    return "";
  });
  EXPECT_EQ(failure, "");
}
