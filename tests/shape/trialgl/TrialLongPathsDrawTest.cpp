// Long whole-range paths drawn through the copies the trial keeps look as the full paths, one
// glVertex per sample, in views far and near, and every edit of the samples or of the range
// shows at the next paint.
//
// "Look as" is measured by the pixels: each lit pixel of either picture has a pixel of the
// same colour at most one pixel away in the other (nothing moves further than the stairs of a
// line), and at most 1 lit pixel in 20 differs at all (the copies are within an eighth of a
// pixel of the path, which moves about that share of a line's stairs by one pixel).
#include <GL/glu.h>
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "C3DFile/ForcePlateTypes.h"
#include "TrialDrawSupport.h"

namespace long_paths {
namespace {

using namespace trialdraw_test;

using TrialLongPathsDraw = gltest::GLTest;

constexpr int kFrames = 20000;
constexpr int kSamplesPerFrame = 10;

// Two markers loop a metre round every 628 frames (32 times over), marker 1 missing frames
// 5000 to 5999; marker 2 drifts with a jitter of 5 mm that no simplification can take away.
double LongSample(int p, int f, int d) {
  if (p == 1 && f >= 5000 && f < 6000) return 0;
  const double t = 0.01 * f;
  if (p == 2) {
    const unsigned hash = unsigned(f) * 2654435761u + unsigned(d) * 40503u;
    const double jitter = 10.0 * (double(hash % 1000) / 1000 - 0.5);
    const double drift[3] = {-1500 + 0.1 * f, 1200 * std::sin(0.0005 * f), 300};
    return drift[d] + jitter;
  }
  const double mm[3] = {1000 * std::sin(t + p) + 400 * p, 1000 * std::cos(t + 0.5 * p) - 200 * p,
                        100 * p + 100 * std::sin(3 * t)};
  return mm[d];
}

const float kColours[3][3] = {{1, 0, 0}, {0, 1, 0.5f}, {0.3f, 0.4f, 1}};

void ShowWholePaths(shapeC3D& trial) {
  for (int m = 0; m < 3; ++m) {
    MarkerDisplay& record = trial.markers[m];
    record.trajectory = true;
    record.before = record.after = -1;
    record.red = kColours[m][0], record.green = kColours[m][1], record.blue = kColours[m][2];
    record.trajectoryWidth = m == 1 ? 3 : 1;
  }
}

std::unique_ptr<shapeC3D> MakeLongTrial() {
  auto trial = MakeTrial(3, kFrames, LongSample);
  ShowWholePaths(*trial);
  return trial;
}

// The paths of sample as they stand, a glVertex each, over frames first to last.
void DrawEverySample(const SampleFunction& sample, int first = 0, int last = kFrames - 1) {
  for (int m = 0; m < 3; ++m) {
    glColor3fv(kColours[m]);
    glLineWidth(m == 1 ? 3 : 1);
    bool open = false;
    for (int f = first; f <= last; ++f) {
      const double p[3] = {sample(m, f, 0), sample(m, f, 1), sample(m, f, 2)};
      if (p[0] == 0 && p[1] == 0 && p[2] == 0) {
        if (open) glEnd();
        open = false;
        continue;
      }
      if (!open) glBegin(GL_LINE_STRIP);
      open = true;
      glVertex3f(float(p[0] / 1000), float(p[1] / 1000), float(p[2] / 1000));
    }
    if (open) glEnd();
  }
  glLineWidth(1);
}

// The views: the paths whole from above, a corner of them close up, from the side in
// perspective with the near end a few pixels per centimetre, and the view's smoothed lines.
struct View {
  const char* name;
  float range;  // the orthographic cube's half side, or 0 for the perspective view
  bool smooth;
};
const View kViews[] = {
    {"whole", 3, false}, {"close", 0.4f, false}, {"perspective", 0, false}, {"smooth", 3, true}};

std::vector<gltest::Rgba> Look(const View& view, const std::function<void()>& draw) {
  return gltest::RenderPixels(
      [&] {
        glPushAttrib(GL_ENABLE_BIT | GL_DEPTH_BUFFER_BIT | GL_LINE_BIT);
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LEQUAL);
        if (view.smooth) glEnable(GL_LINE_SMOOTH);
        glMatrixMode(GL_PROJECTION);
        glPushMatrix();
        if (view.range == 0) {
          glLoadIdentity();
          gluPerspective(50, 1, 0.05, 50);
          glMatrixMode(GL_MODELVIEW);
          glPushMatrix();
          gluLookAt(-2.5, -2.2, 0.9, 0.3, 0, 0, 0, 0, 1);
        } else {
          glLoadIdentity();
          glOrtho(-view.range, view.range, -view.range, view.range, -10, 10);
          glMatrixMode(GL_MODELVIEW);
          glPushMatrix();
          if (view.range < 1) glTranslatef(-0.6f, -0.9f, 0);  // marker 0's path near its top
        }
        draw();
        glPopMatrix();
        glMatrixMode(GL_PROJECTION);
        glPopMatrix();
        glMatrixMode(GL_MODELVIEW);
        glPopAttrib();
      },
      view.range);
}

struct Difference {
  int lit = 0;        // pixels lit in either picture
  int differing = 0;  // of those, pixels whose colours differ
  int stray = 0;      // lit pixels with no pixel of their colour within one pixel in the other
};

bool SameColour(const gltest::Rgba& a, const gltest::Rgba& b) {
  return std::abs(a.r - b.r) <= 2 && std::abs(a.g - b.g) <= 2 && std::abs(a.b - b.b) <= 2;
}

bool Lit(const gltest::Rgba& c) { return c.r > 0 || c.g > 0 || c.b > 0; }

Difference Compare(const std::vector<gltest::Rgba>& a, const std::vector<gltest::Rgba>& b) {
  const auto near = [](const std::vector<gltest::Rgba>& image, int x, int y, gltest::Rgba c) {
    for (int dy = -1; dy <= 1; ++dy)
      for (int dx = -1; dx <= 1; ++dx)
        if (SameColour(gltest::PixelAt(image, x + dx, y + dy), c)) return true;
    return false;
  };
  Difference d;
  for (int y = 0; y < gltest::kHeight; ++y)
    for (int x = 0; x < gltest::kWidth; ++x) {
      const gltest::Rgba pa = gltest::PixelAt(a, x, y), pb = gltest::PixelAt(b, x, y);
      if (!Lit(pa) && !Lit(pb)) continue;
      ++d.lit;
      d.differing += !SameColour(pa, pb);
      d.stray += (Lit(pa) && !near(b, x, y, pa)) || (Lit(pb) && !near(a, x, y, pb));
    }
  return d;
}

void ExpectLooksAs(const std::vector<gltest::Rgba>& drawn,
                   const std::vector<gltest::Rgba>& expected) {
  const Difference d = Compare(drawn, expected);
  EXPECT_GT(d.lit, 200);
  EXPECT_EQ(d.stray, 0);
  EXPECT_LE(d.differing * 20, d.lit) << d.differing << " of " << d.lit << " lit pixels differ";
}

TEST_F(TrialLongPathsDraw, KeptPathsLookAsEverySampleDrawn) {
  SettingsGuard settings;
  auto trial = MakeLongTrial();
  GoToFrame(*trial, 100);
  for (const View& view : kViews) {
    SCOPED_TRACE(view.name);
    // The second paint draws the copies the first one made.
    Look(view, [&] { trial->DrawTrajectories(); });
    const auto drawn = Look(view, [&] { trial->DrawTrajectories(); });
    const auto expected = Look(view, [&] { DrawEverySample(LongSample); });
    ExpectLooksAs(drawn, expected);
    gltest::SaveScreenshot(drawn, (std::string("long-paths-") + view.name).c_str());
  }
}

// A plate whose reaction turns and swells slowly over the range: a fan of 20,000 vectors from
// the centre of pressure and the curve of their tips.
TEST_F(TrialLongPathsDraw, KeptForcePathLooksAsEveryFrameDrawn) {
  auto trial = std::make_unique<shapeC3D>();
  TDataFile* data = new TDataFile(1, kFrames, 100, 6, kSamplesPerFrame, 3);
  trial->data = data;
  data->SetPointInfo("M1", 0, "mm", nullptr);
  for (int s = 0; s < kFrames * kSamplesPerFrame; ++s) {
    data->analog->Set(0, s, 300 * std::sin(0.0002 * s));
    data->analog->Set(1, s, 200 * std::cos(0.00013 * s));
    data->analog->Set(2, s, 700 + 300 * std::sin(0.0003 * s));
    data->analog->Set(3, s, 20000 * std::cos(0.0007 * s));
  }
  const int channels[6] = {1, 2, 3, 4, 5, 6};
  const double corners[12] = {500, 600, 0, 0, 600, 0, 0, 0, 0, 500, 0, 0};
  const TVector3D origin(0, 0, -40);
  ASSERT_TRUE(data->AddPlate(2, channels, corners, &origin));
  trial->LoadDataFile("fan.c3d");
  const ForcePlateDisplay& record = trial->plates[0];
  const auto everyFrame = [&] {
    glColor3fv(record.reactionColour);
    glBegin(GL_LINES);
    bool previous = false;
    TVector3D last;
    for (int f = 0; f < kFrames; ++f) {
      TPlateForces forces;
      if (!data->GetPlateForces(0, f * kSamplesPerFrame, &forces, record.forceThreshold, false) ||
          !(TVector3D(forces.force[0], forces.force[1], forces.force[2]).Length() >
            record.forceThreshold)) {
        previous = false;
        continue;
      }
      const TVector3D p(forces.centreOfPressure[0], forces.centreOfPressure[1],
                        forces.centreOfPressure[2]);
      const TVector3D tip(p.x + forces.force[0] / record.reactionScale,
                          p.y + forces.force[1] / record.reactionScale,
                          p.z + forces.force[2] / record.reactionScale);
      glVertex3d(p.x, p.y, p.z);
      glVertex3d(tip.x, tip.y, tip.z);
      if (previous) {
        glVertex3d(last.x, last.y, last.z);
        glVertex3d(tip.x, tip.y, tip.z);
      }
      last = tip;
      previous = true;
    }
    glEnd();
  };
  for (const View& view : kViews) {
    SCOPED_TRACE(view.name);
    Look(view, [&] { trial->DrawForcePath(0, GL_RENDER); });
    const auto drawn = Look(view, [&] { trial->DrawForcePath(0, GL_RENDER); });
    ExpectLooksAs(drawn, Look(view, everyFrame));
  }
}

// Each edit of what a kept path is made from, the picture after it, and a picture that the
// edit must have changed: the next paint shows the edit, not what was kept before it.
TEST_F(TrialLongPathsDraw, EveryEditShowsAtTheNextPaint) {
  SettingsGuard settings;
  const View& view = kViews[0];
  // Marker 0 300 mm along X from frame 0: what a drag, a curve edit or a script leaves.
  const auto moved = [](int p, int f, int d) {
    const double v = LongSample(p, f, d);
    return p == 0 && d == 0 && v != 0 ? v + 300 : v;
  };
  // Marker 2 missing over its first half: a gap cut (or, undone, filled).
  const auto cut = [](int p, int f, int d) {
    return p == 2 && f < kFrames / 2 ? 0.0 : LongSample(p, f, d);
  };
  const auto write = [](shapeC3D& trial, const SampleFunction& sample) {
    for (int p = 0; p < 3; ++p)
      for (int f = 0; f < kFrames; ++f)
        for (int d = 0; d < 3; ++d) trial.data->points->Set(3 * p + d, f, sample(p, f, d));
  };
  struct Case {
    const char* name;
    std::function<void(shapeC3D&)> edit;
    std::function<void()> after;
  };
  const Case cases[] = {
      {"a marker moved", [](shapeC3D& t) { t.OffsetMarker(0, 300, 0); },
       [&] { DrawEverySample(moved); }},
      {"samples written, the trial told it is modified",
       [&](shapeC3D& t) {
         write(t, cut);
         t.SetModified(true);
       },
       [&] { DrawEverySample(cut); }},
      {"samples written, the trial rebuilt",
       [&](shapeC3D& t) {
         write(t, moved);
         t.Rebuild(false);
       },
       [&] { DrawEverySample(moved); }},
      {"the range shortened",
       [](shapeC3D& t) {
         t.SetFirstFrame(3000);
         t.SetLastFrame(12000);
       },
       [&] { DrawEverySample(LongSample, 3000, 12000); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto trial = MakeLongTrial();
    const auto before = Look(view, [&] { trial->DrawTrajectories(); });
    c.edit(*trial);
    const auto expected = Look(view, c.after);
    EXPECT_GT(Compare(before, expected).stray, 100) << "the edit changes the picture";
    ExpectLooksAs(Look(view, [&] { trial->DrawTrajectories(); }), expected);
  }

  // An undo restores the samples of the snapshot in the same sample block, kept paths or not
  // (the records start again: the paths are shown again).
  auto trial = MakeLongTrial();
  ASSERT_TRUE(trial->PushUndo("before"));
  write(*trial, cut);
  trial->SetModified(true);
  Look(view, [&] { trial->DrawTrajectories(); });
  ASSERT_TRUE(trial->Undo());
  ShowWholePaths(*trial);
  ExpectLooksAs(Look(view, [&] { trial->DrawTrajectories(); }),
                Look(view, [&] { DrawEverySample(LongSample); }));
}

}  // namespace
}  // namespace long_paths
