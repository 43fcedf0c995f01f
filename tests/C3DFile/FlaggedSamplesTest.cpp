// Samples a C3D file marks not measured (residual word below 0) whatever their coordinates
// hold: missing to every reader of the trial, their coordinates kept through a save, and the
// residual kept coherent where a coordinate is written.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "C3DFile/DataFile.h"
#include "StoredPointTrial.h"

using c3dtest::StoredPointTrial;

namespace {

// Two points over three frames. A: measured at frame 0 (mask 1, residual 2 steps), flagged
// with coordinates 4 m off at frame 1, flagged at the origin at frame 2. B: measured throughout.
StoredPointTrial TwoPoints(bool floatData) {
  return c3dtest::MovingAStandingB(floatData,
                                   {{10, 20, 30, 0x0102}, {3000, 50, 60, -1}, {0, 0, 0, -1}},
                                   {100, 200, 300, 0x0104});
}

}  // namespace

TEST(FlaggedSamples, AreMissingWhateverTheirCoordinatesAndKeepThemThroughASave) {
  for (bool floatData : {true, false}) {
    SCOPED_TRACE(floatData ? "float file" : "integer file");
    c3dtest::TempDir dir;
    TDataFile trial(
        c3dtest::WriteStoredPointTrial(dir.File("flagged.c3d"), TwoPoints(floatData)).c_str());
    ASSERT_EQ(trial.GetPointCount(), 2);
    ASSERT_EQ(trial.GetFrameCount(), 3);
    struct Expect {
      int point, frame;
      bool missing;
      double x;  // as users meet it
    };
    for (const Expect& e : {Expect{0, 0, false, 10},
                            {0, 1, true, 0},
                            {0, 2, true, 0},
                            {1, 0, false, 100},
                            {1, 1, false, 100}}) {
      SCOPED_TRACE(testing::Message() << "point " << e.point << " frame " << e.frame);
      EXPECT_EQ(trial.SampleMissing(e.point, e.frame), e.missing);
      EXPECT_DOUBLE_EQ(trial.Coordinate(e.point, 0, e.frame), e.x);
    }
    // The flagged sample keeps what the file holds, for a save.
    const int d = trial.GetDimension();
    EXPECT_NEAR(trial.points->Get(0, 1), 3000, 0.05);
    EXPECT_LT(trial.points->Get(3, 1), 0);
    EXPECT_LT(trial.Coordinate(0, 3, 1), 0);  // the residual reads as stored

    const std::string copy = dir.File("copy.c3d");
    ASSERT_TRUE(trial.SaveAs(copy.c_str(), kTypeC3D));
    const std::vector<uint8_t> bytes = c3dtest::ReadBytes(copy);
    const std::vector<float> kept = c3dtest::FloatSampleOfFile(bytes, 0, 1);
    ASSERT_EQ(kept.size(), 4u);
    EXPECT_NEAR(kept[0], 3000, 0.05);
    EXPECT_NEAR(kept[1], 50, 0.05);
    EXPECT_LT(kept[3], 0);
    EXPECT_GE(c3dtest::FloatSampleOfFile(bytes, 0, 0)[3], 0);
    TDataFile reread(copy.c_str());
    EXPECT_TRUE(reread.SampleMissing(0, 1));
    EXPECT_FALSE(reread.SampleMissing(0, 0));
    EXPECT_EQ(d, reread.GetDimension());
  }
}

TEST(FlaggedSamples, WritingACoordinateKeepsTheResidualCoherent) {
  c3dtest::TempDir dir;
  TDataFile trial(c3dtest::WriteStoredPointTrial(dir.File("flagged.c3d"), TwoPoints(true)).c_str());
  const int d = trial.GetDimension();
  ASSERT_GE(d, 4);

  // The invalid value written into a gap leaves it as it was, its coordinates kept.
  trial.SetCoordinate(0, 0, 1, trial.invalidValue);
  EXPECT_TRUE(trial.SampleMissing(0, 1));
  EXPECT_EQ(trial.points->Get(1, 1), 50);

  // A value fills the gap: the sample is measured from nothing but what is written.
  trial.SetCoordinate(0, 0, 1, 7);
  EXPECT_FALSE(trial.SampleMissing(0, 1));
  EXPECT_EQ(trial.Coordinate(0, 0, 1), 7);
  EXPECT_EQ(trial.Coordinate(0, 1, 1), trial.invalidValue);
  EXPECT_EQ(trial.points->Get(3, 1), 0);

  // Clearing every coordinate of a measured sample marks it not measured.
  for (int k = 0; k < 3; ++k) trial.SetCoordinate(1, k, 0, trial.invalidValue);
  EXPECT_TRUE(trial.SampleMissing(1, 0));
  EXPECT_LT(trial.points->Get(d + 3, 0), 0);
  // One coordinate cleared is not a gap.
  trial.SetCoordinate(1, 0, 2, trial.invalidValue);
  EXPECT_FALSE(trial.SampleMissing(1, 2));

  const std::string copy = dir.File("edited.c3d");
  ASSERT_TRUE(trial.SaveAs(copy.c_str(), kTypeC3D));
  TDataFile reread(copy.c_str());
  EXPECT_FALSE(reread.SampleMissing(0, 1));
  EXPECT_EQ(reread.Coordinate(0, 0, 1), 7);
  EXPECT_TRUE(reread.SampleMissing(1, 0));
  const std::vector<float> cleared = c3dtest::FloatSampleOfFile(c3dtest::ReadBytes(copy), 1, 0);
  ASSERT_EQ(cleared.size(), 4u);
  EXPECT_LT(cleared[3], 0);  // another reader sees no marker at the origin
}

// The fourth row of a trial that was not read from C3D is no residual: nothing there hides a
// sample.
TEST(FlaggedSamples, OnlyAC3DTrialsResidualMarksAGap) {
  TDataFile trial(1, 2, 100, 0, 0, 4);
  for (int k = 0; k < 3; ++k) trial.points->Set(k, 0, 1.0 + k);
  trial.points->Set(3, 0, -0.5);
  EXPECT_FALSE(trial.SampleMissing(0, 0));
  EXPECT_EQ(trial.Coordinate(0, 1, 0), 2);
  trial.SetCoordinate(0, 0, 0, 4);
  EXPECT_EQ(trial.points->Get(3, 0), -0.5);
}

// Exported tables write a flagged sample as the gap those formats know: the invalid value.
TEST(FlaggedSamples, AreGapsInExportedTables) {
  c3dtest::TempDir dir;
  TDataFile trial(c3dtest::WriteStoredPointTrial(dir.File("flagged.c3d"), TwoPoints(true)).c_str());
  for (const auto& [name, type] :
       {std::pair<const char*, int>{"table.txt", kTypeText}, {"table.trt", kTypeTrt}}) {
    SCOPED_TRACE(name);
    const std::string table = dir.File(name);
    ASSERT_TRUE(trial.SaveAs(table.c_str(), type)) << trial.GetErrorText();
    TDataFile exported(table.c_str());
    ASSERT_EQ(exported.GetFrameCount(), 3);
    EXPECT_NEAR(exported.points->Get(0, 0), 10, 1e-4);
    for (int k = 0; k < 3; ++k) EXPECT_EQ(exported.points->Get(k, 1), 0) << k;
  }
}
