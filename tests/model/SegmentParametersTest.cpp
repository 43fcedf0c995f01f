/*
 * Checks body-segment parameters against tabulated ratios and textbook solids, then the marker
 * label lookup and the reader of measurement files. The parameter models go through one local
 * wrapper, which collects the outputs in a struct whose starting values reveal an output that was
 * not written. The closed-form integral is compared with numeric quadrature. The file tests share
 * a fixture that gives each test its own temporary file and removes it afterwards.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "model/MeasurementFile.h"
#include "model/SegmentParameters.h"
#include "model/StandardMarkers.h"
#include "platform/ByteOrder.h"
#include "platform/SafeFile.h"
#include "SyntheticTrial.h"

namespace {

using synthetic::kPi;

struct Params {
  double mass = -1, cg = -1, ixx = -1, iyy = -1, izz = -1, r1 = -1, r2 = -1, length = -1;
};

bool Compute(int type, int model, double totalMass, Params& p, const std::vector<double>& h = {},
             bool left = false) {
  return ComputeSegmentParameters(type, model, totalMass, &p.mass, &p.cg, &p.ixx, &p.iyy, &p.izz,
                                  &p.r1, &p.r2, &p.length, h.empty() ? nullptr : h.data(),
                                  int(h.size()), left);
}

// Simpson's rule on a fine grid: an independent check of the closed-form integrals.
template <class F>
double Integrate01(F f) {
  // n must be even, since the weights 4 and 2 alternate between two end points of weight 1.
  const int n = 2000;
  double sum = f(0.0) + f(1.0);
  for (int i = 1; i < n; ++i) sum += f(double(i) / n) * (i % 2 ? 4 : 2);
  return sum / (3.0 * n);
}

}  // namespace

TEST(SegmentTables, WinterAndChandlerScaleByBodyMass) {
  Params p;
  ASSERT_TRUE(Compute(5, kWinterModel, 70, p));
  EXPECT_DOUBLE_EQ(p.mass, 0.1);
  EXPECT_DOUBLE_EQ(p.cg, 0.433);
  EXPECT_DOUBLE_EQ(p.ixx, 0.323);
  EXPECT_DOUBLE_EQ(p.iyy, 0.323);
  EXPECT_EQ(p.izz, 0.0);
  EXPECT_EQ(p.length, -1) << "table models leave the geometric outputs alone";

  // The constant 18.7 N makes the head's share depend on body mass: 40.6744 N / (70 x 9.81) =
  // 0.05923, while 140 kg would give 0.0456.
  ASSERT_TRUE(Compute(0, kChandlerModel, 70, p));
  // Head weight 70 kg x 9.81 x 0.032 + 18.7 N, as a fraction of 70 kg: about 5.92 %.
  EXPECT_NEAR(p.mass, 0.0592318, 1e-6);
  EXPECT_DOUBLE_EQ(p.cg, 0.663);
  EXPECT_DOUBLE_EQ(p.izz, 0.0201);
}

TEST(SegmentTables, RefusesUnknownTypesAndModels) {
  Params p;
  // Type 8 is one past the last. The four refused calls share p, so the one check of mass
  // afterwards covers them together.
  EXPECT_FALSE(Compute(8, kWinterModel, 70, p));
  EXPECT_FALSE(Compute(-1, kChandlerModel, 70, p));
  EXPECT_FALSE(Compute(2, kFreeModel, 70, p));
  EXPECT_FALSE(Compute(2, 1, 70, p));
  EXPECT_EQ(p.mass, -1) << "a refused call writes nothing";
  EXPECT_STREQ(GetSegmentTypeName(2), "Upper Arm");
  EXPECT_STREQ(GetSegmentTypeName(8), "???");
  EXPECT_STREQ(GetHanavanSegmentName(9), "Foot");
  EXPECT_STREQ(GetHanavanSegmentName(-1), "???");
}

TEST(Solids, IntegrateLinearProductMatchesQuadrature) {
  const double a0 = 0.3, a1 = 1.2, b0 = -0.5, b1 = 0.7, c0 = 2.0, c1 = 0.1, d0 = 0.9, d1 = 0.4;
  auto lin = [](double v0, double v1, double t) { return v0 + (v1 - v0) * t; };
  const double expected = Integrate01(
      [&](double t) { return lin(a0, a1, t) * lin(b0, b1, t) * lin(c0, c1, t) * lin(d0, d1, t); });
  // The product has degree four, one more than Simpson's rule integrates exactly; with 2000 steps
  // the error is near 1e-14, well inside the tolerance.
  EXPECT_NEAR(IntegrateLinearProduct(a0, a1, b0, b1, c0, c1, d0, d1), expected, 1e-12);
}

TEST(Solids, CylinderConeAndEllipticCylinderMatchTextbookFormulas) {
  const double r = 0.05, L = 0.4, rho = 1000;
  // The arguments after L and rho are the semi-axes along x and y at the base, then at the other
  // end. The centre c is measured from the base, and the moments are about that centre.
  TSolidProperties c = GetEllipticFrustumProperties(L, rho, r, r, r, r);
  const double m = rho * kPi * r * r * L;
  EXPECT_NEAR(c.mass, m, 1e-12);
  EXPECT_NEAR(c.c / L, 0.5, 1e-12);
  EXPECT_NEAR(c.izz, m * r * r / 2, 1e-12);
  EXPECT_NEAR(c.ixx, m * (3 * r * r + L * L) / 12, 1e-12);
  EXPECT_NEAR(c.iyy, c.ixx, 1e-12);

  // A cone from base radius R to a point: m = rho pi R^2 L / 3, centre L/4 from the base,
  // axial 3/10 m R^2, transverse m (3 R^2 / 20 + 3 L^2 / 80).
  const double R = 0.08;
  // Zero semi-axes at the far end are valid input, so the formulas must not divide by them.
  TSolidProperties k = GetEllipticFrustumProperties(L, rho, R, R, 0, 0);
  const double mk = rho * kPi * R * R * L / 3;
  EXPECT_NEAR(k.mass, mk, 1e-12);
  EXPECT_NEAR(k.c, L / 4, 1e-12);
  EXPECT_NEAR(k.izz, 0.3 * mk * R * R, 1e-12);
  EXPECT_NEAR(k.ixx, mk * (3 * R * R / 20 + 3 * L * L / 80), 1e-12);

  // Elliptic cylinder, semi-axes a (x) and b (y): Ixx sees b, Iyy sees a.
  const double a = 0.1, b = 0.04;
  TSolidProperties e = GetEllipticFrustumProperties(L, rho, a, b, a, b);
  const double me = rho * kPi * a * b * L;
  EXPECT_NEAR(e.izz, me * (a * a + b * b) / 4, 1e-12);
  EXPECT_NEAR(e.ixx, me * (b * b / 4 + L * L / 12), 1e-12);
  EXPECT_NEAR(e.iyy, me * (a * a / 4 + L * L / 12), 1e-12);
}

TEST(Hanavan, LeftSideReadsSecondHalfOnlyForTwoSidedArrays) {
  // One side takes 41 values, so 82 is the smallest two-sided count; with 81 the left side falls
  // back to the first half. r1 is h[17] / (2 pi): 0.40 gives 0.0637 and 0.30 gives 0.0477.
  for (int count : {81, 82}) {
    std::vector<double> h(count, 0.0);
    h[4] = 0.3;
    h[17] = 0.30;
    if (count == 82) h[41 + 17] = 0.40;
    Params p;
    ASSERT_TRUE(Compute(4, kHanavanModel, 70, p, h, true));
    EXPECT_DOUBLE_EQ(p.r1, (count == 82 ? 0.40 : 0.30) / (2 * kPi)) << count << " values";
    ASSERT_TRUE(Compute(4, kHanavanModel, 70, p, h, false));
    EXPECT_DOUBLE_EQ(p.r1, 0.30 / (2 * kPi));
  }
}

TEST(StandardMarkers, LookupUpperCasesInPlaceAndMatchesExactly) {
  char lower[] = "lkne";
  EXPECT_EQ(FindStandardMarker(lower), 24);
  EXPECT_STREQ(lower, "LKNE");
  char suffixed[] = "LKNE1";
  EXPECT_EQ(FindStandardMarker(suffixed), -1);
  char c7[] = "c7";
  EXPECT_EQ(FindStandardMarker(c7), 23);
}

TEST(StandardMarkers, SegmentIdsFromLabelPairs) {
  // The sign of id gives the order of the two labels: RSHO to RELB is 2, the reverse -2. Id 0 has
  // no sign, so C7 and MEC give 0 either way round.
  struct Case {
    const char* a;
    const char* b;
    bool found;
    int id;
  } cases[] = {
      {"RSHO", "RELB", true, 2},     {"RELB", "RSHO", true, -2},    {"C7", "MEC", true, 0},
      {"mec", "c7", true, 0},        {"lhip", "LKNE", true, 15},    {"LTOE", "LANK", true, -17},
      {"MHIP", "MSHO", true, 1},     {"RASI", "RANK", false, -999}, {"LKNE", "LKNE", false, -999},
      {"LKNE", "KNEE", false, -999},
  };
  for (const Case& c : cases) {
    char a[16], b[16];
    strcpy(a, c.a);
    strcpy(b, c.b);
    // A failed lookup still writes id, as -999; the unusual start value shows up if it does not.
    int id = 12345;
    EXPECT_EQ(GetSegmentIdFromMarkers(a, b, &id), c.found) << c.a << "-" << c.b;
    EXPECT_EQ(id, c.id) << c.a << "-" << c.b;
  }
}

class MeasurementFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char templ[] = "/tmp/varodyn-hb-XXXXXX";
    int fd = mkstemp(templ);
    ASSERT_GE(fd, 0);
    close(fd);
    path_ = templ;
  }
  void TearDown() override { unlink(path_.c_str()); }
  // The marker (or another first value), then values 1, 2, 3, ... and trailing bytes.
  void Write(int values, double first = kMeasurementFileMarker, int trailing = 0) {
    std::string bytes(8 * (values + 1) + trailing, '\x7f');
    platform::StoreF64(&bytes[0], first, platform::ByteOrder::Little);
    for (int i = 0; i < values; ++i)
      platform::StoreF64(&bytes[8 * (i + 1)], i + 1.0, platform::ByteOrder::Little);
    FILE* f = fopen(path_.c_str(), "wb");
    fwrite(bytes.data(), 1, bytes.size(), f);
    fclose(f);
  }
  std::string path_;
};

TEST_F(MeasurementFileTest, CountFollowsFileLength) {
  // The count is the number of whole 8-byte values less the marker: 84 values and 5 spare bytes
  // make 685 bytes, 85 whole values, so count 84.
  struct Case {
    int values, trailing, count;
  } cases[] = {{41, 0, 41}, {84, 0, 84}, {42, 0, 42}, {84, 5, 84}};
  for (const Case& c : cases) {
    Write(c.values, kMeasurementFileMarker, c.trailing);
    int count = -1;
    double* h = ReadMeasurementFile(path_.c_str(), &count);
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(count, c.count);
    EXPECT_EQ(h[0], 1.0);
    EXPECT_EQ(h[count - 1], double(count));
    delete[] h;
  }
}

TEST_F(MeasurementFileTest, ShortFileIsZeroFilled) {
  // The file holds eleven doubles with its marker, and the count is raised to one full side of 41
  // values.
  Write(10);
  int count = -1;
  double* h = ReadMeasurementFile(path_.c_str(), &count);
  ASSERT_NE(h, nullptr);
  ASSERT_EQ(count, 41);
  EXPECT_EQ(h[9], 10.0);
  for (int i = 10; i < 41; ++i) EXPECT_EQ(h[i], 0.0) << i;
  delete[] h;
}

TEST_F(MeasurementFileTest, RefusesWrongMarkerTinyAndMissingFiles) {
  Write(41, 1234.5);
  int count = -1;
  EXPECT_EQ(ReadMeasurementFile(path_.c_str(), &count), nullptr);
  EXPECT_EQ(count, 41) << "the count is set before the marker is checked";

  // Opening with wb cuts the file to nothing, and the 3 bytes written are too few to hold the
  // 8-byte marker.
  FILE* f = fopen(path_.c_str(), "wb");
  fwrite("abc", 1, 3, f);
  fclose(f);
  EXPECT_EQ(ReadMeasurementFile(path_.c_str(), &count), nullptr);

  // A file that cannot be opened leaves count alone, unlike a wrong marker, so only the returned
  // pointer tells success.
  count = -7;
  EXPECT_EQ(ReadMeasurementFile("/nonexistent/currentModel.hb", &count), nullptr);
  EXPECT_EQ(count, -7);
}
