// TDataFile: file types, load and save dispatch, editing, crop and bounds.
#include <gtest/gtest.h>

#include <cstring>

#include "C3DFile/DataFile.h"
#include "C3DTestFiles.h"

using c3dtest::ReadBytes;
using c3dtest::TempDir;

// Drives TDataFile through small in-memory trials and a few temporary files. The shape constructor
// takes points, frames, point rate, channels, analog samples per frame and dimension; the tests
// then fill the matrices directly, one row per coordinate or channel and one column per frame or
// sample. Numbering differs between calls: point labels, removals and searches count from 0,
// channel labels and trajectories from 1.
TEST(DataFile, DetectTypeByExtension) {
  struct Case {
    const char* path;
    int type;
    int result;
  };
  // A result of 1 marks a name that was not recognised and fell back to text, type 1; .txt has the
  // same type with result 0. Extensions match in either case, but the c# prefix counts only in
  // lower case.
  const Case cases[] = {{"walk.trc", 9, 0},   {"walk.tr1", 0, 0},     {"walk.txt", 1, 0},
                        {"walk.csv", 1, 1},   {"dir/WALK.C3D", 2, 0}, {"c#walk.dat", 8, 0},
                        {"C#walk.dat", 1, 1}, {"a.rah", 3, 0},        {"a.Emg", 4, 0},
                        {"a.cme", 6, 0},      {"a.MDF", 7, 0},        {"a.taf", 10, 0},
                        {"a.bvh", 11, 0},     {"noext", 1, 1}};
  TDataFile d;
  for (const Case& c : cases) {
    EXPECT_EQ(d.DetectType(c.path), c.result) << c.path;
    EXPECT_EQ(d.fileType, c.type) << c.path;
  }
}

TEST(DataFile, ShapeConstructorAndEditing) {
  TDataFile d(2, 100, 100.0f, 0, 0, 2);
  // A dimension of 2 was asked for and is raised to 3.
  EXPECT_EQ(d.dimension, 3);
  EXPECT_EQ(d.GetPointCount(), 2);
  char text[256];
  d.GetPointLabel(text, 1);
  EXPECT_STREQ(text, "M2");
  EXPECT_FALSE(d.IsModified());

  ASSERT_TRUE(d.AddChannel("EMG"));
  // With no analog data yet, the first channel creates it at one sample per frame: 100 columns at
  // the point rate.
  EXPECT_EQ(d.GetChannelCount(), 1);
  EXPECT_EQ(d.analog->GetCols(), 100);
  EXPECT_EQ(d.GetAnalogRate(), 100.0f);
  // The call without a unit appends the channel number, EMG to EMG1; the call with one keeps the
  // label as given.
  d.GetChannelLabel(text, 1);
  EXPECT_STREQ(text, "EMG1");
  ASSERT_TRUE(d.AddChannel("Force", "N", "vertical"));
  d.GetChannelLabel(text, 2);
  EXPECT_STREQ(text, "Force");
  d.GetChannelUnit(text, 2);
  EXPECT_STREQ(text, "N");
  EXPECT_TRUE(d.IsModified());

  ASSERT_TRUE(d.AddPoint("HEEL", "mm", "heel marker"));
  EXPECT_EQ(d.GetPointCount(), 3);
  EXPECT_EQ(d.FindPoint("  heel "), 2);
  d.GetPointDescription(text, 2);
  EXPECT_STREQ(text, "heel marker");
  ASSERT_TRUE(d.RenamePoint(0, "TOE", nullptr, nullptr));
  ASSERT_TRUE(d.RemovePoint(1));
  EXPECT_EQ(d.GetPointCount(), 2);
  EXPECT_EQ(d.FindPoint("HEEL"), 1);
  EXPECT_FALSE(d.RemovePoint(2));
  ASSERT_TRUE(d.RemoveChannel(0));
  EXPECT_EQ(d.FindChannel("force"), 0);

  TDataFile empty(0, 0, 100.0f, 0, 0, 3);
  EXPECT_FALSE(empty.AddPoint("X"));
}

TEST(DataFile, AddedPointTakesTheLabelAfterThePoints) {
  // Two points and a third, unused label, as a C3D file may name more points than it stores.
  TDataFile d(2, 4, 100.0f, 0, 0, 3);
  TC3DData::SetLabelAt("SPARE", 2, d.pointLabels);
  ASSERT_TRUE(d.AddPoint("MID"));
  EXPECT_EQ(d.GetPointCount(), 3);
  EXPECT_EQ(d.FindPoint("MID"), 2);
  char text[256];
  d.GetPointLabel(text, 2);
  EXPECT_STREQ(text, "MID");
  // FindPoint searches the labels, not the stored points, so it can return an index past the last
  // point: 3 here, with three points.
  EXPECT_EQ(d.FindPoint("SPARE"), 3);
  // Fewer labels than points: the gap is filled, the new label still names the new point.
  TDataFile few(3, 4, 100.0f, 0, 0, 3);
  few.pointLabels->Remove(2);
  few.pointLabels->Remove(1);
  ASSERT_TRUE(few.AddPoint("MID"));
  EXPECT_EQ(few.FindPoint("MID"), 3);
}

TEST(DataFile, CropKeepsTheWindowAndItsAnalogSamples) {
  TDataFile d(1, 100, 100.0f, 1, 10, 3);
  for (int f = 0; f < 100; ++f) d.points->Set(0, f, f);
  for (int s = 0; s < 1000; ++s) d.analog->Set(0, s, s);
  d.AddEvent(15, "HS");
  d.AddEvent(50, "TO");
  d.Crop(10, 5);  // nothing, but modified
  EXPECT_EQ(d.GetFrameCount(), 100);
  d.SetModified(false);
  // Both ends are kept: frames 10 to 19 make 10 frames, and at 10 samples per frame the analog
  // part is samples 100 to 199. Events are rebased, 15 - 10 = 5, and one outside the window is no
  // longer found.
  d.Crop(10, 19);
  EXPECT_TRUE(d.IsModified());
  ASSERT_EQ(d.GetFrameCount(), 10);
  EXPECT_EQ(d.points->Get(0, 0), 10.0);
  ASSERT_EQ(d.analog->GetCols(), 100);
  EXPECT_EQ(d.analog->Get(0, 0), 100.0);
  EXPECT_EQ(d.analog->Get(0, 99), 199.0);
  EXPECT_EQ(d.GetEventFrame("HS"), 5);
  EXPECT_EQ(d.GetEventFrame("TO"), -1);
}

TEST(DataFile, BoundsAndTrajectory) {
  TDataFile d(2, 10, 100.0f, 0, 0, 3);
  for (int f = 0; f < 10; ++f) {
    d.points->Set(0, f, 100.0), d.points->Set(1, f, -50.0), d.points->Set(2, f, 20.0 + f);
  }
  float box[6];
  ASSERT_TRUE(d.GetBounds(box, 6, false));
  const float want[6] = {0, 100, -50, 0, 0, 29};  // the origin is always inside (point 1 at X 0)
  for (int i = 0; i < 6; ++i) EXPECT_EQ(box[i], want[i]) << i;
  EXPECT_FALSE(d.GetBounds(box, 5, false));
  // The true flag makes the box a cube of the longest side, here X with 100. Y spans -50 to 0, so
  // it becomes -75 to 25, while Z runs up from its lowest value, 0, to 100.
  ASSERT_TRUE(d.GetBounds(box, 6, true));
  EXPECT_EQ(box[0], 0.0f);
  EXPECT_EQ(box[1], 100.0f);
  EXPECT_EQ(box[2], -75.0f);  // centre -25 +/- 50
  EXPECT_EQ(box[5], 100.0f);  // anchored at the lowest Z

  Matrix2D out(3, 10), wrong(4, 10);
  d.GetTrajectory(0, &out, false);  // points are 1-based here
  EXPECT_EQ(out.Get(0, 0), 0.0);
  // The true flag swaps Y and Z: row 1 gets Z, 20 + 3 = 23, and row 2 gets Y, -50.
  d.GetTrajectory(1, &out, true);
  EXPECT_EQ(out.Get(0, 3), 100.0);
  EXPECT_EQ(out.Get(1, 3), 23.0);
  EXPECT_EQ(out.Get(2, 3), -50.0);
  d.GetTrajectory(1, &wrong, false);
  EXPECT_EQ(wrong.Get(0, 0), 0.0);
}

TEST(DataFile, LoadSaveAndSaveAsDispatch) {
  TempDir dir;
  const std::string path = dir.File("walk.c3d");
  TDataFile shape(3, 20, 50.0f, 2, 4, 3);
  // Row 7 is coordinate 1 of point 2, 2 * 3 + 1. The C3D read uses five rows per point, so the
  // value comes back in row 11.
  shape.points->Set(7, 19, 12.5);
  shape.analog->Set(1, 79, -3.0);
  ASSERT_TRUE(shape.SaveAs(path.c_str(), kTypeC3D)) << shape.GetErrorText();
  EXPECT_EQ(shape.path, nullptr);  // SaveAs keeps the trial's path

  TDataFile d(path.c_str(), false);
  ASSERT_EQ(d.fileType, kTypeC3D);
  EXPECT_EQ(d.dimension, 5);  // read with camera masks
  EXPECT_EQ(d.GetPointCount(), 3);
  EXPECT_EQ(d.points->Get(2 * 5 + 1, 19), 12.5);
  EXPECT_EQ(d.analog->Get(1, 79), -3.0);
  EXPECT_EQ(d.loadedPointCount, 3);
  EXPECT_EQ(d.windowLast, 20);
  EXPECT_FALSE(d.IsModified());
  char name[256];
  d.GetFileName(name);
  EXPECT_STREQ(name, "walk.c3d");
  ASSERT_NE(d.formatText, nullptr);
  EXPECT_STREQ(d.formatText, "Format Intel Float");

  // Save over the file the trial came from; the manufacturer group names this program.
  d.points->Set(0, 0, 99.0);
  d.SetModified(true);
  ASSERT_TRUE(d.Save()) << d.GetErrorText();
  EXPECT_FALSE(d.IsModified());
  TDataFile again(path.c_str(), false);
  EXPECT_EQ(again.points->Get(0, 0), 99.0);
  ASSERT_NE(again.FindGroup("MANUFACTURER"), nullptr);
  const TC3DParam* software = again.FindGroup("MANUFACTURER")->FindParam("SOFTWARE");
  ASSERT_NE(software, nullptr);
  EXPECT_EQ(std::string(software->charData, size_t(software->elementCount)), "Halvorn");

  // A failing load empties the trial and says why in its message, not on standard output.
  testing::internal::CaptureStdout();
  const std::string emg = dir.File("trial.emg");
  c3dtest::WriteBytes(emg, {1, 2, 3});
  // This object still holds the trial loaded above, so the checks below show that a failed load
  // discards the old data.
  EXPECT_FALSE(again.Load(emg.c_str(), kTypeDetect, true));
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
  EXPECT_STREQ(again.GetErrorText(),
               "trial.emg: An EMG file holds analog data only: attach it to a trial");
  EXPECT_FALSE(again.HasPoints());
  EXPECT_FALSE(again.Save());
  TDataFile failed(emg.c_str());
  EXPECT_EQ(failed.fileType, kTypeText);

  // Types without a writer yet answer false and write nothing.
  const std::string mat = dir.File("walk.mat");
  // The type argument decides, not the extension: SaveAs can write MAT files, but not as type 7.
  EXPECT_FALSE(d.SaveAs(mat.c_str(), 7));
  EXPECT_TRUE(ReadBytes(mat).empty());
}
