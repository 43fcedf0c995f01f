#include "C3DFile/ForcePlateTypes.h"

#include <gtest/gtest.h>

namespace {

// A 600 x 400 plate centred on (1000, 500, 0), turned a quarter turn about the vertical: its X
// axis runs along laboratory +Y and its Y axis along laboratory -X, so a plate vector (vx, vy, vz)
// is (-vy, vx, vz) in the laboratory. Corners (plate +-300, +-200) placed by hand.
const float kTurnedCorners[12] = {800, 800, 0, 800, 200, 0, 1200, 200, 0, 1200, 800, 0};
// The origin lies 40 mm below the surface's centre in the plate's third axis: zz = 40.
const float kOriginZ = -40;

void ExpectVector(const float* actual, double x, double y, double z, double tol = 1e-4) {
  EXPECT_NEAR(actual[0], x, tol);
  EXPECT_NEAR(actual[1], y, tol);
  EXPECT_NEAR(actual[2], z, tol);
}

}  // namespace

TEST(ForcePlateTypes, GeometryFromCorners) {
  const float aligned[12] = {300, 200, 0, -300, 200, 0, -300, -200, 0, 300, -200, 0};
  float width, length, centre[3];
  GetPlateSizeFromCorners(aligned, &width, &length);
  GetPlateCentreFromCorners(aligned, centre);
  EXPECT_FLOAT_EQ(width, 600);
  EXPECT_FLOAT_EQ(length, 400);
  ExpectVector(centre, 0, 0, 0);
  EXPECT_FLOAT_EQ(GetPlateAngleFromCorners(aligned), 0);
  const float swapped[12] = {-300, 200, 0, 300, 200, 0, -300, -200, 0, 300, -200, 0};
  EXPECT_FLOAT_EQ(GetPlateAngleFromCorners(swapped), 180);
  EXPECT_FLOAT_EQ(GetPlateAngleFromCorners(kTurnedCorners), 90);  // edge 1-2 along +Y
  const float reversed[12] = {800, 200, 0, 800, 800, 0, 1200, 800, 0, 1200, 200, 0};
  EXPECT_FLOAT_EQ(GetPlateAngleFromCorners(reversed), -90);
  const float vertical[12] = {0, 0, 100, 0, 0, 0, 0, 0, 0, 0, 0, 0};
  EXPECT_FLOAT_EQ(GetPlateAngleFromCorners(vertical), 0);
  EXPECT_EQ(GetPlateChannelCount(3), 8);
  EXPECT_EQ(GetPlateChannelCount(2), 6);
  EXPECT_EQ(GetPlateChannelCount(1), 6);
}

// Hand calculations, in plate axes then turned into the laboratory, for each plate type.
TEST(ForcePlateTypes, ForcesOfATurnedPlateInLaboratoryAxes) {
  struct Case {
    const char* name;
    int type;
    double s[8];
    double force[3], moment[3], cop[3];
  } cases[] = {
      // F = (10, 20, -500); M = (3000, -4000, 1000) / 1000;
      // P = ((40*10 + 4000) / -500, (40*20 + 3000) / -500, 40) = (-8.8, -7.6, 40).
      {"type 2",
       2,
       {10, 20, -500, 3000, -4000, 1000},
       {-20, 10, -500},
       {4, 3, 1},
       {1.0076, 0.4912, 0.040}},
      {"type 4 as type 2",
       4,
       {10, 20, -500, 3000, -4000, 1000},
       {-20, 10, -500},
       {4, 3, 1},
       {1.0076, 0.4912, 0.040}},
      // Every sign reversed: the same physical load as above.
      {"type -2",
       -2,
       {-10, -20, 500, -3000, 4000, -1000},
       {-20, 10, -500},
       {4, 3, 1},
       {1.0076, 0.4912, 0.040}},
      // F = (10, 20, -500), P = (15, -25, 40);
      // M = ((20*40 + 500*25) / 1000, (500*15 - 10*40) / 1000, (20*15 + 2000 + 10*25) / 1000)
      //   = (13.3, 7.1, 2.55).
      {"type 1",
       1,
       {10, 20, -500, 15, -25, 2000},
       {-20, 10, -500},
       {-7.1, 13.3, 2.55},
       {1.025, 0.515, 0.040}},
      // F = (5 + 7, 11 + 13, -100 - 160 - 120 - 120) = (12, 24, -500);
      // M = (300 * (-100 - 160 + 120 + 120), 200 * (-160 - 120 + 100 + 120),
      //      300 * (7 - 5) + 200 * (11 - 13)) = (-6000, -12000, 200);
      // P = ((40*12 + 12000) / -500, (40*24 - 6000) / -500, 40) = (-24.96, 10.08, 40).
      {"type 3",
       3,
       {5, 7, 11, 13, -100, -160, -120, -120},
       {-24, 12, -500},
       {12, -6, 0.2},
       {0.98992, 0.47504, 0.040}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TPlateForces out;
    ASSERT_TRUE(ComputePlateForces(c.type, kTurnedCorners, kOriginZ, c.s, 10.0f, &out));
    ExpectVector(out.force, c.force[0], c.force[1], c.force[2]);
    ExpectVector(out.moment, c.moment[0], c.moment[1], c.moment[2]);
    ExpectVector(out.centreOfPressure, c.cop[0], c.cop[1], c.cop[2], 1e-6);
  }
}

TEST(ForcePlateTypes, CentreOfPressureNeedsAVerticalForceAboveTheThreshold) {
  // |Fz| of 0 and of exactly minForce: the centre of pressure stays under the plate centre.
  for (double fz : {0.0, -10.0}) {
    const double s[6] = {10, 20, fz, 3000, -4000, 1000};
    TPlateForces out;
    ASSERT_TRUE(ComputePlateForces(2, kTurnedCorners, kOriginZ, s, 10.0f, &out));
    ExpectVector(out.centreOfPressure, 1.0, 0.5, 0.040, 1e-6);
  }
  // A negative threshold never divides by a zero force.
  const double s[6] = {10, 20, 0, 3000, -4000, 1000};
  TPlateForces out;
  ASSERT_TRUE(ComputePlateForces(2, kTurnedCorners, kOriginZ, s, -1.0f, &out));
  ExpectVector(out.centreOfPressure, 1.0, 0.5, 0.040, 1e-6);
}

TEST(ForcePlateTypes, UnknownTypesAndDegenerateCorners) {
  const double s[8] = {1, 2, 3, 4, 5, 6, 7, 8};
  TPlateForces out = {{7, 7, 7}, {7, 7, 7}, {7, 7, 7}};
  for (int type : {0, 5, -1, -3}) {
    EXPECT_FALSE(ComputePlateForces(type, kTurnedCorners, 0, s, 0, &out));
    EXPECT_EQ(out.force[0], 7);
  }
  // A plate without corners keeps its own axes at the laboratory origin.
  const float none[12] = {};
  const double t[6] = {10, 20, -500, 0, 0, 0};
  ASSERT_TRUE(ComputePlateForces(2, none, 0, t, 0, &out));
  ExpectVector(out.force, 10, 20, -500);
  ExpectVector(out.centreOfPressure, 0, 0, 0);
}

TEST(ForcePlateTypes, CalibrationMatrixIsStoredFirstIndexFastest) {
  float matrix[36] = {};
  for (int k = 0; k < 6; ++k) matrix[k * 6 + k] = 1.0f;
  matrix[1 * 6 + 0] = 2.0f;  // element (0, 1): channel 0 also takes twice channel 1
  const float v[6] = {1, 10, 100, 1000, 10000, 100000};
  float w[6];
  CalibratePlateSample(matrix, v, w);
  EXPECT_FLOAT_EQ(w[0], 21);
  for (int k = 1; k < 6; ++k) EXPECT_FLOAT_EQ(w[k], v[k]);
}
