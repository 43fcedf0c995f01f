/*
 * Checks the conversion between angle triples and rotation matrices in both directions, using
 * oracle::Compose as the reference product of elementary rotations. The sequence table drives most
 * cases: a triple is composed into a matrix, MatrixToEuler takes it apart into a first solution
 * and an alternate, and the results are compared as angles or composed again and compared as
 * matrices. Gimbal lock, rounding and invalid axes have cases of their own, since there the angles
 * are not unique or the input is unusable.
 */
#include "C3DFile/geometry/Euler.h"

#include <gtest/gtest.h>

#include <cmath>

#include "RotationOracle.h"

using oracle::Compose;
using oracle::Mat3;

namespace {

// Axes are 0, 1, 2 for X, Y, Z. A sequence with k equal to i is proper Euler, the others are
// Cardan; the two kinds have different principal ranges and lock at different middle angles.
struct Sequence {
  int code;
  int i, j, k;
};
// Axis orders of the sequence codes, as users choose them for joint angles.
const Sequence kSequences[] = {{0, 0, 1, 2}, {1, 1, 2, 0}, {2, 2, 0, 1},  {3, 2, 1, 0},
                               {4, 1, 0, 2}, {5, 0, 2, 1}, {6, 0, 1, 0},  {7, 0, 2, 0},
                               {8, 1, 0, 1}, {9, 1, 2, 1}, {10, 2, 0, 2}, {11, 2, 1, 2}};

// Angle triples inside the principal ranges of both kinds (a2 in (0, pi/2) for both).
const double kAngles[][3] = {{0.3, 0.4, -0.5}, {-2.5, 1.2, 2.9}, {1.0, 0.05, -1.7}};

}  // namespace

TEST(Euler, SequenceCodesSelectTheirAxes) {
  for (const Sequence& s : kSequences) {
    int i, j, k;
    GetEulerSequenceAxes(s.code, &i, &j, &k);
    // Packing the axes as digits compares all three at once: code 1 gives 1, 2, 0, hence 120.
    EXPECT_EQ(i * 100 + j * 10 + k, s.i * 100 + s.j * 10 + s.k) << "code " << s.code;
  }
  for (int code : {-1, 12, 99}) {
    int i, j, k;
    GetEulerSequenceAxes(code, &i, &j, &k);
    EXPECT_EQ(i * 100 + j * 10 + k, 12) << "code " << code << " falls back to XYZ";
  }
}

TEST(Euler, MatrixEqualsProductOfElementaryRotations) {
  for (const Sequence& s : kSequences)
    for (const auto& a : kAngles) {
      // The last argument is the row stride: three rows of four values, of which the 3x3 block is
      // compared.
      double m[12] = {0};
      ASSERT_EQ(TVector3D(a[0], a[1], a[2]).GetEulerMatrix(s.i, s.j, s.k, m, 4), 1);
      SCOPED_TRACE("sequence " + std::to_string(s.code));
      oracle::ExpectNear(Compose(s.i, s.j, s.k, a[0], a[1], a[2]), oracle::Block(m, 4));
    }
}

TEST(Euler, AnglesComeBackAndTheAlternateIsTheSameRotation) {
  for (const Sequence& s : kSequences)
    for (const auto& a : kAngles) {
      SCOPED_TRACE("sequence " + std::to_string(s.code));
      const Mat3 r = Compose(s.i, s.j, s.k, a[0], a[1], a[2]);
      TVector3D first, second;
      ASSERT_EQ(MatrixToEuler(r.data(), 3, s.i, s.j, s.k, &first, &second), 1);
      // The triple itself can be expected only because its middle angle lies in the principal
      // range of both kinds; outside it, the alternate would come first.
      EXPECT_NEAR(first.x, a[0], 1e-12);
      EXPECT_NEAR(first.y, a[1], 1e-12);
      EXPECT_NEAR(first.z, a[2], 1e-12);
      oracle::ExpectNear(r, Compose(s.i, s.j, s.k, second.x, second.y, second.z));
      // For proper Euler the same rotation has middle angle -b, so even the smallest case, 0.05,
      // is 0.1 away from its alternate.
      EXPECT_GT(std::fabs(second.y - first.y), 0.05) << "the alternate is another triple";
    }
}

TEST(Euler, IdentityGivesZeroAndTheConventionalAlternate) {
  const Mat3 identity = {1, 0, 0, 0, 1, 0, 0, 0, 1};
  for (const Sequence& s : kSequences) {
    // For proper Euler the identity has middle angle 0, which is gimbal lock and has its own test.
    if (s.k == s.i) continue;
    TVector3D first(9, 9, 9), second(9, 9, 9);
    ASSERT_EQ(MatrixToEuler(identity.data(), 3, s.i, s.j, s.k, &first, &second), 1);
    EXPECT_EQ(first.x, 0.0);
    EXPECT_EQ(first.y, 0.0);
    EXPECT_EQ(first.z, 0.0);
    EXPECT_EQ(second.x, 0.0);
    EXPECT_DOUBLE_EQ(second.y, -M_PI);
    EXPECT_EQ(second.z, 0.0);
  }
}

// A first or third angle of a quarter turn is an ordinary orientation, not gimbal lock: it must
// not be reported as 0.
TEST(Euler, QuarterTurnOfTheOuterAnglesIsKept) {
  const double cases[][3] = {
      {M_PI / 2, 0.2, 0.1}, {0.3, -0.2, -M_PI / 2}, {-M_PI / 2, 0, M_PI / 2}};
  for (const Sequence& s : kSequences) {
    // Proper Euler is left out: a middle angle of 0 locks it, and -0.2 is outside its range of 0
    // to pi.
    if (s.k == s.i) continue;
    for (const auto& a : cases) {
      const Mat3 r = Compose(s.i, s.j, s.k, a[0], a[1], a[2]);
      TVector3D first;
      // The alternate is optional; a null pointer skips it.
      ASSERT_EQ(MatrixToEuler(r.data(), 3, s.i, s.j, s.k, &first, nullptr), 1);
      EXPECT_NEAR(first.x, a[0], 1e-12) << "sequence " << s.code;
      EXPECT_NEAR(first.z, a[2], 1e-12) << "sequence " << s.code;
    }
  }
}

// In lock both outer turns are about one line, so only their combination is known. By convention
// the first is exactly 0: for a proper sequence with middle angle 0, outer angles 0.3 and 0.2 come
// back as 0 and 0.5.
TEST(Euler, GimbalLockPutsTheWholeTurnIntoTheThirdAngle) {
  for (const Sequence& s : kSequences) {
    SCOPED_TRACE("sequence " + std::to_string(s.code));
    // Cardan: middle angle +-pi/2; proper Euler: middle angle 0 or pi.
    const double middles[2] = {s.k == s.i ? 0.0 : M_PI / 2, s.k == s.i ? M_PI : -M_PI / 2};
    for (double b : middles) {
      const Mat3 r = Compose(s.i, s.j, s.k, 0.3, b, 0.2);
      TVector3D first, second;
      ASSERT_EQ(MatrixToEuler(r.data(), 3, s.i, s.j, s.k, &first, &second), 1);
      EXPECT_EQ(first.x, 0.0);
      // The tolerance is wide because an arc cosine near 1 magnifies rounding: an error of 1e-16
      // in the cosine moves the angle by about 1e-8.
      EXPECT_NEAR(first.y, b, 1e-7);
      oracle::ExpectNear(r, Compose(s.i, s.j, s.k, first.x, first.y, first.z), 1e-7);
      oracle::ExpectNear(r, Compose(s.i, s.j, s.k, second.x, second.y, second.z), 1e-7);
    }
  }
}

TEST(Euler, DiagonalRoundedPastOneGivesNoNan) {
  // The nearest double is just above 1, where acos returns NaN; the value has to be limited to 1
  // first.
  const Mat3 r = {1 + 4e-16, 0, 0, 0, 1, 0, 0, 0, 1};
  TVector3D first, second;
  ASSERT_EQ(MatrixToEuler(r.data(), 3, 0, 1, 0, &first, &second), 1);
  EXPECT_EQ(first.y, 0.0);
  EXPECT_FALSE(std::isnan(first.x) || std::isnan(first.z));
}

TEST(Euler, InvalidTriplesAnswerZeroAndWriteNothing) {
  // Two triples repeat an axis in neighbouring places, and three hold an index outside 0 to 2. The
  // sevens below reveal a partial write before the refusal.
  const int bad[][3] = {{0, 0, 1}, {0, 1, 1}, {3, 1, 2}, {0, -1, 2}, {1, 2, 5}};
  for (const auto& t : bad) {
    double m[9];
    for (double& v : m) v = 7.0;
    EXPECT_EQ(TVector3D(0.1, 0.2, 0.3).GetEulerMatrix(t[0], t[1], t[2], m, 3), 0);
    for (double v : m) EXPECT_EQ(v, 7.0);
    const Mat3 r = Compose(0, 1, 2, 0.1, 0.2, 0.3);
    TVector3D first(7, 7, 7), second(7, 7, 7);
    EXPECT_EQ(MatrixToEuler(r.data(), 3, t[0], t[1], t[2], &first, &second), 0);
    EXPECT_FALSE(first.Differs(TVector3D(7, 7, 7)));
    EXPECT_FALSE(second.Differs(TVector3D(7, 7, 7)));
  }
}

TEST(Euler, MultiplyMatrix3AllowsTheOutputToBeAnInput) {
  const Mat3 a = Compose(0, 1, 2, 0.1, 0.2, 0.3), b = Compose(2, 0, 2, -0.4, 0.5, 0.6);
  double out[9];
  for (int n = 0; n < 9; ++n) out[n] = a[n];
  // The product replaces its own left factor. Each result element needs a whole old row, so
  // writing straight into out would feed new values into the following sums.
  MultiplyMatrix3(out, b.data(), out);
  oracle::ExpectNear(oracle::Mul(a, b), oracle::Block(out, 3));
}
