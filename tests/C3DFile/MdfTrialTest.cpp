// CODA motion files loaded into a trial through TDataFile::Load: points, settings range,
// analog channels with their plate labels and signs, force plates.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "C3DFile/DataFile.h"
#include "C3DFile/LabelList.h"
#include "CodaMdfFixture.h"
#include "FormatFixture.h"
#include "ScratchFolder.h"

namespace {

using namespace mdf_test;
using Scratch = c3d_test::ScratchFolder;

using format_test::Label;

// n markers of two frames; marker m (1-based) is at (m, 10 m, 100 m) + frame.
std::string MarkersFile(int n, const char* comment) {
  MdfBuilder b(2, 0);
  if (comment) b.Add(kComment, {TextItem(comment)});
  std::vector<std::string> items;
  std::vector<std::string> names;
  for (int m = 1; m <= n; ++m) {
    items.push_back(MarkerItem(2, {float(m), float(10 * m), float(100 * m), float(m + 1),
                                   float(10 * m + 1), float(100 * m + 1)}));
    names.push_back(TextItem("M" + std::to_string(m)));
  }
  b.Add(kMarkers, items).Add(kMarkerName, names).Add(kMarkerRate, {WordItem(120)});
  return b.Bytes();
}

TEST(MdfTrial, SettingsRangeIsKeptWithinTheMarkers) {
  const struct {
    const char* range;  // null: no settings file
    int first, last;
  } cases[] = {
      {nullptr, 1, 8}, {"3-5", 3, 5},
      {"6-12", 6, 8},  {"0-0", 1, 8},  // a start below 1 is 1, an end below 1 the marker count
      {"5-3", 1, 8},                   // ranges that miss the markers do not describe this file
      {"10-12", 1, 8},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.range ? c.range : "no settings");
    Scratch dir;
    const std::string path = dir.Write("Walk.MDF", MarkersFile(8, "CODA/MPX30 system"));
    if (c.range)
      dir.Write("Trial.STP", std::string("[Acquisition]\r\nMarkers=") + c.range + "\r\n");
    TDataFile trial;
    ASSERT_TRUE(trial.Load(path.c_str(), kTypeDetect, true));
    EXPECT_EQ(trial.fileType, kTypeMdf);
    EXPECT_STREQ(trial.formatText, "MPX30");
    EXPECT_EQ(trial.dimension, 3);
    EXPECT_FLOAT_EQ(trial.pointRate, 120);
    EXPECT_EQ(trial.firstFrame, 0);
    EXPECT_EQ(trial.lastFrame, 1);
    const int count = c.last - c.first + 1;
    ASSERT_EQ(trial.points->rows, 3 * count);
    ASSERT_EQ(trial.points->cols, 2);
    ASSERT_EQ(trial.pointLabels->count, count);
    for (int k = 0; k < count; ++k) {
      const int m = c.first + k;
      EXPECT_EQ(trial.pointLabels->items[k]->id, m);
      EXPECT_EQ(Label(trial.pointLabels, k), "M" + std::to_string(m));
      EXPECT_DOUBLE_EQ(trial.points->Get(3 * k, 0), m);
      EXPECT_DOUBLE_EQ(trial.points->Get(3 * k + 1, 1), 10 * m + 1);
      EXPECT_DOUBLE_EQ(trial.points->Get(3 * k + 2, 0), 100 * m);
    }
    EXPECT_EQ(trial.analog, nullptr);
  }
}

TEST(MdfTrial, ForceChannelLabelsAndSignsFollowThePlateMaker) {
  // Two plates' worth of force channels (capacity 3) and one EMG channel; channel c stores the
  // word 20 (c + 1), i.e. (c + 1) after the default force scale of 0.05.
  std::vector<std::string> force;
  for (int c = 0; c < 16; ++c) force.push_back(ChannelItem({20 * (c + 1), 0, 40}));
  const struct {
    const char* maker;  // null: no plate records
    std::vector<std::string> labels;
    std::vector<double> factors;  // for channels 0 .. 7
    int plateType;
  } cases[] = {
      {"AMTI OR6-7",
       {"Fx1", "Fy1", "Fz1", "Mx1", "My1", "Mz1", "Xp1", "Yp1", "Fx2", "Yp2"},
       {-1, -1, -1, -1000, -1000, -1000, -1, -1},
       2},
      {"Other maker",
       {"FX121", "FX341", "FX141", "FX231", "FZ11", "FZ21", "FZ31", "FZ41", "FX122", "FZ42"},
       {-1, -1, -1, -1, -1, -1, -1, -1},
       3},
      {nullptr,
       {"Channel#1-1", "Channel#2-1", "Channel#3-1", "Channel#4-1", "Channel#5-1", "Channel#6-1",
        "Channel#7-1", "Channel#8-1", "Channel#1-2", "Channel#8-2"},
       {1, 1, 1, 1, 1, 1, 1, 1},
       0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.maker ? c.maker : "no plates");
    MdfBuilder b(3, 0);
    b.Add(kMarkers, {MarkerItem(3, {1, 2, 3})});  // one frame of one marker
    b.Add(kForce, force).Add(kForceRate, {WordItem(600)});
    b.Add(kEmg, {ChannelItem({1000, 2000})}).Add(kEmgName, {TextItem("TibAnt")});
    if (c.maker) {
      b.Add(kMaker, {MakerItem(c.maker), MakerItem(c.maker)});
      b.Add(kOrigin, {XyzItem(0, 0, -40), XyzItem(600, 0, -40)});
      b.Add(kCorner, {XyzItem(1, 1, 1), XyzItem(2, 2, 2), XyzItem(3, 3, 3), XyzItem(4, 4, 4),
                      XyzItem(5, 5, 5), XyzItem(6, 6, 6), XyzItem(7, 7, 7), XyzItem(8, 8, 8)});
    }
    Scratch dir;
    TDataFile trial;
    ASSERT_TRUE(trial.Load(dir.Write("w.mdf", b.Bytes()).c_str(), kTypeDetect, true));
    ASSERT_NE(trial.analog, nullptr);
    EXPECT_FLOAT_EQ(trial.analogRate, 600);
    EXPECT_EQ(trial.analog->rows, 17);
    EXPECT_EQ(trial.analog->cols, 3);
    const int shown[10] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 15};
    for (int i = 0; i < 10; ++i) EXPECT_EQ(Label(trial.analogLabels, shown[i]), c.labels[i]);
    for (int ch = 0; ch < 8; ++ch) {
      EXPECT_NEAR(trial.analog->Get(ch, 0), (ch + 1) * c.factors[ch], 1e-9) << ch;
      EXPECT_NEAR(trial.analog->Get(ch + 8, 2), 2 * c.factors[ch], 1e-9) << ch + 8;
    }
    // The EMG channel follows the force channels: id 17, default scale 1.842e-6.
    EXPECT_EQ(Label(trial.analogLabels, 16), "TibAnt");
    EXPECT_EQ(trial.analogLabels->items[16]->id, 17);
    EXPECT_NEAR(trial.analog->Get(16, 1), 2000 * 1.842e-6, 1e-9);
    EXPECT_EQ(trial.analog->Get(16, 2), 0);  // beyond the EMG channel's own two samples

    if (!c.maker) {
      EXPECT_EQ(trial.plateCount, 0);
      continue;
    }
    ASSERT_EQ(trial.plateCount, 2);
    int channels[8];
    int n = 0;
    ASSERT_TRUE(trial.GetPlateChannels(1, channels, &n));
    EXPECT_EQ(n, c.plateType == 3 ? 8 : 6);
    EXPECT_EQ(channels[0], 8);  // 0-based rows 8 .. of the second plate
    EXPECT_EQ(channels[n - 1], 8 + n - 1);
    EXPECT_EQ(trial.GetPlateType(0), c.plateType);
    // Version 3 without resolution: geometry as stored; the file's first corner comes last.
    float corners[12];
    ASSERT_TRUE(trial.GetPlateCorners(1, corners));
    const float expected[12] = {6, 6, 6, 7, 7, 7, 8, 8, 8, 5, 5, 5};
    for (int i = 0; i < 12; ++i) EXPECT_FLOAT_EQ(corners[i], expected[i]) << i;
    float* origins = trial.GetPlateOrigins();
    EXPECT_FLOAT_EQ(origins[3], 600);
    EXPECT_FLOAT_EQ(origins[5], -40);
    delete[] origins;
  }
}

TEST(MdfTrial, PlatesWhoseChannelsAreMissingAreLeftOut) {
  // Two plate records but only one plate's force channels: channels 9 .. 16 would be the EMG
  // rows that follow.
  MdfBuilder b(3, 0);
  std::vector<std::string> force(8, ChannelItem({20}));
  std::vector<std::string> emg(8, ChannelItem({1000}));
  b.Add(kMarkers, {MarkerItem(3, {1, 2, 3})}).Add(kForce, force).Add(kEmg, emg);
  b.Add(kMaker, {MakerItem("AMTI"), MakerItem("AMTI")});
  Scratch dir;
  TDataFile trial;
  ASSERT_TRUE(trial.Load(dir.Write("w.mdf", b.Bytes()).c_str(), kTypeDetect, true));
  EXPECT_EQ(trial.analog->rows, 16);
  EXPECT_EQ(trial.plateCount, 1);
}

TEST(MdfTrial, ChannelsWithoutMarkersGiveOneEmptyPoint) {
  MdfBuilder b(2, 0);
  b.Add(kForce, {ChannelItem({1, 2, 3, 4, 5})}).Add(kForceRate, {WordItem(500)});
  b.Add(kMarkerRate, {WordItem(100)});
  Scratch dir;
  TDataFile trial;
  ASSERT_TRUE(trial.Load(dir.Write("f.mdf", b.Bytes()).c_str(), kTypeDetect, true));
  ASSERT_EQ(trial.pointLabels->count, 1);
  EXPECT_EQ(Label(trial.pointLabels, 0), "Empty");
  EXPECT_EQ(trial.points->rows, 3);
  EXPECT_EQ(trial.points->cols, 5);
  EXPECT_EQ(trial.lastFrame, 4);
  EXPECT_FLOAT_EQ(trial.pointRate, 100);  // the smaller of the marker and force rates
  EXPECT_FLOAT_EQ(trial.analogRate, 500);
  EXPECT_EQ(Label(trial.analogLabels, 0), "Channel#1-1");
  EXPECT_DOUBLE_EQ(trial.analog->Get(0, 4), 0.25);
}

TEST(MdfTrial, FilesWithoutDataOrThatFailToParseLoadNothing) {
  Scratch dir;
  const struct {
    const char* what;
    std::string bytes;
  } cases[] = {
      {"no data at all", MdfBuilder().Add(kMarkerRate, {WordItem(100)}).Bytes()},
      {"markers of no sample", MdfBuilder().Add(kMarkers, {Item(0), Item(0)}).Bytes()},
      {"not a coda file", "CODX" + std::string(20, '\0')},
  };
  for (const auto& c : cases) {
    const std::string path = dir.Write("x.mdf", c.bytes);
    TDataFile trial;
    testing::internal::CaptureStdout();
    EXPECT_FALSE(trial.Load(path.c_str(), kTypeDetect, true)) << c.what;
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(out, "") << c.what;
    EXPECT_THAT(std::string(trial.GetErrorText()), testing::StartsWith("x.mdf: ")) << c.what;
    EXPECT_EQ(trial.points, nullptr) << c.what;
    // The reader states why.
    TDataFile direct;
    EXPECT_FALSE(direct.ReadMdf(path.c_str(), true)) << c.what;
    EXPECT_STRNE(direct.errorText, "") << c.what;
  }
  // Parsing only leaves the trial as it is.
  TDataFile trial;
  EXPECT_TRUE(trial.ReadMdf(dir.Write("m.mdf", MarkersFile(2, nullptr)).c_str(), false));
  EXPECT_EQ(trial.points, nullptr);
}

}  // namespace
