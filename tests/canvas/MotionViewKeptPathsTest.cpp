// The motion view's kept picture of the whole-range trajectories on the published walk: every
// frame that starts from it is the frame drawn whole, markers selected or not, a change of the
// selection is served from it at once, and a view closed beside another leaves the other's
// picture whole.
#include <GL/gl.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "SampleWalk.h"

using namespace motionview_test;

namespace {

using Outcome = KeptLayer::Outcome;

// The view's back buffer after a Render: colours and depths, row 0 at the bottom.
struct Picture {
  std::vector<unsigned char> colours;
  std::vector<GLuint> depths;

  bool SameColour(const Picture& other, size_t i) const {
    return std::equal(colours.begin() + std::ptrdiff_t(4 * i),
                      colours.begin() + std::ptrdiff_t(4 * i + 3),
                      other.colours.begin() + std::ptrdiff_t(4 * i));
  }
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

// Every marker's trajectory over the whole range, in colours of their own, so that a path and
// a marker that swap places show.
void ShowEveryTrajectory(shapeC3D* trial) {
  for (int m = 0; m < trial->markerCount; ++m) {
    trial->markers[m].trajectory = true;
    trial->markers[m].before = trial->markers[m].after = -1;
    trial->markers[m].red = float((m * 37) % 100) / 100;
    trial->markers[m].green = float((m * 61) % 100) / 100;
    trial->markers[m].blue = float((m * 17) % 100) / 150;
  }
}

// Draws frames of a walk's view twice, once as the view draws them (from the kept picture
// where it can) and once whole, in the order of old (markers, then paths): what the view
// draws under a scissor test over the whole window, which keeps nothing and cuts nothing.
// The two must have the same depth at every pixel and the same colour but at depth ties:
// where a path and something drawn after it reach the very same depth, the depth test gives
// the pixel by the order of drawing. A tie is checked, not taken on trust: the frame drawn
// without the paths has that very depth there, and the colour of one of the two frames.
struct KeptAgainstWhole {
  Walk& walk;
  int putBack = 0;
  int tiedPixels = 0, tiedFrames = 0;

  // Frame f both ways; true when it came from the kept picture.
  bool Check(int f) {
    SCOPED_TRACE("frame " + std::to_string(f));
    TestView* view = walk.view;
    view->SetFrame(f, true);
    const Picture kept = RenderPicture(view);
    const bool copied = view->stillLayer.LastOutcome() == Outcome::kPutBack;
    putBack += copied;
    const wxSize size = view->GetClientSize();
    glScissor(0, 0, size.x, size.y);
    glEnable(GL_SCISSOR_TEST);
    const Picture drawn = RenderPicture(view);
    glDisable(GL_SCISSOR_TEST);
    if (kept.depths.size() != drawn.depths.size()) {
      ADD_FAILURE() << "pictures of different sizes";
      return copied;
    }
    int deeper = 0;
    std::vector<size_t> recoloured;
    for (size_t i = 0; i < kept.depths.size(); ++i) {
      if (kept.depths[i] != drawn.depths[i])
        ++deeper;
      else if (!kept.SameColour(drawn, i))
        recoloured.push_back(i);
    }
    EXPECT_EQ(deeper, 0) << "pixels of another depth, " << (copied ? "copied back" : "drawn");
    if (recoloured.empty()) return copied;
    const Picture bare = WithoutPaths();
    int untied = 0;
    for (size_t i : recoloured)
      untied += bare.depths[i] != kept.depths[i] ||
                !(bare.SameColour(kept, i) || bare.SameColour(drawn, i));
    EXPECT_EQ(untied, 0) << "of " << recoloured.size() << " pixels of another colour, "
                         << (copied ? "copied back" : "drawn");
    tiedPixels += int(recoloured.size()) - untied;
    ++tiedFrames;
    return copied;
  }

  // The current frame with no trajectory shown; the trial's paths as they were after.
  Picture WithoutPaths() {
    shapeC3D* trial = walk.trial;
    std::vector<bool> shown;
    for (int m = 0; m < trial->markerCount; ++m) {
      shown.push_back(trial->markers[m].trajectory);
      trial->markers[m].trajectory = false;
    }
    Picture bare = RenderPicture(walk.view);
    for (int m = 0; m < trial->markerCount; ++m) trial->markers[m].trajectory = shown[m];
    return bare;
  }
};

// Every frame of the walk in order, in runs that each start with a change of what is drawn;
// after the first frames of a run the frames start from the kept picture again.
TEST(MotionViewSample, EveryFrameWithKeptTrajectoriesIsTheFrameDrawnWholeButAtDepthTies) {
  Walk walk(640, 480);
  if (!walk.ready) GTEST_SKIP() << "no sample data";
  TestView* view = walk.view;
  shapeC3D* trial = walk.trial;
  ASSERT_TRUE(walk.Show());
  ShowEveryTrajectory(trial);
  const int frames = view->GetFrameCount();
  ASSERT_EQ(frames, 450);
  wxArrayInt chain;
  for (int m = 0; m < 6; ++m) chain.push_back(m);
  // The frame at which each run starts and the change it starts with.
  const std::vector<std::pair<int, std::function<void()>>> runs = {
      {0, [] {}},
      {40, [&] { view->GetCamera()->Dolly(0.7); }},
      {80, [&] { trial->markers[3].trajectory = false; }},
      // A marker under the pointer gets its name and a dotted box.
      {100, [&] { trial->Highlight(true, 5); }},
      // Selected markers are drawn larger, with handles and a box, and their paths again.
      {120,
       [&] {
         trial->Highlight(false, -1);
         trial->Select(1, 3, true);
       }},
      {160, [&] { trial->Select(2, 12, false); }},
      {200, [&] { trial->Select(0, -1, false); }},
      {230, [&] { trial->OffsetMarker(5, 40, 0); }},
      // A path around the current frame is drawn after the markers, the whole ones before.
      {260,
       [&] {
         trial->markers[7].before = 20;
         trial->markers[7].after = 10;
       }},
      // Linked markers: the structure draws their spheres and links, and leaves its normal.
      {300, [&] { trial->AppendLinks(chain, true); }},
      {340, [&] { trial->Select(1, 2, true); }},
      {380,
       [&] {
         walk.frame->SetClientSize(500, 360);
         view->SetSize(500, 360);
         view->UpdateViewport();
       }},
      {420, [&] { trial->Select(1, 20, true); }},
  };
  KeptAgainstWhole check{walk};
  for (size_t r = 0; r < runs.size(); ++r) {
    SCOPED_TRACE("run from frame " + std::to_string(runs[r].first));
    runs[r].second();
    ASSERT_TRUE(view->MakeCurrent());
    const int end = r + 1 < runs.size() ? runs[r + 1].first : frames;
    int copied = 0;
    for (int f = runs[r].first; f < end; ++f) copied += check.Check(f);
    // The first frame of a run draws, the second keeps, the rest copy.
    EXPECT_GE(copied, end - runs[r].first - 3);
  }
  const canvastest::Pixels pixels = canvastest::ReadBack(view->GetClientSize());
  canvastest::SaveScreenshot(pixels, "motion-view-kept-trajectories");
  std::printf("%d of %d frames from the kept picture; %d pixels tied in %d frames\n",
              check.putBack, frames, check.tiedPixels, check.tiedFrames);
}

// A click that selects a marker, selects another beside it or instead, or clears the
// selection, and a marker coming under the pointer or leaving it, change only what is drawn
// over the paths: the very frame after each change starts from the kept picture, and is the
// frame drawn whole.
TEST(MotionViewSample, ASelectionOrAMarkerUnderThePointerIsServedFromTheKeptPictureAtOnce) {
  Walk walk(480, 360);
  if (!walk.ready) GTEST_SKIP() << "no sample data";
  shapeC3D* trial = walk.trial;
  ASSERT_TRUE(walk.Show());
  ShowEveryTrajectory(trial);
  KeptAgainstWhole check{walk};
  for (int f = 0; f < 3; ++f) check.Check(f);
  const std::vector<std::pair<const char*, std::function<void()>>> changes = {
      {"a marker selected", [&] { trial->Select(1, 3, true); }},
      {"another selected beside it", [&] { trial->Select(2, 12, false); }},
      {"the selection cleared", [&] { trial->Select(0, -1, false); }},
      {"a marker under the pointer", [&] { trial->Highlight(true, 5); }},
      {"another selected instead",
       [&] {
         trial->Highlight(false, -1);
         trial->Select(1, 20, true);
       }},
      {"the selection cleared again", [&] { trial->Select(0, -1, false); }},
  };
  int f = 3;
  for (const auto& [what, change] : changes) {
    change();
    EXPECT_TRUE(check.Check(f++)) << what << ": drawn";
    EXPECT_TRUE(check.Check(f++)) << what << ", the next frame: drawn";
  }
}

// Two views of the walk each keep their paths; one is closed while the other's context is
// current, and the other goes on drawing right pictures from its own kept picture. Every
// context numbers its objects from 1: the closed view must not delete its names in the
// other's context.
TEST(MotionViewSample, AViewClosedBesideAnotherLeavesTheOthersKeptPicture) {
  for (int closedFirst = 0; closedFirst < 2; ++closedFirst) {
    SCOPED_TRACE(closedFirst == 0 ? "first view closed" : "second view closed");
    Walk walks[2] = {Walk(320, 240), Walk(320, 240)};
    if (!walks[0].ready || !walks[1].ready) GTEST_SKIP() << "no sample data";
    for (Walk& walk : walks) {
      ASSERT_TRUE(walk.Show());
      ShowEveryTrajectory(walk.trial);
    }
    // Each view keeps its picture, in turn.
    for (int f = 0; f < 3; ++f)
      for (Walk& walk : walks) {
        ASSERT_TRUE(walk.view->MakeCurrent());
        walk.view->SetFrame(f, true);
        walk.view->Render();
      }
    for (Walk& walk : walks) EXPECT_EQ(walk.view->stillLayer.LastOutcome(), Outcome::kPutBack);
    Walk& closed = walks[closedFirst];
    Walk& left = walks[1 - closedFirst];
    // The closed view is moved into a frame never shown, whose window does not exist: the view
    // cannot make its own context current any more.
    auto* hidden = new wxFrame(nullptr, wxID_ANY, "hidden");
    closed.view->Reparent(hidden);
    EXPECT_FALSE(closed.view->MakeCurrent());
    ASSERT_TRUE(left.view->MakeCurrent());
    delete hidden;
    closed.Close();
    ASSERT_TRUE(left.view->MakeCurrent());
    KeptAgainstWhole check{left};
    for (int f = 3; f < 8; ++f) EXPECT_TRUE(check.Check(f)) << "frame " << f << " drawn";
  }
}

}  // namespace
