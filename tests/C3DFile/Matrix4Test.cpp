/*
 * Checks TMatrix4 against rotation matrices built independently by the oracle helpers. The
 * oracle's matrices act on column vectors while TMatrix4 transforms row vectors, so most expected
 * blocks are transposes of oracle products. BlockOf and Make convert between the two storage
 * forms, and the tests go from building and reading Euler angles to single-axis turns, then
 * products and inverses.
 */
#include "C3DFile/geometry/Matrix4.h"

#include <gtest/gtest.h>

#include <cmath>

#include "RotationOracle.h"

using oracle::Mat3;

namespace {

// The 3x3 block of a transform.
Mat3 BlockOf(const TMatrix4& m) {
  return oracle::Block(m.m, 4);
}

// A transform whose block is `block`, with a translation.
TMatrix4 Make(const Mat3& block, double tx = 0, double ty = 0, double tz = 0) {
  TMatrix4 m;
  // Row i of the block starts at m[i * 4]. The translation is the fourth row, m[12] to m[14],
  // where a row vector times the matrix picks it up.
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) m.m[i * 4 + j] = block[i * 3 + j];
  m.m[12] = tx;
  m.m[13] = ty;
  m.m[14] = tz;
  return m;
}

}  // namespace

TEST(Matrix4, EulerRotationIsTheTransposedXYZProduct) {
  TMatrix4 m;
  m.m[12] = 9;  // reset to the identity first
  m.SetEulerRotation(0.3, -0.7, 1.9);
  oracle::ExpectNear(oracle::Transpose(oracle::Compose(0, 1, 2, 0.3, -0.7, 1.9)), BlockOf(m));
  EXPECT_EQ(m.m[12], 0.0);
  EXPECT_EQ(m.m[15], 1.0);

  double x = 1, y = -2, z = 0.5;
  RotatePoint(&x, &y, &z, 0.3, -0.7, 1.9);
  const oracle::Vec3 r = oracle::Apply(oracle::Compose(0, 1, 2, 0.3, -0.7, 1.9), {1, -2, 0.5});
  EXPECT_NEAR(x, r[0], 1e-12);
  EXPECT_NEAR(y, r[1], 1e-12);
  EXPECT_NEAR(z, r[2], 1e-12);
  // The inverse gets the same angles, not negated ones, and must bring the turned point back to
  // (1, -2, 0.5).
  RotatePointInverse(&x, &y, &z, 0.3, -0.7, 1.9);
  EXPECT_NEAR(x, 1, 1e-12);
  EXPECT_NEAR(y, -2, 1e-12);
  EXPECT_NEAR(z, 0.5, 1e-12);
}

TEST(Matrix4, EulerXYZRoundTripWrapsIntoOneTurn) {
  struct Case {
    double a, b, c, ea, eb, ec;
  } cases[] = {
      {0.3, 0.2, 1.0, 0.3, 0.2, 1.0},
      {-0.5, -1.0, -2.0, 2 * M_PI - 0.5, 2 * M_PI - 1.0, 2 * M_PI - 2.0},
      {0, 0, 0, 0, 0, 0},
      // Gimbal lock: a is 0 and c carries a + c.
      {0.4, M_PI / 2, 0.5, 0, M_PI / 2, 0.9},
  };
  for (const Case& k : cases) {
    TMatrix4 m;
    m.SetEulerRotation(k.a, k.b, k.c);
    double out[3];
    m.GetEulerXYZArray(out);
    EXPECT_NEAR(out[0], k.ea, 1e-12);
    EXPECT_NEAR(out[1], k.eb, 1e-12);
    EXPECT_NEAR(out[2], k.ec, 1e-12);
    // The range is half-open. A result such as -1e-17 would pass the tolerance above but fails
    // here.
    for (double v : out) {
      EXPECT_GE(v, 0.0);
      EXPECT_LT(v, 2 * M_PI);
    }
  }
}

TEST(Matrix4, LocalRotationsOnTheIdentity) {
  // Where the X, Y and Z unit points go (row vectors: the rows of the block).
  TMatrix4 m;
  m.RotateX(M_PI / 2);
  oracle::ExpectNear({1, 0, 0, 0, 0, 1, 0, -1, 0}, BlockOf(m));  // Y onto +Z
  // Rotations accumulate on the current block, so each axis needs a fresh identity.
  m.SetIdentity();
  m.RotateZ(M_PI / 2);
  oracle::ExpectNear({0, 1, 0, -1, 0, 0, 0, 0, 1}, BlockOf(m));  // X onto +Y
  m.SetIdentity();
  m.RotateY(M_PI / 2);
  oracle::ExpectNear({0, 0, 1, 0, 1, 0, -1, 0, 0}, BlockOf(m));  // X onto +Z (kept sense)
}

TEST(Matrix4, PreAndPostRotationsMultiplyTheBlock) {
  const Mat3 base = oracle::Compose(0, 1, 2, 0.2, 0.5, -0.9);
  const TMatrix4 start = Make(base, 4, 5, 6);
  const double a = 0.35;
  struct Case {
    void (TMatrix4::*op)(double);
    Mat3 expected;
  } cases[] = {
      // Row-vector form of a right-handed turn is its transpose; RotateY keeps the other sense.
      {&TMatrix4::RotateX, oracle::Mul(oracle::Transpose(oracle::Rot(0, a)), base)},
      {&TMatrix4::RotateY, oracle::Mul(oracle::Rot(1, a), base)},
      {&TMatrix4::RotateZ, oracle::Mul(oracle::Transpose(oracle::Rot(2, a)), base)},
      {&TMatrix4::PostRotateX, oracle::Mul(base, oracle::Transpose(oracle::Rot(0, a)))},
      {&TMatrix4::PostRotateZ, oracle::Mul(base, oracle::Transpose(oracle::Rot(2, a)))},
  };
  for (const Case& c : cases) {
    TMatrix4 m = start;
    (m.*c.op)(a);
    oracle::ExpectNear(c.expected, BlockOf(m));
    // Even the post-rotations leave the translation alone. A full 4x4 product on the right would
    // turn it too, changing m[14] for X and m[12] for Z.
    EXPECT_EQ(m.m[12], 4);
    EXPECT_EQ(m.m[14], 6);
  }
  TMatrix4 m = start, viaAxis = start;
  m.RotateY(a);
  viaAxis.RotateAxis(1, a);
  oracle::ExpectNear(BlockOf(m), BlockOf(viaAxis), 0);
  viaAxis = start;
  viaAxis.RotateAxis(3, a);
  // Axes are numbered 0 to 2; 3 names none, and the block stays exactly as it was.
  oracle::ExpectNear(base, BlockOf(viaAxis), 0);
}

TEST(Matrix4, MultiplyTransformAndRigidInverse) {
  const TMatrix4 first = Make(oracle::Transpose(oracle::Rot(2, M_PI / 2)), 10, 0, 0);
  const TMatrix4 second = Make(oracle::Transpose(oracle::Rot(0, M_PI / 2)), 0, 0, 5);
  TMatrix4 both;
  first.Multiply(&both, second);  // first, then second
  TVector3D p;
  both.Transform(&p, TVector3D(1, 0, 0));
  // (1,0,0) -> Rz: (0,1,0) + (10,0,0) = (10,1,0) -> Rx: (10,0,1) + (0,0,5).
  EXPECT_FALSE(p.Differs(TVector3D(10, 0, 6)));

  TMatrix4 inverse, product;
  both.RigidInverse(&inverse);
  // Source and destination are the same vector here. The inverse undoes the steps in reverse:
  // (10,0,6) -> (10,0,1) -> (10,1,0) -> (0,1,0) -> (1,0,0).
  inverse.Transform(&p, p);
  EXPECT_FALSE(p.Differs(TVector3D(1, 0, 0)));
  both.Multiply(&product, inverse);
  TMatrix4 identity, difference;
  product.Subtract(&difference, identity);
  for (double v : difference.m) EXPECT_NEAR(v, 0.0, 1e-12);

  TMatrix4 self = first;
  self.Multiply(&self, second);  // output aliasing an input
  // Exact equality, as writing over an input must not change the arithmetic.
  for (int n = 0; n < 16; ++n) EXPECT_EQ(self.m[n], both.m[n]);
  EXPECT_EQ(both.GetMatrixRow(3)[2], both.m[14]);
}
