// The current canvas: exactly one canvas active and driving the time slider, the current trial
// shown again after a change, the plots of a canvas reloaded, and the animation saved with the
// status bar's gauge lent to the canvas.
#include <wx/ffile.h>
#include <wx/filefn.h>
#include <wx/gauge.h>

#include "TrialCanvasSupport.h"
#include "app/panes/MyStatusBar.h"
#include "plot/curves/MyCurve.h"
#include "plot/page/MyPlotC3D.h"
#include "host/HostData.h"

namespace apptest {
namespace {

class CurrentCanvas : public TrialCanvasTest {
 protected:
  void TearDown() override {
    HostResetCurrentData();  // the trials go with the frame
    TrialCanvasTest::TearDown();
  }
  static bool Active(myGLCanvas* canvas) { return canvas->IsCurrent() && canvas->GetSliderSync(); }
  static bool Idle(myGLCanvas* canvas) { return !canvas->IsCurrent() && !canvas->GetSliderSync(); }
};

TEST_F(CurrentCanvas, ExactlyOneCanvasIsActiveWithItsPageSelected) {
  myGLCanvas* a = AddCanvas("a.c3d", 10, 100);
  book->AddPage(new wxSTEditorSafe(book, "/a.zlt"), "a.zlt", true);
  myGLCanvas* b = AddCanvas("b.c3d", 10, 100);
  myGLCanvas* c = AddCanvas("c.c3d", 10, 100);
  for (myGLCanvas* chosen : {b, a, c}) {
    frame->SetCurrentCanvas(chosen, false);
    for (myGLCanvas* canvas : {a, b, c}) EXPECT_EQ(Active(canvas), canvas == chosen);
    for (myGLCanvas* canvas : {a, b, c}) EXPECT_EQ(Idle(canvas), canvas != chosen);
    EXPECT_EQ(book->GetSelection(), book->GetPageIndex(chosen));
    EXPECT_EQ(HostGetCurrentData(), Trial(chosen));
  }
  // Its page selected already (a page change makes the canvas's data current, panes and all).
  frame->SetCurrentCanvas(a, false);
  ForgetPanes();
  frame->SetCurrentCanvas(a, false);
  EXPECT_FALSE(TreeShows(a));
  frame->SetCurrentCanvas(b, true);
  EXPECT_TRUE(TreeShows(b));  // the panes rebuilt for it

  // No canvas: nothing changes.
  frame->SetCurrentCanvas(nullptr, true);
  EXPECT_TRUE(Active(b));
  EXPECT_EQ(book->GetSelection(), book->GetPageIndex(b));

  // A canvas that is no page: every page loses its marks, the selection stays, and the canvas
  // is activated all the same.
  auto* stray = new myGLCanvas(frame, wxID_ANY, wxDefaultPosition, wxSize(60, 40));
  stray->ShowButtons(false);
  ASSERT_TRUE(stray->LoadShapeAndMotion(b->GetFileName(), 0));
  frame->SetCurrentCanvas(stray, false);
  for (myGLCanvas* canvas : {a, b, c}) EXPECT_TRUE(Idle(canvas));
  EXPECT_EQ(book->GetSelection(), book->GetPageIndex(b));
  EXPECT_TRUE(stray->IsCurrent());
  EXPECT_EQ(HostGetCurrentData(), Trial(stray));
}

TEST_F(CurrentCanvas, RefreshCurrentDataRebuildsTheTrialAndRepaintsWhatShowsIt) {
  // No page: nothing.
  StandInCalls().calls.Clear();
  frame->RefreshCurrentData(true);
  EXPECT_TRUE(StandInCalls().calls.empty());

  myGLCanvas* canvas = AddCanvas("walk.c3d", 100, 100);
  MyPlotC3D* plot = AddPlot(canvas);
  book->SetSelection(book->GetPageIndex(canvas));
  Trial(canvas)->AddEvent(42, "Heel");
  frame->m_treeCanvas = canvas;
  StandInCalls().calls.Clear();
  frame->RefreshCurrentData(false);
  EXPECT_EQ(frame->m_treeCanvas, nullptr);  // the next tree update rebuilds the tree
  EXPECT_TRUE(StandInCalls().calls.empty());
  EXPECT_EQ(plot->GetEventCount(), 1);  // the plot read the events again
  ForgetPanes();
  frame->RefreshCurrentData(true);
  EXPECT_TRUE(TreeShows(canvas));
  EXPECT_EQ(DrawingPageFirstFrame(), 1);
}

TEST_F(CurrentCanvas, RefreshOfACanvasWithoutTrialOnlyRepaints) {
  const std::string path = scratch + "/triangle.obj";
  wxFFile(path, "w").Write("v 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 3\n");
  auto* mesh = new myGLCanvas(book, wxID_ANY, wxDefaultPosition, wxSize(120, 90));
  mesh->ShowButtons(false);
  ASSERT_TRUE(mesh->LoadShapeAndMotion(path, 0));
  book->AddPage(mesh, "triangle.obj", true);
  frame->m_treeCanvas = mesh;
  StandInCalls().calls.Clear();
  frame->RefreshCurrentData(true);
  EXPECT_TRUE(StandInCalls().calls.empty());
  EXPECT_EQ(frame->m_treeCanvas, mesh);
}

TEST_F(CurrentCanvas, NotifyDataChangedReloadsThePlotsOfThatCanvas) {
  myGLCanvas* walk = AddCanvas("walk.c3d", 10, 100);
  myGLCanvas* run = AddCanvas("run.c3d", 10, 100);
  MyPlotC3D* walkPlot = AddPlot(walk);
  MyPlotC3D* runPlot = AddPlot(run);
  // Marker 0, x at frame 2 is 3 in both files; both trials get 42.
  const double before = walkPlot->GetCurve(0)->GetY(2);
  for (myGLCanvas* canvas : {walk, run}) Trial(canvas)->points->Set(0, 2, 42);
  frame->NotifyDataChanged(nullptr);
  EXPECT_EQ(walkPlot->GetCurve(0)->GetY(2), before);
  frame->NotifyDataChanged(walk);
  EXPECT_NEAR(walkPlot->GetCurve(0)->GetY(2) / before, 42.0 / 3.0, 1e-5);
  EXPECT_EQ(runPlot->GetCurve(0)->GetY(2), before);
}

// The video writer stands in: it notes the gauge it was lent and moves the working folder.
class AnimationCanvas : public myGLCanvas {
 public:
  AnimationCanvas(wxWindow* parent, std::string elsewhere)
      : myGLCanvas(parent, wxID_ANY, wxDefaultPosition, wxSize(60, 40)),
        elsewhere_(std::move(elsewhere)) {}
  bool SaveAnimation(const wxString& fileName, int codecIndex) override {
    calls.push_back(fileName.utf8_string() + " " + std::to_string(codecIndex));
    lent = gauge;
    lentShown = gauge && gauge->IsShown();
    wxSetWorkingDirectory(elsewhere_);
    return false;
  }
  wxGauge* Gauge() const { return gauge; }

  std::vector<std::string> calls;
  wxGauge* lent = nullptr;
  bool lentShown = false;

 private:
  std::string elsewhere_;
};

TEST_F(CurrentCanvas, SaveCurrentAnimationLendsTheGaugeAndKeepsTheWorkingFolder) {
  const wxString folder = wxGetCwd();
  std::filesystem::create_directories(scratch + "/elsewhere");
  auto* canvas = new AnimationCanvas(book, scratch + "/elsewhere");
  canvas->ShowButtons(false);
  book->AddPage(canvas, "walk", true);
  frame->m_video_format = 3;
  wxGauge* gauge = frame->GetMyStatusBar()->GetGauge();
  ASSERT_TRUE(gauge);

  frame->SaveCurrentAnimation("/tmp/walk.avi");
  EXPECT_EQ(canvas->calls, std::vector<std::string>{"/tmp/walk.avi 3"});
  EXPECT_EQ(canvas->lent, gauge);
  EXPECT_TRUE(canvas->lentShown);
  EXPECT_FALSE(gauge->IsShown());
  EXPECT_EQ(canvas->Gauge(), nullptr);
  EXPECT_EQ(wxGetCwd(), folder);

  // Without a current canvas nothing is written.
  book->AddPage(new wxSTEditorSafe(book, "/a.zlt"), "a.zlt", true);
  frame->SaveCurrentAnimation("/tmp/walk.avi");
  EXPECT_EQ(canvas->calls.size(), 1u);
  wxSetWorkingDirectory(folder);
}

}  // namespace
}  // namespace apptest
