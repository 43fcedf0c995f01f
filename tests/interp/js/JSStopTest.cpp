// Ending runs that do not end: the Stop button of the running script's window, and the
// watchdog for loops that pass no check point. A run after them works as before.
#include <gtest/gtest.h>
#include <wx/button.h>
#include <wx/time.h>
#include <wx/timer.h>

#include <chrono>
#include <thread>

#include "JSTestSupport.h"
#include "interp/js/JSErrors.h"
#include "interp/js/JSGuard.h"
#include "interp/js/JSPrompts.h"
#include "interp/js/JSRunner.h"
#include "interp/js/JSStopWindow.h"

namespace {

// Presses Stop in the running script's window as soon as it shows, from a timer that fires
// during the run's safe yields.
class StopPresser {
 public:
  StopPresser() {
    m_timer.Bind(wxEVT_TIMER, [this](wxTimerEvent&) {
      auto* window = static_cast<JSStopWindow*>(GetJSStopWindow());
      if (!window || m_pressed) return;
      m_label = wxWindow::FindWindowByLabel(label, window) != nullptr;
      wxCommandEvent click(wxEVT_BUTTON, window->GetStopButton()->GetId());
      click.SetEventObject(window->GetStopButton());
      window->GetStopButton()->GetEventHandler()->ProcessEvent(click);
      m_pressed = true;
    });
    m_timer.Start(20);
  }
  wxString label;
  bool Pressed() const { return m_pressed; }
  bool LabelSeen() const { return m_label; }

 private:
  wxTimer m_timer;
  bool m_pressed = false;
  bool m_label = false;
};

}  // namespace

TEST(JSStop, StopButtonEndsAnAllocatingLoop) {
  QuickWatchdog limits(10);
  ScriptFolder folder;
  RecordingJSFrame frame;
  StopPresser presser;
  presser.label = "Running endless.js";
  const std::string path = folder.Write("endless.js", "var a;\nwhile (true) { a = [1, 2, 3]; }\n");
  EXPECT_FALSE(RunJSScript(path.c_str(), true, nullptr, nullptr, nullptr, &frame));
  EXPECT_TRUE(presser.Pressed());
  EXPECT_TRUE(presser.LabelSeen());
  EXPECT_EQ(GetJSLastErrorMessage(), "Script stopped by the user");
  ASSERT_EQ(GetJSErrorCount(), 1);
  EXPECT_EQ(GetJSErrorList()[0].line, 2);
  EXPECT_EQ(GetJSStopWindow(), nullptr);
  // The "RunTime Errors" page says why, not "(value)".
  EXPECT_NE(frame.errors.Find("Script stopped by the user"), wxNOT_FOUND) << frame.errors;
  EXPECT_EQ(frame.errors.Find("(value)"), wxNOT_FOUND) << frame.errors;
}

TEST(JSStop, CatchingTheStopDoesNotKeepTheRunGoing) {
  QuickWatchdog limits(10);
  ScriptFolder folder;
  RecordingJSFrame frame;
  StopPresser presser;
  // Every check point after Stop raises, also the one of the catch block's own scope.
  const std::string path =
      folder.Write("stubborn.js", "while (true) { try { var a = [1]; } catch (e) {} }\n");
  EXPECT_FALSE(RunJSScript(path.c_str(), true, nullptr, nullptr, nullptr, &frame));
  EXPECT_TRUE(presser.Pressed());
  EXPECT_EQ(GetJSLastErrorMessage(), "Script stopped by the user");
}

TEST(JSStop, WatchdogEndsLoopsWithoutCheckPoints) {
  QuickWatchdog limits(0.3);
  ScriptFolder folder;
  {
    RecordingJSFrame frame;
    const std::string path = folder.Write("spin.js", "var i = 0;\nwhile (true) { i = i + 1; }\n");
    EXPECT_FALSE(RunJSScript(path.c_str(), true, nullptr, nullptr, nullptr, &frame));
    EXPECT_EQ(GetJSLastErrorMessage(), "Script stopped: no progress for 0.3 s");
    EXPECT_NE(frame.errors.Find("Script stopped: no progress for 0.3 s"), wxNOT_FOUND);
  }
  RecordingJSFrame frame;
  const std::string path = folder.Write(
      "after.js", "var v = new Int8Vector(2);\nv.set(1, 200);\nif (v.get(1) != -56) throw 1;\n");
  EXPECT_TRUE(RunJSScript(path.c_str(), true, nullptr, nullptr, nullptr, &frame)) << frame.errors;
  EXPECT_EQ(GetJSErrorCount(), 0);
}

// A file that load runs is no host work of its own: the watchdog ends a loop in it as well.
TEST(JSStop, WatchdogEndsALoopInALoadedFile) {
  QuickWatchdog limits(0.3);
  ScriptFolder folder;
  RecordingJSFrame frame;
  folder.Write("spin.js", "var i = 0;\nwhile (true) { i = i + 1; }\n");
  const std::string path = folder.Write("main.js", "load('spin.js');\nprint('not reached');\n");
  EXPECT_FALSE(RunJSScript(path.c_str(), true, nullptr, nullptr, nullptr, &frame));
  EXPECT_EQ(GetJSLastErrorMessage(), "Script stopped: no progress for 0.3 s");
  EXPECT_TRUE(frame.console.empty());
}

// The time a user takes to answer a question is no hang of the script.
TEST(JSStop, ASlowAnswerIsNoHang) {
  QuickWatchdog limits(0.3);
  const JSMessageQuestion saved = JSMessagePrompt();
  JSMessagePrompt() = [](const wxString&, const wxString&, long) {
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    return wxYES;
  };
  ScriptFolder folder;
  RecordingJSFrame frame;
  const std::string path = folder.Write(
      "ask.js", "var yes = confirm('go on?');\nvar n = 0;\nfor (var i = 0; i < 20000; i++) n += i;\n"
                "print(yes, n);\n");
  EXPECT_TRUE(RunJSScript(path.c_str(), true, nullptr, nullptr, nullptr, &frame)) << frame.errors;
  EXPECT_EQ(frame.console, "true199990000\n");
  JSMessagePrompt() = saved;
}

TEST(JSStop, StopEndsALongSleep) {
  QuickWatchdog limits(10);
  ScriptFolder folder;
  RecordingJSFrame frame;
  StopPresser presser;
  const std::string path = folder.Write("sleep.js", "Vd.MilliSleep(60000);\n");
  const wxLongLong start = wxGetLocalTimeMillis();
  EXPECT_FALSE(RunJSScript(path.c_str(), true, nullptr, nullptr, nullptr, &frame));
  EXPECT_TRUE(presser.Pressed());
  EXPECT_EQ(GetJSLastErrorMessage(), "Script stopped by the user");
  EXPECT_LT((wxGetLocalTimeMillis() - start).ToDouble(), 30000.0);
}
