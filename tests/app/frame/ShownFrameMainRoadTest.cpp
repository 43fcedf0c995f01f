// The main road, as a user walks it: the program starts as it does from the command line (its
// application object's start-up, in this process) with the walking sample as argument, a click
// picks RFT1 on its projection, Play runs half a second on the frame's real timer, Stop, and the
// Plot menu's marker position plot. The screen shows RFT1 in the view and its x curve where its
// samples project.
#include <wx/aui/auibook.h>
#include <wx/ffile.h>
#include <wx/stdpaths.h>

#include <chrono>
#include <filesystem>

#include "ShownFrameSupport.h"
#include "app/CommandIds.h"
#include "plot/commands/PlotFrameCalls.h"

namespace apptest {
namespace {

// The program's application object, started with a command line and ended as the program ends
// it; the test process's own application stays the running one. Start-up changes the file layout
// of the standard paths, the install folder and the configuration: all put back afterwards.
class ProgramStart {
 public:
  explicit ProgramStart(const std::vector<std::string>& arguments)
      : previousApp_(wxApp::GetInstance()),
        previousLayout_(wxStandardPaths::Get().GetFileLayout()),
        app_(new MyApp),
        arguments_(arguments) {
    wxApp::SetInstance(previousApp_);
    for (std::string& argument : arguments_) argv_.push_back(argument.data());
    argv_.push_back(nullptr);
    app_->argc = static_cast<int>(arguments_.size());
    app_->argv.Init(app_->argc, argv_.data());
  }
  ~ProgramStart() {
    if (auto* frame = Frame()) delete frame;
    if (started_) app_->OnExit();
    delete app_;
    wxApp::SetInstance(previousApp_);
    wxHandleFatalExceptions(false);
    wxStandardPaths::Get().SetFileLayout(previousLayout_);
    ApplicationInstallDir().clear();
  }
  bool Start() { return started_ = app_->OnInit(); }
  MyFrame* Frame() const { return dynamic_cast<MyFrame*>(app_->GetTopWindow()); }

 private:
  wxAppConsole* previousApp_;
  wxStandardPaths::FileLayout previousLayout_;
  MyApp* app_;
  std::vector<std::string> arguments_;
  std::vector<char*> argv_;
  bool started_ = false;
};

class ShownFrameMainRoad : public ShownFrameTest {
 protected:
  void SetUp() override {
    ShownFrameTest::SetUp();
    configFile = TestHome() + "/.config/Varodyn.conf";
    // The window at the top left of the screen, and no question about file associations.
    wxFFile file(configFile, "w");
    ASSERT_TRUE(file.IsOpened());
    ASSERT_TRUE(
        file.Write("[MainFrame]\nx=0\ny=0\nw=1000\nh=700\nIsMaximized=0\n"
                   "[environment]\ncheck_associations=0\n"));
  }
  void TearDown() override {
    program.reset();
    frame = nullptr;  // went with the program
    PlotPageNumber = savedNumber;
    std::filesystem::remove(configFile);
    ShownFrameTest::TearDown();
  }

  std::unique_ptr<ProgramStart> program;
  std::string configFile;
  int savedNumber = PlotPageNumber;
};

TEST_F(ShownFrameMainRoad, StartWithTheWalkPickPlayStopAndPlotRFT1) {
  const std::string path = CopyWalkingSample();
  if (path.empty()) GTEST_SKIP() << "no sample data in " << VARODYN_SHARED_DATA;
  PlotPageNumber = 1;

  program = std::make_unique<ProgramStart>(std::vector<std::string>{"varodyn", path});
  ASSERT_TRUE(program->Start());
  frame = program->Frame();
  ASSERT_NE(frame, nullptr);
  EXPECT_TRUE(frame->IsShown());
  myGLCanvas* view = frame->GetSelectedCanvas();
  ASSERT_NE(view, nullptr) << "the argument was not opened";
  EXPECT_EQ(view->GetFileName(), path);
  shapeC3D* trial = MyFrame::GetMotion(view);
  ASSERT_NE(trial, nullptr);
  // RFT1 picked where it stays valid for two seconds of playing.
  const int rft1 = 0;
  const int twoSeconds = static_cast<int>(2 * trial->data->GetPointRate());
  ASSERT_NO_FATAL_FAILURE(PickRFT1(view, trial, twoSeconds));

  // Play for half a second of the clock, on the frame's own timer; then Stop.
  const double before = view->GetCurrentTime();
  const auto send = [&](int id) {
    wxCommandEvent command(wxEVT_MENU, id);
    frame->ProcessWindowEvent(command);
  };
  send(kIdPlay);
  ASSERT_TRUE(frame->m_playTimer.IsRunning());
  const auto start = std::chrono::steady_clock::now();
  while (std::chrono::steady_clock::now() - start < std::chrono::milliseconds(500)) {
    wxYield();
    wxMilliSleep(10);
  }
  send(kIdStop);
  EXPECT_FALSE(frame->m_playTimer.IsRunning());
  EXPECT_FALSE(view->IsPlaying());
  const double played = view->GetCurrentTime() - before;
  EXPECT_GT(played, 0.0);
  EXPECT_LT(played, 2.0);
  EXPECT_EQ(trial->IsSelected(rft1 + 1), 1);

  // The view shows RFT1 where it projects at the frame where playing stopped.
  ASSERT_NO_FATAL_FAILURE(ExpectMarkerOnScreen(view, trial, rft1));

  // Plot > marker position: a page of RFT1's three coordinates, its x curve on the screen.
  send(kIdMarkerPositionPlot);
  MyPlotC3D* plot = RFT1PositionPage();
  ASSERT_NE(plot, nullptr);
  ExpectCurveOnScreen(plot, plot->GetCurve(0));
}

}  // namespace
}  // namespace apptest
