/*
 * Checks playback of recorded motion, from single channels up to a posed joint tree. A channel
 * holds translation or rotation samples, a motion bundles channels with a duration and maps time
 * onto the unit interval, and joints look up their channels in the motion by index. Updating the
 * root passes position and rotation down the tree, and the results can then be written as POV
 * shapes. Expected rotations are built from hand-written matrices, so a wrong multiplication order
 * in the quaternion code cannot cancel out in the comparison.
 */
#include "C3DFile/skeleton/SkeletonMotion.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <sstream>
#include <stdexcept>

#include "BvhFixture.h"

using oracle::Mat3;
using oracle::Vec3;

namespace {

// Channel samples are given in degrees, while the reference rotations take radians.
constexpr double kDeg = M_PI / 180.0;

using bvhfixture::MatrixOf;

// Built with push_back because a braced list would have to copy the unique_ptr elements. A null
// second argument gives a single channel.
std::vector<std::unique_ptr<TriDOF>> Channels(std::unique_ptr<TriDOF> a,
                                              std::unique_ptr<TriDOF> b = nullptr) {
  std::vector<std::unique_ptr<TriDOF>> v;
  v.push_back(std::move(a));
  if (b) v.push_back(std::move(b));
  return v;
}

// Returns a marker text when nothing is thrown, so a comparison fails with a readable difference.
// Exceptions not derived from std::exception pass through.
std::string ThrownText(const std::function<void()>& f) {
  try {
    f();
  } catch (const std::exception& e) {
    return e.what();
  }
  return "(nothing thrown)";
}

TEST(RecordedMotion, NormalizeTimeClampsToTheDuration) {
  const double x[] = {0};
  struct Case {
    // Time 1 of 2 gives 0.5, and times outside the recording stop at 0 or 1. A duration of 1e-9
    // counts as zero and gives 0, where a plain clamped division would give 1.
    double duration, time, expected;
  } cases[] = {{2, 1, 0.5}, {2, 2, 1},  {2, 3, 1},   {2, -0.5, 0},
               {0, 5, 0},   {0, -1, 0}, {1e-9, 1, 0}};
  for (const Case& c : cases) {
    RecordedMotion m("m", c.duration,
                     Channels(std::make_unique<TranslationalTriDOF>("t", 1, x, x, x)));
    EXPECT_DOUBLE_EQ(c.expected, m.NormalizeTime(c.time)) << c.duration << " " << c.time;
  }
}

TEST(TriDOF, SamplesAreSpreadEvenlyOverTheUnitInterval) {
  const double x[] = {0, 10, 20, 30, 40}, y[] = {1, 2, 3, 4, 5}, z[] = {-1, -1, -1, -3, -1};
  TranslationalTriDOF dof("p", 5, x, y, z);
  struct Case {
    // Five samples lie at 0, 0.25, 0.5, 0.75 and 1. For u = 0.625, 0.625 x 4 = 2.5, halfway
    // between samples 2 and 3: x = 25, y = 3.5, z = (-1 - 3) / 2 = -2. At u = 1 there is no
    // following sample to blend with, so the last one must come back unchanged.
    double u, x, y, z;
  } cases[] = {{0.5, 20, 3, -1}, {0.625, 25, 3.5, -2}, {1, 40, 5, -1},
               {0, 0, 1, -1},    {-0.1, 0, 1, -1},     {7, 40, 5, -1}};
  for (const Case& c : cases) {
    TVector3D v;
    dof.Evaluate(&v, c.u);
    EXPECT_DOUBLE_EQ(c.x, v.x) << c.u;
    EXPECT_DOUBLE_EQ(c.y, v.y) << c.u;
    EXPECT_DOUBLE_EQ(c.z, v.z) << c.u;
  }
}

TEST(TriDOF, RotationsInterpolateAlongTheArc) {
  // Turns of 0, 20, 60 degrees about Z: halfway between the last two lies the turn of 40.
  const double zero[] = {0, 0, 0}, angles[] = {0, 20, 60};
  RotationalTriDOF dof("r", 3, zero, zero, angles, kRotationZXY);
  TQuaternion q;
  // With three samples, 0.75 x 2 = 1.5, the middle of the second interval.
  dof.Evaluate(&q, 0.75);
  oracle::ExpectNear(oracle::Rot(2, 40 * kDeg), MatrixOf(q));
  dof.Evaluate(&q, 0.5);
  oracle::ExpectNear(oracle::Rot(2, 20 * kDeg), MatrixOf(q));
}

TEST(TriDOF, RotationSamplesFollowTheChannelOrder) {
  // Each order composes the elementary rotations in the order the channels are listed.
  const struct {
    // i, j and k are axis numbers (0 = X, 1 = Y, 2 = Z) in multiplication order. The last row
    // shows that code 99, outside the named orders, behaves as Z X Y.
    int code, i, j, k;
  } orders[] = {{kRotationXYZ, 0, 1, 2},
                {kRotationXZY, 0, 2, 1},
                {kRotationYZX, 1, 2, 0},
                {kRotationYXZ, 1, 0, 2},
                {kRotationZXY, 2, 0, 1},
                {kRotationZYX, 2, 1, 0},
                {99, 2, 0, 1}};
  const double a[] = {30, -75}, b[] = {50, 10}, c[] = {-70, 140};
  for (const auto& o : orders) {
    RotationalTriDOF dof("r", 2, a, b, c, o.code);
    for (int s = 0; s < 2; ++s) {
      // Indexed by axis, not by position in the order: the constructor takes its arrays as X, Y, Z
      // whatever the code.
      const double angle[3] = {a[s] * kDeg, b[s] * kDeg, c[s] * kDeg};
      TQuaternion q;
      dof.GetSample(&q, s);
      SCOPED_TRACE(o.code);
      oracle::ExpectNear(oracle::Compose(o.i, o.j, o.k, angle[o.i], angle[o.j], angle[o.k]),
                         MatrixOf(q));
    }
  }
  // A single turn about X is the same whatever the order; two turns are not.
  const double ninety[] = {90}, none[] = {0};
  for (int code = 0; code < 6; ++code) {
    TQuaternion q;
    RotationalTriDOF("r", 1, ninety, none, none, code).GetSample(&q, 0);
    oracle::ExpectNear(oracle::Rot(0, M_PI / 2), MatrixOf(q));
  }
  // With the third angle zero, X Y Z reduces to Rx Ry and Y Z X to Ry Rx. Quarter turns about
  // different axes do not commute, so swapped factors would show.
  TQuaternion xy, yx;
  RotationalTriDOF("r", 1, ninety, ninety, none, kRotationXYZ).GetSample(&xy, 0);
  RotationalTriDOF("r", 1, ninety, ninety, none, kRotationYZX).GetSample(&yx, 0);
  oracle::ExpectNear(oracle::Mul(oracle::Rot(0, M_PI / 2), oracle::Rot(1, M_PI / 2)), MatrixOf(xy));
  oracle::ExpectNear(oracle::Mul(oracle::Rot(1, M_PI / 2), oracle::Rot(0, M_PI / 2)), MatrixOf(yx));
}

TEST(TriDOF, BadCountsAndIndexesThrowWithTheirTexts) {
  const double x[] = {1, 2};
  EXPECT_EQ("Creating \"hip.rotation\" RotationalTriDOF with no samples (# of samples = 0)",
            ThrownText([&] { RotationalTriDOF("hip.rotation", 0, x, x, x, 0); }));
  EXPECT_EQ("Creating \"hip.position\" TranslationalTriDOF with no samples (# of samples = -2)",
            ThrownText([&] { TranslationalTriDOF("hip.position", -2, x, x, x); }));
  RotationalTriDOF dof("r", 2, x, x, x, 0);
  TQuaternion q;
  // Index 2 is the first one past a channel of two samples.
  EXPECT_EQ("Evaluating 2-th RotationDOF in recorded motion : size = 2",
            ThrownText([&] { dof.GetSample(&q, 2); }));
  EXPECT_THROW(dof.GetSample(&q, -1), std::out_of_range);

  RecordedMotion motion("walk", 1,
                        Channels(std::make_unique<TranslationalTriDOF>("t", 2, x, x, x),
                                 std::make_unique<RotationalTriDOF>("r", 2, x, x, x, 0)));
  TVector3D v;
  EXPECT_EQ("Evaluating 2-th triDOF in recorded motion walk with 2 triDOFs.",
            ThrownText([&] { motion.GetTranslation(&v, 2, 0); }));
  EXPECT_THROW(motion.GetRotation(&q, -1, 0), std::out_of_range);
  // A channel of the other kind is refused rather than misread.
  EXPECT_THROW(motion.GetTranslation(&v, 1, 0), std::invalid_argument);
  EXPECT_THROW(motion.GetRotation(&q, 0, 0), std::invalid_argument);
  // Unlike the evaluating calls, GetChannel answers a bad index with null instead of throwing.
  EXPECT_EQ(nullptr, motion.GetChannel(2));
  EXPECT_EQ(nullptr, motion.GetChannel(-1));
  EXPECT_EQ("r", motion.GetChannel(1)->name);
}

// Root driven by a translation channel and a Z Y X rotation channel, its child by an X Z Y
// rotation channel, and an end site without channels.
struct Chain {
  Joint* root;
  Joint* knee;
  Joint* tip;
  std::unique_ptr<RecordedMotion> motion;
  double rx[2] = {10, -40}, ry[2] = {25, 15}, rz[2] = {-30, 60};
  double kx[2] = {45, 5}, ky[2] = {-20, 80}, kz[2] = {35, -10};
  double tx[2] = {1, 3}, ty[2] = {2, -1}, tz[2] = {0.5, 4};

  Chain() {
    // The last two arguments are the indexes of the translation and rotation channels, -1 for
    // none. The offset of 100 is far from the channel's values, so adding it to them by mistake
    // would be obvious.
    root = new Joint("root", TVector3D(100, 100, 100), TQuaternion(), 0, 1);
    knee = new Joint("knee", TVector3D(0, -4, 1), TQuaternion(), -1, 2);
    tip = new Joint("tip", TVector3D(2, -3, 0.5), TQuaternion(), -1, -1);
    root->AddChild(knee);
    knee->AddChild(tip);
    // The push order must match the indexes given to the joints: 0 and 1 for the root, 2 for the
    // knee.
    std::vector<std::unique_ptr<TriDOF>> channels;
    channels.push_back(std::make_unique<TranslationalTriDOF>("root.position", 2, tx, ty, tz));
    channels.push_back(
        std::make_unique<RotationalTriDOF>("root.rotation", 2, rx, ry, rz, kRotationZYX));
    channels.push_back(
        std::make_unique<RotationalTriDOF>("knee.rotation", 2, kx, ky, kz, kRotationXZY));
    motion = std::make_unique<RecordedMotion>("chain", 0.5, std::move(channels));
  }
  // Deletes only the root; knee and tip were attached to the tree through AddChild.
  ~Chain() { delete root; }
};

void ExpectAt(const Vec3& expected, const TVector3D& actual) {
  EXPECT_NEAR(expected[0], actual.x, 1e-12);
  EXPECT_NEAR(expected[1], actual.y, 1e-12);
  EXPECT_NEAR(expected[2], actual.z, 1e-12);
}

TEST(Joint, ForwardKinematicsComposesEachJointsRotationsInItsOwnOrder) {
  Chain chain;
  for (int frame = 0; frame < 2; ++frame) {
    // Two samples over 0.5 s put times 0 and 0.5 exactly on samples 0 and 1, so no interpolation
    // enters the comparison.
    chain.root->Update(chain.motion.get(), frame * 0.5, TVector3D(), TQuaternion());
    const Mat3 root = oracle::Compose(2, 1, 0, chain.rz[frame] * kDeg, chain.ry[frame] * kDeg,
                                      chain.rx[frame] * kDeg);
    // The knee's world rotation is its parent's times its own. The angles are passed as X, Z, Y to
    // match the axes 0, 2, 1.
    const Mat3 knee =
        oracle::Mul(root, oracle::Compose(0, 2, 1, chain.kx[frame] * kDeg, chain.kz[frame] * kDeg,
                                          chain.ky[frame] * kDeg));
    // The root's translation channel replaces its offset.
    const Vec3 rootAt = {chain.tx[frame], chain.ty[frame], chain.tz[frame]};
    // A joint's offset is turned by its parent's world rotation, not its own; the tip below
    // likewise uses the knee's.
    const Vec3 kneeOffset = oracle::Apply(root, {0, -4, 1});
    const Vec3 kneeAt = {rootAt[0] + kneeOffset[0], rootAt[1] + kneeOffset[1],
                         rootAt[2] + kneeOffset[2]};
    const Vec3 tipOffset = oracle::Apply(knee, {2, -3, 0.5});
    SCOPED_TRACE(frame);
    ExpectAt(rootAt, chain.root->position);
    ExpectAt(kneeAt, chain.knee->position);
    ExpectAt({kneeAt[0] + tipOffset[0], kneeAt[1] + tipOffset[1], kneeAt[2] + tipOffset[2]},
             chain.tip->position);
  }
}

TEST(Joint, AJointWithoutChannelsKeepsItsOffsetAndRestRotation) {
  Chain chain;
  // Includes times before the start and past the 0.5 s duration.
  for (double time : {-1.0, 0.0, 0.2, 0.5, 9.0}) {
    TVector3D v;
    TQuaternion q;
    chain.tip->GetTranslation(&v, chain.motion.get(), time);
    chain.tip->GetRotation(&q, chain.motion.get(), time);
    ExpectAt({2, -3, 0.5}, v);
    EXPECT_EQ(1.0, q.w);
    // The sum of squares is zero only if x, y and z are all zero, so this demands an exact
    // identity.
    EXPECT_EQ(0.0, q.x * q.x + q.y * q.y + q.z * q.z);
  }
}

TEST(Joint, WritePovDrawsBonesAndInnerJointsButNotCoincidentOnes) {
  Joint* root = new Joint("root", TVector3D(), TQuaternion(), -1, -1);
  Joint* a = new Joint("a", TVector3D(1.5, 0, 0), TQuaternion(), -1, -1);
  // Only 5e-5 away from its parent: close enough to count as coincident, so neither the bone
  // leading to it nor its sphere is drawn.
  Joint* same = new Joint("same", TVector3D(0, 5e-5, 0), TQuaternion(), -1, -1);
  Joint* end = new Joint("end", TVector3D(0, 0, -2), TQuaternion(), -1, -1);
  root->AddChild(a);
  a->AddChild(same);
  same->AddChild(end);
  // Sets the world positions that WritePov prints. A null motion works here because no joint has a
  // channel.
  root->Update(nullptr, 0, TVector3D(), TQuaternion());
  std::ostringstream out;
  root->WritePov(out);
  // The root and the end joint get no sphere. The bone to the end still starts at the coincident
  // joint's own position, hence 5e-05.
  EXPECT_EQ(
      "cylinder { <0, 0, 0>, <1.5, 0, 0>, th, 1 }\n"
      "sphere { <1.5, 0, 0>, th, jnt }\n"
      "cylinder { <1.5, 5e-05, 0>, <1.5, 5e-05, -2>, th, 1 }\n",
      out.str());
  delete root;
}

}  // namespace
