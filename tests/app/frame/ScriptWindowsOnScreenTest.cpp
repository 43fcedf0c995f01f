// What a running script shows on the screen, read back from the screen: every question, refusal
// and message comes above the "Running <file>" window, painted, and takes its answer from the
// keyboard, without a window manager and with one (openbox, started on the test's own display);
// and while the script runs, the stop check repaints nothing in the main window.
#include <wx/app.h>
#include <wx/aui/auibook.h>
#include <wx/eventfilter.h>
#include <wx/html/helpctrl.h>
#include <wx/html/helpfrm.h>
#include <wx/listctrl.h>
#include <wx/log.h>
#include <wx/menu.h>
#include <wx/progdlg.h>
#include <wx/textctrl.h>
#include <wx/timer.h>

#include <filesystem>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <signal.h>
#include <sys/wait.h>
#include <string>

#include "C3DFile/DataFile.h"
#include "FileSizeLimit.h"
#include "ShownFrameSupport.h"
#include "X11Windows.h"
#include "../../support/ModalBoxesFail.h"
#include "app/dialogs/DialogsOnScreen.h"
#include "app/frame/CommandIds.h"
#include "app/frame/ZeltStopGuard.h"
#include "app/panes/ErrorList.h"
#include "host/editor/ScriptEditor.h"
#include "interp/js/JSGuard.h"

namespace apptest {
namespace {

const wxColour kStopColour(255, 0, 255);  // what the test paints the Stop window with

// The run limits of these tests: the Stop window at the first poll, polls every 20 ms.
class QuickStopWindow {
 public:
  QuickStopWindow() : m_saved(GetJSRunLimits()) {
    JSRunLimits quick = m_saved;
    quick.windowDelaySeconds = 0;
    quick.yieldIntervalSeconds = 0.02;
    SetJSRunLimits(quick);
  }
  ~QuickStopWindow() { SetJSRunLimits(m_saved); }

 private:
  JSRunLimits m_saved;
};

wxWindow* StopWindow() {
  if (wxWindow* window = ZeltStopGuard::Window()) return window;
  return GetJSStopWindow();
}

void Answer(const wxPoint& at, const char* key) {
  if (!AnswerOnScreen(at, key))
    ADD_FAILURE() << "xdotool is missing (scripts/install-deps installs it)";
}

// The centre of the Cancel button of the script's gauge, or of `rect` when there is none.
wxPoint AnswerPoint(const wxRect& rect) {
  for (wxWindow* window : wxTopLevelWindows)
    if (dynamic_cast<wxGenericProgressDialog*>(window) && window->IsShown())
      if (wxWindow* cancel = window->FindWindow(wxID_CANCEL)) {
        const wxRect button = cancel->GetScreenRect();
        return button.GetPosition() + wxPoint(button.width / 2, button.height / 2);
      }
  return rect.GetPosition() + wxPoint(rect.width / 2, rect.height / 2);
}

// The screen as a capture tool composes it (xwd, which reads every window through its own visual
// and colormap), cut to rect; empty when the tools are missing.
wxImage CapturedScreen(const wxRect& rect) {
  FILE* pipe = popen("xwd -silent -root | xwdtopnm 2>/dev/null | pnmdepth 255", "r");
  if (!pipe) return wxImage();
  std::string bytes;
  char buffer[65536];
  for (size_t n; (n = fread(buffer, 1, sizeof buffer, pipe)) > 0;) bytes.append(buffer, n);
  pclose(pipe);
  int width = 0, height = 0, maximum = 0, offset = 0;
  if (std::sscanf(bytes.c_str(), "P6 %d %d %d%n", &width, &height, &maximum, &offset) != 3 ||
      maximum != 255 || bytes.size() < size_t(offset) + 1 + size_t(width) * height * 3)
    return wxImage();
  wxImage screen(width, height, false);
  std::memcpy(screen.GetData(), bytes.data() + offset + 1, size_t(width) * height * 3);
  return screen.GetSubImage(rect.Intersect(wxRect(0, 0, width, height)));
}

struct Tally {
  long pixels = 0;
  long stopColoured = 0;
  long black = 0;
};

Tally Count(const wxImage& image) {
  Tally tally;
  if (!image.IsOk()) return tally;
  const unsigned char* rgb = image.GetData();
  for (long i = 0, n = long(image.GetWidth()) * image.GetHeight(); i < n; ++i, rgb += 3) {
    ++tally.pixels;
    if (rgb[0] == 255 && rgb[1] == 0 && rgb[2] == 255) ++tally.stopColoured;
    if (rgb[0] == 0 && rgb[1] == 0 && rgb[2] == 0) ++tally.black;
  }
  return tally;
}

// The Stop window made one block of the test's colour, so that any part of it that shows
// stands out on the screen, and given a title no question has (the Zelt one shares "Zelt"
// with the script's messages).
void PaintStopWindow(wxWindow* window) {
  window->SetLabel("Stop window under test");
  for (wxWindow* panel : window->GetChildren()) {
    for (wxWindow* child : panel->GetChildren()) child->Hide();
    panel->SetBackgroundColour(kStopColour);
    panel->Refresh();
  }
}

struct ScriptQuestion {
  const char* name;
  const char* file;
  const char* script;
  const char* title;   // of the window the script shows
  const char* logged;  // what the script prints once answered
  const char* key;     // the answer: this key typed, or a click on Cancel when null
};

// Each waits until the Stop window stands (the first poll after 0.3 s of work), then asks.
const ScriptQuestion kQuestions[] = {
    {"TextEntry", "ask.zlt",
     "PROCEDURE MAIN()\n  VAR t := GetTickCount();\n  VAR i := 0;\n"
     "  WHILE GetTickCount() - t < 300 DO\n    i := i + 1;\n  END;\n"
     "  VAR a := GetMessage('Body height', '170');\n  PRINT 'answer ' + a;\nEND;\n",
     "Body height", "answer 170", "Return"},
    {"YesNo", "sides.zlt",
     "PROCEDURE MAIN()\n  VAR t := GetTickCount();\n  VAR i := 0;\n"
     "  WHILE GetTickCount() - t < 300 DO\n    i := i + 1;\n  END;\n"
     "  VAR a := MessageYesNo('Are both sides measured?', 'Sides');\n"
     "  PRINT 'answer ' + str(a);\nEND;\n",
     "Sides", "answer 2", "Return"},
    {"Refusal", "refuse.zlt",
     "PROCEDURE MAIN()\n  VAR t := GetTickCount();\n  VAR i := 0;\n"
     "  WHILE GetTickCount() - t < 300 DO\n    i := i + 1;\n  END;\n"
     "  Message('Hanavan model: the body mass is missing');\n  PRINT 'answer seen';\nEND;\n",
     "Zelt", "answer seen", "Return"},
    {"JavaScriptPrompt", "ask.js",
     "var t = Date.now();\nwhile (Date.now() - t < 300) { var a = [1, 2]; }\n"
     "var v = prompt('Body height', '170');\nprint('answer ' + v);\n",
     "Varodyn", "answer 170", "Return"},
    {"Gauge", "gauge.zlt",
     "PROCEDURE MAIN()\n  VAR ok := CreateGauge('Working', 100);\n  VAR t := GetTickCount();\n"
     "  VAR i := 0, n := 0, cancelled := FALSE;\n"
     "  WHILE (NOT cancelled) AND (GetTickCount() - t < 20000) DO\n    i := i + 1;\n"
     "    IF i = 1000 THEN\n      i := 0;\n      n := n + 1;\n"
     "      IF n = 100 THEN n := 0; END;\n      cancelled := UpdateGauge(n);\n    END;\n  END;\n"
     "  IF cancelled THEN PRINT 'answer cancel'; END;\nEND;\n",
     "Varodyn", "answer cancel", nullptr},
};

void PrintTo(const ScriptQuestion& question, std::ostream* os) { *os << question.name; }

class ScriptWindowsOnScreen : public ShownFrameTest,
                              public ::testing::WithParamInterface<bool> {
 protected:
  void SetUp() override {
    ShownFrameTest::SetUp();
    if (GetParam()) {
      if (!Manager().Start()) GTEST_SKIP() << "no window manager: " << Manager().why();
    } else {
      Manager().Stop();
    }
    ShowFrame();
    // The script's windows are told apart by their titles.
    frame->SetTitle("Trial window");
    WaitFor([&] { return frame->IsShownOnScreen(); });
  }
  static void TearDownTestSuite() { Manager().Stop(); }
  static WindowManager& Manager() {
    static WindowManager manager;
    return manager;
  }

  std::string Write(const std::string& name, const std::string& text) {
    const std::string path = scratch + "/" + name;
    std::ofstream(path) << text;
    return path;
  }
  std::string Log() const { return frame->m_logText->GetValue().utf8_string(); }
  // The log and the rows of the error list, for a failure's message.
  std::string Outcome() const {
    std::string text = "log: " + Log();
    for (long row = 0; row < frame->m_errorList->GetItemCount(); ++row)
      text += "\nerror: " + frame->m_errorList->GetItemText(row, 2).utf8_string() + " " +
              frame->m_errorList->GetItemText(row, 3).utf8_string();
    return text;
  }
};

// The question comes above the Stop window even where that window lies right over it, is
// painted within half a second, and the answer typed reaches it.
TEST_P(ScriptWindowsOnScreen, QuestionsComeAboveTheStopWindowAndTakeTheAnswer) {
  QuickStopWindow limits;
  const LetModalWindowsShow shown;  // the questions are answered on the screen
  for (const ScriptQuestion& question : kQuestions) {
    SCOPED_TRACE(question.name);
    frame->m_logText->Clear();
    frame->m_errorList->DeleteAllItems();
    const std::string path = Write(question.file, question.script);
    bool stopSeen = false;
    int shownTicks = -1;  // ticks since the question was first found
    Tally seen;
    wxRect where;
    bool typed = false, forced = false;
    wxTimer ticks;
    ticks.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
      wxWindow* stop = StopWindow();
      if (stop && !stopSeen) {
        stopSeen = true;
        PaintStopWindow(stop);
      }
      const wxRect rect = TitledWindowRect(question.title);
      if (rect.IsEmpty() || !stopSeen) return;
      if (++shownTicks == 0) {
        // Right over the question: only the order of the two windows decides what shows.
        stop->Move(rect.GetPosition() + wxPoint(rect.width / 2, rect.height / 2) -
                   wxPoint(stop->GetSize().x / 2, stop->GetSize().y / 2));
      } else if (shownTicks == 20) {
        where = rect;
        seen = Count(GrabScreen(rect));
        if (const char* file = std::getenv("VARODYN_SCREENSHOT"))
          GrabScreen(wxRect(0, 0, 1280, 1024)).SaveFile(file + std::string(question.name) + ".png",
                                                       wxBITMAP_TYPE_PNG);
        Answer(AnswerPoint(rect), question.key);
        typed = true;
      } else if (shownTicks == 400 && !forced) {
        // The answer did not arrive: the question is closed as a manager would, and the
        // test fails below.
        forced = true;
        CloseTitledWindow(question.title);
      }
    });
    ticks.Start(20);
    frame->RunScript(path, false);
    ticks.Stop();

    EXPECT_TRUE(stopSeen);
    EXPECT_TRUE(typed);
    EXPECT_FALSE(forced) << "the answer did not reach the question";
    EXPECT_NE(Log().find(question.logged), std::string::npos) << Outcome();
    ASSERT_GT(seen.pixels, 0);
    EXPECT_EQ(seen.stopColoured, 0) << "the Stop window covers the question at " << where.x
                                    << "," << where.y << " " << where.width << "x"
                                    << where.height;
    EXPECT_LT(seen.black, seen.pixels / 2) << "the question is not painted";
  }
}

// A warning said on the way into a run (the run's undo step could not be kept) opens as a box
// the user clicks away; the script's question after it then stands above the main window and
// takes the click on its button.
TEST_P(ScriptWindowsOnScreen, AQuestionAfterAWarningBoxComesAboveTheMainWindow) {
  const std::string trialPath = scratch + "/walk.c3d";
  {
    TDataFile trial(3, 20, 100, 1, 1, 3);
    ASSERT_TRUE(trial.SaveAs(trialPath.c_str(), kTypeC3D));
  }
  ASSERT_TRUE(frame->OpenFile(wxString::FromUTF8(trialPath), 0));
  const std::string path =
      Write("sides.zlt",
            "PROCEDURE MAIN()\n  VAR a := MessageYesNo('Are both sides measured?', 'Sides');\n"
            "  PRINT 'answer ' + str(a);\nEND;\n");
  KeepDialogsOnScreen();  // as the program does at its start
  const LetModalWindowsShow shown;
  // The program's own log target, which says a warning in a box.
  wxLog* const kept = wxLog::SetActiveTarget(new wxLogGui);
  std::vector<std::string> warningStack, questionStack;
  wxRect question;
  bool warned = false, clicked = false, forced = false;
  int questionTicks = -1;
  wxTimer ticks;
  ticks.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
    const std::vector<std::string> stack = StackedTitles();
    if (!warned && !stack.empty() && stack.front() != "Sides" && stack.front() != "Trial window") {
      // The box on top is the warning: its OK button fills its bottom.
      const wxRect box = TitledWindowRect(stack.front());
      if (box.IsEmpty()) return;
      warningStack = stack;
      warned = true;
      Answer(box.GetPosition() + wxPoint(box.width / 2, box.height - 12), nullptr);
      return;
    }
    question = TitledWindowRect("Sides");
    if (question.IsEmpty() || !warned) return;
    if (++questionTicks == 25) {
      questionStack = stack;
      // Yes, on the right of the bottom row.
      Answer(question.GetPosition() + wxPoint(question.width * 3 / 4, question.height - 12),
             nullptr);
      clicked = true;
    } else if (questionTicks == 400 && !forced) {
      forced = true;
      CloseTitledWindow("Sides");
    }
  });
  ticks.Start(20);
  {
    FileSizeLimit full;
    frame->RunScript(wxString::FromUTF8(path), false);
  }
  ticks.Stop();
  delete wxLog::SetActiveTarget(kept);

  EXPECT_TRUE(warned) << "no warning box";
  EXPECT_TRUE(clicked);
  ASSERT_FALSE(questionStack.empty());
  EXPECT_EQ(questionStack.front(), "Sides")
      << "the question is not on top; the windows, the top first, with the warning: "
      << testing::PrintToString(warningStack)
      << ", with the question: " << testing::PrintToString(questionStack);
  EXPECT_FALSE(forced) << "the click did not reach the question";
  EXPECT_NE(Log().find("answer 2"), std::string::npos) << Outcome();
}

// Counts the paint events of the windows inside the main window.
class PaintCounter : public wxEventFilter {
 public:
  explicit PaintCounter(wxWindow* top) : m_top(top) { wxEvtHandler::AddFilter(this); }
  ~PaintCounter() override { wxEvtHandler::RemoveFilter(this); }
  int FilterEvent(wxEvent& event) override {
    if (event.GetEventType() == wxEVT_PAINT) {
      auto* window = dynamic_cast<wxWindow*>(event.GetEventObject());
      if (window && wxGetTopLevelParent(window) == m_top) ++paints;
    }
    return Event_Skip;
  }
  long paints = 0;

 private:
  wxWindow* m_top;
};

// Once the Stop window stands, the polls of a long run repaint nothing of the main window: its
// panes did not change. The Stop window itself is painted within half a second.
TEST_P(ScriptWindowsOnScreen, StopCheckRepaintsNothingUnchanged) {
  QuickStopWindow limits;
  const std::string path = Write(
      "busy.zlt",
      "PROCEDURE MAIN()\n  VAR t := GetTickCount();\n  VAR i := 0;\n"
      "  WHILE GetTickCount() - t < 2500 DO\n    i := i + 1;\n  END;\nEND;\n");
  // Whatever the showing of the frame left to paint is painted first.
  for (int i = 0; i < 20; ++i) {
    wxYield();
    wxMilliSleep(10);
  }
  PaintCounter counter(frame);
  int stopTicks = -1;
  long paintsSettled = -1;
  Tally stopPixels;
  wxTimer ticks;
  ticks.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
    wxWindow* stop = StopWindow();
    if (!stop) return;
    ++stopTicks;
    if (stopTicks == 10) {
      stopPixels = Count(GrabScreen(stop->GetScreenRect()));
      paintsSettled = counter.paints;
    }
  });
  ticks.Start(20);
  EXPECT_TRUE(frame->RunScript(path, false));
  ticks.Stop();
  const long paintsAtEnd = counter.paints;

  ASSERT_GE(stopTicks, 20) << "the Stop window stood too short a time to tell";
  EXPECT_EQ(paintsAtEnd, paintsSettled) << "polls repainted the main window";
  ASSERT_GT(stopPixels.pixels, 0);
  EXPECT_LT(stopPixels.black, stopPixels.pixels / 2) << "the Stop window is not painted";
}

// The program itself started on a trial by a new user (a home of its own, no settings): its
// question about the file associations comes over the drawn trial, painted on the screen and
// in a capture of it, and takes the answer.
TEST_P(ScriptWindowsOnScreen, FirstStartQuestionOverTheTrialIsPainted) {
  DestroyFrame();  // the program's window alone on the screen
  const std::string home = scratch + "/new-user";
  std::filesystem::create_directories(home);
  const std::string trialPath = home + "/first.c3d";
  {
    TDataFile trial(3, 20, 100, 1, 1, 3);
    for (int f = 0; f < 20; ++f)
      for (int r = 0; r < 9; ++r) trial.points->Set(r, f, 100 * (r / 3) + f);
    ASSERT_TRUE(trial.SaveAs(trialPath.c_str(), kTypeC3D));
  }
  const pid_t pid = StartAsNewUser(VARODYN_PROGRAM, home, {trialPath});
  ASSERT_GT(pid, 0);

  // Hang guards only: the program starts, then asks.
  const std::string title = "File associations";
  wxRect rect;
  for (int wait = 0; wait < 3000 && rect.IsEmpty(); ++wait) {
    wxMilliSleep(10);
    rect = TitledWindowRect(title);
  }
  Tally question, captured;
  bool answered = false;
  if (!rect.IsEmpty()) {
    wxMilliSleep(400);
    question = Count(GrabScreen(rect));
    captured = Count(CapturedScreen(rect));
    Answer(rect.GetPosition() + wxPoint(rect.width / 2, rect.height / 2), "Escape");
    for (int wait = 0; wait < 1000 && !answered; ++wait) {
      wxMilliSleep(10);
      answered = TitledWindowRect(title).IsEmpty();
    }
  }
  kill(pid, SIGTERM);
  int status = 0;
  waitpid(pid, &status, 0);

  ASSERT_FALSE(rect.IsEmpty()) << "the program asked no question";
  EXPECT_TRUE(answered) << "the answer did not reach the question";
  EXPECT_LT(question.black, question.pixels / 2) << "the question over the trial is not painted";
  ASSERT_GT(captured.pixels, 0) << "xwd or xwdtopnm is missing (scripts/install-deps)";
  EXPECT_LT(captured.black, captured.pixels / 2) << "a screen capture shows the question black";
}

// The Zelt help window that F1 opens over a Zelt editor leaves the main window's menus free,
// is painted, and Escape typed in it closes it: without a window manager it has no close button.
TEST_P(ScriptWindowsOnScreen, ZeltHelpWindowLeavesTheMenusAndClosesWithEscape) {
  // The help books the build puts beside the program.
  DestroyFrame();
  ApplicationInstallDir() = std::filesystem::path(VARODYN_PROGRAM).parent_path().string();
  ShowFrame();
  WaitFor([&] { return frame->IsShownOnScreen(); });
  wxAuiNotebook* book = frame->GetViewsBook();
  auto* editor = new wxSTEditorSafe(book, wxID_ANY, wxDefaultPosition, wxDefaultSize, 0,
                                    "wxSTEditor", 0);
  book->AddPage(editor, "script", true);
  wxCommandEvent help(wxEVT_MENU, kIdContextHelp);
  frame->ProcessWindowEvent(help);
  wxFrame* window = frame->m_helpController.GetFrame();
  ASSERT_NE(window, nullptr);
  ASSERT_TRUE(WaitFor([&] { return window->IsShownOnScreen(); }));
  for (int i = 0; i < 25; ++i) {
    wxYield();
    wxMilliSleep(20);
  }
  const wxRect rect = window->GetScreenRect();
  EXPECT_FALSE(rect.Intersects(frame->m_menuBar->GetScreenRect()))
      << "the help window at " << rect.x << "," << rect.y << " covers the menus";
  const Tally seen = Count(GrabScreen(rect));
  EXPECT_LT(seen.black, seen.pixels / 2) << "the help window is not painted";
  Answer(rect.GetPosition() + wxPoint(rect.width / 2, rect.height / 2), "Escape");
  EXPECT_TRUE(WaitFor([&] { return !frame->m_helpController.GetFrame(); }))
      << "Escape did not close the help window";
  if (wxFrame* left = frame->m_helpController.GetFrame()) left->Close(true);
}

INSTANTIATE_TEST_SUITE_P(, ScriptWindowsOnScreen, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info) {
                           return info.param ? "Openbox" : "NoWindowManager";
                         });

}  // namespace
}  // namespace apptest
