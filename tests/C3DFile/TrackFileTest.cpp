// A track read as a whole: the track, the analog file beside it and the calibration file of
// its folder, found whatever the case of their names, without changing the working directory.
#include <gtest/gtest.h>
#include <unistd.h>

#include <string>

#include "C3DFile/DataFile.h"
#include "TrackFixture.h"

namespace {

using track_test::Anc;
using track_test::ScratchFolder;
using track_test::TrbWriter;

// One marker in two frames at rate 100. The file numbers its frames from 1, the trial from 0, so
// they become frames 0 and 1.
const std::string kTrc =
    "PathFileType\t4\t(X/Y/Z)\twalk.trc\n"
    "DataRate\tNumFrames\tNumMarkers\t\n"
    "100\t2\t1\t\n"
    "Frame#\tTime\tHeel\t\t\t\n"
    "\t\tX1\tY1\tZ1\n"
    "1\t0.00\t1\t2\t3\n"
    "2\t0.01\t4\t5\t6\n";

// Six force channels of plate 1 and an EMG channel, two samples; BitDepth 16 (factor -1).
Anc PlateAnc() {
  Anc anc;
  anc.duration = "0.001";
  anc.bits = 16;
  anc.names = {"Fx1", "Fy1", "Fz1", "Mx1", "My1", "Mz1", "EMG"};
  anc.ranges.assign(7, "500");  // (500 x 2 / 1000) / 2^16 = 1 / 65536
  // The first number of each line is the time. Channel c of sample s then holds 7s + c + 1, so
  // channel 2 of sample 1 is 10.
  anc.samples = "0\t1\t2\t3\t4\t5\t6\t7\n0.001\t8\t9\t10\t11\t12\t13\t14\n";
  return anc;
}

const std::string kCal =
    "1\n5 60 40\n1 0 0 0\n0 1 0 0\n0 0 1 0\n0 0 0 1\n0 0 0\n30 20 0\n"
    "1 0 0\n0 1 0\n0 0 1\n";

std::string WorkingDirectory() {
  char buffer[4096];
  return getcwd(buffer, sizeof buffer) ? buffer : "";
}

TEST(TrackFile, TrcWithAnalogAndCalibrationFromItsFolder) {
  ScratchFolder dir;
  // The base names differ in case as well as the extensions, so a lookup by the exact name would
  // miss the analog file where case matters.
  dir.Write("Walk.TRC", kTrc);
  dir.Write("WALK.anc", PlateAnc().Text());
  dir.Write("Lab.CAL", kCal);
  const std::string before = WorkingDirectory();
  TDataFile trial;
  ASSERT_TRUE(trial.ReadTrackFile(dir.File("Walk.TRC").c_str()));
  EXPECT_EQ(WorkingDirectory(), before);

  EXPECT_EQ(trial.GetPointCount(), 1);
  EXPECT_EQ(trial.firstFrame, 0);
  EXPECT_EQ(trial.lastFrame, 1);
  ASSERT_EQ(trial.GetChannelCount(), 7);
  EXPECT_TRUE(trial.board16Bit);
  EXPECT_EQ(trial.analog->Get(2, 1), -10.0 / 65536);  // force channel negated
  EXPECT_EQ(trial.analog->Get(6, 1), 14.0 / 65536);   // EMG as read
  ASSERT_EQ(trial.plateCount, 1);
  // Four corners with three coordinates each, one after the other.
  float corners[12];
  ASSERT_TRUE(trial.GetPlateCorners(0, corners));
  EXPECT_FLOAT_EQ(corners[0], 600);
  EXPECT_FLOAT_EQ(corners[2], -25);
}

TEST(TrackFile, LoadsThroughTheDataFile) {
  ScratchFolder dir;
  dir.Write("walk.TRC", kTrc);
  dir.Write("walk.anc", PlateAnc().Text());
  // The constructor loads the file itself and has to recognise the track by its upper-case
  // extension.
  TDataFile trial(dir.File("walk.TRC").c_str());
  EXPECT_EQ(trial.fileType, kTypeTrack);
  ASSERT_TRUE(trial.HasPoints());
  EXPECT_EQ(trial.GetFrameCount(), 2);
  EXPECT_EQ(trial.GetChannelCount(), 7);
  char path[256];
  trial.GetPath(path);
  EXPECT_EQ(path, dir.File("walk.TRC"));
}

TEST(TrackFile, ForceChannelsScaledWithoutCalibrationFile) {
  ScratchFolder dir;
  dir.Write("walk.trc", kTrc);
  Anc anc = PlateAnc();
  anc.bits = 12;
  dir.Write("walk.anc", anc.Text());
  TDataFile trial;
  ASSERT_TRUE(trial.ReadTrackFile(dir.File("walk.trc").c_str()));
  EXPECT_EQ(trial.plateCount, 0);
  // The first Fx sample is 1 and its range gives 500 * 2 / 1000 = 1, divided by 2^12 steps. At 12
  // bits the force factor is -25 instead of the -1 used at 16 bits.
  EXPECT_DOUBLE_EQ(trial.analog->Get(0, 0), -25 * 1.0 / 4096);
}

TEST(TrackFile, FewerThanSixChannelsAreNotForcePlates) {
  ScratchFolder dir;
  dir.Write("walk.trc", kTrc);
  Anc anc = PlateAnc();
  // Only the names are cut; ranges and sample lines keep seven values. Five channels cannot make
  // up a plate, so the calibration file adds none and the first value keeps its sign.
  anc.names.resize(5);
  dir.Write("walk.anc", anc.Text());
  dir.Write("lab.cal", kCal);
  TDataFile trial;
  ASSERT_TRUE(trial.ReadTrackFile(dir.File("walk.trc").c_str()));
  EXPECT_EQ(trial.plateCount, 0);
  EXPECT_EQ(trial.analog->Get(0, 0), 1.0 / 65536);
}

TEST(TrackFile, TrbFallsBackOnTheAnalogFile) {
  ScratchFolder dir;
  TrbWriter trb;
  // Frames 1 and 2 of the file give lastFrame 1, as for a text track.
  trb.Marker(1, "Heel").Data().Frame(1, {{1, 1, 2, 3, 0}}).Frame(2, {{1, 4, 5, 6, 0}});
  dir.Write("walk.trb", trb.Text());
  dir.Write("walk.anc", PlateAnc().Text());
  TDataFile trial;
  ASSERT_TRUE(trial.ReadTrackFile(dir.File("walk.trb").c_str()));
  EXPECT_EQ(trial.lastFrame, 1);
  EXPECT_EQ(trial.GetChannelCount(), 7);
}

TEST(TrackFile, NothingIsAttachedToATrackThatDoesNotRead) {
  ScratchFolder dir;
  // A header that declares 0 frames makes the read fail.
  dir.Write("walk.trc", "PathFileType\t4\nNumFrames\t\n0\t\n");
  dir.Write("walk.anc", PlateAnc().Text());
  // Holds a valid track text, so the refusal can only come from the extension.
  dir.Write("walk.txt", kTrc);
  TDataFile trial;
  EXPECT_FALSE(trial.ReadTrackFile(dir.File("walk.trc").c_str()));
  EXPECT_FALSE(trial.ReadTrackFile(dir.File("walk.txt").c_str()));
  // The analog file beside the track is readable, yet it must not be loaded once the track itself
  // has failed.
  EXPECT_EQ(trial.analog, nullptr);
  EXPECT_EQ(trial.points, nullptr);
}

}  // namespace
