// The model of a trial drawn at a frame: objects placed from the result matrices, the order and
// picking names of what is drawn, the followed origin, trajectories broken at missing frames,
// and a synthetic trial's model end to end, by selection records and pixels.
#include <gtest/gtest.h>

#include <cmath>

#include "C3DFile/geometry/Matrix2D.h"
#include "GLTestContext.h"
#include "ModelTestSupport.h"
#include "SyntheticTrial.h"
#include "model/gl/C3DModel.h"

namespace {

using gltest::CaptureFeedback;
using gltest::CaptureSelect;
using modelgl_test::ExtentOf;

using C3DModelDraw = gltest::GLTest;

constexpr double kPi = 3.141592653589793;

// Picking names of the hits, in drawing order.
std::vector<GLuint> Names(const std::vector<gltest::HitRecord>& hits) {
  std::vector<GLuint> out;
  for (const auto& h : hits) out.push_back(h.names.back());
  return out;
}

// Two segments and two joints with results over 4 frames, set by hand.
void HandMadeResults(C3DModel& m) {
  m.SegmentCount = 2;
  m.Bodies[0]->SetName("Thigh");
  m.Bodies[1]->SetName("Shank");
  m.JointCount = 2;
  m.Joints[0]->SetBaseName("Hip");
  m.Joints[1]->SetBaseName("Knee");
  m.CreateObjects();
  m.Kinematics = new Matrix2D(3 * kRowsPerSegment, 4);
  m.SegmentForces = new Matrix2D(9, 4);
  for (int f = 0; f < 4; ++f) {
    for (int s = 0; s <= 2; ++s) {
      const int k = s * kRowsPerSegment;
      m.Kinematics->Set(k + kRowCoM, f, 0.5 * s + 0.1 * f);  // x
      m.Kinematics->Set(k + kRowCoM + 1, f, -0.5);
      m.Kinematics->Set(k + kRowCoM + 2, f, 0.25);
      m.Kinematics->Set(k + kRowAxisAngle + 2, f, 1);            // about Z
      m.Kinematics->Set(k + kRowAxisAngle + 3, f, kPi / 2 * s);  // 0, 90, 180 degrees
      m.SegmentForces->Set(3 * s, f, 10.0 * s + f);
    }
  }
  for (int j = 0; j < 2; ++j) {
    TModelJoint* joint = m.Joints[j];
    joint->Center = new Matrix2D(3, 4);
    joint->Axis = new Matrix2D(11, 4);
    joint->Force = new Matrix2D(3, 4);
    joint->Moment = new Matrix2D(3, 4);
    for (int f = 0; f < 4; ++f) {
      joint->Center->Set(0, f, -0.5 - j);
      joint->Center->Set(1, f, 0.5);
      joint->Axis->Set(0, f, 1);
      joint->Axis->Set(3, f, kPi);
      joint->Force->Set(2, f, 100 + j);
      joint->Moment->Set(1, f, -7);
    }
  }
}

TEST_F(C3DModelDraw, ObjectsPlacedFromTheResultsAndDrawnInOrder) {
  C3DModel m;
  // No results: nothing drawn.
  EXPECT_TRUE(CaptureSelect([&] { m.DrawObjects(0, GL_SELECT, -1, nullptr, false); }).empty());
  HandMadeResults(m);

  m.UpdateSegmentObject(1, 2);
  const TModelObject& shank = *m.SegmentObjects[1];
  EXPECT_DOUBLE_EQ(shank.Position[0], 0.7);
  EXPECT_DOUBLE_EQ(shank.Position[1], -0.5);
  EXPECT_DOUBLE_EQ(shank.RotationAxis[2], 1);
  EXPECT_DOUBLE_EQ(shank.Angle, 90);
  EXPECT_DOUBLE_EQ(shank.Force[0], 12);
  m.UpdateSegmentObject(1, 4);  // past the last frame: unchanged
  EXPECT_DOUBLE_EQ(shank.Position[0], 0.7);
  m.UpdateSegmentObject(2, 1);  // index n: the CoM
  EXPECT_DOUBLE_EQ(m.ComObject.Position[0], 1.1);
  EXPECT_DOUBLE_EQ(m.ComObject.Angle, 180);
  m.UpdateJointObject(1, 3);
  const TModelObject& knee = *m.JointObjects[1];
  EXPECT_DOUBLE_EQ(knee.Position[0], -1.5);
  EXPECT_DOUBLE_EQ(knee.RotationAxis[0], 1);
  EXPECT_DOUBLE_EQ(knee.Angle, 180);
  EXPECT_DOUBLE_EQ(knee.Force[2], 101);
  EXPECT_DOUBLE_EQ(knee.Moment[1], -7);

  // Segments, then the CoM (link n, whatever ShowSeg says), then joints; joint 0 shares the
  // CoM's name 100000 + n.
  m.ComApplied = true;
  auto names = [&] {
    return Names(CaptureSelect([&] { m.DrawObjects(1, GL_SELECT, -1, nullptr, false); }));
  };
  EXPECT_EQ(names(), (std::vector<GLuint>{100000, 100001, 100002, 100002, 100003}));
  m.ShowSeg = false;
  EXPECT_EQ(names(), (std::vector<GLuint>{100002, 100002, 100003}));
  m.ShowJoint = false;
  m.ComApplied = false;
  EXPECT_TRUE(names().empty());
  m.ShowSeg = true;
  EXPECT_EQ(names(), (std::vector<GLuint>{100000, 100001}));

  // Drawn at frame 3 with a followed origin taken off: the thigh (0.3, -0.5) at (0, 0).
  m.ShowSeg = true;
  m.SegmentObjects[1]->Show = false;
  const double origin[3] = {0.3, -0.5, 0.25};
  auto e = ExtentOf(CaptureFeedback([&] { m.DrawObjects(3, GL_RENDER, -1, origin, true); }));
  ASSERT_GT(e.count, 0);
  EXPECT_NEAR(e.lo[2], -m.SegmentObjects[0]->Size[2] / 2, 1e-3);
  EXPECT_NEAR(e.lo[1], -m.SegmentObjects[0]->Size[0], 1e-3) << "the bone's half-width";
  e = ExtentOf(CaptureFeedback([&] { m.DrawObjects(3, GL_RENDER, -1, origin, false); }));
  EXPECT_NEAR(e.lo[1], -0.5 - m.SegmentObjects[0]->Size[0], 1e-3);
}

TEST_F(C3DModelDraw, TrajectoriesBreakOnlyWhereAllThreeAreMissing) {
  C3DModel m;
  HandMadeResults(m);
  delete m.Kinematics;
  m.Kinematics = new Matrix2D(3 * kRowsPerSegment, 7);
  m.Invalid = -9;
  // Segment 0 along x = f; frame 3 missing, frame 5 missing in y only.
  for (int f = 0; f < 7; ++f) {
    m.Kinematics->Set(0, f, f == 3 ? -9 : f);
    m.Kinematics->Set(1, f, f == 3 || f == 5 ? -9 : 0);
    m.Kinematics->Set(2, f, f == 3 ? -9 : 0);
  }
  const auto lines = CaptureFeedback([&] { m.DrawTrajectory(0, 0, 7, nullptr, false); }, 10);
  // Frames 0-2 and 4-6: two strips of three points, two segments each; none over the gap.
  ASSERT_EQ(lines.size(), 4u);
  for (const auto& l : lines) {
    EXPECT_EQ(l.token, GL_LINE_TOKEN);
    EXPECT_NEAR(l.vertices[1].x - l.vertices[0].x, 1, 1e-3) << "consecutive frames only";
    EXPECT_FLOAT_EQ(l.vertices[0].b, 0.75f) << "the segment's colour";
  }
  EXPECT_NEAR(lines[3].vertices[1].y, 0, 1e-3);
  EXPECT_NEAR(lines[2].vertices[1].y, -9, 1e-3) << "one coordinate missing: drawn";

  // Only selected segments (and a selected CoM) draw theirs; the last frame is excluded.
  EXPECT_TRUE(CaptureFeedback([&] { m.DrawTrajectories(0, 7, nullptr, false); }, 10).empty());
  m.SelectObject(0, 1, false);
  const double origin[3] = {1, 0, 0};
  const auto selected = CaptureFeedback([&] { m.DrawTrajectories(0, 3, origin, true); }, 10);
  ASSERT_EQ(selected.size(), 2u);
  EXPECT_NEAR(selected[0].vertices[0].x, -1, 1e-3);
}

TEST_F(C3DModelDraw, SyntheticTrialDrawnBySelectionAndPixels) {
  // Three static 400 mm segments lying along +X (turned 90 degrees about Y), CoMs apart.
  synthetic::Trial trial(5, 100, 9);
  const synthetic::Vec origins[3] = {{-1000, 0, 500}, {-400, 300, 500}, {200, -300, 500}};
  for (int s = 0; s < 3; ++s) {
    const synthetic::Vec o = origins[s];
    trial.AddSegment(
        3 * s, [o](double) { return o; },
        [](double) { return synthetic::RotY(synthetic::kPi / 2); });
  }
  C3DModel m;
  m.IsLabel = false;
  m.SegmentCount = 3;
  for (int s = 0; s < 3; ++s) synthetic::UseMarkers(m, s, 3 * s);
  ASSERT_TRUE(m.ComputeSegmentModel(&trial.data, 0, trial.frames(), nullptr));
  ASSERT_TRUE(m.MakeJoint(2, 1, 7, "Knee", 0, &trial.data));
  ASSERT_TRUE(m.MakeJoint(1, 0, 4, "Hip", 0, &trial.data));
  ASSERT_EQ(m.JointCount, 2);
  m.CreateObjects();
  EXPECT_NEAR(m.SegmentObjects[0]->Size[2], 0.4, 1e-6) << "the measured length in metres";

  const float range = 1.5f;
  const auto hits = CaptureSelect([&] { m.DrawObjects(2, GL_SELECT, -1, nullptr, false); }, range);
  std::vector<GLuint> names = Names(hits);
  ASSERT_GE(names.size(), 3u);
  for (GLuint i = 0; i < 3; ++i) EXPECT_EQ(names[i], 100000 + i);

  // Lit as the view lights them (colour drives the material): blue at each segment's CoM.
  const auto image = gltest::RenderPixels(
      [&] {
        glEnable(GL_DEPTH_TEST);
        glEnable(GL_LIGHTING);
        glEnable(GL_LIGHT0);
        glEnable(GL_COLOR_MATERIAL);
        m.DrawObjects(2, GL_RENDER, -1, nullptr, false);
      },
      range);
  gltest::SaveScreenshot(image, "modelgl_synthetic");
  for (int s = 0; s < 3; ++s) {
    SCOPED_TRACE(s);
    int x, y;
    gltest::WindowOf(range, (origins[s].x + 200) / 1000, origins[s].y / 1000, 0.5, &x, &y);
    const auto p = gltest::PixelAt(image, x, y);
    EXPECT_LT(p.r, 10);
    EXPECT_LT(p.g, 10);
    EXPECT_GT(p.b, 25);
  }
  const auto empty = gltest::PixelAt(image, 5, 5);
  EXPECT_EQ(empty.r + empty.g + empty.b, 0);
}

}  // namespace
