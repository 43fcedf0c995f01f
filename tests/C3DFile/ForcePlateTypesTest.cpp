#include "C3DFile/ForcePlateTypes.h"

#include <gtest/gtest.h>

#include <string>

#include "PlateAxes.h"

namespace {

// A 600 x 400 plate centred on (1000, 500, 0), turned a quarter turn about the vertical: its X
// axis runs along laboratory +Y and its Y axis along laboratory -X, so a plate vector (vx, vy, vz)
// is (-vy, vx, vz) in the laboratory. Corners (plate +-300, +-200) placed by hand.
const float kTurnedCorners[12] = {800, 800, 0, 800, 200, 0, 1200, 200, 0, 1200, 800, 0};
// Plate Z points up here (corner order), so this origin puts the sensor 40 mm along +Z from the
// surface centre and the surface at zz = -40 from the sensor.
const float kOrigin[3] = {0, 0, -40};
const float kNoOrigin[3] = {0, 0, 0};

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
      // F = (10, 20, -500); M = (3000, -4000, 1000) / 1000; from the sensor
      // P = ((-40*10 + 4000) / -500, (-40*20 + 3000) / -500, -40) = (-7.2, -4.4, -40), on the
      // surface (-7.2, -4.4, 0) from its centre.
      {"type 2",
       2,
       {10, 20, -500, 3000, -4000, 1000},
       {-20, 10, -500},
       {4, 3, 1},
       {1.0044, 0.4928, 0}},
      {"type 4 as type 2",
       4,
       {10, 20, -500, 3000, -4000, 1000},
       {-20, 10, -500},
       {4, 3, 1},
       {1.0044, 0.4928, 0}},
      // Every sign reversed: the same physical load as above.
      {"type -2",
       -2,
       {-10, -20, 500, -3000, 4000, -1000},
       {-20, 10, -500},
       {4, 3, 1},
       {1.0044, 0.4928, 0}},
      // F = (10, 20, -500), P = (15, -25, -40) from the sensor;
      // M = ((-20*40 + 500*25) / 1000, (500*15 + 10*40) / 1000, (20*15 + 2000 + 10*25) / 1000)
      //   = (11.7, 7.9, 2.55).
      {"type 1",
       1,
       {10, 20, -500, 15, -25, 2000},
       {-20, 10, -500},
       {-7.9, 11.7, 2.55},
       {1.025, 0.515, 0}},
      // Sensors at the corners, (+-300, +-200) on this 600 x 400 plate:
      // F = (5 + 7, 11 + 13, -100 - 160 - 120 - 120) = (12, 24, -500);
      // M = (200 * (-100 - 160 + 120 + 120), 300 * (-160 - 120 + 100 + 120),
      //      200 * (7 - 5) + 300 * (11 - 13)) = (-4000, -18000, -200);
      // P = ((-40*12 + 18000) / -500, (-40*24 - 4000) / -500, -40) = (-35.04, 9.92, -40).
      {"type 3",
       3,
       {5, 7, 11, 13, -100, -160, -120, -120},
       {-24, 12, -500},
       {18, -4, -0.2},
       {0.99008, 0.46496, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TPlateForces out;
    ASSERT_TRUE(ComputePlateForces(c.type, kTurnedCorners, kOrigin, c.s, 10.0f, &out));
    ExpectVector(out.force, c.force[0], c.force[1], c.force[2]);
    ExpectVector(out.moment, c.moment[0], c.moment[1], c.moment[2]);
    ExpectVector(out.centreOfPressure, c.cop[0], c.cop[1], c.cop[2], 1e-6);
  }
}

// A plate away from the laboratory origin, its Z into the floor (as the makers' plates and the
// published samples have it): corner 1 - corner 2 along +x, corner 2 - corner 3 along -y, so a
// plate vector (vx, vy, vz) is (vx, -vy, -vz) in the laboratory; centre (1250, 900, 0). Its
// origin, in the format's sign (4, -3, -40) or reversed, puts the sensor at S = (1246, 897, -40).
// A force F = (30, -60, 800) N applied at Q = (1310, 860, 0) on the surface gives, about S, the
// moment (Q - S) x F = (64, -37, 40) x F = (-27200, -50000, -2730) N mm. The channels hold both
// in plate axes; the plate must give back Q, the moment about S, and S as its moment point.
TEST(ForcePlateTypes, ALoadAppliedAtAKnownPointComesBackThere) {
  const float corners[12] = {1500, 700, 0, 1000, 700, 0, 1000, 1100, 0, 1500, 1100, 0};
  const double s[6] = {30, 60, -800, -27200, 50000, 2730};
  const float origins[2][3] = {{4, -3, -40}, {-4, 3, 40}};
  for (const float* origin : origins) {
    SCOPED_TRACE(origin[2]);
    TPlateForces out;
    ASSERT_TRUE(ComputePlateForces(2, corners, origin, s, 10.0f, &out));
    ExpectVector(out.force, 30, -60, 800);
    ExpectVector(out.moment, -27.2, -50, -2.73);
    ExpectVector(out.centreOfPressure, 1.310, 0.860, 0, 1e-6);
    double point[3];
    GetPlateMomentPoint(2, corners, origin, point);
    EXPECT_NEAR(point[0], 1246, 1e-3);
    EXPECT_NEAR(point[1], 897, 1e-3);
    EXPECT_NEAR(point[2], -40, 1e-3);
  }
}

TEST(ForcePlateTypes, CentreOfPressureNeedsAVerticalForceAboveTheThreshold) {
  // |Fz| of 0 and of exactly minForce: the centre of pressure stays at the surface point over
  // the sensor (here the plate centre).
  for (double fz : {0.0, -10.0}) {
    const double s[6] = {10, 20, fz, 3000, -4000, 1000};
    TPlateForces out;
    ASSERT_TRUE(ComputePlateForces(2, kTurnedCorners, kOrigin, s, 10.0f, &out));
    ExpectVector(out.centreOfPressure, 1.0, 0.5, 0, 1e-6);
  }
  // A negative threshold never divides by a zero force.
  const double s[6] = {10, 20, 0, 3000, -4000, 1000};
  TPlateForces out;
  ASSERT_TRUE(ComputePlateForces(2, kTurnedCorners, kOrigin, s, -1.0f, &out));
  ExpectVector(out.centreOfPressure, 1.0, 0.5, 0, 1e-6);
}

TEST(ForcePlateTypes, UnknownTypesAndDegenerateCorners) {
  const double s[8] = {1, 2, 3, 4, 5, 6, 7, 8};
  TPlateForces out = {{7, 7, 7}, {7, 7, 7}, {7, 7, 7}};
  for (int type : {0, 5, -1, -3}) {
    EXPECT_FALSE(ComputePlateForces(type, kTurnedCorners, kNoOrigin, s, 0, &out));
    EXPECT_EQ(out.force[0], 7);
  }
  // A plate without corners keeps its own axes at the laboratory origin.
  const float none[12] = {};
  const double t[6] = {10, 20, -500, 0, 0, 0};
  ASSERT_TRUE(ComputePlateForces(2, none, kNoOrigin, t, 0, &out));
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

// An eight-channel plate (type 3) whose ORIGIN gives its sensors' offsets a = 240 along X and
// b = 160 along Y (not half its 500 x 400 sizes) and az0 = -48: the sensors sit at (+-a, +-b),
// 48 mm beneath the surface, the plate of the test above (Z into the floor, centre (1250, 900)).
// F = (30, 60, -800) N in plate axes applied at Q = (60, 40) from the centre with a free moment
// of 2000 N mm about plate Z gives, about the point O 48 mm beneath the centre, r = (60, 40, -48)
// and M = r x F + (0, 0, 2000) = (-29120, 46560, 4400) N mm. The sensors share it as the maker's
// formulas read it: fz = (-294, -197, -106, -203) (sum -800, b (fz1 + fz2 - fz3 - fz4) = Mx,
// a (-fz1 + fz2 + fz3 - fz4) = My), fx12 = 1.25, fx34 = 28.75 (b (fx34 - fx12) = Mz),
// fy14 = fy23 = 30. In the laboratory: F = (30, -60, 800), M = (-29.12, -46.56, -4.4) N m about
// O = (1250, 900, -48), the centre of pressure Q = (1310, 860, 0). Writers give a and b in
// either sign, and the whole vector reversed.
TEST(ForcePlateTypes, EightChannelPlateUsesItsSensorOffsetsFromTheOrigin) {
  const float corners[12] = {1500, 700, 0, 1000, 700, 0, 1000, 1100, 0, 1500, 1100, 0};
  const double s[8] = {1.25, 28.75, 30, 30, -294, -197, -106, -203};
  const float origins[3][3] = {{240, 160, -48}, {-240, -160, -48}, {-240, -160, 48}};
  for (const float* origin : origins) {
    SCOPED_TRACE(std::to_string(origin[0]) + ", " + std::to_string(origin[2]));
    TPlateForces out;
    ASSERT_TRUE(ComputePlateForces(3, corners, origin, s, 10.0f, &out));
    ExpectVector(out.force, 30, -60, 800);
    ExpectVector(out.moment, -29.12, -46.56, -4.4);
    ExpectVector(out.centreOfPressure, 1.310, 0.860, 0, 1e-6);
    double point[3];
    GetPlateMomentPoint(3, corners, origin, point);
    EXPECT_NEAR(point[0], 1250, 1e-3);
    EXPECT_NEAR(point[1], 900, 1e-3);
    EXPECT_NEAR(point[2], -48, 1e-3);
  }
}

namespace {

using c3dtest::Cross;
using c3dtest::PlateAxes;
using c3dtest::Vec;

}  // namespace

// An eight-channel plate whose ORIGIN gives no sensor offsets has its four sensors at its
// corners: sensor n at corner n. The load is worked out from the sensors alone, in the
// laboratory: each sensor's force (fx12 shared by sensors 1 and 2, fx34 by 3 and 4, fy14 by 1
// and 4, fy23 by 2 and 3, fz n its own) turned by the plate's axes taken from its corners, and
// the moment the sum of (corner - centre) x force over the four sensors. With the sensors in
// the surface (origin 0) the centre of pressure is the mean of the corners weighed by their
// vertical forces; with them 40 mm beneath it the moment about the point beneath the centre is
// the same sum. Both plates are oblong, 600 x 400 turned a quarter turn and 500 x 400 with Z
// into the floor, so a and b swapped shows.
TEST(ForcePlateTypes, EightChannelPlateWithoutOffsetsHasItsSensorsAtTheCorners) {
  const float intoFloor[12] = {1500, 700, 0, 1000, 700, 0, 1000, 1100, 0, 1500, 1100, 0};
  const double loads[2][8] = {{5, 7, 11, 13, -100, -160, -120, -120},
                              {-20, 35, 12, -4, 310, 95, 140, 255}};
  for (const float* corners : {kTurnedCorners, intoFloor}) {
    const PlateAxes axes(corners);
    Vec at[4], centre{0, 0, 0};
    for (int n = 0; n < 4; ++n) {
      at[n] = {corners[3 * n], corners[3 * n + 1], corners[3 * n + 2]};
      centre = centre + at[n] * 0.25;
    }
    for (const double* s : loads) {
      // Plate-axis forces of sensors 1..4.
      const Vec f[4] = {{s[0] / 2, s[2] / 2, s[4]},
                        {s[0] / 2, s[3] / 2, s[5]},
                        {s[1] / 2, s[3] / 2, s[6]},
                        {s[1] / 2, s[2] / 2, s[7]}};
      Vec force{0, 0, 0}, moment{0, 0, 0}, weighed{0, 0, 0};
      double fz = 0;
      for (int n = 0; n < 4; ++n) {
        const Vec lab = axes.ToLab(f[n]);
        force = force + lab;
        moment = moment + Cross(at[n] - centre, lab);
        weighed = weighed + at[n] * f[n].z;
        fz += f[n].z;
      }
      const Vec cop = weighed * (1.0 / fz / 1000);
      for (float zOrigin : {0.0f, -40.0f}) {
        SCOPED_TRACE(std::to_string(corners[0]) + ", load " + std::to_string(s[0]) + ", origin " +
                     std::to_string(zOrigin));
        const float origin[3] = {0, 0, zOrigin};
        TPlateForces out;
        ASSERT_TRUE(ComputePlateForces(3, corners, origin, s, 10.0f, &out));
        ExpectVector(out.force, force.x, force.y, force.z);
        ExpectVector(out.moment, moment.x / 1000, moment.y / 1000, moment.z / 1000);
        if (zOrigin == 0) ExpectVector(out.centreOfPressure, cop.x, cop.y, cop.z, 1e-6);
      }
    }
  }
}
