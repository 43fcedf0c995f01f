/*
 * Builds motion trials with closed-form answers, runs a model's segment computation on them and
 * compares cells of the result with those answers. A trial holds marker positions in mm, and each
 * body names its markers by number or label. The computation returns a new matrix, lengths in
 * metres, with a block of rows for each segment and then one for the whole body. The tests keep it
 * in the model's Kinematics and delete the old one before storing the next. The last tests cover
 * valid frames, contact forces and angle unwrapping.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>

#include "C3DFile/LabelList.h"
#include "C3DFile/geometry/Matrix2D.h"
#include "SyntheticTrial.h"
#include "model/KelvraModel.h"
#include "model/SegmentParameters.h"
#include "model/SeriesRecipes.h"

using namespace synthetic;

namespace {


// Blocks lie one after another, so passing SegmentCount as the segment reads the whole-body block:
// with two segments, segment 2 and row 1 give the whole body's y.
double K(const TKelvraModel& m, int segment, int row, int frame) {
  return m.Kinematics->Get(segment * kRowsPerSegment + row, frame);
}

}  // namespace

TEST(SegmentKinematics, RigidSegmentsGiveTheirCentreFrameAndWholeBodyCentre) {
  Trial trial(40, 100, 6);
  const Rot tilt = RotZ(0.7) * RotX(-0.4) * RotY(0.25);
  trial.AddSegment(
      0,
      [](double t) {
        return kBase + Vec{100 * t, 0, 0};
      },
      [&](double) { return tilt; });
  trial.AddSegment(
      3,
      [](double t) {
        return kBase + Vec{0, -50 * t, 200};
      },
      [](double t) { return RotZ(0.5 * t); });
  TKelvraModel m;
  m.IsLabel = false;
  m.SegmentCount = 2;
  UseMarkers(m, 0, 0, 0.1);
  UseMarkers(m, 1, 3, 0.3);
  // Must follow UseMarkers, which sets CG to 0.5. A quarter of the 400 mm axis puts this centre
  // 100 mm from P1, against 200 mm in segment 0.
  m.Bodies[1]->CG = 0.25;
  Compute(m, trial);
  ASSERT_NE(m.Kinematics, nullptr);
  ASSERT_EQ(m.Kinematics->rows, 3 * kRowsPerSegment);
  EXPECT_TRUE(m.ComApplied);
  // The test sets neither the total mass nor R1, so 70 and the radius fraction 0.1 below come from
  // the model. The mass shares 0.1 and 0.3 give 0.4 x 70 = 28.
  EXPECT_DOUBLE_EQ(m.SegmentMass, 0.4 * 70);

  for (int f : {0, 17, 39}) {
    const double t = trial.Time(f);
    const Vec c0 = (1 / 1000.0) * (kBase + Vec{100 * t, 0, 0} + tilt * Vec{0, 0, 200});
    const Vec c1 = (1 / 1000.0) * (kBase + Vec{0, -50 * t, 200} + RotZ(0.5 * t) * Vec{0, 0, 100});
    for (int i = 0; i < 3; ++i) {
      EXPECT_NEAR(K(m, 0, i, f), c0[i], 1e-12);
      EXPECT_NEAR(K(m, 1, i, f), c1[i], 1e-12);
      // Whole body: mass-weighted mean, 0.1 and 0.3 over their sum 0.4.
      EXPECT_NEAR(K(m, 2, i, f), (0.1 * c0[i] + 0.3 * c1[i]) / 0.4, 1e-12);
    }
    EXPECT_NEAR(K(m, 0, kRowLength, f), 0.4, 1e-12);
    EXPECT_NEAR(K(m, 0, kRowRadius, f), 0.04, 1e-12) << "R1 0.1 of the length";
    // The orientation angles are X-Y-Z angles of the segment's rotation.
    const Rot r = RotX(K(m, 0, kRowAngles, f)) * RotY(K(m, 0, kRowAngles + 1, f)) *
                  RotZ(K(m, 0, kRowAngles + 2, f));
    for (int i = 0; i < 3; ++i)
      for (int j = 0; j < 3; ++j) EXPECT_NEAR(r.m[i][j], tilt.m[i][j], 1e-9);
    // Quaternion and axis-angle of segment 1: a turn of 0.5 t about Z.
    const double a = 0.5 * t;
    // The scalar part comes first and z last. At frame 39, a = 0.5 x 0.39 = 0.195, so the rows
    // hold cos 0.0975 and sin 0.0975.
    EXPECT_NEAR(K(m, 1, kRowQuaternion, f), std::cos(a / 2), 1e-9);
    EXPECT_NEAR(K(m, 1, kRowQuaternion + 3, f), std::sin(a / 2), 1e-9);
    // A zero turn has no definite axis, so frame 0 is left out.
    if (f > 0) {
      EXPECT_NEAR(K(m, 1, kRowAxisAngle + 2, f), 1.0, 1e-9);
      EXPECT_NEAR(K(m, 1, kRowAxisAngle + 3, f), a, 1e-9);
    }
  }
}

TEST(SegmentKinematics, RerunningKeepsTheRadiusFractionAndMeasuresSizeSeparately) {
  Trial trial(10, 100, 3);
  trial.AddSegment(
      0, [](double) { return kBase; }, [](double) { return Rot(); });
  TKelvraModel m;
  m.IsLabel = false;
  m.SegmentCount = 1;
  UseMarkers(m, 0, 0);
  // R1 is an input, a fraction of the length, and must survive each run: 0.2 x 0.4 m = 0.08 m.
  // Were the result stored back in R1, the second run would give 0.08 x 0.4 = 0.032.
  m.Bodies[0]->R1 = 0.2;
  for (int run = 0; run < 3; ++run) {
    Compute(m, trial);
    EXPECT_EQ(m.Bodies[0]->R1, 0.2) << "run " << run;
    EXPECT_EQ(m.Bodies[0]->Long, 0.1) << "run " << run;
    EXPECT_NEAR(m.Bodies[0]->ComputedLong, 0.4, 1e-12);
    EXPECT_NEAR(m.Bodies[0]->ComputedR1, 0.08, 1e-12);
    EXPECT_NEAR(K(m, 0, kRowRadius, 5), 0.08, 1e-12) << "run " << run;
  }
}

TEST(SegmentKinematics, OneAndTwoMarkerSegments) {
  Trial trial(10, 100, 3);
  const Rot r = RotZ(0.6) * RotX(0.5);
  trial.AddSegment(
      0, [](double) { return kBase; }, [&](double) { return r; });
  TKelvraModel m;
  m.IsLabel = false;
  m.SegmentCount = 2;
  UseMarkers(m, 0, 0);
  m.Bodies[0]->P2 = 1;  // one marker
  UseMarkers(m, 1, 0);
  m.Bodies[1]->P3 = 1;  // two markers
  TLabelList warnings;
  Compute(m, trial, &warnings);
  ASSERT_NE(m.Kinematics, nullptr);
  // The centre is the marker itself, at x = 500 mm. Length and radius take the fixed value 0.02 in
  // place of a measured one.
  EXPECT_NEAR(K(m, 0, 0, 3), 0.5, 1e-12);
  EXPECT_EQ(K(m, 0, kRowLength, 3), 0.02);
  EXPECT_EQ(K(m, 0, kRowRadius, 3), 0.02);
  for (int row : {3, 4, 5, 8, 9, 10, 11, 12, 13, 14, 15}) EXPECT_EQ(K(m, 0, row, 3), 0) << row;

  // The two-marker segment keeps the direction of its axis; its own spin is not
  // defined and its third angle is 0.
  EXPECT_EQ(K(m, 1, kRowAngles + 2, 3), 0.0);
  // RotZ is left out because the third angle is 0. Only the image of +Z is compared, since a spin
  // about the segment's own axis does not move it.
  const Rot got = RotX(K(m, 1, kRowAngles, 3)) * RotY(K(m, 1, kRowAngles + 1, 3));
  const Vec axis = got * Vec{0, 0, 1}, expected = r * Vec{0, 0, 1};
  for (int i = 0; i < 3; ++i) EXPECT_NEAR(axis[i], expected[i], 1e-9);

  ASSERT_EQ(warnings.count, 1);
  EXPECT_STREQ(warnings.GetItem(0)->GetName(), "Segment 2 : 2 markers only");
  EXPECT_EQ(warnings.GetItem(0)->id, 0);
}

// A Hanavan measurement the solids cannot be built on (a thigh width past 2 / pi of its girth)
// is named in the run's warnings, and the segment keeps the parameters it had.
TEST(SegmentKinematics, ARefusedHanavanMeasurementIsNamedAndChangesNoSegment) {
  Trial trial(10, 100, 3);
  trial.AddSegment(
      0, [](double) { return kBase; }, [](double) { return Rot(); });
  TKelvraModel m;
  m.IsLabel = false;
  m.SegmentCount = 1;
  UseMarkers(m, 0, 0);
  m.Type = kHanavanModel;
  m.HanavanSize = 41;
  m.Hanavan = new double[41]();
  m.Hanavan[24] = 0.59;  // thigh girth at crotch
  m.Hanavan[34] = 0.45;  // thigh width at crotch: 0.59 / pi - 0.45 / 2 < 0
  m.Hanavan[40] = 80;
  m.Bodies[0]->ModelSegment = 7;  // thigh
  // Mass and Ixx are set before the run and compared exactly after it, so a refused solid that
  // overwrote either one would fail the test.
  m.Bodies[0]->Mass = 0.1;
  m.Bodies[0]->Ixx = 0.2;
  TLabelList warnings;
  Compute(m, trial, &warnings);
  EXPECT_EQ(m.Bodies[0]->Mass, 0.1);
  EXPECT_EQ(m.Bodies[0]->Ixx, 0.2);
  ASSERT_EQ(warnings.count, 1);
  EXPECT_STREQ(warnings.GetItem(0)->GetName(),
               "Hanavan measurement refused: thigh width at crotch (H[34]) = 0.45");
}

TEST(SegmentKinematics, MissingMarkersAndTheWholeBodyCentre) {
  Trial trial(10, 100, 6);
  trial.AddSegment(
      0, [](double) { return kBase; }, [](double) { return Rot(); });
  trial.AddSegment(
      3,
      [](double) {
        return kBase + Vec{0, 100, 0};
      },
      [](double) { return Rot(); });
  // Zero in all three coordinates marks a missing marker. Rows 9 to 11 belong to marker number 4,
  // which is P1 of segment 1.
  for (int k = 0; k < 3; ++k) trial.data.points->Set(3 * 3 + k, 4, 0.0);  // marker 4, frame 4
  TKelvraModel m;
  m.IsLabel = false;
  m.SegmentCount = 2;
  UseMarkers(m, 0, 0, 0.2);
  UseMarkers(m, 1, 3, 0.2);
  double q = 0;
  // Compute passes true for the last three flags, and the middle one fills gaps, so the call is
  // made directly to keep the marker missing. q receives the sum of the mass ratios, 0.2 + 0.2.
  m.Kinematics = m.ComputeSegments(&trial.data, &q, true, 0.0, 0.0, -9.805, 0, 10, nullptr, 1e-5,
                                   false, false, false);
  EXPECT_DOUBLE_EQ(q, 0.4);
  EXPECT_EQ(K(m, 1, 0, 4), 0.0);
  EXPECT_EQ(K(m, 1, kRowLength, 4), 0.0);
  EXPECT_EQ(K(m, 2, 0, 4), 0.0) << "checkcom: the whole body is missing too";

  m.checkcom = false;
  delete m.Kinematics;
  m.Kinematics = m.ComputeSegments(&trial.data, &q, true, 0.0, 0.0, -9.805, 0, 10, nullptr, 1e-5,
                                   false, false, false);
  // Only segment 0 counts, still divided by the full mass-ratio sum.
  EXPECT_NEAR(K(m, 2, 1, 4), 0.2 * 0.3 / 0.4, 1e-12);
  // Both segments are present at frame 5: (0.06 + 0.08) / 0.4 = 0.35. At frame 4 the same divisor
  // gives only 0.06 / 0.4 = 0.15.
  EXPECT_NEAR(K(m, 2, 1, 5), (0.2 * 0.3 + 0.2 * 0.4) / 0.4, 1e-12);

  // With gap filling the missing frame is filled from its neighbours.
  m.checkcom = true;
  delete m.Kinematics;
  m.Kinematics = m.ComputeSegments(&trial.data, &q, true, 0.0, 0.0, -9.805, 0, 10, nullptr, 1e-5,
                                   false, true, false);
  EXPECT_NEAR(K(m, 1, 1, 4), 0.4, 1e-9);
  EXPECT_NEAR(K(m, 2, 1, 4), 0.35, 1e-9);

  m.TotalMass = 0;
  delete m.Kinematics;
  m.Kinematics = m.ComputeSegments(&trial.data, &q, true, 0.0, 0.0, -9.805, 0, 10, nullptr, 1e-5,
                                   false, false, false);
  EXPECT_EQ(q, 1.0);
}

TEST(SegmentKinematics, MarkersByLabelAndOutsideTheTrial) {
  Trial trial(5, 100, 6);
  trial.AddSegment(
      3, [](double) { return kBase; }, [](double) { return Rot(); });
  trial.data.SetPointInfo("RHIP", 3, nullptr, nullptr);
  trial.data.SetPointInfo("RKNE", 4, nullptr, nullptr);
  trial.data.SetPointInfo("RTHI", 5, nullptr, nullptr);
  TKelvraModel m;
  m.SegmentCount = 2;
  // Label matching ignores case and surrounding blanks. IsLabel keeps its initial value here,
  // which selects markers by label.
  m.Bodies[0]->SetMarkerNames(" rhip ", "RKNE",
                              "RTHI");  // numbers 1, 2, 1 are ignored
  m.Bodies[1]->SetMarkerNames("RHIP", "RKNE", "RTHI");
  m.Bodies[1]->P1 = 40;  // found labels win over numbers outside the trial
  m.Bodies[1]->P2 = 41;
  double q;
  m.Kinematics = m.ComputeSegments(&trial.data, &q, true, 0.0, 0.0, -9.805, 0, 500, nullptr, 1e-5,
                                   true, true, true);
  ASSERT_NE(m.Kinematics, nullptr);
  // LastFrame is an end bound, one past the last frame index 4.
  EXPECT_EQ(m.LastFrame, 5) << "lowered to the frame count";
  EXPECT_NEAR(K(m, 0, 2, 2), 1.2, 1e-12);
  EXPECT_NEAR(K(m, 1, 2, 2), 1.2, 1e-12);

  m.IsLabel = false;
  m.Bodies[1]->P1 = 40;
  delete m.Kinematics;
  m.Kinematics = m.ComputeSegments(&trial.data, &q, true, 0.0, 0.0, -9.805, 0, 5, nullptr, 1e-5,
                                   true, true, true);
  for (int row = 0; row < kRowsPerSegment; ++row) EXPECT_EQ(K(m, 1, row, 2), 0.0) << row;
}

TEST(SegmentKinematics, PlanarSegmentAngleAboutY) {
  Trial trial(5, 100, 2, 2);
  for (int f = 0; f < 5; ++f) {
    // In two dimensions SetPoint stores x and z and drops y. The offset of 100 mm keeps both
    // markers away from 0, which marks a missing one.
    trial.SetPoint(0, f, {100, 0, 100});
    trial.SetPoint(1, f, {100 - 300 * std::sin(0.3), 0, 100 + 300 * std::cos(0.3)});
  }
  TKelvraModel m;
  m.IsLabel = false;
  m.SegmentCount = 1;
  m.Bodies[0]->P1 = 1, m.Bodies[0]->P2 = 2;
  double q;
  m.Kinematics = m.ComputeSegments(&trial.data, &q, true, 0.0, 0.0, -9.805, 0, 5, nullptr, 1e-5,
                                   true, true, true);
  ASSERT_NE(m.Kinematics, nullptr);
  // A turn a about Y takes +Z to (sin a, 0, cos a). Here the axis points to (-sin 0.3, 0, cos
  // 0.3), so a = -0.3, and the quaternion below uses half of it, -0.15, in its scalar and y parts.
  EXPECT_NEAR(K(m, 0, kRowAngles + 1, 2), -0.3, 1e-12) << "negative: P2 lies towards -x";
  EXPECT_NEAR(K(m, 0, kRowLength, 2), 0.3, 1e-12);
  EXPECT_NEAR(K(m, 0, kRowRadius, 2), 0.03, 1e-12);
  EXPECT_EQ(K(m, 0, 1, 2), 0.0);
  EXPECT_NEAR(K(m, 0, kRowQuaternion, 2), std::cos(0.15), 1e-12);
  EXPECT_NEAR(K(m, 0, kRowQuaternion + 2, 2), -std::sin(0.15), 1e-12);
}

TEST(SegmentKinematics, ValidFrameRange) {
  Trial trial(20, 100, 6);
  trial.AddSegment(
      0, [](double) { return kBase; }, [](double) { return Rot(); });
  trial.AddSegment(
      3, [](double) { return kBase; }, [](double) { return Rot(); });
  for (int f : {0, 1, 2, 19})
    for (int k = 0; k < 3; ++k) trial.data.points->Set(k, f, 0.0);  // marker 1
  for (int f : {0, 1, 15, 16, 17, 18, 19})
    for (int k = 0; k < 3; ++k) trial.data.points->Set(3 * 4 + k, f, 0.0);  // marker 5
  TKelvraModel m;
  m.IsLabel = false;
  m.SegmentCount = 2;
  UseMarkers(m, 0, 0);
  UseMarkers(m, 1, 3);
  // An end of the range needs the markers of both segments. Segment 0 is complete from frame 3 to
  // 18 and segment 1 from 2 to 14, so the common range is 3 to 14.
  EXPECT_EQ(m.FindFirstValidFrame(&trial.data), 3);
  EXPECT_EQ(m.FindLastValidFrame(&trial.data), 14);
  // Without segments no marker is required, and the range is the whole trial.
  m.SegmentCount = 0;
  EXPECT_EQ(m.FindFirstValidFrame(&trial.data), 0);
  EXPECT_EQ(m.FindLastValidFrame(&trial.data), 19);
}

TEST(SegmentKinematics, ContactForcesTakeTheNearestAnalogSample) {
  Matrix2D analog(3, 150);
  for (int s = 0; s < 150; ++s) analog.Set(2, s, s + 1.0);
  TKelvraModel m;
  m.SegmentCount = 2;
  // An entry holds the 0-based row of its channel, and two entries may share one. The unknown
  // channel 99 leaves zeros in moment row 1.
  m.Bodies[0]->CF[1] = 2;   // Fy from channel 2
  m.Bodies[0]->CF[3] = 2;   // and Mx
  m.Bodies[0]->CF[4] = 99;  // no such channel
  m.ResampleContactForces(&analog, 100);
  ASSERT_NE(m.Bodies[0]->ContactForce, nullptr);
  EXPECT_EQ(m.Bodies[1]->ContactForce, nullptr) << "no channels, no matrix";
  // round(1.5 k): 0, 2 (1.5 rounds up), 3, 5 (4.5 rounds up)
  const int samples[] = {0, 2, 3, 5};
  for (int k = 0; k < 4; ++k) {
    EXPECT_EQ(m.Bodies[0]->ContactForce->Get(1, k), samples[k] + 1.0);
    EXPECT_EQ(m.Bodies[0]->ContactMoment->Get(0, k), samples[k] + 1.0);
    EXPECT_EQ(m.Bodies[0]->ContactMoment->Get(1, k), 0.0);
  }
  // 150 samples over 100 frames make 1.5 samples a frame: frame 99 falls on 148.5, which rounds up
  // to 149, the last sample, holding 150.
  EXPECT_EQ(m.Bodies[0]->ContactForce->Get(1, 99), 150.0);
}

TEST(SeriesRecipes, UnwrapByWholeTurns) {
  struct Case {
    double in[3];
    double turn, threshold;
    double out[3];
  } cases[] = {
      {{3.1, -3.1, -3.0}, 2 * kPi, 2.5, {3.1, -3.1 + 2 * kPi, -3.0 + 2 * kPi}},
      {{179, -179, -170}, 360, 143.2394487827058, {179, 181, 190}},
      {{0.0, 13.0, 26.0}, 2 * kPi, 2.5, {0.0, 13.0 - 2 * 2 * kPi, 26.0 - 4 * 2 * kPi}},
      // A jump of 3.28 is no wrap: a turn either way would leave a larger one.
      {{-3.0, 3.0, 0.0}, 2 * kPi, 2.5, {-3.0, 3.0 - 2 * kPi, 0.0}},
  };
  for (const Case& c : cases) {
    double v[3] = {c.in[0], c.in[1], c.in[2]};
    // A shift carries on to later samples: 3.1 to -3.1 drops by 6.2, so one turn is added, and
    // -3.0 then needs the same turn. The jump from 0 to 13 takes two turns in one step, leaving
    // 0.434.
    Unwrap(v, 1, 3, c.turn, c.threshold);
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(v[i], c.out[i], 1e-9) << c.in[1];
  }
  // Missing samples and infinities are stepped over, not chased turn by turn.
  double v[4] = {3.1, 1e300, std::numeric_limits<double>::infinity(), -3.1};
  // 1e300 is passed as the missing value. -3.1 is then measured against 3.1, the last good sample,
  // and gains one turn to become 3.183.
  Unwrap(v, 1, 4, 2 * kPi, 2.5, true, 1e300);
  EXPECT_EQ(v[1], 1e300);
  EXPECT_TRUE(std::isinf(v[2]));
  EXPECT_NEAR(v[3], -3.1 + 2 * kPi, 1e-12);
}
