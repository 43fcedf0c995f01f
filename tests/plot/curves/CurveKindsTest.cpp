// The curve kinds as they load a trial: scaling and rounding, labels, derivatives and integrals,
// gaps, followed markers, planar and one-value trials, angles on right-angle geometry, the
// placeholder, and the write-back of the two kinds that write back.
#include <array>
#include <cmath>

#include "CurveTestSupport.h"
#include "plot/curves/AnalogCurves.h"
#include "plot/curves/AnalogRows.h"
#include "plot/curves/DummyCurve.h"
#include "plot/curves/MarkerAngle.h"
#include "plot/curves/MarkerCurve.h"
#include "plot/curves/MarkerDistance.h"
#include "plot/curves/XYCurve.h"

using namespace curve_test;

namespace {

constexpr double kPi = 3.141592653589793;

TEST(CurveKinds, TypeNamesAndWhatEachKindEdits) {
  TrialShape shape;
  shape.channels = 1;
  auto source = MakeSource(shape);
  MyCurve plain("");
  MyAnalogCurve analog(source.get(), 0, 1, 0), analogRate(source.get(), 0, 1, 1);
  MyEmgCurve emg(source.get(), 0, 1);
  MyMarkerCurve marker(source.get(), 0, 0, 1, false, 0), velocity(source.get(), 0, 0, 1, false, 1);
  MyMarkerDistance distance(source.get(), 0, 1, 3, 0, 1);
  MyMarkerAngle angle(source.get(), 0, 1, -1, -1, 3, 0, 1);
  MyXYCurve xy(source.get(), 0, 0, 1, 1, 1, 0);
  MyDymmyCurve dummy(0.01, 9);
  const struct {
    MyCurve* curve;
    const char* name;
    bool editable, zeroIsGap;
  } cases[] = {
      {&plain, "empty", false, false},       {&analog, "analog", true, false},
      {&analogRate, "analog", false, false}, {&emg, "emg", false, false},
      {&marker, "marker", true, true},       {&velocity, "marker", false, true},
      {&distance, "distance", false, false}, {&angle, "marker_angle", false, true},
      {&xy, "XYmarker", false, true},        {&dummy, "dummy", false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.curve->GetTypeName(), c.name);
    EXPECT_EQ(c.curve->IsEditable(), c.editable);
    EXPECT_EQ(c.curve->GetZeroIsGap(), c.zeroIsGap);
    EXPECT_EQ(c.curve->HasX(), c.curve == &xy);
  }
  EXPECT_EQ(marker.GetFileName(), "/nonexistent/curve-test.c3d");
  EXPECT_EQ(analog.GetFileName(), "/nonexistent/curve-test.c3d");
}

TEST(CurveKinds, AnalogRoundsToSinglePrecisionAndCarriesTheChannelLabel) {
  TrialShape shape;
  shape.channels = 2;
  shape.analog = [](int c, int s) { return c == 0 ? 0.1 : 3.0 * s; };
  // The second label is Latin-1 ("Kraft" with an e acute), as old files hold them.
  shape.channelLabels = {"EMG left",
                         "Kr\xe9"
                         "ft"};
  auto source = MakeSource(shape);
  MyAnalogCurve curve(source.get(), 0, 1.0, 0);
  ASSERT_EQ(curve.GetCount(), 40);
  EXPECT_DOUBLE_EQ(curve.GetRate(), 200);
  EXPECT_EQ(curve.GetY(5), double(float(0.1)));
  EXPECT_EQ(curve.GetLabel(), "EMG left");
  curve.Reload();
  EXPECT_EQ(curve.GetLabel(), "EMG left");
  EXPECT_EQ(curve.GetY(5), double(float(0.1)));

  // A scale divides, the quotient rounded again; the label follows the channel.
  MyAnalogCurve scaled(source.get(), 1, 7.0, 0);
  EXPECT_EQ(scaled.GetY(3), double(float(float(9.0) / 7.0)));
  EXPECT_EQ(scaled.GetLabel(), wxString::FromUTF8("Kr\xc3\xa9"
                                                  "ft"));
  // A channel the trial does not have leaves the curve empty.
  MyAnalogCurve missing(source.get(), 2, 1.0, 0);
  EXPECT_EQ(missing.GetCount(), 0);
  EXPECT_EQ(missing.GetY(0), 0);
}

TEST(CurveKinds, ChannelsCopiedOutTogetherLoadTheSameSamplesAndNeverStaleOnes) {
  TrialShape shape;
  shape.channels = 19;  // more than two groups of eight
  shape.analog = [](int c, int s) { return std::sin(0.3 * s + c) * (c + 1) + 1e-9 * s; };
  auto source = MakeSource(shape);
  Matrix2D* matrix = source->data->analog;
  auto samples = [](MyCurve& c) {
    std::vector<double> y;
    for (int i = 0; i < c.GetCount(); ++i) y.push_back(c.GetY(i));
    return y;
  };
  // Each channel straight from the matrix, as the curves load without the copies.
  std::vector<std::vector<double>> analog, emg;
  for (int c = 0; c < 19; ++c) {
    MyAnalogCurve a(source.get(), c, 3.0, 0);
    MyEmgCurve e(source.get(), c, 1.0);
    analog.push_back(samples(a));
    emg.push_back(samples(e));
  }
  {
    // Loaded in another order than given, one not given, twice, analog and EMG alike.
    const AnalogRows rows(matrix, {4, 0, 1, 2, 3, 17, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16});
    for (int c : {0, 4, 1, 2, 18, 17, 3, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 4}) {
      MyAnalogCurve a(source.get(), c, 3.0, 0);
      MyEmgCurve e(source.get(), c, 1.0);
      EXPECT_EQ(samples(a), analog[c]) << c;
      EXPECT_EQ(samples(e), emg[c]) << c;
    }
    EXPECT_EQ(AnalogRows::Find(matrix, 18), nullptr);
    ASSERT_NE(AnalogRows::Find(matrix, 2), nullptr);
    EXPECT_EQ(AnalogRows::Find(matrix, 2)[7], matrix->Get(2, 7));
    // A matrix made anew while the copies live is read itself.
    matrix->Create(19, 10, true);
    matrix->Set(2, 7, 42);
    EXPECT_EQ(AnalogRows::Find(matrix, 2), nullptr);
    MyAnalogCurve a(source.get(), 2, 1.0, 0);
    EXPECT_EQ(a.GetCount(), 10);
    EXPECT_EQ(a.GetY(7), 42);
  }
  EXPECT_EQ(AnalogRows::Find(matrix, 2), nullptr);  // gone with the copies
}

TEST(CurveKinds, AnalogDerivativesAndIntegralsMatchClosedForms) {
  TrialShape shape;
  shape.channels = 2;
  // Channel 0: 3 t; channel 1: 1. The analog rate is 200 Hz.
  shape.analog = [](int c, int s) { return c == 0 ? 3.0 * s / 200 : 1.0; };
  auto source = MakeSource(shape);
  MyAnalogCurve slope(source.get(), 0, 1, 1);
  MyAnalogCurve once(source.get(), 1, 1, -1), twice(source.get(), 1, 1, -2);
  for (int i = 0; i < slope.GetCount(); ++i) {
    SCOPED_TRACE(i);
    const double t = i / 200.0;
    EXPECT_NEAR(slope.GetY(i), 3.0, 1e-4);  // the samples carry float rounding
    EXPECT_NEAR(once.GetY(i), t, 1e-12);
    EXPECT_NEAR(twice.GetY(i), t * t / 2, 1e-12);
  }
}

TEST(CurveKinds, EmgIsTheChannelRectifiedAboutItsMean) {
  TrialShape shape;
  shape.channels = 2;
  shape.samplesPerFrame = 1;
  shape.frames = 30;
  shape.analog = [](int c, int s) { return c == 0 ? 0.3 : (s % 2 ? 5.0 : 1.0); };
  auto source = MakeSource(shape);
  MyEmgCurve constant(source.get(), 0, 1);
  MyEmgCurve square(source.get(), 1, 2);  // halved: 0.5 and 2.5 about 1.5
  ASSERT_EQ(constant.GetCount(), 30);
  for (int i = 0; i < 30; ++i) {
    EXPECT_EQ(constant.GetY(i), 0) << i;
    EXPECT_DOUBLE_EQ(square.GetY(i), 1.0) << i;
  }
}

// Marker 0 at 248.5833 mm (x), 10 mm (y), 20 mm (z); marker 1 at 100, 200, 300 mm.
TrialShape MillimetreTrial() {
  TrialShape shape;
  shape.point = [](int p, int f, int d) {
    const double a[3] = {248.5833 + f, 10, 20}, b[3] = {100, 200, 300};
    return p == 0 ? a[d] : b[d];
  };
  return shape;
}

TEST(CurveKinds, MarkerUnitsAndTheWriteBackOfAnEditedSample) {
  auto source = MakeSource(MillimetreTrial());
  MyMarkerCurve curve(source.get(), 0, 0, 1000, false, 0);
  curve.SetUnit(1000);
  EXPECT_EQ(curve.GetY(0), double(float(float(float(248.5833) / 1000.0) * 1000.0f)));
  EXPECT_NEAR(curve.GetY(0), 248.5833, 1e-4);
  curve.SetUnit(1);
  EXPECT_EQ(curve.GetUnit(), 1);
  EXPECT_EQ(curve.GetY(0), double(float(float(248.5833) / 1000.0)));
  curve.SetUnit(0);  // ignored
  EXPECT_EQ(curve.GetUnit(), 1);

  // Edited in millimetres, stored as the same millimetres.
  EditData on(true);
  curve.SetUnit(1000);
  ASSERT_TRUE(curve.MoveValueY(0.03, 0.5, true));
  const double edited = curve.GetY(3);
  EXPECT_EQ(source->data->points->Get(0, 3), edited);
  EXPECT_EQ(source->data->points->Get(1, 3), 10);  // the other components stay
  EXPECT_TRUE(source->IsModified());
}

TEST(CurveKinds, AComputedPointIgnoresTheUnit) {
  auto source = MakeSource(MillimetreTrial());
  MyMarkerCurve curve(source.get(), 1, 2, 1, true, 0);
  const int unit = curve.GetUnit();
  curve.SetUnit(unit == 1000 ? 100 : 1000);
  EXPECT_EQ(curve.GetUnit(), unit);
  EXPECT_EQ(curve.GetY(0), 300);
}

TEST(CurveKinds, AFollowedMarkerGivesRelativeCoordinatesAndIsAddedBackOnWriteBack) {
  auto source = MakeSource(MillimetreTrial());
  source->SetFollowMarker(1, false);
  ASSERT_EQ(source->GetFollowMarker(), 1);
  MyMarkerCurve x(source.get(), 0, 0, 1, false, 0), norm(source.get(), 0, 3, 1, false, 0);
  x.SetUnit(1);
  norm.SetUnit(1);
  EXPECT_EQ(x.GetY(2), double(float(float(250.5833) - 100.0f)));
  const double ax = 250.5833;
  EXPECT_NEAR(norm.GetY(2), std::sqrt(ax * ax + 10 * 10 + 20 * 20), 1e-9);

  EditData on(true);
  ASSERT_TRUE(x.AddOffsetY(0.1, true));
  for (int f = 0; f < 20; ++f) {
    SCOPED_TRACE(f);
    EXPECT_NEAR(source->data->points->Get(0, f), 100 + x.GetY(f), 1e-9);
  }
  // A norm is never written back.
  EXPECT_FALSE(norm.AddOffsetY(0.1, true));
}

TEST(CurveKinds, GapsPlotAsZeroAndStayGapsThroughEditsAndWriteBack) {
  TrialShape shape;
  shape.invalid = -999;
  shape.point = [](int p, int f, int d) { return p == 0 && f == 4 ? -999.0 : 10.0 * f + d + 1; };
  auto source = MakeSource(shape);
  MyMarkerCurve curve(source.get(), 0, 1, 1, false, 0);
  curve.SetUnit(1);
  EXPECT_EQ(curve.GetY(4), 0);
  EXPECT_EQ(curve.GetY(5), 52);
  EditData on(true);
  ASSERT_TRUE(curve.AddOffsetY(0.25, true));
  EXPECT_EQ(curve.GetY(4), 0);
  EXPECT_NE(curve.GetY(5), 52);
  EXPECT_EQ(source->data->points->Get(1, 4), -999);
  EXPECT_EQ(source->data->points->Get(1, 5), curve.GetY(5));
  // A span cleared to 0 goes back as missing samples, not as zeros.
  curve.SetValue(0, 0.06, 0.07);
  EXPECT_EQ(source->data->points->Get(1, 6), -999);
  EXPECT_EQ(source->data->points->Get(1, 7), -999);
  // The norm of a frame with a missing value is a gap too.
  MyMarkerCurve norm(source.get(), 0, 3, 1, false, 0);
  EXPECT_EQ(norm.GetY(4), 0);
}

TEST(CurveKinds, PlanarAndOneValueTrialsTakeNoValueFromTheNextPoint) {
  TrialShape planar;
  planar.dimension = 2;
  planar.point = [](int p, int f, int d) { return p == 0 ? (d == 0 ? 3.0 : 4.0) * (f + 1) : 77; };
  auto source = MakeSource(planar);
  MyMarkerCurve norm(source.get(), 0, 2, 1, false, 0), y(source.get(), 0, 1, 1, false, 0);
  norm.SetUnit(1);
  y.SetUnit(1);
  EXPECT_DOUBLE_EQ(norm.GetY(1), 10);  // sqrt(6^2 + 8^2)
  EXPECT_EQ(y.GetY(1), 8);
  EXPECT_FALSE(norm.WriteToSource(source.get()));
  EXPECT_TRUE(y.WriteToSource(source.get()));

  TrialShape line;
  line.dimension = 1;
  line.point = [](int p, int f, int) { return p == 0 ? -5.0 - f : 1000.0; };
  source = MakeSource(line);
  MyMarkerCurve lineNorm(source.get(), 0, 3, 1, false, 0);
  MyMarkerDistance distance(source.get(), 0, 1, 3, 0, 1);
  lineNorm.SetUnit(1);
  EXPECT_DOUBLE_EQ(lineNorm.GetY(2), 7);
  EXPECT_DOUBLE_EQ(distance.GetY(2), 1007);
}

TEST(CurveKinds, DistancesAreZeroWhereEitherMarkerIsMissing) {
  TrialShape shape;
  shape.markers = 3;
  shape.point = [](int p, int f, int d) {
    if ((p == 0 && f == 2) || (p == 1 && f == 3) || (p <= 1 && f == 4)) return 0.0;
    const double at[3][3] = {{1000, 2000, 3000}, {4000, 6000, 15000}, {0, 0, 0}};
    return at[p][d] + f;
  };
  auto source = MakeSource(shape);
  MyMarkerDistance dy(source.get(), 0, 1, 1, 0, 1000), length(source.get(), 0, 1, 3, 0, 1000);
  for (int f = 0; f < 6; ++f) {
    SCOPED_TRACE(f);
    const bool missing = f >= 2 && f <= 4;
    EXPECT_DOUBLE_EQ(dy.GetY(f), missing ? 0 : 4);
    EXPECT_DOUBLE_EQ(length.GetY(f), missing ? 0 : 13);  // 3-4-12 mm x 1000 in metres
  }
  // Distances stay in metres whatever the unit.
  length.SetUnit(1000);
  EXPECT_DOUBLE_EQ(length.GetY(0), 13);
}

// Markers a, b, c, d at the given positions in every frame.
std::unique_ptr<shapeC3D> Geometry(const std::vector<std::array<double, 3>>& at, int dimension) {
  TrialShape shape;
  shape.markers = int(at.size());
  shape.dimension = dimension;
  shape.point = [at](int p, int, int d) { return at[p][d]; };
  return MakeSource(shape);
}

TEST(CurveKinds, AnglesOnRightAngleGeometry) {
  // A at (1, 1, 1); segments u = B - A and v = D - C.
  const double missing = -1;
  const struct {
    const char* name;
    std::array<double, 3> u, v;  // v unused for one segment (C = D = -1)
    bool single;
    int dimension;
    double angle[4];  // by kind, radians; missing: a gap
  } cases[] = {
      {"two segments", {1, 0, 1}, {0, 1, 1}, false, 3, {kPi / 4, kPi / 4, kPi / 2, kPi / 3}},
      // Each kind is judged on its own projection: a segment without a YZ projection still
      // has an angle in the XY plane and in space.
      {"in the XY plane", {1, 0, 0}, {1, 1, 0}, false, 3, {missing, missing, kPi / 4, kPi / 4}},
      {"opposite in YZ", {0, 1, 0}, {0, -2, 0}, false, 3, {kPi, missing, missing, missing}},
      {"opposite along X", {1, 0, 0}, {-2, 0, 0}, false, 3, {missing, missing, missing, missing}},
      {"one segment down", {0, 0, -1}, {}, true, 3, {kPi, kPi, missing, kPi}},
      {"one segment back", {-1, 0, 1}, {}, true, 3, {kPi / 4, 0, kPi, kPi / 4}},
      {"planar two", {1, 0, 0}, {0, 1, 0}, false, 2, {missing, missing, missing, kPi / 2}},
      {"planar one", {0, -1, 0}, {}, true, 2, {kPi / 2, kPi, missing, missing}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::array<double, 3> a{1, 1, 1};
    const std::array<double, 3> b{a[0] + c.u[0], a[1] + c.u[1], a[2] + c.u[2]};
    const std::array<double, 3> d{5 + c.v[0], 5 + c.v[1], 5 + c.v[2]};
    auto source = Geometry({a, b, {5, 5, 5}, d}, c.dimension);
    for (int kind = 0; kind < 4; ++kind) {
      SCOPED_TRACE(kind);
      MyMarkerAngle angle(source.get(), 0, 1, c.single ? -1 : 2, c.single ? -1 : 3, kind, 0,
                          57.29577951308232);
      ASSERT_EQ(angle.GetCount(), 20);
      const double expected = c.angle[kind] < 0 ? 0 : c.angle[kind] * 57.29577951308232;
      EXPECT_NEAR(angle.GetY(7), expected, 1e-9);
      EXPECT_EQ(angle.GetComponent(), kind);
    }
  }
  // Without D the second segment is A-C: the angle at A.
  auto source = Geometry({{1, 1, 1}, {2, 1, 1}, {1, 3, 1}}, 3);
  MyMarkerAngle atA(source.get(), 0, 1, 2, -1, 3, 0, 1);
  EXPECT_NEAR(atA.GetY(0), kPi / 2, 1e-12);
  atA.Reload();
  EXPECT_NEAR(atA.GetY(0), kPi / 2, 1e-12);
  // A missing point (all three values 0) leaves a gap.
  source = Geometry({{0, 0, 0}, {2, 1, 1}, {1, 3, 1}}, 3);
  MyMarkerAngle gap(source.get(), 0, 1, 2, -1, 3, 0, 1);
  EXPECT_EQ(gap.GetY(0), 0);
}

TEST(CurveKinds, JumpsAboveTwoAndAHalfRadiansLoseWholeTurns) {
  const double turn = 2 * kPi;
  std::vector<double> values(20, 0.5);
  values[3] = 0;  // missing: skipped
  values[5] = 0.5 + turn - 0.1;
  values[6] = 0.4 + turn;
  values[8] = 0.3 - turn;
  values[9] = 3.4;  // a jump of 2.9 that no whole turn brings within 2.5: kept
  UnwrapAngles(values.data(), 20, 0);
  EXPECT_EQ(values[3], 0);
  EXPECT_NEAR(values[5], 0.4, 1e-12);
  EXPECT_NEAR(values[6], 0.4, 1e-12);
  EXPECT_NEAR(values[8], 0.3, 1e-12);
  EXPECT_EQ(values[9], 3.4);
  // A series whose first valid sample lies in its last ten is left as it is.
  std::vector<double> late(20, 0);
  late[10] = 0.5;
  late[11] = 0.5 + turn;
  UnwrapAngles(late.data(), 20, 0);
  EXPECT_EQ(late[11], 0.5 + turn);
}

TEST(CurveKinds, XYCurvesPairTwoCoordinatesAndShareTheirGaps) {
  TrialShape shape;
  shape.point = [](int p, int f, int d) { return p == 1 && f == 2 ? 0.0 : 1000.0 * (p + d + f); };
  auto source = MakeSource(shape);
  MyXYCurve xy(source.get(), 0, 0, 1, 2, 1000, 1);
  EXPECT_EQ(xy.GetDerivativeOrder(), 0);
  ASSERT_TRUE(xy.HasX());
  EXPECT_EQ(xy.GetX(1), 1);
  EXPECT_EQ(xy.GetY(1), 4);
  EXPECT_EQ(xy.GetX(2), 0);
  EXPECT_EQ(xy.GetY(2), 0);
  EXPECT_DOUBLE_EQ(xy.GetXAtTime(0.01), 1);
  // Ranges of both axes over the values, gaps apart: x 1..19 and y 4..22 (frames 0 and 2 are gaps).
  EXPECT_NEAR(xy.m_startX, 1 - 1.8, 1e-12);
  EXPECT_NEAR(xy.m_endX, 19 + 1.8, 1e-12);
  EXPECT_NEAR(xy.m_startY, 4 - 1.8, 1e-12);
}

TEST(CurveKinds, ThePlaceholderHoldsNoSamples) {
  MyDymmyCurve dummy(0.02, 49);
  EXPECT_EQ(dummy.GetCount(), 0);
  EXPECT_EQ(dummy.GetLastIndex(), 49);
  EXPECT_EQ(dummy.GetTimeStep(), 0.02);
  EXPECT_EQ(dummy.m_startY, -1);
  EXPECT_EQ(dummy.m_endY, 1);
  EXPECT_EQ(dummy.GetY(3), 0);
  EXPECT_EQ(dummy.GetYAtTime(0.5), 0);
  dummy.Reload();
  EXPECT_EQ(dummy.m_startY, -1);
  EXPECT_FALSE(dummy.CopyRange(false));
}

TEST(CurveKinds, AnalogWriteBackStopsAtTheTrialsLastSample) {
  TrialShape shape;
  shape.channels = 1;
  auto source = MakeSource(shape);
  MyAnalogCurve curve(source.get(), 0, 4, 0);
  EXPECT_EQ(curve.GetY(6), 0.75);  // 3 / 4
  // The trial lost samples after the curve was loaded.
  source->data->analog->Create(1, 10, true);
  EditData on(true);
  ASSERT_TRUE(curve.AddOffsetY(0.5, true));
  const double offset = 0.5 * (curve.m_endY - curve.m_startY);
  EXPECT_DOUBLE_EQ(source->data->analog->Get(0, 6), (0.75 + offset) * 4);
  EXPECT_DOUBLE_EQ(source->data->analog->Get(0, 9), (1.125 + offset) * 4);
  EXPECT_TRUE(source->IsModified());
  // Without the trial's data the write-back fails and changes nothing.
  EXPECT_FALSE(curve.WriteToSource(nullptr));
  MyAnalogCurve other(source.get(), 3, 1, 0);
  EXPECT_FALSE(other.WriteToSource(source.get()));
}

}  // namespace
