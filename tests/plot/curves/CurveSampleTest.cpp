// Curves of a published walk (sample01 Eb015pi.c3d, millimetres): a marker in metres and in
// millimetres, and its analog channels' labels and values.
#include <cstring>
#include <filesystem>

#include "CurveTestSupport.h"
#include "plot/curves/AnalogCurves.h"
#include "plot/curves/MarkerCurve.h"

using namespace curve_test;

namespace {

TEST(CurveSample, WalkMarkerAndChannels) {
  const std::filesystem::path path =
      std::filesystem::path(VARODYN_SHARED_DATA) / "c3d" / "sample01" / "Eb015pi.c3d";
  if (!std::filesystem::exists(path)) GTEST_SKIP() << "no sample data at " << path;
  CurrentTrialSettings().modelAutoLoad = false;
  shapeC3D source;
  ASSERT_TRUE(source.Load(path.string()));
  int rft1 = -1;
  for (int p = 0; p < source.data->GetPointCount() && rft1 < 0; ++p) {
    char label[256];
    if (source.data->GetPointLabel(label, p) >= 0 && std::strcmp(label, "RFT1") == 0) rft1 = p;
  }
  ASSERT_GE(rft1, 0);
  MyMarkerCurve x(&source, rft1, 0, 1000, false, 0);
  x.SetUnit(1);
  EXPECT_NEAR(x.GetY(0), 0.2485833, 5e-8);
  x.SetUnit(1000);
  EXPECT_NEAR(x.GetY(0), 248.5833, 5e-5);

  MyAnalogCurve channel16(&source, 15, 1, 0), channel1(&source, 0, 1, 0);
  EXPECT_EQ(channel16.GetLabel(), "CH16");
  EXPECT_NEAR(channel1.GetY(1), -25.8, 1e-5);
}

}  // namespace
