// The motion view end to end on a published walk: loaded by its name, timed by its events, drawn
// where its markers are, and picked with the mouse.
#include <GL/gl.h>
#include <GL/glu.h>
#include <wx/app.h>
#include <wx/menu.h>
#include <wx/statusbr.h>
#include <wx/uiaction.h>
#include <wx/utils.h>

#include <cmath>
#include <filesystem>

#include "CanvasTestSupport.h"
#include "MotionViewSupport.h"
#include "TrialMarkerInWindow.h"
#include "shape/trial/ShapeC3D.h"

using namespace motionview_test;

namespace {

// The walk copied into a scratch folder and loaded into a view of w x h in a frame of its own;
// ready is false (and the test skipped) without the sample data.
struct Walk {
  Scratch folder;
  ScratchConfig installed{folder};
  RecordingFrame* frame = nullptr;
  TestView* view = nullptr;
  shapeC3D* trial = nullptr;
  bool ready = false;

  Walk(int w, int h) {
    const std::filesystem::path original =
        std::filesystem::path(VARODYN_SHARED_DATA) / "c3d" / "sample01" / "Eb015pi.c3d";
    if (!std::filesystem::exists(original)) return;
    const std::string path = folder.File("Eb015pi.c3d");
    std::filesystem::copy_file(original, path);
    frame = new RecordingFrame;
    frame->SetClientSize(w, h);
    view = new TestView(frame, wxSize(w, h));
    view->ShowButtons(false);
    EXPECT_TRUE(view->LoadShapeAndMotion(path, 0));
    trial = dynamic_cast<shapeC3D*>(view->GetMainShape());
    ready = trial != nullptr;
  }
  ~Walk() {
    if (frame) frame->Destroy();
  }
  // Shows the frame and waits for the first paint; false when the view cannot draw.
  bool Show() {
    frame->Show();
    return canvastest::WaitFor([&] { return view->GetInitializedFlag()->initialised; }) &&
           view->MakeCurrent();
  }
  // Window position (from the top) of marker m, with the matrices of the view's last Render.
  wxPoint MarkerOnScreen(int m) {
    return canvastest::TrialMarkerInWindow(*trial, m, view->GetClientSize().y);
  }
  // Whether the view's background colour is drawn at the window point (from the top).
  bool BackgroundAt(const canvastest::Pixels& pixels, const wxPoint& at) {
    const float* background = view->GetBackgroundColour();
    return pixels.Near(at.x, pixels.height - at.y, int(background[0] * 255 + 0.5),
                       int(background[1] * 255 + 0.5), int(background[2] * 255 + 0.5), 8);
  }
};

TEST(MotionViewSample, WalkLoadsPlaysToItsFirstEventAndShowsItsMarkers) {
  Walk walk(400, 300);
  if (!walk.ready) GTEST_SKIP() << "no sample data";
  myGLCanvas* view = walk.view;
  EXPECT_EQ(view->GetFrameCount(), 450);
  EXPECT_DOUBLE_EQ(view->GetFramePeriod(), 1.0 / 50);

  view->SetFrame(0, true);
  view->GoToNextEvent();
  EXPECT_NEAR(view->GetCurrentTime(), 2.72, 1e-9);
  EXPECT_NE(view->FormatTime().Find("RIC"), wxNOT_FOUND) << view->FormatTime();

  ASSERT_TRUE(walk.Show());
  const int marker = walk.trial->data->FindPoint("RFT1");
  ASSERT_GE(marker, 0);
  ASSERT_TRUE(walk.trial->IsMarkerValid(marker, view->GetCurrentFrame()));
  view->Render();
  walk.trial->UpdatePosition();
  const wxPoint at = walk.MarkerOnScreen(marker);
  ASSERT_TRUE(wxRect(view->GetClientSize()).Contains(at)) << at.x << ", " << at.y;
  const canvastest::Pixels pixels = canvastest::ReadBack(view->GetClientSize());
  canvastest::SaveScreenshot(pixels, "motion-view-walk");
  EXPECT_FALSE(walk.BackgroundAt(pixels, at))
      << "background at the marker " << at.x << ", " << at.y;
}

TEST(MotionViewSample, HoverNamesAMarkerClicksSelectAndCtrlClickAdds) {
  Walk walk(640, 480);
  if (!walk.ready) GTEST_SKIP() << "no sample data";
  TestView* view = walk.view;
  shapeC3D* trial = walk.trial;
  wxStatusBar* bar = walk.frame->CreateStatusBar(4);
  // A menu bar, as the main frame has: the toolkit could take F10 for it.
  auto* menus = new wxMenuBar;
  auto* file = new wxMenu;
  file->Append(wxID_OPEN, "Open");
  menus->Append(file, "File");
  walk.frame->SetMenuBar(menus);
  view->SetMainFrame(walk.frame);
  view->SetStatusBar(bar);
  view->SetCurrent(true);
  ASSERT_TRUE(walk.Show());
  const int rft1 = trial->data->FindPoint("RFT1");
  ASSERT_EQ(rft1, 0);
  view->GetCamera()->Dolly(0.6);  // closer, so that the walker's markers spread out

  // A frame at which RFT1 and a second marker each stand alone on screen (no other marker within
  // the pick region), so that pointing at one picks only it.
  const wxRect inside(wxPoint(10, 10), view->GetClientSize() - wxSize(20, 20));
  std::vector<wxPoint> places;
  const auto alone = [&](int m) {
    if (!inside.Contains(places[m])) return false;
    for (size_t k = 0; k < places.size(); ++k)
      if (int(k) != m && std::abs(places[k].x - places[m].x) < 12 &&
          std::abs(places[k].y - places[m].y) < 12)
        return false;
    return true;
  };
  int other = -1;
  for (int f = 0; f < view->GetFrameCount() && other < 0; f += 10) {
    view->SetFrame(f, true);
    view->Render();
    trial->UpdatePosition();
    places.clear();
    for (int m = 0; m < trial->markerCount; ++m)
      places.push_back(trial->IsMarkerVisible(m) && trial->IsMarkerValid(m, f)
                           ? walk.MarkerOnScreen(m)
                           : wxPoint(-1000, -1000));
    if (!alone(rft1)) continue;
    for (int m = 1; m < trial->markerCount && other < 0; ++m)
      if (alone(m)) other = m;
  }
  ASSERT_GE(other, 0) << "no frame shows RFT1 and another marker apart";
  const wxPoint at = places[rft1];
  wxYield();

  wxUIActionSimulator sim;
  sim.MouseMove(view->ClientToScreen(at));
  EXPECT_TRUE(canvastest::WaitFor([&] { return bar->GetStatusText(0) == "RFT1"; }))
      << bar->GetStatusText(0);
  EXPECT_EQ(view->GetToolTipText(), "RFT1 [1]");
  EXPECT_TRUE(trial->IsHighlighted(rft1 + 1));

  sim.MouseClick();
  EXPECT_TRUE(canvastest::WaitFor([&] { return trial->IsSelected(rft1 + 1) == 1; }));
  sim.MouseMove(view->ClientToScreen(places[other]));
  canvastest::WaitFor([&] { return trial->IsHighlighted(other + 1); });
  sim.KeyDown(WXK_CONTROL);
  sim.MouseClick();
  sim.KeyUp(WXK_CONTROL);
  EXPECT_TRUE(canvastest::WaitFor([&] { return trial->IsSelected(other + 1) == 2; }))
      << trial->IsSelected(other + 1);
  EXPECT_EQ(trial->IsSelected(rft1 + 1), 1);
  EXPECT_EQ(trial->GetSelectionCount(), 2);

  // The selection as drawn: both markers on screen.
  ASSERT_TRUE(view->MakeCurrent());
  view->Render();
  const canvastest::Pixels pixels = canvastest::ReadBack(view->GetClientSize());
  canvastest::SaveScreenshot(pixels, "motion-view-selection");
  EXPECT_FALSE(walk.BackgroundAt(pixels, at));
  EXPECT_FALSE(walk.BackgroundAt(pixels, places[other]));

  // Typed keys reach the view, F10 included: Esc clears the selection, F10 turns the trial a
  // quarter turn about X.
  const TQuaternion before = trial->GetOrientation();
  sim.Char(WXK_ESCAPE);
  EXPECT_TRUE(canvastest::WaitFor([&] { return trial->GetSelectionCount() == 0; }));
  sim.Char(WXK_F10);
  EXPECT_TRUE(canvastest::WaitFor([&] {
    const TQuaternion& q = trial->GetOrientation();
    return std::fabs(q.x - before.x) + std::fabs(q.w - before.w) > 0.1;
  }));
}

}  // namespace

namespace {

// The view's back buffer after a Render: colours and depths, row 0 at the bottom.
struct Picture {
  std::vector<unsigned char> colours;
  std::vector<GLuint> depths;
};

Picture RenderPicture(myGLCanvas* view) {
  view->Render();
  glFinish();
  const wxSize size = view->GetClientSize();
  Picture picture;
  picture.colours = canvastest::ReadBack(size).rgba;
  picture.depths.resize(size_t(size.x) * size_t(size.y));
  glReadPixels(0, 0, size.x, size.y, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT, picture.depths.data());
  return picture;
}

// Pixels whose colour or depth differ.
int Differing(const Picture& a, const Picture& b) {
  if (a.depths.size() != b.depths.size()) return -1;
  int differing = 0;
  for (size_t i = 0; i < a.depths.size(); ++i)
    differing += a.depths[i] != b.depths[i] || a.colours[4 * i] != b.colours[4 * i] ||
                 a.colours[4 * i + 1] != b.colours[4 * i + 1] ||
                 a.colours[4 * i + 2] != b.colours[4 * i + 2];
  return differing;
}

}  // namespace

// With every marker's whole-range trajectory shown, the frames that start from the kept
// picture of the paths are the frames drawn whole in the order of old (markers, then paths),
// pixel for pixel and depth for depth: while frames are stepped, after a camera move, a
// trajectory toggled, a marker edited and a resize. The whole drawing is what the view draws
// under a scissor test over the whole window, which keeps nothing and cuts nothing.
TEST(MotionViewSample, FramesWithKeptTrajectoriesAreTheFramesDrawnWhole) {
  Walk walk(640, 480);
  if (!walk.ready) GTEST_SKIP() << "no sample data";
  TestView* view = walk.view;
  shapeC3D* trial = walk.trial;
  ASSERT_TRUE(walk.Show());
  for (int m = 0; m < trial->markerCount; ++m) {
    trial->markers[m].trajectory = true;
    trial->markers[m].before = trial->markers[m].after = -1;
    // Colours of their own, so that a path and a marker that swap places show.
    trial->markers[m].red = float((m * 37) % 100) / 100;
    trial->markers[m].green = float((m * 61) % 100) / 100;
    trial->markers[m].blue = float((m * 17) % 100) / 150;
  }
  using Outcome = KeptLayer::Outcome;
  int frame = 0, putBack = 0;
  // Steps of frames; the last ones of a run start from the kept picture.
  const auto steps = [&](int count) {
    for (int k = 0; k < count; ++k) {
      SCOPED_TRACE("frame " + std::to_string(frame));
      view->SetFrame(frame, true);
      const Picture kept = RenderPicture(view);
      const bool copied = view->stillLayer.LastOutcome() == Outcome::kPutBack;
      putBack += copied;
      const wxSize size = view->GetClientSize();
      glScissor(0, 0, size.x, size.y);
      glEnable(GL_SCISSOR_TEST);
      const Picture drawn = RenderPicture(view);
      glDisable(GL_SCISSOR_TEST);
      EXPECT_EQ(Differing(kept, drawn), 0) << (copied ? "copied back" : "drawn");
      frame += 37;
    }
  };
  steps(4);
  EXPECT_EQ(putBack, 2);
  view->GetCamera()->Dolly(0.7);
  steps(3);
  EXPECT_EQ(putBack, 3);
  trial->markers[3].trajectory = false;
  steps(3);
  // While a marker is selected (drawn larger, with handles, a box and its path again) the
  // paths are drawn after the markers; nearer, the walker's spheres are drawn on their own
  // and leave another normal for the paths to be lit with: they are drawn apart with it.
  trial->markers[2].selectionOrder = 1;
  steps(2);
  trial->markers[2].selectionOrder = 0;
  steps(4);
  trial->OffsetMarker(5, 40, 0);
  steps(3);
  // A path around the current frame is drawn after the markers, the whole ones before them.
  trial->markers[7].before = 20;
  trial->markers[7].after = 10;
  steps(3);
  // Linked markers: the structure draws their spheres and links, and leaves its own normal.
  wxArrayInt chain;
  for (int m = 0; m < 6; ++m) chain.push_back(m);
  trial->AppendLinks(chain, true);
  const int linked = putBack;
  steps(4);
  EXPECT_GT(putBack, linked);
  walk.frame->SetClientSize(500, 360);
  view->SetSize(500, 360);
  view->UpdateViewport();
  const int before = putBack;
  steps(3);
  EXPECT_GT(putBack, before);
  EXPECT_GE(putBack, 6);
  const canvastest::Pixels pixels = canvastest::ReadBack(view->GetClientSize());
  canvastest::SaveScreenshot(pixels, "motion-view-kept-trajectories");
}
