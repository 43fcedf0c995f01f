#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "C3DFile/C3DData.h"
#include "C3DFile/ForcePlateTypes.h"
#include "C3DFile/geometry/Vector3D.h"
#include "C3DLinkWalk.h"
#include "C3DMadeSamples.h"
#include "C3DTestFiles.h"
#include "PlateAxes.h"

namespace {

const double kCorners[12] = {300, 200, 0, -300, 200, 0, -300, -200, 0, 300, -200, 0};
const int kChannels[8] = {1, 2, 3, 4, 5, 6, 7, 8};

// A trial with `channels` analog channels of `samples` samples, each sample numbered
// 100 * channel + sample so that a value tells where it came from.
struct PlateTrial {
  TC3DData trial;
  explicit PlateTrial(int channels = 8, int samples = 20) {
    trial.analog = new Matrix2D(channels, samples);
    for (int c = 0; c < channels; ++c)
      for (int j = 0; j < samples; ++j) trial.analog->Set(c, j, 100.0 * c + j);
    trial.analogRate = 1000;
    trial.pointRate = 100;
  }
};

// Gives record k a calibration matrix of n values (new[]: the trial owns it).
void GiveMatrix(TC3DData& trial, int k, int rows, int cols, float first) {
  TForcePlate& record = trial.plates[k];
  delete[] record.calMatrix;
  record.calMatrix = new float[rows * cols];
  for (int n = 0; n < rows * cols; ++n) record.calMatrix[n] = first + n;
  record.calRows = rows;
  record.calCols = cols;
}

void SetIdentity6(float* m) {
  for (int n = 0; n < 36; ++n) m[n] = (n % 7 == 0) ? 1.0f : 0.0f;
}

}  // namespace

TEST(ForcePlates, RecordsSizeCentreAngleAndRange) {
  PlateTrial t;
  const TVector3D origin(1, 2, -40);
  ASSERT_TRUE(t.trial.AddPlate(2, kChannels, kCorners, &origin));
  float width, length, centre[3], angle = 5;
  ASSERT_TRUE(t.trial.GetPlateSize(0, &width, &length));
  EXPECT_FLOAT_EQ(width, 600);
  EXPECT_FLOAT_EQ(length, 400);
  ASSERT_TRUE(t.trial.GetPlateCenter(0, centre));
  EXPECT_FLOAT_EQ(centre[0], 0);
  t.trial.GetPlateAngle(0, &angle);
  EXPECT_FLOAT_EQ(angle, 0);
  float corners[12];
  ASSERT_TRUE(t.trial.GetPlateCorners(0, corners));
  std::swap(corners[0], corners[3]);  // corner 1 and corner 2 swapped
  t.trial.SetPlateCorners(0, corners);
  t.trial.GetPlateAngle(0, &angle);
  EXPECT_FLOAT_EQ(angle, 180);

  for (int bad : {1, -1, 64}) {
    EXPECT_FALSE(t.trial.GetPlateSize(bad, &width, &length));
    EXPECT_FALSE(t.trial.GetPlateCenter(bad, centre));
    EXPECT_FALSE(t.trial.GetPlateCorners(bad, corners));
    angle = 5;
    t.trial.GetPlateAngle(bad, &angle);
    EXPECT_EQ(angle, 0);
  }
  EXPECT_FALSE(t.trial.GetPlateCorners(0, nullptr));

  int type, channels[8];
  double back[12];
  TVector3D o;
  ASSERT_TRUE(t.trial.GetPlate(0, &type, channels, back, &o));
  EXPECT_EQ(type, 2);
  EXPECT_EQ(channels[5], 6);
  EXPECT_EQ(o.z, -40);
}

TEST(ForcePlates, AddAndSetPlateNormaliseTheType) {
  PlateTrial t;
  ASSERT_TRUE(t.trial.AddPlate(0, kChannels, kCorners, nullptr));
  EXPECT_EQ(t.trial.GetPlateType(0), 2);
  ASSERT_TRUE(t.trial.AddPlate(3, kChannels, kCorners, nullptr));
  EXPECT_EQ(t.trial.plates[1].channels[7], 8);
  t.trial.SetPlateZeroStart(1);
  t.trial.SetPlateZeroEnd(10);
  ASSERT_TRUE(t.trial.SetPlate(1, 4, kChannels, kCorners, nullptr));
  EXPECT_EQ(t.trial.GetPlateType(1), 2);
  EXPECT_EQ(t.trial.GetPlateZeroStart(), 0);
  EXPECT_EQ(t.trial.GetPlateZeroEnd(), 0);
  EXPECT_FALSE(t.trial.SetPlate(2, 2, kChannels, kCorners, nullptr));

  while (t.trial.plateCount < TC3DData::kMaxPlates)
    ASSERT_TRUE(t.trial.AddPlate(2, kChannels, kCorners, nullptr));
  EXPECT_FALSE(t.trial.AddPlate(2, kChannels, kCorners, nullptr));

  TC3DData noAnalog;
  EXPECT_FALSE(noAnalog.AddPlate(2, kChannels, kCorners, nullptr));
}

TEST(ForcePlates, PackedArraysFollowThePlateTypes) {
  PlateTrial t;
  for (int type : {2, 3, 2}) ASSERT_TRUE(t.trial.AddPlate(type, kChannels, kCorners, nullptr));
  std::unique_ptr<int[]> channels(t.trial.GetAllPlateChannels());
  ASSERT_TRUE(channels);
  // 6 + 8 + 6 values, stored 1-based.
  const int expected[20] = {1, 2, 3, 4, 5, 6, 1, 2, 3, 4, 5, 6, 7, 8, 1, 2, 3, 4, 5, 6};
  for (int n = 0; n < 20; ++n) EXPECT_EQ(channels[n], expected[n]);
  int packed[20];
  for (int n = 0; n < 20; ++n) packed[n] = 20 - n;
  t.trial.SetAllPlateChannels(packed);
  int rows[8], count;
  ASSERT_TRUE(t.trial.GetPlateChannels(1, rows, &count));
  EXPECT_EQ(count, 8);
  EXPECT_EQ(rows[0], 13);  // packed[6] = 14, 0-based
  ASSERT_TRUE(t.trial.GetPlateChannels(2, rows, &count));
  EXPECT_EQ(count, 6);
  EXPECT_EQ(rows[5], 0);

  std::unique_ptr<float[]> corners(t.trial.GetAllPlateCorners());
  EXPECT_EQ(corners[12 + 3], -300);
  corners[24] = 7;
  t.trial.SetAllPlateCorners(corners.get());
  EXPECT_EQ(t.trial.plates[2].corners[0], 7);
  const float origins[9] = {1, 2, 3, 4, 5, 6, 7, 8, 9};
  t.trial.SetPlateOrigins(origins);
  std::unique_ptr<float[]> back(t.trial.GetPlateOrigins());
  EXPECT_EQ(back[8], 9);

  TC3DData empty;
  EXPECT_EQ(empty.GetAllPlateChannels(), nullptr);
  EXPECT_EQ(empty.GetAllPlateCorners(), nullptr);
  EXPECT_EQ(empty.GetPlateOrigins(), nullptr);
}

TEST(ForcePlates, CalibrationMatricesByPosition) {
  PlateTrial t;
  EXPECT_EQ(t.trial.GetCalibrationMatrices(), nullptr);
  for (int type : {4, 2, 4}) ASSERT_TRUE(t.trial.AddPlate(type, kChannels, kCorners, nullptr));
  // Matrix k lives in record k whatever that record's type; record 1 holds a short one.
  GiveMatrix(t.trial, 0, 6, 6, 1);
  GiveMatrix(t.trial, 1, 2, 3, 100);
  std::unique_ptr<float[]> all(t.trial.GetCalibrationMatrices());
  ASSERT_TRUE(all);  // 2 type-4 plates: 72 values
  EXPECT_EQ(all[0], 1);
  EXPECT_EQ(all[35], 36);
  EXPECT_EQ(all[36], 100);
  EXPECT_EQ(all[41], 105);
  EXPECT_EQ(all[42], 0) << "beyond the short matrix: zeros";
  EXPECT_EQ(all[71], 0);

  for (int n = 0; n < 72; ++n) all[n] = -n;
  t.trial.SetCalibrationMatrices(all.get());
  EXPECT_EQ(t.trial.plates[0].calMatrix[35], -35);
  EXPECT_EQ(t.trial.plates[1].calMatrix[5], -41);  // its own 6 values only

  // Type-4 plates numbered by the reader find their matrices in the record it gave them: those
  // of a CAL_MATRIX holding one for every plate in their own.
  PlateTrial read;
  for (int type : {3, 3, 4, 4})
    ASSERT_TRUE(read.trial.AddPlate(type, kChannels, kCorners, nullptr));
  for (int k = 0; k < 4; ++k) GiveMatrix(read.trial, k, 6, 6, 100.0f * k);
  read.trial.plates[2].calIndex = 2;
  read.trial.plates[3].calIndex = 3;
  EXPECT_EQ(read.trial.GetCalibrationRecord(1), -1);
  EXPECT_EQ(read.trial.GetCalibrationRecord(3), 3);
  std::unique_ptr<float[]> own(read.trial.GetCalibrationMatrices());
  ASSERT_TRUE(own);
  EXPECT_EQ(own[0], 200);
  EXPECT_EQ(own[36], 300);
  own[36] = -1;
  read.trial.SetCalibrationMatrices(own.get());
  EXPECT_EQ(read.trial.plates[3].calMatrix[0], -1);
  EXPECT_EQ(read.trial.plates[1].calMatrix[0], 100) << "a type-3 plate's record untouched";
}

TEST(ForcePlates, IdentityCalibrationKeepsTheSamplesAndEndsAsTypeTwo) {
  PlateTrial t;
  ASSERT_TRUE(t.trial.AddPlate(4, kChannels, kCorners, nullptr));
  t.trial.plates[0].calIndex = 0;
  GiveMatrix(t.trial, 0, 6, 6, 0);
  SetIdentity6(t.trial.plates[0].calMatrix);
  EXPECT_EQ(t.trial.ScaleAnalogValue(10, 2, 3, 0), 24) << "a plate's channel: scaled alone";
  EXPECT_EQ(t.trial.ScaleAnalogValue(10, 2, 3, 6), 24) << "other channel: scaled";
  t.trial.ApplyPlateCalibration();
  EXPECT_EQ(t.trial.GetPlateType(0), 2);
  for (int c = 0; c < 8; ++c)
    for (int j = 0; j < 20; ++j) EXPECT_EQ(t.trial.analog->Get(c, j), 100.0 * c + j);
}

TEST(ForcePlates, CalibrationMixesTheScaledChannels) {
  PlateTrial t;
  const int channels[6] = {3, 4, 5, 6, 7, 8};  // rows 2..7
  ASSERT_TRUE(t.trial.AddPlate(4, channels, kCorners, nullptr));
  t.trial.plates[0].calIndex = 0;
  GiveMatrix(t.trial, 0, 6, 6, 0);
  SetIdentity6(t.trial.plates[0].calMatrix);
  t.trial.plates[0].calMatrix[1 * 6 + 0] = 2.0f;  // first output also takes twice the second input
  t.trial.analogScale[2] = 0.5f;  // already applied to the samples: not applied again
  t.trial.ApplyPlateCalibration();
  // Sample 3: inputs 203 and 303 -> 203 + 2 * 303 = 809; the others keep their value.
  EXPECT_FLOAT_EQ(t.trial.analog->Get(2, 3), 809);
  EXPECT_FLOAT_EQ(t.trial.analog->Get(3, 3), 303);
  EXPECT_FLOAT_EQ(t.trial.analog->Get(0, 3), 3) << "not a plate channel";
}

// A type-4 plate whose six channels have different scales, read from a file: each signal is
// scaled first ((stored - offset) x channel scale x general scale), then the matrix turns the
// six scaled signals into forces and moments. The forces, moments and centres of pressure that
// every user of the plate gets (the view, the model, the plots and scripts through
// GetPlateForces) are worked out by hand below.
TEST(ForcePlates, TypeFourPlateOfDifferingScalesReadFromAFile) {
  // Scales 2, 0.5, 10, 4, 0.25, 1 and general scale 2: the factors 4, 1, 20, 8, 0.5, 2; channel
  // 2 (FY1) has offset 10. The matrix is the identity but for M(Fx, FY1) = 0.5,
  // M(Mx, FZ1) = 0.1 and M(Mz, FX1) = -1.
  c3dtest::TypeFourPlateLayout layout;
  layout.scales = {2, 0.5f, 10, 4, 0.25f, 1};
  layout.offsets = {0, 10, 0, 0, 0, 0};
  layout.generalScale = 2;
  layout.cal = {};
  for (int k = 0; k < 6; ++k) layout.cal[size_t(k * 6 + k)] = 1;
  layout.cal[1 * 6 + 0] = 0.5f;   // row Fx, column FY1
  layout.cal[2 * 6 + 3] = 0.1f;   // row Mx, column FZ1
  layout.cal[0 * 6 + 5] = -1.0f;  // row Mz, column FX1
  layout.origin = {0, 0, -40};    // the sensor 40 mm beneath the surface
  struct Case {
    std::array<float, 6> raw;
    float force[3], moment[3];  // N, N.mm
    float cop[2];               // mm
  } cases[] = {
      // Scaled: (1 x 4, (30 - 10) x 1, 5 x 20, 2 x 8, 8 x 0.5, 3 x 2) = (4, 20, 100, 16, 4, 6).
      // Fx = 4 + 0.5 x 20 = 14, Fy = 20, Fz = 100, Mx = 16 + 0.1 x 100 = 26, My = 4,
      // Mz = 6 - 4 = 2. (Scaled after the matrix, Fx would be (1 + 0.5 x 20) x 4 = 44.)
      // The moments are about the sensor, 40 mm beneath the surface (plate Z points down):
      // with r = (x, y, -40) from it to the point of force, M = r x F gives
      // Mx = y Fz + 40 Fy, so y = (26 - 800) / 100 = -7.74, and My = -40 Fx - x Fz, so
      // x = (-560 - 4) / 100 = -5.64.
      {{1, 30, 5, 2, 8, 3}, {14, 20, 100}, {26, 4, 2}, {-5.64f, -7.74f}},
      // Scaled: (-8, 0, 200, -8, 2, 0). Fx = -8, Fy = 0, Fz = 200, Mx = -8 + 20 = 12, My = 2,
      // Mz = 0 + 8 = 8; y = (12 - 0) / 200 = 0.06, x = (320 - 2) / 200 = 1.59.
      {{-2, 10, 10, -1, 4, 0}, {-8, 0, 200}, {12, 2, 8}, {1.59f, 0.06f}},
  };
  for (const Case& c : cases) layout.raw.push_back(c.raw);
  c3dtest::TempDir dir;
  const std::string path = dir.File("plate.c3d");
  c3dtest::WriteBytes(path, c3dtest::TypeFourPlateFile(layout));
  TC3DData t;
  ASSERT_TRUE(t.ReadC3D(path.c_str(), true, true, true)) << t.GetErrorText();
  ASSERT_EQ(t.plateCount, 1);
  EXPECT_EQ(t.plates[0].type, 2);
  ASSERT_NE(t.analog, nullptr);
  ASSERT_EQ(t.analog->GetCols(), 2);
  for (int j = 0; j < 2; ++j) {
    const Case& c = cases[j];
    SCOPED_TRACE("sample " + std::to_string(j));
    for (int k = 0; k < 3; ++k) {
      EXPECT_NEAR(t.analog->Get(k, j), c.force[k], 1e-4) << "channel " << k;
      EXPECT_NEAR(t.analog->Get(3 + k, j), c.moment[k], 1e-4) << "channel " << 3 + k;
    }
    TPlateForces out;
    ASSERT_TRUE(t.GetPlateForces(0, j, &out, 10, false));
    for (int k = 0; k < 3; ++k) {
      EXPECT_NEAR(out.force[k], c.force[k], 1e-4) << k;
      EXPECT_NEAR(out.moment[k], c.moment[k] / 1000, 1e-7) << k;
    }
    EXPECT_NEAR(out.centreOfPressure[0], c.cop[0] / 1000, 1e-7);
    EXPECT_NEAR(out.centreOfPressure[1], c.cop[1] / 1000, 1e-7);
    EXPECT_NEAR(out.centreOfPressure[2], 0, 1e-7);
  }
  // Saved, the plate's channels hold its forces and moments (a type-2 plate, scale 1): read
  // back, they are the same, calibrated once.
  const std::string copy = dir.File("copy.c3d");
  ASSERT_TRUE(t.WriteC3D(copy.c_str(), nullptr, nullptr, nullptr, true)) << t.GetErrorText();
  TC3DData back;
  ASSERT_TRUE(back.ReadC3D(copy.c_str(), true, true, true)) << back.GetErrorText();
  ASSERT_EQ(back.plateCount, 1);
  EXPECT_EQ(back.plates[0].type, 2);
  ASSERT_NE(back.analog, nullptr);
  for (int k = 0; k < 6; ++k)
    for (int j = 0; j < 2; ++j) EXPECT_EQ(back.analog->Get(k, j), t.analog->Get(k, j)) << k;
}

TEST(ForcePlates, UnusableCalibrationIsSkipped) {
  struct Case {
    const char* name;
    int rows, cols, calIndex, firstChannel;
  } cases[] = {
      {"matrix of fewer than 36 values", 5, 6, 0, 1},
      {"no matrix position", 6, 6, -1, 1},
      {"channel 0 from the file", 6, 6, 0, 0},
      {"channels beyond the trial", 6, 6, 0, 5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PlateTrial t;
    int channels[6];
    for (int k = 0; k < 6; ++k) channels[k] = c.firstChannel + k;
    ASSERT_TRUE(t.trial.AddPlate(4, channels, kCorners, nullptr));
    t.trial.plates[0].calIndex = c.calIndex;
    GiveMatrix(t.trial, 0, c.rows, c.cols, 3);
    if (c.calIndex < 0 || c.rows * c.cols < 36) {
      EXPECT_EQ(t.trial.ScaleAnalogValue(10, 2, 3, 1), 24) << "scaled as a plain channel";
    }
    t.trial.ApplyPlateCalibration();
    EXPECT_EQ(t.trial.GetPlateType(0), 2);
    for (int ch = 0; ch < 8; ++ch) EXPECT_EQ(t.trial.analog->Get(ch, 4), 100.0 * ch + 4);
  }
}

TEST(ForcePlates, ForcesNeedAnalogDataARateAndAValidSample) {
  PlateTrial t;
  const TVector3D origin(0, 0, -40);
  ASSERT_TRUE(t.trial.AddPlate(2, kChannels, kCorners, &origin));
  TPlateForces out = {{7, 7, 7}, {7, 7, 7}, {7, 7, 7}};
  t.trial.analogRate = 0;
  EXPECT_FALSE(t.trial.GetPlateForces(0, 0, &out, 10, false));
  EXPECT_EQ(out.force[0], 7) << "untouched without a rate";
  t.trial.analogRate = 1000;
  for (int sample : {-1, 20}) {
    out.force[0] = 7;
    EXPECT_FALSE(t.trial.GetPlateForces(0, sample, &out, 10, false));
    EXPECT_EQ(out.force[0], 0) << "zeroed for a bad sample";
  }
  EXPECT_FALSE(t.trial.GetPlateForces(1, 0, &out, 10, false));
  EXPECT_TRUE(t.trial.GetPlateForces(0, 19, &out, 10, false));
  t.trial.SetPlateType(0, 7);
  EXPECT_FALSE(t.trial.GetPlateForces(0, 0, &out, 10, false));
}

TEST(ForcePlates, ChannelsOutsideTheTrialGiveNoForces) {
  for (int first : {0, 4}) {  // channel 0, or channels 4..9 of an 8-channel trial
    PlateTrial t;
    int channels[6];
    for (int k = 0; k < 6; ++k) channels[k] = first + k;
    ASSERT_TRUE(t.trial.AddPlate(2, channels, kCorners, nullptr));
    TPlateForces out;
    EXPECT_FALSE(t.trial.GetPlateForces(0, 5, &out, 0, false));
    EXPECT_EQ(out.force[2], 0);
  }
}

TEST(ForcePlates, BaselineFromTheZeroRange) {
  // Channel c holds 100 * c + j at sample j; forces (Fx, Fy, Fz) come from rows 0, 1, 2, so a
  // baseline removes 100 * c + the mean sample number of the range.
  struct Case {
    int start, count;
    bool removed;
    double mean;
  } cases[] = {
      {1, 10, true, 5.5},  // samples 1 .. 10
      {0, 10, false, 0},   // start 0: no baseline
      {3, 0, false, 0},    // empty range
      {2, -4, false, 0},   // negative count
      {15, 10, true, 17},  // clipped at the last sample: 15 .. 19
      {25, 10, false, 0},  // beyond the samples
  };
  for (const Case& c : cases) {
    PlateTrial t;
    ASSERT_TRUE(t.trial.AddPlate(2, kChannels, kCorners, nullptr));
    t.trial.SetPlateZeroStart(c.start);
    t.trial.SetPlateZeroEnd(c.count);
    TPlateForces out;
    ASSERT_TRUE(t.trial.GetPlateForces(0, 12, &out, 0, false));
    EXPECT_NEAR(out.force[0], 12 - c.mean, 1e-4) << c.start << ", " << c.count;
    EXPECT_NEAR(out.force[2], c.removed ? 12 - c.mean : 212, 1e-4) << c.start << ", " << c.count;
  }
}

// The trial path end to end on a plate turned a quarter turn (its X axis along laboratory +Y).
TEST(ForcePlates, ForcesOfATurnedPlateInLaboratoryAxes) {
  PlateTrial t(6, 3);
  const double corners[12] = {800, 800, 0, 800, 200, 0, 1200, 200, 0, 1200, 800, 0};
  const TVector3D origin(0, 0, -40);
  const int channels[6] = {1, 2, 3, 4, 5, 6};
  ASSERT_TRUE(t.trial.AddPlate(2, channels, corners, &origin));
  const double load[6] = {10, 20, -500, 3000, -4000, 1000};
  for (int c = 0; c < 6; ++c) t.trial.analog->Set(c, 2, load[c]);
  TPlateForces out;
  ASSERT_TRUE(t.trial.GetPlateForces(0, 2, &out, 10, false));
  // Plate vector (vx, vy, vz) is (-vy, vx, vz) in the laboratory; the plate's Z points up, so the
  // origin puts the sensor 40 along +Z; the centre of pressure from the sensor is
  // ((-40*10 + 4000) / -500, (-40*20 + 3000) / -500, -40) = (-7.2, -4.4, -40), on the surface
  // (-7.2, -4.4, 0) from the plate centre (1000, 500, 0).
  EXPECT_NEAR(out.force[0], -20, 1e-4);
  EXPECT_NEAR(out.force[1], 10, 1e-4);
  EXPECT_NEAR(out.force[2], -500, 1e-4);
  EXPECT_NEAR(out.moment[0], 4, 1e-6);
  EXPECT_NEAR(out.moment[1], 3, 1e-6);
  EXPECT_NEAR(out.moment[2], 1, 1e-6);
  EXPECT_NEAR(out.centreOfPressure[0], 1.0044, 1e-6);
  EXPECT_NEAR(out.centreOfPressure[1], 0.4928, 1e-6);
  EXPECT_NEAR(out.centreOfPressure[2], 0, 1e-6);
}

namespace {

using c3dtest::At;
using c3dtest::Cross;
using c3dtest::Dot;
using c3dtest::PlateAxes;
using c3dtest::Vec;

}  // namespace

// Plates of every half turn (the frame of their corners turned 180 degrees about an axis, as
// many laboratories number their corners), the same a micrometre off in one corner (still half
// turns, about a slightly moved axis), level and slightly tilted plates. A force F applied at a
// known point Q of the surface gives the plate's channels F and the moment about its sensor S in
// plate axes; the plate must answer F, that moment and Q in the laboratory. Several of these
// frames give 1 + trace a rounding-level value of either sign.
TEST(ForcePlates, EveryOrientationOfTheCornersGivesTheLaboratoryLoad) {
  const double t = 0.01, h = 4.5;  // a small tilt; the heading of a half-turn axis (times 2)
  struct Case {
    const char* name;
    Vec x, y;  // the plate's axes in the laboratory before rounding
    Vec centre;
    int corner, axis;  // one coordinate moved by delta, after rounding to float (-1: none)
    double delta;
  } cases[] = {
      {"half turn about X", {1, 0, 0}, {0, -1, 0}, {1234.5, -876.25, 0}, -1, 0, 0},
      {"half turn about X, corner 1 a micrometre high",
       {1, 0, 0},
       {0, -1, 0},
       {1234.5, -876.25, 0},
       0,
       2,
       1e-3},
      {"half turn about Y", {-1, 0, 0}, {0, 1, 0}, {1234.5, -876.25, 0}, -1, 0, 0},
      {"half turn about Y, corner 1 a micrometre high",
       {-1, 0, 0},
       {0, 1, 0},
       {1234.5, -876.25, 0},
       0,
       2,
       1e-3},
      {"half turn about Z", {-1, 0, 0}, {0, -1, 0}, {1234.5, -876.25, 0}, -1, 0, 0},
      {"half turn about Z, corner 1 a micrometre high",
       {-1, 0, 0},
       {0, -1, 0},
       {1234.5, -876.25, 0},
       0,
       2,
       1e-3},
      {"half turn about (1, 1, 0)", {0, 1, 0}, {1, 0, 0}, {200, 300, 0}, -1, 0, 0},
      {"half turn about (1, 1, 0), corner 2 a micrometre off in x",
       {0, 1, 0},
       {1, 0, 0},
       {200, 300, 0},
       1,
       0,
       -1e-3},
      {"half turn about a horizontal axis at 2.25 rad",
       {std::cos(h), std::sin(h), 0},
       {std::sin(h), -std::cos(h), 0},
       {1234.5, -876.25, 0},
       -1,
       0,
       0},
      {"half turn about (1, 0, 1), corner 1 a micrometre off in x (a plate on a wall)",
       {0, 0, 1},
       {0, -1, 0},
       {1234.5, -876.25, 0},
       0,
       0,
       1e-3},
      {"level", {1, 0, 0}, {0, 1, 0}, {1234.5, -876.25, 0}, -1, 0, 0},
      {"level, tilted 0.01 rad about Y",
       {std::cos(t), 0, std::sin(t)},
       {0, 1, 0},
       {1234.5, -876.25, 0},
       -1,
       0,
       0},
      {"Z into the floor, tilted 0.01 rad about X",
       {1, 0, 0},
       {0, -std::cos(t), std::sin(t)},
       {1234.5, -876.25, 0},
       -1,
       0,
       0},
  };
  const double hw = 300, hl = 200;
  const TVector3D origin(4, -3, -40);  // the format's sign: the sensor at (-4, 3, 40) in plate axes
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Vec at[4] = {c.centre + c.x * hw + c.y * hl, c.centre - c.x * hw + c.y * hl,
                       c.centre - c.x * hw - c.y * hl, c.centre + c.x * hw - c.y * hl};
    float corners[12];
    for (int k = 0; k < 4; ++k) {
      corners[3 * k] = float(at[k].x);
      corners[3 * k + 1] = float(at[k].y);
      corners[3 * k + 2] = float(at[k].z);
    }
    if (c.corner >= 0) {
      float& moved = corners[3 * c.corner + c.axis];
      moved = float(double(moved) + c.delta);
    }
    const PlateAxes axes(corners);
    Vec centre{0, 0, 0};
    for (int k = 0; k < 4; ++k)
      centre = centre + Vec{corners[3 * k], corners[3 * k + 1], corners[3 * k + 2]} * 0.25;
    const Vec sensor = centre + axes.ToLab({-4, 3, 40});
    const Vec atSurface = centre + axes.ToLab({60, -40, 0});
    const Vec force{30, -60, 800};
    const Vec moment = Cross(atSurface - sensor, force);  // N mm about the sensor
    const Vec fp = axes.ToPlate(force), mp = axes.ToPlate(moment);

    PlateTrial p(6, 1);
    const double channels[6] = {fp.x, fp.y, fp.z, mp.x, mp.y, mp.z};
    for (int k = 0; k < 6; ++k) p.trial.analog->Set(k, 0, channels[k]);
    double cornersIn[12];
    std::copy(corners, corners + 12, cornersIn);
    ASSERT_TRUE(p.trial.AddPlate(2, kChannels, cornersIn, &origin));
    TPlateForces out;
    ASSERT_TRUE(p.trial.GetPlateForces(0, 0, &out, 10, false));
    const double f = std::sqrt(Dot(force, force)), m = std::sqrt(Dot(moment, moment)) / 1000;
    const Vec expected[3] = {force, moment * 1e-3, atSurface};
    for (int k = 0; k < 3; ++k) {
      EXPECT_NEAR(out.force[k], At(expected[0], k), 1e-6 * f) << "force " << k;
      EXPECT_NEAR(out.moment[k], At(expected[1], k), 1e-6 * m) << "moment " << k;
      EXPECT_NEAR(out.centreOfPressure[k] * 1000, At(expected[2], k), 0.01) << "centre " << k;
    }
  }
}

namespace {

// Four level plates of types 3, 3, 4, 4 on 28 channels (plates 1 and 2 on channels 1-16, plate
// 3 on 17-22, plate 4 on 23-28), two frames, every scale 1 and offset 0, and the CAL_MATRIX of
// `matrices` matrices given. With a CHANNEL of six rows, as some recorders write it, plates 1
// and 2 are on channels 1-6 and 7-12; a ZERO is written where one is given.
constexpr int kMixedChannels = 28;
float MixedRaw(int channel, int frame) {
  return float(1 + channel) * (frame == 0 ? 1.0f : -2.0f) + 0.5f * float(frame);
}
std::vector<uint8_t> MixedPlatesFile(const std::vector<float>& cal, int matrices,
                                     int channelRows = 8, const std::vector<int16_t>& zero = {}) {
  c3d::C3DHeader h = c3dtest::FloatHeader(1, 2, 100.0f);
  h.analogPerFrame = kMixedChannels;
  h.samplesPerFrame = 1;
  c3d::C3DRecordWriter r = c3dtest::PointGroup(1);
  r.Float(1, "RATE", 100.0f, true);
  r.Group(2, "ANALOG");
  r.Int16(2, "USED", kMixedChannels, true);
  r.Float(2, "RATE", 100.0f, true);
  r.Float(2, "GEN_SCALE", 1.0f, true);
  r.FloatArray(2, "SCALE", std::vector<float>(kMixedChannels, 1.0f), {kMixedChannels}, true);
  r.Int16Array(2, "OFFSET", std::vector<int16_t>(kMixedChannels, 0), true);
  r.Group(3, "FORCE_PLATFORM");
  r.Int16(3, "USED", 4, true);
  r.Int16Array(3, "TYPE", {3, 3, 4, 4}, true);
  std::vector<int16_t> channels;
  for (int k = 1; k <= 2 * channelRows; ++k) channels.push_back(int16_t(k));
  for (int first : {17, 23}) {
    for (int k = 0; k < 6; ++k) channels.push_back(int16_t(first + k));
    channels.resize(channels.size() + size_t(channelRows - 6), 0);
  }
  r.Parameter(3, "CHANNEL", 2, {channelRows, 4}, channels.data(), false);
  std::vector<float> corners, origins;
  for (int p = 0; p < 4; ++p) {
    const float x = 600.0f * float(p);
    corners.insert(corners.end(), {x + 600, 400, 0, x, 400, 0, x, 0, 0, x + 600, 0, 0});
    origins.insert(origins.end(), {0, 0, -40});
  }
  r.FloatArray(3, "CORNERS", corners, {3, 4, 4}, false);
  r.FloatArray(3, "ORIGIN", origins, {3, 4}, false);
  r.FloatArray(3, "CAL_MATRIX", cal, {6, 6, matrices}, false);
  if (!zero.empty()) r.Int16Array(3, "ZERO", zero, false);
  std::vector<uint8_t> bytes;
  auto put = [&bytes](float v) {
    uint8_t x[4];
    c3d::EncodeF32(x, v);
    bytes.insert(bytes.end(), x, x + 4);
  };
  for (int f = 0; f < 2; ++f) {
    for (float v : {10.0f + float(f), 20.0f, 30.0f, float(3 * 256 + 2)}) put(v);
    for (int c = 0; c < kMixedChannels; ++c) put(MixedRaw(c, f));
  }
  return c3dtest::MakeFile(h, r, bytes);
}

// Two distinct matrices, element (row, column) at column * 6 + row, and one of zeros. The
// second holds no value above 0 (a plate mounted with its axes reversed): it is applied all
// the same, as no matrix but one of zeros is left out.
std::vector<float> MixedMatrix(int which) {
  std::vector<float> m(36, 0.0f);
  for (int r = 0; r < 6 && which > 0; ++r) {
    m[size_t(r * 6 + r)] = which == 3 ? 1.0f + float(r) : -1.0f - 0.5f * float(r);
    m[size_t(((r + which - 1) % 6) * 6 + r)] += which == 3 ? 0.5f : -0.25f;
  }
  return m;
}

// Channel r of a calibrated plate whose first channel is `first` (0-based), worked out here.
double Calibrated(const std::vector<float>& m, int first, int r, int frame) {
  double sum = 0;
  for (int c = 0; c < 6; ++c) sum += double(m[size_t(c * 6 + r)]) * MixedRaw(first + c, frame);
  return sum;
}

// Reads the four-plate file at path, expects the note and runs check, saves it to copy and does
// the same with the copy read back.
template <typename Check>
void ReadAndReadBack(const std::string& path, const std::string& copy, const std::string& note,
                     const Check& check) {
  for (const std::string* file : {&path, &copy}) {
    SCOPED_TRACE(file == &path ? "read" : "saved and read back");
    TC3DData t;
    ASSERT_TRUE(t.ReadC3D(file->c_str(), true, true, true)) << t.GetErrorText();
    EXPECT_EQ(t.GetErrorText(), note);
    ASSERT_EQ(t.plateCount, 4);
    check(t);
    if (file == &path)
      ASSERT_TRUE(t.WriteC3D(copy.c_str(), nullptr, nullptr, nullptr, true)) << t.GetErrorText();
  }
}

}  // namespace

// A CAL_MATRIX holding a matrix for every plate (those of the type-3 plates zero) gives each
// type-4 plate the matrix of its own position; one holding a matrix for each type-4 plate gives
// them in their order. Saved, the calibrated plates keep their forces; read back, the same.
TEST(ForcePlates, CalibrationMatrixOfEveryPlateOrOfEachTypeFourPlate) {
  const std::vector<float> zero = MixedMatrix(0), m3 = MixedMatrix(3), m4 = MixedMatrix(4);
  struct Case {
    const char* name;
    std::vector<std::vector<float>> matrices;
  } cases[] = {
      {"one for every plate", {zero, zero, m3, m4}},
      {"one for each type-4 plate", {m3, m4}},
      // Fewer than the plates: still those of the type-4 plates, in their order.
      {"one for each type-4 plate and a spare", {m3, m4, zero}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<float> cal;
    for (const auto& m : c.matrices) cal.insert(cal.end(), m.begin(), m.end());
    c3dtest::TempDir dir;
    const std::string path = dir.File("plates.c3d"), copy = dir.File("copy.c3d");
    c3dtest::WriteBytes(path, MixedPlatesFile(cal, int(c.matrices.size())));
    TC3DData t;
    ASSERT_TRUE(t.ReadC3D(path.c_str(), true, true, true)) << t.GetErrorText();
    EXPECT_STREQ(t.GetErrorText(), "");
    ASSERT_EQ(t.plateCount, 4);
    ASSERT_NE(t.analog, nullptr);
    ASSERT_EQ(t.analog->GetRows(), kMixedChannels);
    for (int p : {2, 3}) EXPECT_EQ(t.plates[p].type, 2) << p;
    auto check = [&](TC3DData& trial, const char* which) {
      SCOPED_TRACE(which);
      for (int j = 0; j < 2; ++j) {
        for (int c = 0; c < 16; ++c) EXPECT_EQ(trial.analog->Get(c, j), MixedRaw(c, j)) << c;
        for (int r = 0; r < 6; ++r) {
          EXPECT_NEAR(trial.analog->Get(16 + r, j), Calibrated(m3, 16, r, j), 1e-4) << r;
          EXPECT_NEAR(trial.analog->Get(22 + r, j), Calibrated(m4, 22, r, j), 1e-4) << r;
        }
        // Level plates, Z up: the laboratory force is the plate's.
        TPlateForces out;
        ASSERT_TRUE(trial.GetPlateForces(2, j, &out, 10, false));
        for (int k = 0; k < 3; ++k) EXPECT_NEAR(out.force[k], Calibrated(m3, 16, k, j), 1e-4);
        ASSERT_TRUE(trial.GetPlateForces(3, j, &out, 10, false));
        for (int k = 0; k < 3; ++k) EXPECT_NEAR(out.force[k], Calibrated(m4, 22, k, j), 1e-4);
      }
    };
    check(t, "read");
    ASSERT_TRUE(t.WriteC3D(copy.c_str(), nullptr, nullptr, nullptr, true)) << t.GetErrorText();
    TC3DData back;
    ASSERT_TRUE(back.ReadC3D(copy.c_str(), true, true, true)) << back.GetErrorText();
    EXPECT_STREQ(back.GetErrorText(), "");
    ASSERT_EQ(back.plateCount, 4);
    check(back, "saved and read back");
  }
}

// A type-4 plate whose matrix holds only zeros: applying it would leave zeros in place of its
// signals, and a save would write them. Its signals and matrix are kept (a save writes them
// back), it gives no forces, as its matrix says, and the note names it. The unused matrix of
// the first plate is not one of zeros: the fourth plate's is its own.
TEST(ForcePlates, ZeroCalibrationMatrixKeepsTheSignalsAndIsSaid) {
  const std::vector<float> zero = MixedMatrix(0), m3 = MixedMatrix(3), m4 = MixedMatrix(4);
  std::vector<float> cal;
  for (const auto* m : {&m4, &zero, &m3, &zero}) cal.insert(cal.end(), m->begin(), m->end());
  c3dtest::TempDir dir;
  const std::string path = dir.File("plates.c3d"), copy = dir.File("copy.c3d");
  c3dtest::WriteBytes(path, MixedPlatesFile(cal, 4));
  const std::string note =
      "FORCE_PLATFORM:CAL_MATRIX holds only zeros for plate 4: its channels are kept "
      "uncalibrated as the file gives them, and it gives no forces";
  ReadAndReadBack(path, copy, note, [&](TC3DData& trial) {
    EXPECT_EQ(trial.plates[2].type, 2);
    EXPECT_EQ(trial.plates[3].type, 4);
    for (int j = 0; j < 2; ++j) {
      for (int r = 0; r < 6; ++r) {
        EXPECT_NEAR(trial.analog->Get(16 + r, j), Calibrated(m3, 16, r, j), 1e-4) << r;
        EXPECT_EQ(trial.analog->Get(22 + r, j), MixedRaw(22 + r, j)) << r;
      }
      TPlateForces out;
      ASSERT_TRUE(trial.GetPlateForces(3, j, &out, 10, false));
      for (int k = 0; k < 3; ++k) {
        EXPECT_EQ(out.force[k], 0) << k;
        EXPECT_EQ(out.moment[k], 0) << k;
      }
    }
    std::unique_ptr<float[]> matrices(trial.GetCalibrationMatrices());
    ASSERT_TRUE(matrices);  // the one type-4 plate's, all zero
    for (int n = 0; n < 36; ++n) EXPECT_EQ(matrices[n], 0) << n;
  });
}

// Two eight-channel plates in a CHANNEL of six rows (two type-3 plates beside two type-4 ones,
// as some recorders write them): the program cannot compute them, and the note names them. A
// save gives every plate parameter back in the layout read, CHANNEL [6, 4] with its values and
// a ZERO of one value, so that other tools read the copy's plates as they read the file's; only
// channels given to a plate beyond those rows widen it.
TEST(ForcePlates, EightChannelPlatesInSixChannelRowsAreNamedAndKeptThroughASave) {
  const std::vector<float> m3 = MixedMatrix(3), m4 = MixedMatrix(4);
  std::vector<float> cal(m3);
  cal.insert(cal.end(), m4.begin(), m4.end());
  c3dtest::TempDir dir;
  const std::string path = dir.File("plates.c3d"), copy = dir.File("copy.c3d");
  c3dtest::WriteBytes(path, MixedPlatesFile(cal, 2, 6, {1}));
  const std::string note =
      "FORCE_PLATFORM:CHANNEL gives each plate 6 channels, and plates 1 and 2 are of type 3, "
      "which has 8: they give no forces";
  ReadAndReadBack(path, copy, note, [&](TC3DData& trial) {
    TPlateForces out;
    for (int p : {0, 1}) EXPECT_FALSE(trial.GetPlateForces(p, 1, &out, 10, false)) << p;
    ASSERT_TRUE(trial.GetPlateForces(3, 1, &out, 10, false));
    for (int k = 0; k < 3; ++k) EXPECT_NEAR(out.force[k], Calibrated(m4, 22, k, 1), 1e-4);
  });
  const auto params = [](const std::string& file) {
    const std::vector<uint8_t> bytes = c3dtest::ReadBytes(file);
    return c3dtest::WalkLinks(std::string(bytes.begin(), bytes.end()));
  };
  const c3dtest::LinkWalk original = params(path), saved = params(copy);
  const auto read = original.Parameters(), written = saved.Parameters();
  for (const char* name : {"TYPE", "CORNERS", "ORIGIN", "CHANNEL", "ZERO"}) {
    SCOPED_TRACE(name);
    const std::string key = std::string("FORCE_PLATFORM:") + name;
    ASSERT_TRUE(read.count(key) && written.count(key));
    EXPECT_EQ(written.at(key)->dims, read.at(key)->dims);
    EXPECT_EQ(written.at(key)->type, read.at(key)->type);
    // The calibrated plates go out as type 2 with their forces (their matrices are applied).
    if (std::string(name) != "TYPE") EXPECT_EQ(written.at(key)->raw, read.at(key)->raw);
  }
  // Eight channels given to plate 1 go out in eight rows.
  TC3DData back;
  ASSERT_TRUE(back.ReadC3D(copy.c_str(), true, true, true)) << back.GetErrorText();
  const int eight[8] = {1, 2, 3, 4, 5, 6, 13, 14};
  double corners[12];
  std::copy(back.plates[0].corners, back.plates[0].corners + 12, corners);
  ASSERT_TRUE(back.SetPlate(0, 3, eight, corners, nullptr));
  ASSERT_TRUE(back.WriteC3D(copy.c_str(), nullptr, nullptr, nullptr, true)) << back.GetErrorText();
  const c3dtest::LinkWalk wider = params(copy);
  const auto widened = wider.Parameters();
  ASSERT_TRUE(widened.count("FORCE_PLATFORM:CHANNEL"));
  EXPECT_EQ(widened.at("FORCE_PLATFORM:CHANNEL")->dims, (std::vector<int>{8, 4}));
  TC3DData again;
  ASSERT_TRUE(again.ReadC3D(copy.c_str(), true, true, true)) << again.GetErrorText();
  for (int k = 0; k < 8; ++k) EXPECT_EQ(again.plates[0].channels[k], eight[k]) << k;
}

// Two type-2 plates that TYPE, CORNERS and CHANNEL describe while FORCE_PLATFORM:USED is lost
// (its name damaged) are read from the tables, as other readers read them; where USED counts
// more (its dimension count damaged from 0 to 1: its value is read from the bytes after it),
// the plates past the tables would have no type, corners or channels, and the two are read;
// where it counts fewer (a recorder's plates switched off), its count stands, and a save keeps
// both. Each time the plate count that differs from the other is said.
TEST(ForcePlates, PlatesTheTablesDescribeBeyondUsedAreSaid) {
  const std::vector<uint8_t> good = c3dtest::BadOffsetSample({"sound"});
  const c3dtest::LinkWalk walk = c3dtest::WalkLinks(std::string(good.begin(), good.end()));
  const auto params = walk.Parameters();
  ASSERT_TRUE(params.count("FORCE_PLATFORM:USED"));
  const c3dtest::WalkedRecord& used = *params.at("FORCE_PLATFORM:USED");
  ASSERT_TRUE(used.dims.empty());
  const std::string counted =
      "FORCE_PLATFORM:USED counts 0 plates, but TYPE, CORNERS and CHANNEL describe 2: 0 plates "
      "read, as USED counts";
  const struct {
    const char* what;
    size_t at;
    uint8_t value;
    int plates;
    std::string note;
  } cases[] = {
      {"USED renamed", used.at + 5, 'X', 2,
       "FORCE_PLATFORM has no USED, but TYPE, CORNERS and CHANNEL describe 2 plates: those 2 "
       "plates read"},
      {"USED's dimension count 1", used.typeAt + 1, 1, 2,
       "FORCE_PLATFORM:USED counts 6912 plates, but TYPE, CORNERS and CHANNEL describe only 2: "
       "those 2 plates read"},
      {"USED 0", used.dimsAt, 0, 0, counted},
  };
  c3dtest::TempDir dir;
  const std::string path = dir.File("plates.c3d");
  c3dtest::WriteBytes(path, good);
  TC3DData sound;
  ASSERT_TRUE(sound.ReadC3D(path.c_str(), true, true, true)) << sound.GetErrorText();
  ASSERT_EQ(sound.plateCount, 2);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<uint8_t> bytes = good;
    bytes[c.at] = c.value;
    c3dtest::WriteBytes(path, bytes);
    TC3DData t;
    ASSERT_TRUE(t.ReadC3D(path.c_str(), true, true, true)) << t.GetErrorText();
    EXPECT_NE(t.loadMessage.find(c.note), std::string::npos) << t.loadMessage;
    ASSERT_EQ(t.plateCount, c.plates);
    for (int p = 0; p < c.plates; ++p) {
      TPlateForces a, b;
      ASSERT_TRUE(t.GetPlateForces(p, 3, &a, 10, false));
      ASSERT_TRUE(sound.GetPlateForces(p, 3, &b, 10, false));
      for (int k = 0; k < 3; ++k) EXPECT_EQ(a.force[k], b.force[k]) << p << " " << k;
    }
    // A copy holds the plates read, and a USED kept beside the tables.
    const std::string copy = dir.File("copy.c3d");
    ASSERT_TRUE(t.WriteC3D(copy.c_str(), nullptr, nullptr, nullptr, true)) << t.GetErrorText();
    TC3DData back;
    ASSERT_TRUE(back.ReadC3D(copy.c_str(), true, true, true)) << back.GetErrorText();
    EXPECT_EQ(back.plateCount, c.plates);
    EXPECT_EQ(back.loadMessage.find(counted) != std::string::npos, c.plates == 0)
        << back.loadMessage;
  }
}
