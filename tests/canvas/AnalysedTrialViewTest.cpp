// An analysed gait trial (markers and the model outputs a gait pipeline writes as points: joint
// angles in degrees, moments in N mm, powers, forces) opens framed like its markers alone, and
// samples the file marks not measured are neither drawn nor counted in the floor.
#include <GL/gl.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "SampleWalk.h"
#include "StoredPointTrial.h"

using namespace motionview_test;

namespace {

constexpr int kMarkers = 6, kFrames = 10;

// Stored position (mm) of marker m at frame f: walking across the view, along Y from -2.4 m to
// 3.0 m (the first camera looks along X).
c3dtest::StoredSample Walker(int m, int f) {
  return {-150.0f + 60 * m, -2400.0f + 600 * f, 100.0f + 180 * m, 0x0102};
}

// Whether the two pictures differ within 3 pixels of the window point (from the top).
bool DifferNear(const canvastest::Pixels& one, const canvastest::Pixels& other, const wxPoint& at) {
  for (int dx = -3; dx <= 3; ++dx)
    for (int dy = -3; dy <= 3; ++dy) {
      const int x = at.x + dx, y = one.height - (at.y + dy);
      if (x < 0 || y < 0 || x >= one.width || y >= one.height) continue;
      const unsigned char* c = other.At(x, y);
      if (!one.Near(x, y, c[0], c[1], c[2], 16)) return true;
    }
  return false;
}

// The view drawn at its current frame with and without its markers.
struct Pictures {
  canvastest::Pixels with, without;
};
Pictures Draw(Walk& walk) {
  Pictures out;
  shapeC3D& trial = *walk.trial;
  walk.view->Render();
  out.with = canvastest::ReadBack(walk.view->GetClientSize());
  const bool shown[2] = {trial.showStructureMarkers, trial.showOtherMarkers};
  trial.showStructureMarkers = trial.showOtherMarkers = false;
  walk.view->Render();
  out.without = canvastest::ReadBack(walk.view->GetClientSize());
  trial.showStructureMarkers = shown[0];
  trial.showOtherMarkers = shown[1];
  walk.view->Render();  // the matrices of a whole picture for the projections
  trial.UpdatePosition();
  return out;
}

// The markers, then four model outputs; marker 5 is marked not measured at frame 4 with
// coordinates 4 m past the walk, marker 4 at frame 5 with coordinates in the middle of the view.
c3dtest::StoredPointTrial AnalysedWalk() {
  c3dtest::StoredPointTrial t;
  t.labels = {"LASI", "RASI",        "LKNE",        "RKNE",      "LANK",
              "RANK", "LKneeAngles", "LKneeMoment", "LHipPower", "LGroundReactionForce"};
  t.outputs = {{"ANGLES", {"LKneeAngles"}},
               {"MOMENTS", {"LKneeMoment"}},
               {"POWERS", {"LHipPower"}},
               {"FORCES", {"LGroundReactionForce"}}};
  for (int f = 0; f < kFrames; ++f) {
    std::vector<c3dtest::StoredSample> frame;
    for (int m = 0; m < kMarkers; ++m) frame.push_back(Walker(m, f));
    frame[5] = f == 4 ? c3dtest::StoredSample{0, 7000, 500, -1} : frame[5];
    frame[4] = f == 5 ? c3dtest::StoredSample{0, -1500, 500, -1} : frame[4];
    frame.push_back({175.0f - f, -12, 40, 0});
    frame.push_back({61495.0f - 100 * f, -3000, 12000, 0});
    frame.push_back({-800, 4, 900.0f + f, 0});
    frame.push_back({20, 15, 8000.0f - f, 0});
    t.frames.push_back(frame);
  }
  return t;
}

TEST(AnalysedTrialView, OpensFramedLikeItsMarkersAloneAndDrawsNoSampleMarkedMissing) {
  Walk walk(c3dtest::StoredPointTrialBytes(AnalysedWalk()), 400, 300);
  ASSERT_TRUE(walk.ready);
  myGLCanvas* view = walk.view;
  // The markers span 5.4 m along Y: a floor of 1.25 x 5.4 m, to the metre.
  EXPECT_EQ(view->GetPlaneColour()->size, 7);
  EXPECT_NEAR(view->GetPlaneColour()->position[2], 0.1 + 0.015, 1e-3);

  for (int m = 0; m < kMarkers; ++m) walk.trial->markers[m].size = 0.05f;  // a few pixels
  ASSERT_TRUE(walk.Show());
  const wxRect picture(view->GetClientSize());
  int firstX = 0;
  for (int f : {0, kFrames - 1}) {
    SCOPED_TRACE(testing::Message() << "frame " << f);
    view->SetFrame(f, true);
    const Pictures drawn = Draw(walk);
    const wxPoint at = walk.MarkerOnScreen(0);
    EXPECT_TRUE(picture.Contains(at)) << at.x << ", " << at.y;
    EXPECT_TRUE(DifferNear(drawn.with, drawn.without, at)) << at.x << ", " << at.y;
    if (f == 0) firstX = at.x;
    // The walk crosses most of the picture, as its markers alone would frame it.
    if (f > 0) EXPECT_GT(std::abs(at.x - firstX), picture.width / 3) << firstX << " to " << at.x;
  }

  // Frame 5: the place the flagged sample's coordinates name holds no marker.
  view->SetFrame(5, true);
  const Pictures drawn = Draw(walk);
  EXPECT_FALSE(walk.trial->IsMarkerValid(4, 5));
  const double stored[3] = {0, -1.5, 0.5};
  double win[3];
  canvastest::TrialPointInWindow(*walk.trial, stored, win);
  const wxPoint flagged(int(win[0]), picture.height - int(win[1]));
  ASSERT_TRUE(picture.Contains(flagged)) << flagged.x << ", " << flagged.y;
  canvastest::SaveScreenshot(drawn.with, "analysed-walk");
  EXPECT_FALSE(DifferNear(drawn.with, drawn.without, flagged))
      << "drawn at " << flagged.x << ", " << flagged.y;
  // The markers that are measured there are drawn.
  EXPECT_TRUE(DifferNear(drawn.with, drawn.without, walk.MarkerOnScreen(3)));
}

// Opened in a wide view that is then laid out narrow, as a window's panes take their room after
// the file on the command line is opened: the walk stays in the picture from its first frame to
// its last, until the camera is moved.
TEST(AnalysedTrialView, StaysFramedWhenTheViewIsLaidOutNarrowerAfterTheOpen) {
  Walk walk(c3dtest::StoredPointTrialBytes(AnalysedWalk()), 800, 300);
  ASSERT_TRUE(walk.ready);
  myGLCanvas* view = walk.view;
  ASSERT_TRUE(walk.Show());
  view->SetSize(240, 320);
  ASSERT_TRUE(canvastest::WaitFor([&] { return view->GetClientSize() == wxSize(240, 320); }));
  wxYield();
  const wxRect picture(view->GetClientSize());
  for (int f : {0, kFrames - 1}) {
    SCOPED_TRACE(testing::Message() << "frame " << f);
    view->SetFrame(f, true);
    ASSERT_TRUE(view->MakeCurrent());
    view->Render();
    walk.trial->UpdatePosition();
    for (int m = 0; m < 4; ++m) {
      const wxPoint at = walk.MarkerOnScreen(m);
      EXPECT_TRUE(picture.Contains(at)) << m << ": " << at.x << ", " << at.y;
    }
  }
  // Once the user has moved the camera, a resize leaves it where they put it.
  view->GetCamera()->Dolly(0.6);
  double before[3], after[3];
  view->GetCamera()->GetEyeDouble(&before[0], &before[1], &before[2]);
  view->SetSize(300, 320);
  ASSERT_TRUE(canvastest::WaitFor([&] { return view->GetClientSize() == wxSize(300, 320); }));
  view->GetCamera()->GetEyeDouble(&after[0], &after[1], &after[2]);
  for (int k = 0; k < 3; ++k) EXPECT_EQ(after[k], before[k]) << k;
}

}  // namespace
