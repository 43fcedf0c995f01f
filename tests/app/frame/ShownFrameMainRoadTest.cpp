// The main road, as a user walks it: the program starts as it does from the command line (its
// application object's start-up, in this process) with the walking sample as argument, or
// without one and the walk chosen with File > Open; a click picks RFT1 on its projection, Play
// runs half a second on the frame's real timer, Stop, and the Plot menu's marker position plot.
// The screen shows RFT1 in the view and its x curve where its samples project.
#include <wx/aui/auibook.h>
#include <wx/ffile.h>
#include <wx/modalhook.h>
#include <wx/stdpaths.h>

#include <chrono>
#include <functional>
#include <filesystem>

#include "ProgramStart.h"
#include "ShownFrameSupport.h"
#include "app/frame/CommandIds.h"
#include "app/dialogs/ShellPrompts.h"
#include "plot/commands/PlotFrameCalls.h"

namespace apptest {
namespace {

class ShownFrameMainRoad : public ShownFrameTest {
 protected:
  void SetUp() override {
    ShownFrameTest::SetUp();
    savedFilePrompt = ShellFilePrompt();
    savedFilesPrompt = ShellOpenFilesPrompt();
    configFile = TestHome() + "/.config/Varodyn.conf";
    ASSERT_TRUE(WriteRoadSettings(configFile));
    walk = CopyWalkingSample();
    PlotPageNumber = 1;
  }
  void TearDown() override {
    program.reset();
    frame = nullptr;  // went with the program
    ShellFilePrompt() = savedFilePrompt;
    ShellOpenFilesPrompt() = savedFilesPrompt;
    PlotPageNumber = savedNumber;
    std::filesystem::remove(configFile);
    ShownFrameTest::TearDown();
  }

  // The program started with the arguments after its name; false when it ended at once.
  bool StartProgram(const std::vector<std::string>& arguments) {
    std::vector<std::string> line{"varodyn"};
    line.insert(line.end(), arguments.begin(), arguments.end());
    program = std::make_unique<ProgramStart>(line);
    if (!program->Start()) return false;
    frame = program->Frame();
    return frame && frame->IsShown();
  }

  void Send(int id) {
    wxCommandEvent command(wxEVT_MENU, id);
    frame->ProcessWindowEvent(command);
  }

  // From the walk shown in the selected view: RFT1 picked, played for half a second of the clock
  // on the frame's own timer, stopped, and plotted; the screen shows it in the view and its x
  // curve on the plot.
  void PickPlayStopAndPlotRFT1() {
    myGLCanvas* view = frame->GetSelectedCanvas();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->GetFileName(), walk);
    shapeC3D* trial = MyFrame::GetMotion(view);
    ASSERT_NE(trial, nullptr);
    // RFT1 picked where it stays valid for two seconds of playing.
    const int rft1 = 0;
    const int twoSeconds = static_cast<int>(2 * trial->data->GetPointRate());
    ASSERT_NO_FATAL_FAILURE(PickRFT1(view, trial, twoSeconds));

    const double before = view->GetCurrentTime();
    Send(kIdPlay);
    ASSERT_TRUE(frame->m_playTimer.IsRunning());
    const auto start = std::chrono::steady_clock::now();
    while (std::chrono::steady_clock::now() - start < std::chrono::milliseconds(500)) {
      wxYield();
      wxMilliSleep(10);
    }
    Send(kIdStop);
    const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
    EXPECT_FALSE(frame->m_playTimer.IsRunning());
    EXPECT_FALSE(view->IsPlaying());
    // The timer moves the trial by the clock's time, however slowly the machine runs: never
    // further than the time between Play and Stop (and the frame it snaps to).
    const double played = view->GetCurrentTime() - before;
    EXPECT_GT(played, 0.0);
    EXPECT_LE(played, elapsed.count() + 1.0 / trial->data->GetPointRate());
    EXPECT_EQ(trial->IsSelected(rft1 + 1), 1);

    // The view shows RFT1 where it projects at the frame where playing stopped.
    ASSERT_NO_FATAL_FAILURE(ExpectMarkerOnScreen(view, trial, rft1));

    // Plot > New marker plot > Marker position: RFT1's three coordinates, x on the screen.
    Send(kIdMarkerPositionPlot);
    MyPlotC3D* plot = RFT1PositionPage();
    ASSERT_NE(plot, nullptr);
    ExpectCurveOnScreen(plot, plot->GetCurve(0));
  }

  std::unique_ptr<ProgramStart> program;
  std::string configFile;
  std::string walk;  // the copy of the walking sample; empty without the shared data
  int savedNumber = PlotPageNumber;
  ShellFileQuestion savedFilePrompt;
  ShellFilesQuestion savedFilesPrompt;
  ShellQuestion savedQuestion = ShellQuestionPrompt();
};

TEST_F(ShownFrameMainRoad, StartedWithTheWalkPickPlayStopAndPlotRFT1) {
  if (walk.empty()) GTEST_SKIP() << "no sample data in " << VARODYN_SHARED_DATA;
  ASSERT_TRUE(StartProgram({walk}));
  PickPlayStopAndPlotRFT1();
}

// The same road from an empty window, the walk chosen with File > Open.
TEST_F(ShownFrameMainRoad, WalkOpenedWithFileOpenPickPlayStopAndPlotRFT1) {
  if (walk.empty()) GTEST_SKIP() << "no sample data in " << VARODYN_SHARED_DATA;
  ASSERT_TRUE(StartProgram({}));
  EXPECT_EQ(frame->GetViewsBook()->GetPageCount(), 0u);
  int asked = 0;
  ShellOpenFilesPrompt() = [&](auto&&...) {
    ++asked;
    wxArrayString files;
    files.Add(wxString::FromUTF8(walk));
    return files;
  };
  ShellFilePrompt() = [&](auto&&...) {
    ++asked;
    return wxString::FromUTF8(walk);
  };
  Send(wxID_OPEN);
  EXPECT_EQ(asked, 1);
  ASSERT_EQ(frame->GetViewsBook()->GetPageCount(), 1u);
  PickPlayStopAndPlotRFT1();
}

// Records what the screen shows whenever a modal window is about to open, and answers it with
// Cancel instead of waiting for a user.
class ModalWatch : public wxModalDialogHook {
 public:
  explicit ModalWatch(std::function<void()> look) : look_(std::move(look)) { Register(); }
  ~ModalWatch() override { Unregister(); }
  int modals = 0;

 protected:
  int Enter(wxDialog*) override {
    ++modals;
    look_();
    return wxID_CANCEL;
  }
  void Exit(wxDialog*) override {}

 private:
  std::function<void()> look_;
};

// A new user's first start: no settings file and no run-time folder (a plain ssh or container
// session). The program runs its own window without a dialog and says why in its Log page; the
// trial named on the command line is drawn before the first question (the file associations);
// at the opening camera a plain click on RFT1 selects it, where other markers' spheres may
// overlap it.
TEST_F(ShownFrameMainRoad, FirstStartDrawsTheTrialBeforeAnyQuestion) {
  if (walk.empty()) GTEST_SKIP() << "no sample data in " << VARODYN_SHARED_DATA;
  std::filesystem::remove(configFile);
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  const std::string savedRuntime = runtime ? runtime : "";
  unsetenv("XDG_RUNTIME_DIR");

  // At each question: is the walk's view on screen, cleared to its background with the trial
  // drawn over it? Read from the screen as it stands, nothing drawn anew.
  struct Look {
    bool viewShown = false;
    int background = 0, scene = 0;
  };
  std::vector<Look> looks;
  const auto look = [&] {
    Look seen;
    MyFrame* shown = program ? program->Frame() : nullptr;
    myGLCanvas* view = shown ? shown->GetSelectedCanvas() : nullptr;
    seen.viewShown = view && view->GetFileName() == walk && view->IsShownOnScreen();
    if (seen.viewShown) {
      const wxImage image = GrabScreen(view->GetScreenRect());
      const wxColour background = BackgroundOf(view);
      for (int y = 0; y < image.GetHeight(); y += 2)
        for (int x = 0; x < image.GetWidth(); x += 2)
          (Near(Pixel(image, wxPoint(x, y)), background, 8) ? seen.background : seen.scene)++;
    }
    looks.push_back(seen);
  };
  int questions = 0;
  ShellQuestionPrompt() = [&](const wxString& text, auto&&...) {
    ++questions;
    EXPECT_TRUE(text.Contains("default application")) << text;
    look();
    return wxNO;
  };
  bool started = false;
  {
    ModalWatch modal(look);
    started = StartProgram({walk});
    EXPECT_EQ(modal.modals, 0);
  }
  ShellQuestionPrompt() = savedQuestion;
  if (!savedRuntime.empty()) setenv("XDG_RUNTIME_DIR", savedRuntime.c_str(), 1);
  ASSERT_TRUE(started);
  EXPECT_EQ(questions, 1);
  ASSERT_FALSE(looks.empty());
  for (const Look& seen : looks) {
    EXPECT_TRUE(seen.viewShown);
    EXPECT_GT(seen.background, 0);
    EXPECT_GT(seen.scene, 0);
  }
  EXPECT_TRUE(frame->m_logText->GetValue().Contains(
      "Unable to keep a single instance: no private run-time folder"))
      << frame->m_logText->GetValue();

  myGLCanvas* view = frame->GetSelectedCanvas();
  ASSERT_NE(view, nullptr);
  shapeC3D* trial = MyFrame::GetMotion(view);
  ASSERT_NE(trial, nullptr);
  ASSERT_TRUE(
      WaitFor([&] { return view->GetInitializedFlag()->initialised && MakeViewCurrent(view); }));
  ASSERT_EQ(trial->data->FindPoint("RFT1"), 0);
  int first = 0;
  while (first < view->GetFrameCount() && !trial->IsMarkerValid(0, first)) ++first;
  ASSERT_LT(first, view->GetFrameCount());
  view->SetFrame(first, true);
  const wxPoint at = MarkerInView(view, trial, 0);
  ASSERT_TRUE(wxRect(view->GetClientSize()).Contains(at));
  ExpectMarkerOnScreen(view, trial, 0);
  ASSERT_TRUE(ClickMarker(view, trial, 0, at));
  for (int m = 1; m < trial->markerCount; ++m) EXPECT_EQ(trial->IsSelected(m + 1), 0) << m;
}

}  // namespace
}  // namespace apptest
