// The published sample sets of the C3D format, read in place from the shared data folder.
// Expected values come from the sets' documentation and independent readers.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "C3DFile/C3DData.h"
#include "C3DFile/ForcePlateTypes.h"
#include "platform/Paths.h"

namespace {

std::string Sample(const std::string& set, const std::string& file) {
  return std::string(VARODYN_SHARED_DATA) + "/c3d/" + set + "/" + file;
}

#define REQUIRE_SAMPLE(path) \
  if (!platform::FileExists(path)) GTEST_SKIP() << "published C3D samples absent: " << (path)

std::string PointLabel(TC3DData& t, int p) {
  char out[256];
  t.GetPointLabel(out, p);
  return out;
}
std::string ChannelLabel(TC3DData& t, int c) {
  char out[256];
  t.GetChannelLabel(out, c + 1);
  return out;
}
double X(TC3DData& t, int p, int axis, int f) {
  return t.points->Get(p * t.dimension + axis, f);
}

}  // namespace

TEST(C3DSamples, Sample01InSixEncodings) {
  for (const char* name :
       {"Eb015pi.c3d", "Eb015pr.c3d", "Eb015vi.c3d", "Eb015vr.c3d", "Eb015si.c3d", "Eb015sr.c3d"}) {
    SCOPED_TRACE(name);
    const std::string path = Sample("sample01", name);
    REQUIRE_SAMPLE(path);
    TC3DData t;
    ASSERT_TRUE(t.ReadC3D(path.c_str(), true, true, true)) << t.GetErrorText();
    EXPECT_EQ(t.GetPointCount(), 26);
    EXPECT_EQ(t.GetFrameCount(), 450);
    EXPECT_EQ(t.GetChannelCount(), 16);
    EXPECT_FLOAT_EQ(t.GetPointRate(), 50.0f);
    EXPECT_FLOAT_EQ(t.GetAnalogRate(), 200.0f);
    EXPECT_EQ(t.analog->GetCols(), 450 * 4);
    EXPECT_EQ(PointLabel(t, 0), "RFT1");
    char text[256];
    t.GetPointDescription(text, 9);
    EXPECT_STREQ(text, "DISTAL FOOT");
    EXPECT_EQ(ChannelLabel(t, 15), "CH16");
    t.GetChannelDescription(text, 3);
    EXPECT_STREQ(text, "FORCE Z-COMP 1");
    EXPECT_NEAR(X(t, 0, 0, 0), 248.5833, 1e-4);
    EXPECT_NEAR(X(t, 0, 1, 0), 226.8333, 1e-4);
    EXPECT_NEAR(X(t, 0, 2, 0), 37.4167, 1e-4);
    EXPECT_NEAR(X(t, 0, 0, 8), 250.4166, 1e-4);
    EXPECT_NEAR(X(t, 17, 0, 16), 285.0, 1e-4);
    EXPECT_NEAR(X(t, 17, 1, 16), 222.4166, 1e-4);
    EXPECT_NEAR(X(t, 17, 2, 16), 564.4166, 1e-4);
    EXPECT_NEAR(X(t, 0, 3, 0), 1.3333, 1e-4);
    EXPECT_NEAR(X(t, 14, 3, 20), 1.91667, 1e-4);
    EXPECT_NEAR(t.analog->Get(0, 0), -26.6599, 1e-3);
    EXPECT_NEAR(t.analog->Get(0, 1), -25.8, 1e-4);
    ASSERT_EQ(t.GetEventCount(), 3);
    char label[256];
    ASSERT_TRUE(t.GetEventLabel(label, 0));
    EXPECT_EQ(std::string(label).substr(0, 3), "RIC");
    EXPECT_EQ(t.GetEventFrame(label), int(std::floor(2.72 * 50 + 0.5)));
    ASSERT_TRUE(t.GetEventLabel(label, 2));
    EXPECT_EQ(std::string(label).substr(0, 3), "RTO");
    EXPECT_EQ(t.events->items[2]->id, int(std::floor(7.32 * 50 + 0.5)));
  }
}

TEST(C3DSamples, Sample02InSixEncodings) {
  struct Case {
    const char* name;
    double y;
    int events;
  };
  const Case cases[] = {{"DEC_INT.C3D", 523.8418, 8}, {"Dec_real.c3d", 523.8417, 9},
                        {"pc_int.c3d", 523.5606, 9},  {"pc_real.c3d", 523.8417, 9},
                        {"sgi_int.c3d", 523.5606, 9}, {"sgi_real.c3d", 523.8417, 9}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = Sample("sample02", c.name);
    REQUIRE_SAMPLE(path);
    TC3DData t;
    ASSERT_TRUE(t.ReadC3D(path.c_str(), true, true, true)) << t.GetErrorText();
    EXPECT_EQ(t.GetPointCount(), 36);
    EXPECT_EQ(t.GetFrameCount(), 89);
    EXPECT_EQ(t.GetChannelCount(), 16);
    EXPECT_EQ(t.analog->GetCols(), 356);
    EXPECT_FLOAT_EQ(t.GetPointRate(), 50.0f);
    EXPECT_FLOAT_EQ(t.GetAnalogRate(), 200.0f);
    EXPECT_EQ(PointLabel(t, 3), "RSK1");
    EXPECT_NEAR(X(t, 3, 0, 16), 384.0944, 1e-4);
    EXPECT_NEAR(X(t, 3, 1, 16), c.y, 1e-4);
    EXPECT_NEAR(X(t, 3, 2, 16), 311.2683, 1e-4);
    EXPECT_EQ(ChannelLabel(t, 2), "FZ1");
    EXPECT_NEAR(t.analog->Get(2, 15), 8.9280, 1e-3);
    EXPECT_NEAR(t.analog->Get(2, 39), 5.952, 1e-3);
    EXPECT_NEAR(t.analog->Get(0, 0), -7.74, 1e-3);
    EXPECT_EQ(t.GetEventCount(), c.events);
    // Point 0 is not measured in frame 0: its residual word is negative.
    EXPECT_LE(X(t, 0, 3, 0), 0.0);
  }
}

TEST(C3DSamples, Sample08ParameterAndDataAnywhere) {
  const std::string reference = Sample("sample01", "Eb015pi.c3d");
  REQUIRE_SAMPLE(reference);
  TC3DData ref;
  ASSERT_TRUE(ref.ReadC3D(reference.c_str(), true, true, true));
  for (const char* name : {"TESTAPI.c3d", "TESTBPI.c3d", "TESTCPI.c3d", "TESTDPI.c3d"}) {
    SCOPED_TRACE(name);
    const std::string path = Sample("sample08", name);
    REQUIRE_SAMPLE(path);
    TC3DData t;
    ASSERT_TRUE(t.ReadC3D(path.c_str(), true, true, true)) << t.GetErrorText();
    ASSERT_EQ(t.points->size, ref.points->size);
    ASSERT_EQ(t.analog->size, ref.analog->size);
    for (int i = 0; i < ref.points->size; ++i)
      ASSERT_EQ(t.points->data[i], ref.points->data[i]) << i;
    for (int i = 0; i < ref.analog->size; ++i)
      ASSERT_EQ(t.analog->data[i], ref.analog->data[i]) << i;
  }
}

TEST(C3DSamples, Sample10ForcePlates) {
  const std::string path2 = Sample("sample10", "TYPE-2.C3D");
  REQUIRE_SAMPLE(path2);
  TC3DData t;
  ASSERT_TRUE(t.ReadC3D(path2.c_str(), true, true, true)) << t.GetErrorText();
  EXPECT_EQ(t.GetPointCount(), 13);
  EXPECT_EQ(t.GetFrameCount(), 199);
  EXPECT_EQ(t.GetChannelCount(), 6);
  EXPECT_FLOAT_EQ(t.GetAnalogRate(), 1200.0f);
  EXPECT_EQ(t.plateCount, 1);
  EXPECT_EQ(t.plates[0].type, 2);
  for (int c = 0; c < 6; ++c) EXPECT_EQ(t.plates[0].channels[c], c + 1);
  EXPECT_EQ(ChannelLabel(t, 0), "FX1");
  EXPECT_EQ(ChannelLabel(t, 5), "MZ1");
  EXPECT_NEAR(t.plates[0].origin[0], -1.6, 1e-5);
  EXPECT_NEAR(t.plates[0].origin[1], 0.7, 1e-5);
  EXPECT_NEAR(t.plates[0].origin[2], 37.5, 1e-5);
  EXPECT_NEAR(t.analog->Get(0, 1), 0.08843, 1e-5);
  EXPECT_NEAR(t.analog->Get(0, 3), -0.08843, 1e-5);
  EXPECT_NEAR(t.analog->Get(0, 1020), -69.59441, 1e-5);
  EXPECT_NEAR(t.analog->Get(0, 1021), -72.24731, 1e-5);
  EXPECT_NEAR(t.analog->Get(1, 0), 0.17762, 1e-5);
  EXPECT_NEAR(t.analog->Get(3, 2), 36.83129, 1e-5);
  EXPECT_NEAR(t.analog->Get(3, 560), 73.66259, 1e-5);
  EXPECT_NEAR(t.analog->Get(3, 561), 0.0, 1e-5);

  const std::string path4 = Sample("sample10", "TYPE-4.C3D");
  TC3DData t4;
  ASSERT_TRUE(t4.ReadC3D(path4.c_str(), true, true, true)) << t4.GetErrorText();
  EXPECT_EQ(t4.analog->GetCols(), 3980);
  ASSERT_NE(t4.plates[0].calMatrix, nullptr);
  EXPECT_EQ(t4.plates[0].calRows, 6);
  EXPECT_EQ(t4.plates[0].calCols, 6);
  // Stored first index fastest: the file's first six values are 1.527, 0.014, 0.046 ...
  EXPECT_NEAR(t4.plates[0].calMatrix[0], 1.527, 1e-4);
  EXPECT_NEAR(t4.plates[0].calMatrix[1], 0.014, 1e-4);
  EXPECT_NEAR(t4.plates[0].calMatrix[3], -4.284, 1e-4);
  EXPECT_NEAR(t4.plates[0].calMatrix[35], 391.879, 1e-3);
  // Calibrated through its matrix (stored first index fastest: the first six values are the
  // column that multiplies the raw Fx channel), the type-4 plate gives the forces of the type-2
  // file of the same trial within a few percent; read row by row it would give Fx and Fy of
  // the wrong sign and size.
  EXPECT_EQ(t4.plates[0].type, 2);
  ASSERT_EQ(t4.analog->GetCols(), t.analog->GetCols());
  for (int c = 0; c < 3; ++c)
    for (int s : {1020, 1021, 1022, 2000}) {
      const double want = t.analog->Get(c, s);
      EXPECT_NEAR(t4.analog->Get(c, s), want, 2.0 + 0.08 * std::fabs(want)) << c << " " << s;
    }
  // Two-plate files.
  for (const char* name : {"type-2a.c3d", "type-4a.c3d"}) {
    SCOPED_TRACE(name);
    TC3DData a;
    ASSERT_TRUE(a.ReadC3D(Sample("sample10", name).c_str(), true, true, true));
    EXPECT_EQ(a.GetPointCount(), 25);
    EXPECT_EQ(a.GetFrameCount(), 360);
    EXPECT_EQ(a.GetChannelCount(), 20);
    EXPECT_FLOAT_EQ(a.GetAnalogRate(), 960.0f);
    EXPECT_EQ(a.plateCount, 2);
  }
}

// The force-plate sample converted to metres (points, corners, origin and the moment channels
// divided by 1000, the point unit "m") gives the forces, moments and centres of pressure of the
// millimetre file.
TEST(C3DSamples, Sample10PlateForcesInMetres) {
  const std::string path = Sample("sample10", "TYPE-2.C3D");
  REQUIRE_SAMPLE(path);
  TC3DData mm, m;
  ASSERT_TRUE(mm.ReadC3D(path.c_str(), true, true, true)) << mm.GetErrorText();
  ASSERT_TRUE(m.ReadC3D(path.c_str(), true, true, true)) << m.GetErrorText();
  for (int row = 0; row < m.points->GetRows(); ++row)
    for (int f = 0; f < m.GetFrameCount(); ++f) m.points->Set(row, f, m.points->Get(row, f) / 1000);
  ASSERT_NE(m.pointUnits, nullptr);
  for (int p = 0; p < m.pointUnits->count; ++p) TC3DData::SetLabelAt("m", p, m.pointUnits);
  ASSERT_EQ(m.GetUnitScale(0), 1.0);
  TForcePlate& plate = m.plates[0];
  for (float& v : plate.corners) v /= 1000;
  for (float& v : plate.origin) v /= 1000;
  for (int c = 3; c < 6; ++c)
    for (int j = 0; j < m.analog->GetCols(); ++j) {
      const int row = plate.channels[c] - 1;
      m.analog->Set(row, j, m.analog->Get(row, j) / 1000);
    }
  int loaded = 0;
  for (int j = 0; j < m.analog->GetCols(); j += 7) {
    TPlateForces a, b;
    ASSERT_TRUE(mm.GetPlateForces(0, j, &a, 10, false));
    ASSERT_TRUE(m.GetPlateForces(0, j, &b, 10, false));
    for (int k = 0; k < 3; ++k) {
      EXPECT_NEAR(b.force[k], a.force[k], 1e-4 * (1 + std::fabs(a.force[k]))) << j;
      EXPECT_NEAR(b.moment[k], a.moment[k], 1e-4 * (1 + std::fabs(a.moment[k]))) << j;
      EXPECT_NEAR(b.centreOfPressure[k], a.centreOfPressure[k], 1e-5) << j;
    }
    if (std::fabs(a.force[2]) > 10) ++loaded;
  }
  EXPECT_GT(loaded, 50);  // the centres of pressure compared include loaded samples
}

// The published plates: Eb015pi and type-2a store ORIGIN as the format defines it (Z negative,
// plate Z into the floor), pc_int and TYPE-2 reversed (their readmes warn of it). Read either
// way, every sensor lies beneath its plate's surface by the origin's depth, and the centre of
// pressure of a loaded sample lies on the surface.
TEST(C3DSamples, PlateSensorsLieBeneathTheSurfaceInEitherSignOfOrigin) {
  const struct {
    const char* set;
    const char* file;
  } files[] = {{"sample01", "Eb015pi.c3d"},
               {"sample02", "pc_int.c3d"},
               {"sample10", "TYPE-2.C3D"},
               {"sample10", "type-2a.c3d"}};
  for (const auto& f : files) {
    SCOPED_TRACE(f.file);
    const std::string path = Sample(f.set, f.file);
    REQUIRE_SAMPLE(path);
    TC3DData t;
    ASSERT_TRUE(t.ReadC3D(path.c_str(), true, true, true)) << t.GetErrorText();
    ASSERT_GT(t.plateCount, 0);
    for (int p = 0; p < t.plateCount; ++p) {
      const TForcePlate& plate = t.plates[p];
      float centre[3];
      GetPlateCentreFromCorners(plate.corners, centre);
      double sensor[3];
      GetPlateMomentPoint(plate.type, plate.corners, plate.origin, sensor);
      // The plates are level to within a few millimetres.
      EXPECT_NEAR(sensor[2], centre[2] - std::fabs(plate.origin[2]), 1.0) << "plate " << p;
      int loaded = 0;
      for (int j = 0; j < t.analog->GetCols(); j += 3) {
        TPlateForces out;
        if (!t.GetPlateForces(p, j, &out, 50, false) || std::fabs(out.force[2]) <= 50) continue;
        ++loaded;
        EXPECT_NEAR(out.centreOfPressure[2] * 1000, centre[2], 1.0) << "plate " << p << " " << j;
      }
      EXPECT_GT(loaded, 0) << "plate " << p;
    }
  }
}
