#include "C3DFile/geometry/Quaternion.h"

#include <gtest/gtest.h>

#include <cmath>

#include "C3DFile/geometry/Matrix4.h"
#include "RotationOracle.h"

using oracle::Mat3;
using oracle::Vec3;

namespace {

// The rotation a quaternion applies, found by rotating the three unit vectors with the
// quaternion sandwich product (columns of the matrix).
Mat3 RotationBySandwich(const TQuaternion& q) {
  Mat3 r;
  for (int c = 0; c < 3; ++c) {
    TVector3D e(c == 0, c == 1, c == 2);
    RotateByQuaternion(&e, q);
    r[c] = e.x;
    r[3 + c] = e.y;
    r[6 + c] = e.z;
  }
  return r;
}

void ExpectSameRotation(const TQuaternion& expected, const TQuaternion& actual) {
  // q and -q are the same rotation.
  const double d =
      expected.x * actual.x + expected.y * actual.y + expected.z * actual.z + expected.w * actual.w;
  EXPECT_NEAR(std::fabs(d), 1.0, 1e-12);
}

}  // namespace

TEST(Quaternion, ArrayOrderIsWFirstAndSetNormalises) {
  TQuaternion q;
  const double in[4] = {2, 0, 0, 2};  // w, x, y, z
  q.Set(in);
  EXPECT_NEAR(q.w, std::sqrt(0.5), 1e-15);
  EXPECT_NEAR(q.z, std::sqrt(0.5), 1e-15);
  EXPECT_EQ(q.x, 0);
  double out[4];
  q.Get(out);
  EXPECT_EQ(out[0], q.w);
  EXPECT_EQ(out[3], q.z);
  TQuaternion zero(0, 0, 0, 0);
  zero.Normalize();
  EXPECT_EQ(zero.w, 1.0);
}

TEST(Quaternion, AxisAngleMatchesTheElementaryRotations) {
  for (int axis = 0; axis < 3; ++axis) {
    TQuaternion q;
    q.SetFromAxisAngle(axis == 0 ? 3 : 0, axis == 1 ? 3 : 0, axis == 2 ? 3 : 0, 0.7);
    oracle::ExpectNear(oracle::Rot(axis, 0.7), RotationBySandwich(q));
    double a[4];
    q.GetAxisAngleArray(a);
    EXPECT_NEAR(a[axis], 1.0, 1e-12);
    EXPECT_NEAR(a[3], 0.7, 1e-12);
  }
  TQuaternion q;
  q.SetFromAxisAngle(0, 5e-8, 0, 1.0);  // axis too short: identity
  EXPECT_EQ(q.w, 1.0);
  double x, y, z, angle;
  q.GetAxisAngle(&x, &y, &z, &angle);
  EXPECT_EQ(angle, 0.0);
  EXPECT_EQ(x * x + y * y + z * z, 0.0);
}

TEST(Quaternion, MultiplyComposesRotations) {
  TQuaternion p, q, pq;
  p.SetFromAxisAngle(1, 0, 0, 0.5);
  q.SetFromAxisAngle(0, 0, 1, -1.2);
  p.Multiply(&pq, q);
  oracle::ExpectNear(oracle::Mul(oracle::Rot(0, 0.5), oracle::Rot(2, -1.2)),
                     RotationBySandwich(pq));
  p.Multiply(&p, q);  // in place
  ExpectSameRotation(pq, p);
}

TEST(Quaternion, FromRotationTakesEveryBranch) {
  const double h = std::sqrt(0.5);
  struct Case {
    Mat3 m;
    TQuaternion expected;
  } cases[] = {
      // Half turn about (1, 1, 0)/sqrt 2 and about X: trace 0, largest-diagonal branches.
      {{0, 1, 0, 1, 0, 0, 0, 0, -1}, {h, h, 0, 0}},
      {{1, 0, 0, 0, -1, 0, 0, 0, -1}, {1, 0, 0, 0}},
      {{-1, 0, 0, 0, 1, 0, 0, 0, -1}, {0, 1, 0, 0}},
      {{-1, 0, 0, 0, -1, 0, 0, 0, 1}, {0, 0, 1, 0}},
  };
  for (const Case& c : cases) {
    TQuaternion q;
    q.FromRotation(c.m.data(), 3);
    EXPECT_NEAR(q.x, c.expected.x, 1e-15);
    EXPECT_NEAR(q.y, c.expected.y, 1e-15);
    EXPECT_NEAR(q.z, c.expected.z, 1e-15);
    EXPECT_NEAR(q.w, c.expected.w, 1e-15);
  }
  // Half turns whose matrix carries rounding noise: 1 + trace is a tiny number of either sign,
  // and the quaternion must still turn as the matrix does. The first is the half turn about
  // (1, 1, 0) of a plate whose corners' last bits make 1 + trace = 1e-16.
  const Mat3 noisy[] = {
      {1e-16, 1, 0, 0.9999999999999999, 0, 0, 0, 0, -1},
      {1, 2e-16, 0, 0, -0.9999999999999999, 1e-16, 0, 0, -0.9999999999999999},
      {-0.9999999999999999, 3e-16, 0, 0, -1, 0, 0, 0, 1},
  };
  for (const Mat3& m : noisy) {
    TQuaternion q;
    q.SetFromMatrix(m.data(), 3);
    oracle::ExpectNear(m, RotationBySandwich(q), 1e-12);
  }
  // Past a quarter turn another component than w is the largest; the quaternion still comes
  // with w >= 0, as the model's segments store it frame after frame (angle in [0, pi]).
  for (double angle : {2.0, 3.0, 3.14}) {
    TQuaternion expected, q;
    expected.SetFromAxisAngle(-1, 0.2, 0.1, angle);
    const Mat3 m = RotationBySandwich(expected);
    q.SetFromMatrix(m.data(), 3);
    EXPECT_NEAR(q.x, expected.x, 1e-12) << angle;
    EXPECT_NEAR(q.y, expected.y, 1e-12) << angle;
    EXPECT_NEAR(q.z, expected.z, 1e-12) << angle;
    EXPECT_NEAR(q.w, expected.w, 1e-12) << angle;
  }
  // General rotations, near the half-turn branches too, from a 4-stride block.
  const double angles[][3] = {
      {0.2, -0.4, 1.0}, {3.0, 0.1, -0.2}, {0.1, 3.1, 0.2}, {-0.3, 0.2, 3.1}};
  for (const auto& a : angles) {
    const Mat3 r = oracle::Compose(0, 1, 2, a[0], a[1], a[2]);
    double m4[12];
    for (int i = 0; i < 3; ++i)
      for (int j = 0; j < 3; ++j) m4[i * 4 + j] = r[i * 3 + j];
    TQuaternion q;
    q.SetFromMatrix(m4, 4);
    oracle::ExpectNear(r, RotationBySandwich(q));
  }
}

TEST(Quaternion, RowVectorMatrixRoundTrip) {
  TQuaternion q, back;
  q.SetFromAxisAngle(1, -2, 0.5, 2.2);
  TMatrix4 m;
  q.GetMatrix(&m);
  // p * M applies R(q) to p.
  const Vec3 expected = oracle::Apply(RotationBySandwich(q), {1, 2, 3});
  TVector3D p;
  m.Transform(&p, TVector3D(1, 2, 3));
  EXPECT_NEAR(p.x, expected[0], 1e-12);
  EXPECT_NEAR(p.y, expected[1], 1e-12);
  EXPECT_NEAR(p.z, expected[2], 1e-12);
  EXPECT_EQ(m.m[12], 0.0);
  EXPECT_EQ(m.m[15], 1.0);
  back.SetFromMatrix4(m);
  ExpectSameRotation(q, back);
}

TEST(Quaternion, EulerAnglesRoundTrip) {
  // SetFromEuler(a, b, c) is R_Z(c) R_Y(b) R_X(a).
  const double cases[][3] = {{0.3, -0.6, 2.0}, {-3.0, 1.4, -0.1}, {M_PI, 0.2, -2.5}};
  for (const auto& a : cases) {
    TQuaternion q;
    q.SetFromEuler(a[0], a[1], a[2]);
    oracle::ExpectNear(oracle::Compose(2, 1, 0, a[2], a[1], a[0]), RotationBySandwich(q));
    TVector3D back;
    q.GetEuler(&back);
    oracle::ExpectNear(oracle::Compose(2, 1, 0, a[2], a[1], a[0]),
                       oracle::Compose(2, 1, 0, back.z, back.y, back.x), 1e-12);
    EXPECT_NEAR(back.y, a[1], 1e-12);
  }
}

TEST(Quaternion, EulerGimbalBranchKeepsTheRotation) {
  for (double b : {M_PI / 2, -M_PI / 2}) {
    TQuaternion q;
    q.SetFromEuler(0.4, b, 0.9);
    TVector3D back;
    q.GetEuler(&back);
    EXPECT_EQ(back.z, 0.0);
    EXPECT_DOUBLE_EQ(back.y, b);
    oracle::ExpectNear(oracle::Compose(2, 1, 0, 0.9, b, 0.4),
                       oracle::Compose(2, 1, 0, back.z, back.y, back.x), 1e-12);
  }
}

TEST(Quaternion, SnappedEulerAnglesAndNormalisation) {
  TQuaternion q;
  q.SetFromEuler(1e-7, 0.5, -1e-8);
  q.w *= 3;  // not unit: normalised in place
  q.x *= 3;
  q.y *= 3;
  q.z *= 3;
  TVector3D angles;
  q.GetEulerSnapped(&angles);
  EXPECT_NEAR(q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w, 1, 1e-12);
  EXPECT_EQ(angles.x, 0.0);
  EXPECT_NEAR(angles.y, 0.5, 1e-12);
  EXPECT_EQ(angles.z, 0.0);
}

TEST(Quaternion, RotatePointByArrayQuaternion) {
  const double q[4] = {3, 0, 0, 3};  // a quarter turn about Z, not normalised
  double x = 1, y = 2, z = 3;
  RotatePointByQuaternion(&x, &y, &z, q);
  EXPECT_NEAR(x, -2, 1e-12);
  EXPECT_NEAR(y, 1, 1e-12);
  EXPECT_NEAR(z, 3, 1e-12);
  RotatePointByQuaternionInverse(&x, &y, &z, q);
  EXPECT_NEAR(x, 1, 1e-12);
  EXPECT_NEAR(y, 2, 1e-12);
  EXPECT_NEAR(z, 3, 1e-12);
}

TEST(Quaternion, Slerp) {
  TQuaternion q, other, out;
  q.SetFromAxisAngle(1, 2, 3, 0.8);
  const TQuaternion minus(-q.x, -q.y, -q.z, -q.w);
  for (double t : {0.0, 0.3, 1.0}) {
    SlerpQuaternion(&out, q, minus, t);
    EXPECT_NEAR(out.x, q.x, 1e-15);
    EXPECT_NEAR(out.w, q.w, 1e-15);
  }
  // Halfway from the identity to a quarter turn about Z is an eighth turn about Z.
  TQuaternion identity, quarter, eighth;
  quarter.SetFromAxisAngle(0, 0, 1, M_PI / 2);
  eighth.SetFromAxisAngle(0, 0, 1, M_PI / 4);
  SlerpQuaternion(&out, identity, quarter, 0.5);
  EXPECT_NEAR(out.z, eighth.z, 1e-12);
  EXPECT_NEAR(out.w, eighth.w, 1e-12);
  // Across the hemisphere it takes the short way: the same eighth turn.
  const TQuaternion quarterFlipped(-quarter.x, -quarter.y, -quarter.z, -quarter.w);
  SlerpQuaternion(&out, identity, quarterFlipped, 0.5);
  EXPECT_NEAR(out.z, eighth.z, 1e-12);
  EXPECT_NEAR(out.w, eighth.w, 1e-12);
  // Close orientations are blended linearly (not renormalised).
  other.SetFromAxisAngle(1, 0, 0, 0.01);
  SlerpQuaternion(&out, identity, other, 0.5);
  EXPECT_NEAR(out.w, 0.5 + 0.5 * other.w, 1e-15);
}
