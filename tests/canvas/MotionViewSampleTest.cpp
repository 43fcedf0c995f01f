// The motion view end to end on a published walk: loaded by its name, timed by its events, drawn
// where its markers are, and picked with the mouse.
#include <GL/gl.h>
#include <GL/glu.h>
#include <wx/app.h>
#include <wx/menu.h>
#include <wx/statusbr.h>
#include <wx/uiaction.h>
#include <wx/utils.h>

#include <algorithm>
#include <cmath>

#include "SampleWalk.h"

using namespace motionview_test;

namespace {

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

// The window box (from the bottom, as read back) that plate p of the trial covers, turned by the
// trial's own orientation on the matrices of the view's last Render.
wxRect PlateInWindow(shapeC3D& trial, int p) {
  float corners[12];
  if (!trial.data->GetPlateCorners(p, corners)) return wxRect();
  wxRect box;
  for (int k = 0; k < 4; ++k) {
    const double corner[3] = {corners[3 * k] / trial.unitScale,
                              corners[3 * k + 1] / trial.unitScale,
                              corners[3 * k + 2] / trial.unitScale};
    double win[3];
    canvastest::TrialPointInWindow(trial, corner, win);
    const wxRect at(int(std::floor(win[0])), int(std::floor(win[1])), 1, 1);
    box = k == 0 ? at : box.Union(at);
  }
  return box;
}

// Each force plate's number stands once on its own plate: the walk's two plates lie side by
// side, and numbers 70 pixels high begun at their centres ran over each other and off their
// plates. Also with the trial's vertical axis turned a quarter, which turns its plates; and on
// opaque plates, which lie at the numbers' depth.
TEST(MotionViewSample, EachPlatesNumberStandsOnItsPlate) {
  Walk walk(640, 480);
  if (!walk.ready) GTEST_SKIP() << "no sample data";
  shapeC3D* trial = walk.trial;
  ASSERT_EQ(trial->data->GetPlateCount(), 2);
  // Nothing else white in the view: no markers, no force; the plates a dark green.
  trial->showStructureMarkers = trial->showOtherMarkers = false;
  for (int p = 0; p < 2; ++p) {
    ForcePlateDisplay& plate = trial->plates[p];
    plate.showPlate = plate.showNumber = true;
    plate.showReaction = false;
    const float green[4] = {0, 0.5f, 0, 1};
    std::copy(green, green + 4, plate.plateColour);
  }
  ASSERT_TRUE(walk.Show());
  for (const bool turned : {false, true}) {
    SCOPED_TRACE(turned ? "turned a quarter" : "as loaded");
    if (turned) trial->SetRotation(0, 0, M_PI / 2);
    ASSERT_TRUE(walk.view->MakeCurrent());
    walk.view->Render();
    const wxRect plates[2] = {PlateInWindow(*trial, 0), PlateInWindow(*trial, 1)};
    const canvastest::Pixels pixels = canvastest::ReadBack(walk.view->GetClientSize());
    canvastest::SaveScreenshot(pixels, turned ? "plate-numbers-turned" : "plate-numbers");
    int onPlate[2] = {0, 0}, elsewhere = 0;
    for (int y = 0; y < pixels.height; ++y)
      for (int x = 0; x < pixels.width; ++x) {
        const unsigned char* c = pixels.At(x, y);
        if (c[0] < 230 || c[1] < 230 || c[2] < 230) continue;
        bool counted = false;
        for (int p = 0; p < 2; ++p)
          if (plates[p].Contains(x, y) && !counted) ++onPlate[p], counted = true;
        if (!counted) ++elsewhere;
      }
    EXPECT_GT(onPlate[0], 20) << "no number on plate 1";
    EXPECT_GT(onPlate[1], 20) << "no number on plate 2";
    EXPECT_EQ(elsewhere, 0) << "white off the plates";
  }
}

// The walk drawn after the keys typed on the view, each one as the view's key handler gets it.
canvastest::Pixels DrawnAfter(Walk& walk, const char* keys) {
  for (const char* k = keys; *k; ++k) {
    wxKeyEvent event(wxEVT_CHAR);
    event.m_keyCode = *k;
    walk.view->OnKeyDown(event);
  }
  EXPECT_TRUE(walk.view->MakeCurrent());
  walk.view->Render();
  return canvastest::ReadBack(walk.view->GetClientSize());
}

int PixelsApart(const canvastest::Pixels& a, const canvastest::Pixels& b) {
  int apart = 0;
  for (size_t i = 0; i < a.rgba.size(); i += 4)
    apart +=
        a.rgba[i] != b.rgba[i] || a.rgba[i + 1] != b.rgba[i + 1] || a.rgba[i + 2] != b.rgba[i + 2];
  return apart;
}

// C culls the back faces (the plates seen from above show only their outlines) and C again
// shows them, whatever the shading S or the wire frame W chose in between.
TEST(MotionViewSample, BackFacesFollowTheCullKeyInEitherShading) {
  Walk walk(400, 300);
  if (!walk.ready) GTEST_SKIP() << "no sample data";
  ASSERT_TRUE(walk.Show());
  const canvastest::Pixels flat = DrawnAfter(walk, "S");
  const canvastest::Pixels culled = DrawnAfter(walk, "C");
  canvastest::SaveScreenshot(flat, "cull-off-flat");
  canvastest::SaveScreenshot(culled, "cull-on-flat");
  EXPECT_GT(PixelsApart(flat, culled), 100) << "C in flat shading culls nothing";
  // Smooth, cull on and off, flat again: as drawn before, with every face.
  const canvastest::Pixels smoothCulled = DrawnAfter(walk, "CSC");
  const canvastest::Pixels smooth = DrawnAfter(walk, "C");
  EXPECT_GT(PixelsApart(smooth, smoothCulled), 100) << "C in smooth shading culls nothing";
  const canvastest::Pixels again = DrawnAfter(walk, "CSC");
  canvastest::SaveScreenshot(again, "cull-csc-flat");
  EXPECT_EQ(PixelsApart(flat, again), 0) << "C, S, C leaves the back faces culled";
  // In wire frame too, where the trial's plates and markers are drawn as before.
  EXPECT_EQ(PixelsApart(smoothCulled, DrawnAfter(walk, "SWC")), 0) << "C in wire frame";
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
