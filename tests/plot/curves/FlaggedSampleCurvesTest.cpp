// Curves of a trial whose file marks samples not measured while their coordinates hold a place:
// gaps in every marker curve, also through an edit written back.
#include <string>

#include "CurveTestSupport.h"
#include "StoredPointTrial.h"
#include "plot/curves/MarkerCurve.h"
#include "plot/curves/MarkerDistance.h"

using namespace curve_test;

TEST(FlaggedSampleCurves, AreGapsInPositionNormAndDistanceAndStaySoThroughAWriteBack) {
  const c3dtest::StoredPointTrial t = c3dtest::MovingAStandingB(
      true, {{10, 20, 30, 0x0102}, {4000, 50, 60, -1}, {12, 22, 32, 0x0102}},
      {100, 200, 300, 0x0101});
  c3dtest::TempDir dir;
  shapeC3D source;
  ASSERT_TRUE(source.Load(c3dtest::WriteStoredPointTrial(dir.File("flagged.c3d"), t)));

  MyMarkerCurve x(&source, 0, 0, 1, false, 0), norm(&source, 0, 3, 1, false, 0);
  MyMarkerDistance distance(&source, 0, 1, 3, 0, 1);
  x.SetUnit(1);
  norm.SetUnit(1);
  EXPECT_NEAR(x.GetY(0), 10, 1e-3);
  EXPECT_EQ(x.GetY(1), 0);
  EXPECT_NEAR(x.GetY(2), 12, 1e-3);
  EXPECT_EQ(norm.GetY(1), 0);
  EXPECT_GT(distance.GetY(0), 0);
  EXPECT_EQ(distance.GetY(1), 0);

  EditData on(true);
  ASSERT_TRUE(x.AddOffsetY(0.25, true));
  EXPECT_EQ(x.GetY(1), 0);
  EXPECT_LT(source.data->points->Get(3, 1), 0);             // still marked
  EXPECT_NEAR(source.data->points->Get(0, 1), 4000, 0.05);  // kept for a save
}
