/*
 * Checks the vector arithmetic and the coordinate frames built from three points against values
 * worked out apart from the library. Small helpers here and the oracle functions supply the
 * reference: a matrix is nine numbers row by row, and a frame's axes are its columns. The frame
 * tests take the same points through the matrix, quaternion and angle calls and compare the
 * results as matrices or by dot and cross products. Normalising and comparing vectors read one
 * process-wide tolerance, so the test that changes it runs under a fixture that puts it back.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "C3DFile/geometry/Vector3D.h"
#include "RotationOracle.h"

using oracle::Mat3;
using oracle::Vec3;

namespace {

// Restores the process-wide tolerance after a test that changes it.
class GeometryTolerance : public ::testing::Test {
 protected:
  // Runs even when an assertion ends the test early, so a tolerance of 1e-3 can't leak into later
  // tests in the same process.
  void TearDown() override { SetGeometryTolerance(1e-8); }
};

// The column-vector rotation of a unit quaternion given as w, x, y, z, written out by hand.
Mat3 QuaternionMatrix(const double q[4]) {
  const double w = q[0], x = q[1], y = q[2], z = q[3];
  // Holds only for a unit quaternion. For q = (sqrt(0.5), 0, 0, sqrt(0.5)) the first column is (0,
  // 1, 0): X turns onto Y.
  return {1 - 2 * y * y - 2 * z * z, 2 * x * y - 2 * w * z,     2 * x * z + 2 * w * y,
          2 * x * y + 2 * w * z,     1 - 2 * x * x - 2 * z * z, 2 * y * z - 2 * w * x,
          2 * x * z - 2 * w * y,     2 * y * z + 2 * w * x,     1 - 2 * x * x - 2 * y * y};
}

Vec3 Column(const Mat3& m, int c) {
  return {m[c], m[3 + c], m[6 + c]};
}
double Dot(const Vec3& a, const Vec3& b) {
  return a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
}
// Written out here so that the handedness checks don't rest on TVector3D::Cross, which is itself
// under test.
Vec3 CrossV(const Vec3& a, const Vec3& b) {
  return {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
}

}  // namespace

TEST(Vector3D, ArithmeticAndElementAccess) {
  TVector3D a(1, 2, 3), b(-4, 5, 0.5), out;
  EXPECT_EQ(a.Minus(&out, b), &out);
  EXPECT_FALSE(out.Differs(TVector3D(5, -3, 2.5)));
  a.Plus(&out, b);
  EXPECT_FALSE(out.Differs(TVector3D(-3, 7, 3.5)));
  a.Scaled(&out, -2);
  EXPECT_FALSE(out.Differs(TVector3D(-2, -4, -6)));
  a.Cross(&out, b);  // (2*0.5 - 3*5, 3*(-4) - 1*0.5, 1*5 - 2*(-4))
  EXPECT_FALSE(out.Differs(TVector3D(-14, -12.5, 13)));
  TVector3D into;
  a.CrossInto(b, &into);
  EXPECT_FALSE(into.Differs(out));
  // The output is also the left operand: storing x before y and z are worked out would spoil them.
  a.Cross(&a, b);  // in place
  EXPECT_FALSE(a.Differs(out));
  EXPECT_DOUBLE_EQ(TVector3D(2, 3, 6).Length(), 7.0);
  TVector3D e(1, 2, 3);
  e.GetVectorElement(1) = 9;
  EXPECT_EQ(e.y, 9);
  EXPECT_EQ(e.Clear()->Length(), 0.0);
}

TEST_F(GeometryTolerance, NormalizeAndDiffersReadTheCurrentTolerance) {
  TVector3D unit;
  EXPECT_DOUBLE_EQ(TVector3D(0, 3, 4).Normalize(&unit), 5.0);
  EXPECT_FALSE(unit.Differs(TVector3D(0, 0.6, 0.8)));
  // Length 1e-9 is under the tolerance, so the result is 0 and the output is cleared; the fives
  // show that it was really written.
  TVector3D shortOne(1e-9, 0, 0), out(5, 5, 5);
  EXPECT_EQ(shortOne.Normalize(&out), 0.0);
  EXPECT_EQ(out.Length(), 0.0);
  EXPECT_TRUE(TVector3D(0, 0, 0).Differs(TVector3D(0, 2e-8, 0)));

  // 5e-4 lies between the two tolerances: under 1e-8 both checks below would come out the other
  // way.
  SetGeometryTolerance(1e-3);
  EXPECT_FALSE(TVector3D(0, 0, 0).Differs(TVector3D(0, 5e-4, 0)));
  EXPECT_EQ(TVector3D(5e-4, 0, 0).Normalize(&out), 0.0);
}

// Theta is measured from +Z and phi from +X towards +Y. For (1, 1, sqrt(2)), r = sqrt(1 + 1 + 2) =
// 2, cos(theta) = sqrt(2) / 2 and phi = atan2(1, 1), so both angles are pi / 4.
TEST(Vector3D, SphericalCoordinates) {
  struct Case {
    TVector3D v;
    double r, theta, phi;
  } cases[] = {
      {{0, 0, 5}, 5, 0.017, 0},  // the pole is never reached
      {{0, 0, 0}, 0, 0, 0},
      {{0, -2, 0}, 2, M_PI / 2, -M_PI / 2},
      {{1, 1, std::sqrt(2.0)}, 2, M_PI / 4, M_PI / 4},
      {{-1, 0, -1}, std::sqrt(2.0), 3 * M_PI / 4, M_PI},
  };
  for (const Case& c : cases) {
    double r, theta, phi;
    c.v.GetSpherical(&r, &theta, &phi);
    EXPECT_NEAR(r, c.r, 1e-12);
    EXPECT_NEAR(theta, c.theta, 1e-12);
    EXPECT_NEAR(phi, c.phi, 1e-12);
  }
  TVector3D v;
  v.SetSpherical(2, M_PI / 4, M_PI / 4);
  EXPECT_FALSE(v.Differs(TVector3D(1, 1, std::sqrt(2.0))));
}

TEST(Vector3D, PerpendicularAxesCompleteARightHandedSet) {
  const TVector3D normals[] = {{0, 0, 1}, {1, 0, 0}, {0.6, -0.8, 0}, {0.36, 0.48, 0.8}};
  for (const TVector3D& n : normals) {
    TVector3D u, v;
    GetPerpendicularAxes(&u, &v, n);
    const Vec3 U = {u.x, u.y, u.z}, V = {v.x, v.y, v.z}, N = {n.x, n.y, n.z};
    EXPECT_NEAR(Dot(U, U), 1, 1e-12);
    EXPECT_NEAR(Dot(V, V), 1, 1e-12);
    EXPECT_NEAR(Dot(U, N), 0, 1e-12);
    EXPECT_NEAR(Dot(V, N), 0, 1e-12);
    EXPECT_NEAR(Dot(CrossV(U, V), N), 1, 1e-12) << "(u, v, n) right-handed";
  }
  // Starts from ones, so zero lengths prove that a zero normal clears both outputs.
  TVector3D u(1, 1, 1), v(1, 1, 1);
  GetPerpendicularAxes(&u, &v, TVector3D(0, 0, 0));
  EXPECT_EQ(u.Length(), 0.0);
  EXPECT_EQ(v.Length(), 0.0);
}

TEST(Frames, FromPointsDocumentedCases) {
  const TVector3D o(0, 0, 0), px(1, 0, 0), py(0, 1, 0);
  double m[9];
  ASSERT_EQ(o.GetFrameFromPoints(px, py, 0, 1, m, 3), 1);
  oracle::ExpectNear({1, 0, 0, 0, 1, 0, 0, 0, 1}, oracle::Block(m, 3));
  // Axis 1 (Y) now follows px and axis 0 (X) turns towards py, so Z = X x Y points down.
  ASSERT_EQ(o.GetFrameFromPoints(px, py, 1, 0, m, 3), 1);
  // Columns X = (0, 1, 0), Y = (1, 0, 0), Z = (0, 0, -1).
  oracle::ExpectNear({0, 1, 0, 1, 0, 0, 0, 0, -1}, oracle::Block(m, 3));
}

TEST(Frames, DegenerateInputLeavesTheOutputUntouched) {
  const TVector3D o(1, 2, 3);
  struct Case {
    TVector3D p2, p3;
    int a, b;
  } cases[] = {
      {{2, 4, 6}, {3, 6, 9}, 0, 1},   // p3 on the line through o and p2
      {{1, 2, 3}, {0, 0, 0}, 0, 1},   // p2 equals o
      {{2, 2, 3}, {1, 3, 3}, 1, 1},   // same axis twice
      {{2, 2, 3}, {1, 3, 3}, 0, 3},   // axis out of range
      {{2, 2, 3}, {1, 3, 3}, -1, 0},  // axis out of range
  };
  for (const Case& c : cases) {
    double m[9], q[4] = {5, 5, 5, 5};
    for (double& v : m) v = 5;
    EXPECT_EQ(o.GetFrameFromPoints(c.p2, c.p3, c.a, c.b, m, 3), 0);
    EXPECT_EQ(o.GetFrameQuaternion(c.p2, c.p3, q, c.a, c.b), 0);
    for (double v : m) EXPECT_EQ(v, 5);
    for (double v : q) EXPECT_EQ(v, 5);
    // Unlike the matrix and the quaternion, the angles are set to zero on failure.
    TVector3D angles(5, 5, 5);
    EXPECT_EQ(o.GetFrameAngles(c.p2, c.p3, &angles, c.a, c.b, false), 0);
    EXPECT_EQ(angles.Length(), 0.0);
  }
}

// For every axis pair: orthonormal, right-handed, axis A along p2 - p1, axis B in the plane of
// the two directions on p3's side.
TEST(Frames, EveryAxisPairGivesTheDocumentedFrame) {
  const TVector3D p1(10, -20, 5), p2(40, 10, 25), p3(0, 30, -15);
  // u = p2 - p1 and v = p3 - p1, by hand. They are not perpendicular, so axis B can't simply be v
  // normalised.
  const Vec3 u = {30, 30, 20}, v = {-10, 50, -20};
  for (int a = 0; a < 3; ++a)
    for (int b = 0; b < 3; ++b) {
      if (a == b) continue;
      // A row stride of 4 leaves a spare element after each row, which Block skips.
      double raw[12];
      ASSERT_EQ(p1.GetFrameFromPoints(p2, p3, a, b, raw, 4), 1);
      const Mat3 m = oracle::Block(raw, 4);
      oracle::ExpectNear({1, 0, 0, 0, 1, 0, 0, 0, 1}, oracle::Mul(oracle::Transpose(m), m));
      EXPECT_NEAR(Dot(CrossV(Column(m, 0), Column(m, 1)), Column(m, 2)), 1, 1e-12);
      const Vec3 A = Column(m, a), B = Column(m, b);
      // A has unit length, so its dot product with u reaches |u| only when the two point the same
      // way.
      EXPECT_NEAR(Dot(A, u), std::sqrt(Dot(u, u)), 1e-9) << "axis A along u";
      EXPECT_NEAR(Dot(CrossV(u, v), B), 0, 1e-9) << "axis B in the plane";
      EXPECT_GT(Dot(B, v), 0) << "axis B on v's side";
    }
}

TEST(Frames, QuaternionsDescribeTheFrame) {
  const TVector3D p1(1, 1, 1), p2(2, 3, 1.5), p3(-1, 2, 4);
  double m[9], q[4];
  ASSERT_EQ(p1.GetFrameFromPoints(p2, p3, 2, 0, m, 3), 1);
  ASSERT_EQ(p1.GetFrameQuaternion(p2, p3, q, 2, 0), 1);
  EXPECT_NEAR(q[0] * q[0] + q[1] * q[1] + q[2] * q[2] + q[3] * q[3], 1, 1e-12);
  // Comparing matrices accepts q and -q alike, since both describe the same rotation.
  oracle::ExpectNear(oracle::Block(m, 3), QuaternionMatrix(q));

  // X along (0, 1, 0) and Y towards (-1, 0, 0): a quarter turn about Z.
  ASSERT_EQ(TVector3D(0, 1, 0).GetAxesQuaternion(TVector3D(-1, 0, 0), q), 1);
  // A quarter turn has a half angle of 45 degrees, so w and z are both sqrt(0.5); this also pins
  // the sign, with w positive.
  EXPECT_NEAR(q[0], std::sqrt(0.5), 1e-12);
  EXPECT_NEAR(q[1], 0, 1e-12);
  EXPECT_NEAR(q[2], 0, 1e-12);
  EXPECT_NEAR(q[3], std::sqrt(0.5), 1e-12);
}

TEST(Frames, DirectionQuaternionPointsAxisAToTheTarget) {
  double q[4] = {5, 5, 5, 5};
  const TVector3D from(1, 2, 3);
  EXPECT_EQ(from.GetDirectionQuaternion(from, q, 0, 1), 0);
  EXPECT_EQ(q[0], 5);
  EXPECT_EQ(from.GetDirectionQuaternion(TVector3D(2, 2, 3), q, 2, 2), 0);
  // Closer than the tolerance still works: the direction is normalised first.
  const TVector3D targets[] = {{1, 2, 3 + 1e-10}, {4, 6, 3}, {1, -5, 3}};
  for (const TVector3D& target : targets)
    for (int axisA : {0, 2}) {
      // Gives the pairs (0, 1) and (2, 0). Only axis A is checked; the turn about it is left open.
      const int axisB = (axisA + 1) % 3;
      ASSERT_EQ(from.GetDirectionQuaternion(target, q, axisA, axisB), 1);
      const Vec3 d = {target.x - from.x, target.y - from.y, target.z - from.z};
      const Vec3 A = Column(QuaternionMatrix(q), axisA);
      EXPECT_NEAR(Dot(A, d) / std::sqrt(Dot(d, d)), 1, 1e-9);
    }
}

TEST(Frames, AnglesOfAFrameOfRotatedPoints) {
  // Points along the axes of a known rotation: the frame is that rotation.
  const Mat3 r = oracle::Compose(0, 1, 2, 0.4, -0.3, 1.1);
  // p3 is offset by 2 ey + ex, so the frame must remove the ex part to recover ey as its Y axis.
  const Vec3 ex = oracle::Apply(r, {1, 0, 0}), ey = oracle::Apply(r, {0, 1, 0});
  const TVector3D p1(5, 5, 5), p2(5 + ex[0], 5 + ex[1], 5 + ex[2]),
      p3(5 + 2 * ey[0] + ex[0], 5 + 2 * ey[1] + ex[1], 5 + 2 * ey[2] + ex[2]);
  TVector3D angles;
  ASSERT_EQ(p1.GetFrameAngles(p2, p3, &angles, 0, 1, false), 1);
  EXPECT_NEAR(angles.x, 0.4, 1e-12);
  EXPECT_NEAR(angles.y, -0.3, 1e-12);
  EXPECT_NEAR(angles.z, 1.1, 1e-12);
  // The flag selects the other angle triple for the same rotation: y becomes pi - (-0.3) = 3.4416,
  // less a full turn = -2.8416.
  ASSERT_EQ(p1.GetFrameAngles(p2, p3, &angles, 0, 1, true), 1);
  oracle::ExpectNear(r, oracle::Compose(0, 1, 2, angles.x, angles.y, angles.z));
  EXPECT_NEAR(angles.y, M_PI + 0.3 - 2 * M_PI, 1e-12);

  // Sequence 3 (ZYX) of the same frame.
  ASSERT_EQ(p1.GetFrameAnglesSequence(p2, p3, &angles, 0, 1, false, 3), 1);
  // Angles come in the order of the sequence, so angles.x is the turn about Z here.
  oracle::ExpectNear(r, oracle::Compose(2, 1, 0, angles.x, angles.y, angles.z));
}
