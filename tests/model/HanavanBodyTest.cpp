// The Hanavan body of a measured adult: every segment's mass, centre of mass and moments of
// inertia against the solids worked out here by other means (textbook formulas for cylinders,
// cones and ellipsoids, the exact five-point Newton-Cotes rule for the elliptic frusta), and the
// whole body against the body mass and the Winter table.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "model/SegmentParameters.h"

// Named, so that the unity build keeps these helpers apart from other suites'.
namespace hanavanbody {
namespace {

constexpr double kPi = 3.141592653589793;

// The men of the 1988 Anthropometric Survey of U.S. Army Personnel (Gordon and others, "1988
// Anthropometric Survey of U.S. Army Personnel: Methods and Summary Statistics", 1989): their
// mean values, rounded to the centimetre as a tape gives them. The survey has no measurement for
// a few of the places the model reads: those are marked "not in the survey" and hold values of a
// plausible adult of that size, or a difference of two of the survey's heights. The figures were
// written down without the report at hand: the checks below hold for any plausible adult, so a
// centimetre here or there changes none of them.
struct Measurement {
  int slot;
  double value;  // metres; the body mass in kilograms
};
const Measurement kSurveyMan[] = {
    {40, 78.5},   // weight
    {25, 0.57},   // head circumference
    {8, 0.23},    // head height, chin to crown: not in the survey
    {10, 0.16},   // suprasternale height less chest height
    {11, 0.23},   // chest height less waist height (omphalion)
    {12, 0.12},   // waist height (omphalion) less trochanterion height
    {26, 1.03},   // chest circumference at scye
    {27, 0.92},   // chest circumference below breast
    {28, 0.86},   // waist circumference (omphalion)
    {29, 0.98},   // buttock circumference
    {35, 0.33},   // chest breadth
    {36, 0.33},   // chest breadth
    {37, 0.31},   // waist breadth
    {38, 0.35},   // hip breadth
    {4, 0.34},    // acromion-radiale length
    {2, 0.26},    // radiale-stylion length
    {1, 0.19},    // hand length
    {13, 0.21},   // hand circumference
    {14, 0.17},   // wrist circumference
    {16, 0.27},   // elbow circumference: not in the survey
    {17, 0.31},   // upper arm at the armpit: not in the survey
    {7, 0.45},    // trochanterion height less tibiale height
    {24, 0.59},   // thigh circumference
    {34, 0.19},   // thigh width at the crotch: not in the survey (a round thigh)
    {23, 0.38},   // knee circumference: not in the survey
    {6, 0.41},    // tibiale height less lateral malleolus height
    {21, 0.22},   // ankle circumference
    {18, 0.22},   // ankle circumference
    {5, 0.27},    // foot length
    {19, 0.25},   // ball of foot circumference
    {20, 0.25},   // ball of foot circumference
    {32, 0.10},   // foot breadth
    {33, 0.10},   // foot breadth
};

// Slots that belong to one side; the others are the head's, the trunk's or both sides' lengths.
bool Sided(int slot) {
  for (int s : {1, 7, 13, 14, 16, 17, 18, 19, 20, 21, 23, 24, 32, 33, 34})
    if (s == slot) return true;
  return false;
}

// The measurement array: one side (41 values) or both (82, the left side's circumferences and
// widths scaled by leftScale). Places no segment reads hold -1, as the measurement script writes.
std::vector<double> Subject(bool bothSides, double leftScale = 1.0) {
  std::vector<double> h(bothSides ? 82 : 41, -1.0);
  for (const Measurement& m : kSurveyMan) {
    h[m.slot] = m.value;
    if (bothSides) h[41 + m.slot] = Sided(m.slot) ? m.value * leftScale : m.value;
  }
  return h;
}

// Mass properties at unit density (mass = volume): c from the segment's first end, moments about
// the centre of mass, ixx with the y half-axes, iyy with the x half-axes, izz about the length.
struct Solid {
  double volume, c, ixx, iyy, izz;
};

Solid EllipticCylinder(double L, double a, double b) {
  const double v = kPi * a * b * L;
  return {v, L / 2, v * (b * b / 4 + L * L / 12), v * (a * a / 4 + L * L / 12),
          v * (a * a + b * b) / 4};
}

// A cone of base radius R and height H: volume, centre 3H/4 from the apex, moments about the
// axis and about a transverse axis through the apex.
struct Cone {
  double volume, apexToCentre, axial, transverseAtApex;
};
Cone SolidCone(double R, double H) {
  const double v = kPi * R * R * H / 3;
  return {v, 3 * H / 4, 3 * v * R * R / 10, v * (3 * R * R / 20 + 3 * H * H / 5)};
}

// A circular frustum from radius r0 to r1 over L: the cone of the wide end less the cone of the
// narrow end, both with the same apex.
Solid CircularFrustum(double L, double r0, double r1) {
  if (r0 == r1) return EllipticCylinder(L, r0, r0);
  const double R = std::max(r0, r1), r = std::min(r0, r1);
  const double Hbig = L * R / (R - r), Hsmall = Hbig - L;
  const Cone big = SolidCone(R, Hbig), small = SolidCone(r, Hsmall);
  const double v = big.volume - small.volume;
  const double apexToCentre =
      (big.volume * big.apexToCentre - small.volume * small.apexToCentre) / v;
  const double transverse =
      big.transverseAtApex - small.transverseAtApex - v * apexToCentre * apexToCentre;
  const double c = r0 > r1 ? Hbig - apexToCentre : apexToCentre - Hsmall;
  return {v, c, transverse, transverse, big.axial - small.axial};
}

// A frustum of elliptic sections whose half-axes a, b change linearly over L: its sections'
// areas and moments are polynomials of degree 4 at most along the length, which the five-point
// Newton-Cotes rule integrates exactly.
Solid EllipticFrustum(double L, double a0, double b0, double a1, double b1) {
  const double weights[5] = {7, 32, 12, 32, 7};
  double v = 0, first = 0, second = 0, ab3 = 0, a3b = 0;
  for (int i = 0; i < 5; ++i) {
    const double t = i / 4.0, w = weights[i] / 90.0 * L;
    const double a = a0 + (a1 - a0) * t, b = b0 + (b1 - b0) * t, z = t * L;
    const double area = kPi * a * b;
    v += w * area;
    first += w * area * z;
    second += w * area * z * z;
    ab3 += w * kPi * a * b * b * b / 4;
    a3b += w * kPi * a * a * a * b / 4;
  }
  const double c = first / v, shift = second - v * c * c;
  return {v, c, ab3 + shift, a3b + shift, ab3 + a3b};
}

// An ellipsoid of revolution, radius r and half-axis f along the segment, whose segment runs over
// f with its centre of mass halfway.
Solid Ellipsoid(double r, double f) {
  const double v = 4 * kPi * r * r * f / 3;
  return {v, f / 2, v * (r * r + f * f) / 5, v * (r * r + f * f) / 5, 2 * v * r * r / 5};
}

// What the model must give for one segment, at unit density.
struct Segment {
  Solid solid;
  double length, r1, r2;
};

// Each segment type's solid. A radius is a circumference over 2 pi; an elliptic section with a
// known half-width a has the other half-axis C / pi - a.
Segment Expected(int type, const std::vector<double>& H, int s) {
  const double tp = 2 * kPi;
  switch (type) {
    case 0: return {Ellipsoid(H[25] / tp, H[8] / 2), H[8] / 2, H[25] / tp, H[25] / tp};
    case 1: {
      const double a = (H[35] + H[36]) / 4, b = (H[26] + H[27]) / 2 / kPi - a;
      return {EllipticCylinder(H[10], a, b), H[10], (a + b) / 2, (a + b) / 2};
    }
    case 2: {
      const double a0 = H[36] / 2, b0 = H[27] / kPi - a0, a1 = H[37] / 2, b1 = H[28] / kPi - a1;
      return {EllipticFrustum(H[11], a0, b0, a1, b1), H[11], (a0 + b0) / 2, (a1 + b1) / 2};
    }
    case 3: {
      const double a = (H[37] + H[38]) / 4, b = (H[28] + H[29]) / 2 / kPi - a;
      return {EllipticCylinder(H[12], a, b), H[12], (a + b) / 2, (a + b) / 2};
    }
    case 4: {
      const double r0 = H[s + 17] / tp, r1 = H[s + 16] / tp;
      return {CircularFrustum(H[4], r0, r1), H[4], r0, r1};
    }
    case 5: {
      const double r0 = H[s + 16] / tp, r1 = H[s + 14] / tp;
      return {CircularFrustum(H[2], r0, r1), H[2], r0, r1};
    }
    case 6: {
      const double r = H[s + 13] / tp;
      return {Ellipsoid(r, H[s + 1] / 2), H[s + 1] / 2, r, r};
    }
    case 7: {
      const double b0 = H[s + 34] / 2, a0 = H[s + 24] / kPi - b0, r1 = H[s + 23] / tp;
      return {EllipticFrustum(H[s + 7], a0, b0, r1, r1), H[s + 7], (a0 + b0) / 2, r1};
    }
    case 8: {
      const double r0 = H[s + 23] / tp, r1 = H[s + 21] / tp;
      return {CircularFrustum(H[6], r0, r1), H[6], r0, r1};
    }
    default: {
      const double r0 = H[s + 18] / tp, a1 = (H[s + 32] + H[s + 33]) / 4;
      const double b1 = (H[s + 19] + H[s + 20]) / 2 / kPi - a1;
      return {EllipticFrustum(H[5], r0, r0, a1, b1), H[5], r0, (a1 + b1) / 2};
    }
  }
}

struct Computed {
  double mass = -1, cg = -1, ixx = -1, iyy = -1, izz = -1, r1 = -1, r2 = -1, length = -1;
};

Computed Compute(int type, double totalMass, const std::vector<double>& h, bool left) {
  Computed p;
  EXPECT_TRUE(ComputeSegmentParameters(type, kHanavanModel, totalMass, &p.mass, &p.cg, &p.ixx,
                                       &p.iyy, &p.izz, &p.r1, &p.r2, &p.length, h.data(),
                                       int(h.size()), left));
  return p;
}

// The Winter mass fraction of a Hanavan limb type (4 upper arm .. 9 foot).
double WinterMass(int hanavanType) {
  return GetSegmentTableRow(hanavanType - 2)->winterMass;
}

}  // namespace

// Every segment of both sides: the masses from one density at which the sixteen solids weigh
// the body mass, the centres and moments of those solids, and a body that looks like a person.
TEST(HanavanBody, SurveyManMatchesTheSolidsAndWeighsTheBodyMass) {
  for (const bool bothSides : {false, true}) {
    SCOPED_TRACE(bothSides ? "both sides measured, the left limbs 4 % thicker" : "one side");
    const std::vector<double> H = Subject(bothSides, 1.04);
    const double M = H[40];
    const int leftOffset = bothSides ? 41 : 0;
    double volume = 0;
    for (int type = 0; type < 10; ++type) {
      volume += Expected(type, H, 0).solid.volume;
      if (type >= 4) volume += Expected(type, H, leftOffset).solid.volume;
    }
    const double density = M / volume;
    EXPECT_GT(density, 900) << "a body's solids lie close to its own density";
    EXPECT_LT(density, 1200);

    double total = 0;
    for (const bool left : {false, true}) {
      for (int type = 0; type < 10; ++type) {
        if (left && type < 4) continue;  // the head and the trunk are counted once
        SCOPED_TRACE(std::string(GetHanavanSegmentName(type)) + (left ? " left" : " right"));
        const Segment e = Expected(type, H, left ? leftOffset : 0);
        const Computed p = Compute(type, M, H, left);
        const double tol = 1e-9;
        EXPECT_NEAR(p.mass, e.solid.volume / volume, tol * p.mass);
        EXPECT_NEAR(p.cg * p.length, e.solid.c, tol * e.length);
        EXPECT_NEAR(p.ixx, density * e.solid.ixx, tol * p.ixx);
        EXPECT_NEAR(p.iyy, density * e.solid.iyy, tol * p.iyy);
        EXPECT_NEAR(p.izz, density * e.solid.izz, tol * p.izz);
        EXPECT_NEAR(p.length, e.length, 1e-12);
        EXPECT_NEAR(p.r1, e.r1, 1e-12);
        EXPECT_NEAR(p.r2, e.r2, 1e-12);
        EXPECT_GT(p.ixx, 0);
        EXPECT_GT(p.iyy, 0);
        if (type == 0 || type == 6) {
          EXPECT_EQ(p.cg, 0.5);
        }
        if (type >= 4) {
          const double winter = WinterMass(type);
          EXPECT_GT(p.mass, winter / 1.5) << "Winter " << winter;
          EXPECT_LT(p.mass, winter * 1.5) << "Winter " << winter;
        }
        total += p.mass * M;
      }
    }
    EXPECT_NEAR(total, M, 0.005 * M) << "the sixteen segments weigh the body mass";
  }
}

// The trunk of the survey man: each end section's depth (twice the half-axis beside its
// half-width) is a chest's, a waist's or a pelvis's, not a chest half a metre deep. r1 and r2 are
// the means of an end section's two half-axes.
TEST(HanavanBody, TrunkDepthsArePlausible) {
  const std::vector<double> H = Subject(false);
  const struct {
    int type;
    double halfWidth1, halfWidth2;
  } parts[] = {{1, (H[35] + H[36]) / 4, (H[35] + H[36]) / 4},
               {2, H[36] / 2, H[37] / 2},
               {3, (H[37] + H[38]) / 4, (H[37] + H[38]) / 4}};
  for (const auto& part : parts) {
    SCOPED_TRACE(GetHanavanSegmentName(part.type));
    const Computed p = Compute(part.type, H[40], H, false);
    for (double depth : {2 * (2 * p.r1 - part.halfWidth1), 2 * (2 * p.r2 - part.halfWidth2)}) {
      EXPECT_GT(depth, 0.15);
      EXPECT_LT(depth, 0.35);
    }
  }
}

// Measurements that describe no body cannot carry a body mass: nothing is written.
TEST(HanavanBody, NoVolumeWritesNothing) {
  for (const std::vector<double>& h :
       {std::vector<double>(), std::vector<double>(5, 0.2), std::vector<double>(41, 0.0)}) {
    Computed p;
    EXPECT_FALSE(ComputeSegmentParameters(7, kHanavanModel, 70, &p.mass, &p.cg, &p.ixx, &p.iyy,
                                          &p.izz, &p.r1, &p.r2, &p.length,
                                          h.empty() ? nullptr : h.data(), int(h.size()), false))
        << h.size() << " values";
    EXPECT_EQ(p.mass, -1);
    EXPECT_EQ(p.length, -1);
  }
}

// A measurement that turns a half-axis to 0 or below is named, and no segment takes parameters
// from it (the one density would give every segment a wrong share of the body mass): a width of
// 2 / pi of its girth or more (the girth of an ellipse is about pi times the sum of its
// half-axes), on either side, or a negative value, as a file written by hand may hold.
TEST(HanavanBody, AMeasurementThatLeavesAHalfAxisAtOrBelowZeroIsRefusedByName) {
  struct Case {
    const char* what;
    bool bothSides;
    int slot;
    double value;
    int fault;
    const char* name;
  };
  const Case cases[] = {
      {"the survey man", false, -1, 0, -1, ""},
      {"both sides", true, -1, 0, -1, ""},
      // 0.59 / pi - 0.45 / 2 = -0.037 m: a thigh the questions would have refused.
      {"a thigh width of 0.45 m at a girth of 0.59 m", false, 34, 0.45, 34,
       "thigh width at crotch"},
      {"the left thigh's only", true, 41 + 34, 0.45, 41 + 34, "thigh width at crotch"},
      {"a width of exactly 2 / pi of its girth", false, 37, -2.0, 37, "trunk width at the navel"},
      {"a foot width past its girth at the ball", false, 32, 0.2, 32, "foot width at the ball"},
      {"a negative knee girth", false, 23, -0.38, 23, "knee girth"},
      {"a missing (-1) hand length", false, 1, -1.0, 1, "hand length"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<double> h = Subject(c.bothSides);
    if (c.value == -2.0) {
      h[c.slot] = h[28] * 2 / kPi;  // the waist girth's
    } else if (c.slot >= 0) {
      h[c.slot] = c.value;
    }
    EXPECT_EQ(HanavanMeasurementFault(h.data(), int(h.size())), c.fault);
    EXPECT_STREQ(c.fault >= 0 ? HanavanMeasurementName(c.fault) : "", c.name);
    for (int type = 0; type < 10; ++type) {
      Computed p;
      EXPECT_EQ(
          ComputeSegmentParameters(type, kHanavanModel, 70, &p.mass, &p.cg, &p.ixx, &p.iyy, &p.izz,
                                   &p.r1, &p.r2, &p.length, h.data(), int(h.size()), c.slot >= 41),
          c.fault < 0)
          << "type " << type;
      if (c.fault >= 0) {
        EXPECT_EQ(p.mass, -1);
      }
    }
  }
}

}  // namespace hanavanbody
