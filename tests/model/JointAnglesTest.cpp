// Joint angles and relative orientation checked against segments placed at
// known relative rotations.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "C3DFile/geometry/Matrix2D.h"
#include "SyntheticTrial.h"
#include "model/KelvraModel.h"

using namespace synthetic;

namespace {

using Result = std::unique_ptr<Matrix2D>;

// The entries of labels point into this object's own label array, so the getters can write through
// a char** and the test reads the text back from label. A copied Texts would still point at the
// buffers of the original, so each one is used where it is declared.
struct Texts {
  char title[256] = "";
  char label[4][256] = {"", "", "", ""};
  char* labels[4] = {label[0], label[1], label[2], label[3]};
};

// Segment s reads the markers that start at 3 * s, so each trial must add its segments at 0, 3, 6
// and so on in the same order. Compute is left to the caller, which may still name bodies first.
void Prepare(TKelvraModel& m, int segments) {
  m.IsLabel = false;
  m.SegmentCount = segments;
  for (int s = 0; s < segments; ++s) UseMarkers(m, s, 3 * s);
}

// The proximal segment sits in a general orientation, given by its X-Y-Z
// angles.
const double kA[3] = {0.2, -0.35, 0.6};
// The turns multiply in X, Y, Z order. Passing the same kA as the angles of a reference frame must
// therefore describe the same orientation as a segment built from this matrix.
Rot ProximalRotation() {
  return RotX(kA[0]) * RotY(kA[1]) * RotZ(kA[2]);
}

// Builds the right-handed turn by angle about n, which must have unit length or the result is no
// longer a rotation. For n = (0, 0, 1) it reduces to RotZ, with -s at [0][1] and s at [1][0].
Rot Rodrigues(Vec n, double angle) {
  Rot r;
  const double c = std::cos(angle), s = std::sin(angle), k = 1 - c;
  r.m[0][0] = c + n.x * n.x * k, r.m[0][1] = n.x * n.y * k - n.z * s,
  r.m[0][2] = n.x * n.z * k + n.y * s;
  r.m[1][0] = n.y * n.x * k + n.z * s, r.m[1][1] = c + n.y * n.y * k,
  r.m[1][2] = n.y * n.z * k - n.x * s;
  r.m[2][0] = n.z * n.x * k - n.y * s, r.m[2][1] = n.z * n.y * k + n.x * s,
  r.m[2][2] = c + n.z * n.z * k;
  return r;
}

}  // namespace

TEST(JointAngles, ClinicalAnglesOfKnownRelativeRotations) {
  constexpr int frames = 101;
  // Nine markers make three segments, and 101 frames at 100 Hz run t from 0 to 1 s, hence t = f /
  // 100.0 below.
  Trial trial(frames, 100, 9);
  const Rot A = ProximalRotation();
  auto alpha = [](double t) { return 0.3 + 0.2 * t; };
  auto gamma = [](double t) { return 0.5 * t; };
  // A constant middle angle well inside a quarter turn keeps the three-angle solution unique.
  const double beta = -0.2;
  trial.AddSegment(
      0, [](double) { return kBase; }, [&](double) { return A; });
  // Cardan form: R = Rz(g) Rx(a) Ry(b) gives (-a, -b, -g).
  trial.AddSegment(
      3, [](double) { return kBase; },
      [&](double t) { return A * RotZ(gamma(t)) * RotX(alpha(t)) * RotY(beta); });
  // Anatomical form: R = Rx(a) Ry(b) Rz(g) gives (-b, -a, -g).
  trial.AddSegment(
      6, [](double) { return kBase; },
      [&](double t) { return A * RotX(alpha(t)) * RotY(beta) * RotZ(gamma(t)); });
  TKelvraModel m;
  Prepare(m, 3);
  m.Bodies[0]->SetName("Thigh");
  m.Bodies[1]->SetName("Shank");
  Compute(m, trial);
  Texts c, a, r, v;
  Result cardan(m.GetJointAngles(0, 1, c.title, c.labels, 0, true, nullptr));
  Result anatomical(m.GetJointAngles(0, 2, a.title, a.labels, 0, false, nullptr));
  // These are the angles of segment 0, so body -1 with this frame must give the same joint angles
  // as segment 0 itself.
  const TReferenceFrame reference{{0, 0, 0}, {kA[0], kA[1], kA[2]}};
  Result fromReference(m.GetJointAngles(-1, 1, r.title, r.labels, 0, true, &reference));
  Result rate(m.GetJointAngles(0, 1, v.title, v.labels, 1, true, nullptr));
  ASSERT_TRUE(cardan && anatomical && fromReference && rate);
  EXPECT_STREQ(c.title, "Position [Thigh - Shank] (Deg)");
  EXPECT_STREQ(c.label[1], "Ry'");
  EXPECT_STREQ(a.label[0], "Flex/Ext");
  EXPECT_STREQ(r.title, "Position [Reference - Shank] (Deg)");
  EXPECT_STREQ(v.title, "Velocity [Thigh - Shank] (Deg/s)");
  for (int f = 0; f < frames; f += 10) {
    const double t = f / 100.0;
    // At frame 50, t = 0.5 gives alpha = 0.4 and gamma = 0.25, so the expected angles are about
    // -22.92, 11.46 and -14.32 degrees.
    const double expected[3] = {-alpha(t) * kDeg, -beta * kDeg, -gamma(t) * kDeg};
    const double flex[3] = {-beta * kDeg, -alpha(t) * kDeg, -gamma(t) * kDeg};
    for (int i = 0; i < 3; ++i) {
      EXPECT_NEAR(cardan->Get(i, f), expected[i], 1e-6) << "frame " << f << " angle " << i;
      EXPECT_NEAR(anatomical->Get(i, f), flex[i], 1e-6) << "frame " << f << " angle " << i;
      EXPECT_NEAR(fromReference->Get(i, f), expected[i], 1e-6) << "frame " << f;
    }
    EXPECT_EQ(cardan->Get(3, f), 0.0);
  }
  // Alpha and gamma are linear in time, so their rates are constant: 0.2 and 0.5 rad/s become
  // about -11.46 and -28.65 deg/s. Frame 50 lies far from both ends of the record.
  EXPECT_NEAR(rate->Get(0, 50), -0.2 * kDeg, 1e-6);
  EXPECT_NEAR(rate->Get(2, 50), -0.5 * kDeg, 1e-6);
}

TEST(JointAngles, EveryEulerSequenceRecoversItsAngles) {
  Trial trial(5, 100, 3 * 13);
  const Rot A = ProximalRotation();
  trial.AddSegment(
      0, [](double) { return kBase; }, [&](double) { return A; });
  // The row index is the sequence number handed to GetRelativeEulerAngles. The first six rows use
  // three different axes, the last six repeat the first axis as the third, so reordering rows
  // breaks the match.
  const int axes[12][3] = {{0, 1, 2}, {1, 2, 0}, {2, 0, 1}, {2, 1, 0}, {1, 0, 2}, {0, 2, 1},
                           {0, 1, 0}, {0, 2, 0}, {1, 0, 1}, {1, 2, 1}, {2, 0, 2}, {2, 1, 2}};
  // A rotation has two angle triples per sequence. The middle angle picks one: -0.4 lies within a
  // quarter turn of zero for the first six, and 0.8 lies between 0 and pi for the others.
  const double cardan[3] = {0.3, -0.4, 0.5}, proper[3] = {0.3, 0.8, -0.5};
  for (int s = 0; s < 12; ++s) {
    const double* a = s < 6 ? cardan : proper;
    const Rot rel =
        RotAxis(axes[s][0], a[0]) * RotAxis(axes[s][1], a[1]) * RotAxis(axes[s][2], a[2]);
    // Segment s + 1 carries sequence s. The callback refers to rel, which lives for this pass
    // only, so it must not be called after the pass ends.
    trial.AddSegment(
        3 * (s + 1), [](double) { return kBase; }, [&](double) { return A * rel; });
  }
  TKelvraModel m;
  Prepare(m, 13);
  Compute(m, trial);
  for (int s = 0; s < 12; ++s) {
    const double* a = s < 6 ? cardan : proper;
    Texts x;
    Result angles(m.GetRelativeEulerAngles(0, s + 1, x.title, x.labels, s, 0, nullptr));
    ASSERT_TRUE(angles);
    for (int i = 0; i < 3; ++i)
      EXPECT_NEAR(angles->Get(i, 2), a[i] * kDeg, 1e-6) << "sequence " << s << " angle " << i;
  }
  Texts x;
  // Body 4 was built with sequence 3, axes {2, 1, 0}, so the labels run from Rz to Rx''.
  Result zyx(m.GetRelativeEulerAngles(0, 4, x.title, x.labels, 3, 0, nullptr));
  EXPECT_STREQ(x.title, "Position Body #0-Body #4 Deg ");
  EXPECT_STREQ(x.label[0], "Rz");
  EXPECT_STREQ(x.label[2], "Rx''");
  Result alone(m.GetRelativeEulerAngles(-1, 4, x.title, x.labels, 3, 0, nullptr));
  EXPECT_STREQ(x.title, "Position Body #4 Deg ") << "the reference is not named";

  // The model's AngleType picks the notation: 14 and beyond fall back to X-Y-Z.
  m.AngleType = 14;
  // Body 1 was built with sequence 0, so its X-Y-Z angles are the cardan values. Title and labels
  // may be null.
  Result fallback(m.GetRelativeOrientation(0, 1, nullptr, nullptr, nullptr));
  ASSERT_TRUE(fallback);
  EXPECT_EQ(fallback->rows, 3);
  for (int i = 0; i < 3; ++i) EXPECT_NEAR(fallback->Get(i, 2), cardan[i] * kDeg, 1e-6);
}

TEST(JointAngles, AngleAxisAndQuaternion) {
  Trial trial(5, 100, 9);
  const Rot A = ProximalRotation();
  // The squares 1/9 + 4/9 + 4/9 add up to 1, as Rodrigues requires.
  const Vec n{1 / 3.0, 2 / 3.0, 2 / 3.0};
  trial.AddSegment(
      0, [](double) { return kBase; }, [&](double) { return A; });
  trial.AddSegment(
      3, [](double) { return kBase; }, [&](double) { return A * Rodrigues(n, 1.0); });
  trial.AddSegment(
      6, [](double) { return kBase; }, [&](double) { return A; });
  TKelvraModel m;
  Prepare(m, 3);
  Compute(m, trial);
  m.AngleType = kAngleAxisType;
  Texts t;
  Result axis(m.GetRelativeOrientation(0, 1, t.title, t.labels, nullptr));
  ASSERT_TRUE(axis);
  EXPECT_STREQ(t.title, "Body #0 - Body #1 : Angle axis");
  EXPECT_STREQ(t.label[3], "a");
  for (int i = 0; i < 3; ++i) EXPECT_NEAR(axis->Get(i, 2), n[i], 1e-9);
  EXPECT_NEAR(axis->Get(3, 2), 1.0, 1e-9) << "radians, whatever Degre says";
  m.AngleType = kQuaternionType;
  Result quat(m.GetRelativeOrientation(0, 1, t.title, t.labels, nullptr));
  EXPECT_STREQ(t.label[0], "w");
  // The scalar comes first and holds the cosine of half the 1 rad turn, about 0.878. The negated
  // quaternion would describe the same rotation, so this also fixes the sign.
  EXPECT_NEAR(quat->Get(0, 2), std::cos(0.5), 1e-9);
  for (int i = 0; i < 3; ++i) EXPECT_NEAR(quat->Get(i + 1, 2), n[i] * std::sin(0.5), 1e-9);

  // Equal orientations: identity quaternion, zero angle, zero joint angles.
  Result same(m.GetRelativeQuaternion(0, 2, nullptr, nullptr, nullptr));
  Result sameAxis(m.GetRelativeAngleAxis(0, 2, nullptr, nullptr, nullptr));
  Result sameAngles(m.GetJointAngles(0, 2, nullptr, nullptr, 0, true, nullptr));
  EXPECT_NEAR(same->Get(0, 2), 1.0, 1e-12);
  // Only the angle is checked, because a zero turn has no defined axis.
  EXPECT_NEAR(sameAxis->Get(3, 2), 0.0, 1e-6);
  for (int i = 0; i < 3; ++i) EXPECT_NEAR(sameAngles->Get(i, 2), 0.0, 1e-9);
}

TEST(JointAngles, RelativeAnglesUnwrapAcrossHalfTurn) {
  constexpr int frames = 41;
  // At 100 Hz the last frame is t = 0.4, where 170 + 50 * 0.4 gives 190 degrees.
  Trial trial(frames, 100, 6);
  // B turns about Z from 170 to 190 degrees relative to A.
  auto theta = [](double t) { return (170.0 + 50.0 * t) / kDeg; };
  trial.AddSegment(
      0, [](double) { return kBase; }, [](double) { return RotX(0.1); });
  trial.AddSegment(
      3, [](double) { return kBase; }, [&](double t) { return RotX(0.1) * RotZ(theta(t)); });
  TKelvraModel m;
  Prepare(m, 2);
  Compute(m, trial);
  Result angles(m.GetRelativeEulerAngles(0, 1, nullptr, nullptr, 0, 0, nullptr));
  ASSERT_TRUE(angles);
  // Checking every frame catches a jump at the crossing: frame 21 must read 180.5 degrees, not
  // -179.5.
  for (int f = 0; f < frames; ++f)
    EXPECT_NEAR(angles->Get(2, f), theta(f / 100.0) * kDeg, 1e-6) << "frame " << f;
  m.Degre = false;
  Result radians(m.GetRelativeEulerAngles(0, 1, nullptr, nullptr, 0, 0, nullptr));
  // The unwrapping must hold in radians too: 190 degrees is about 3.316, beyond pi.
  EXPECT_NEAR(radians->Get(2, frames - 1), theta(0.4), 1e-8);
}

TEST(JointAngles, RelativePositionAndAbsoluteOrientation) {
  constexpr int frames = 101;
  Trial trial(frames, 100, 6);
  trial.AddSegment(
      0, [](double) { return kBase; }, [](double) { return Rot(); });
  const Rot zyx = RotZ(0.4) * RotY(-0.3) * RotX(0.2);
  trial.AddSegment(
      3,
      [](double t) {
        // The orientation is constant, so every point of the segment moves at 100 and -40 mm/s,
        // whichever point the model tracks. With segment 0 still, the relative velocity is 0.1 and
        // -0.04 m/s.
        return kBase + Vec{100 * t, 0, -40 * t};
      },
      [&](double) { return zyx; });
  TKelvraModel m;
  Prepare(m, 2);
  Compute(m, trial);
  Texts t;
  Result rel(m.GetRelativeLinearKinematics(0, 1, t.title, t.labels, 1));
  ASSERT_TRUE(rel);
  EXPECT_STREQ(t.title, "Velocity  [Body #0 vs Body #1] (m/s)");
  EXPECT_STREQ(t.label[3], "| V |");
  EXPECT_NEAR(rel->Get(0, 50), 0.1, 1e-9);
  EXPECT_NEAR(rel->Get(2, 50), -0.04, 1e-9);
  EXPECT_NEAR(rel->Get(3, 50), std::hypot(0.1, 0.04), 1e-9);

  // Absolute orientation in the Z-Y-X sequence.
  m.AngleType = 3;
  Result euler(m.GetSegmentOrientation(&trial.data, 1));
  ASSERT_TRUE(euler);
  EXPECT_NEAR(euler->Get(0, 10), 0.4 * kDeg, 1e-6);
  EXPECT_NEAR(euler->Get(1, 10), -0.3 * kDeg, 1e-6);
  EXPECT_NEAR(euler->Get(2, 10), 0.2 * kDeg, 1e-6);
  m.AngleType = kQuaternionType;
  Result quat(m.GetSegmentOrientation(&trial.data, 0));
  EXPECT_NEAR(quat->Get(0, 10), 1.0, 1e-12);

  // Joint orientation tables: from a segment, or from the markers.
  Result fromB(m.GetJointAxis(trial.data.points, 0, 1, 3, 3));
  ASSERT_TRUE(fromB);
  EXPECT_EQ(fromB->rows, 11);
  // The segment-based table must repeat the stored kinematics exactly, hence EXPECT_EQ, while the
  // marker-based table below is compared within a tolerance.
  for (int row = 0; row < 4; ++row)
    EXPECT_EQ(fromB->Get(4 + row, 10), m.Kinematics->Get(16 + 12 + row, 10));
  Result fromMarkers(m.GetJointAxis(trial.data.points, 1, 1, 3, 1));
  ASSERT_TRUE(fromMarkers);
  for (int row = 0; row < 4; ++row)
    EXPECT_NEAR(fromMarkers->Get(4 + row, 10), m.Kinematics->Get(16 + 12 + row, 10), 1e-9);
}
