// Force-channel groups found by their labels, their scaling, and plates from calibration files.
#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "C3DFile/DataFile.h"
#include "C3DFile/formats/CalFile.h"
#include "C3DFile/geometry/Vector3D.h"
#include "TrackFixture.h"

namespace {

using track_test::ScratchFolder;

// Label sets of one plate, in the case a file might spell them.
std::vector<std::string> Family(const std::string& pattern) {
  std::vector<std::string> out;
  for (const char* stem : {"Fx", "Fy", "Fz", "Mx", "My", "Mz"}) {
    std::string label = pattern;
    label.replace(label.find('#'), 1, 1, stem[0]);
    label.replace(label.find('#'), 1, 1, stem[1]);
    out.push_back(label);
  }
  return out;
}

TEST(PlateChannelGroups, EachFamilyOfNamesFormsAGroup) {
  const struct {
    const char* pattern;  // '#' stands for the two letters of a stem
    bool group;
  } cases[] = {
      {"##", true},    {"##1", true},    {"##9", false},  // digit suffixes stop at 8
      {"#1#", true},   {"#9#", true},    {"FP##", true},  {"FP1##", true},
      {"fp3##", true}, {"FP9##", false}, {"P1##", false},
  };
  for (const auto& c : cases) {
    // The group's labels in reverse order behind an unrelated channel: the group still lists
    // the channels in stem order.
    std::vector<std::string> labels = {"EMG"};
    const std::vector<std::string> family = Family(c.pattern);
    labels.insert(labels.end(), family.rbegin(), family.rend());
    PlateChannelGroups groups;
    const char* const stems[] = {"FX", "FY", "FZ", "MX", "MY", "MZ"};
    FindPlateChannelGroups(groups, labels, stems, 6, 7);
    FindPrefixedPlateChannelGroups(groups, labels, "FP", stems, 6, 7);
    ASSERT_EQ(groups.size(), c.group ? 1u : 0u) << c.pattern;
    if (c.group) {
      EXPECT_EQ(groups[0], (std::vector<uint16_t>{7, 6, 5, 4, 3, 2})) << c.pattern;
    }
  }
  // A name found beyond the channel count does not count.
  PlateChannelGroups groups;
  const char* const stems[] = {"FX", "FY", "FZ", "MX", "MY", "MZ"};
  FindPlateChannelGroups(groups, Family("##"), stems, 6, 5);
  EXPECT_TRUE(groups.empty());
}

// A trial with the given analog labels, channel c holding c + 1 in every sample.
void SetChannels(TDataFile& trial, const std::vector<std::string>& labels, int samples = 4) {
  trial.analog = new Matrix2D(int(labels.size()), samples);
  trial.analogRate = 1000;
  trial.analogLabels = new TLabelList;
  for (size_t c = 0; c < labels.size(); ++c) {
    trial.analogLabels->Add(TLabelItem(int(c), labels[c].c_str()));
    for (int s = 0; s < samples; ++s) trial.analog->Set(int(c), s, c + 1.0);
  }
}

std::vector<std::string> TwoPlatesAndEmg() {
  std::vector<std::string> labels = Family("#1#");
  const std::vector<std::string> second = Family("FP2##");
  labels.insert(labels.end(), second.begin(), second.end());
  labels.push_back("EMG");
  return labels;
}

TEST(PlateChannelGroups, ScalingUsesTheBoardFactor) {
  for (bool board16 : {false, true}) {
    TDataFile trial;
    SetChannels(trial, TwoPlatesAndEmg());
    trial.board16Bit = board16;
    ASSERT_TRUE(trial.ScalePlateChannels());
    const double factor = board16 ? -1 : -25;
    for (int c = 0; c < 12; ++c) EXPECT_EQ(trial.analog->Get(c, 3), (c + 1) * factor) << c;
    EXPECT_EQ(trial.analog->Get(12, 3), 13.0);  // not a force channel
    EXPECT_EQ(trial.plateCount, 0);
  }
  TDataFile none;
  SetChannels(none, {"A", "B", "C", "D", "E", "F"});
  EXPECT_FALSE(none.ScalePlateChannels());
  EXPECT_EQ(none.analog->Get(5, 0), 6.0);
}

// One calibration block: plate line, size, a rows x cols matrix, origin, centre and rotation.
std::string Block(const std::string& plateLine, const std::string& size, int rows = 6, int cols = 6,
                  const std::string& rotation = "1 0 0\n0 1 0\n0 0 1\n") {
  std::string text = plateLine + "\n" + size + "\n";
  for (int r = 0; r < rows; ++r) {
    for (int c = 0; c < cols; ++c) text += (c ? " " : "") + std::to_string(r == c ? 1.5 : 0.0);
    text += "\n";
  }
  return text + "0.1 0.2 -0.3\n30 20 0\n" + rotation;
}

TEST(CalFile, PlatesFromBlocks) {
  ScratchFolder dir;
  TDataFile trial;
  SetChannels(trial, TwoPlatesAndEmg());
  const std::string rotated = "0 -1 0\r\n1 0 0\r\n0 0 1\r\n";  // 90 degrees about z, CRLF
  EXPECT_FALSE(trial.ReadCalFile(
      dir.Write("lab.cal", Block("1 Left", "5 60 40") + Block("2", "5 60 40", 8, 4, rotated))
          .c_str()));
  ASSERT_EQ(trial.plateCount, 2);

  int type = 0, channels[8] = {};
  double corners[12];
  TVector3D origin;
  ASSERT_TRUE(trial.GetPlate(0, &type, channels, corners, &origin));
  EXPECT_EQ(type, 2);
  EXPECT_EQ(std::vector<int>(channels, channels + 6), (std::vector<int>{1, 2, 3, 4, 5, 6}));
  const double expected[12] = {600, 400, -25, 0, 400, -25, 0, 0, -25, 600, 0, -25};
  for (int k = 0; k < 12; ++k) EXPECT_NEAR(corners[k], expected[k], 1e-4) << k;
  EXPECT_NEAR(origin.x, 1, 1e-6);
  EXPECT_NEAR(origin.z, -3, 1e-6);
  EXPECT_EQ(trial.plates[0].calMatrix, nullptr);  // the matrix is checked, not kept

  // Rotated a quarter turn: corner (30, 20) becomes (-20, 30) before the centre is added.
  ASSERT_TRUE(trial.GetPlate(1, &type, channels, corners, &origin));
  EXPECT_EQ(channels[0], 7);
  const double turned[12] = {100, 500, -25, 100, -100, -25, 500, -100, -25, 500, 500, -25};
  for (int k = 0; k < 12; ++k) EXPECT_NEAR(corners[k], turned[k], 1e-4) << k;

  // Both groups scaled by the board factor, the EMG channel not.
  EXPECT_EQ(trial.analog->Get(0, 0), -25.0);
  EXPECT_EQ(trial.analog->Get(11, 0), -300.0);
  EXPECT_EQ(trial.analog->Get(12, 0), 13.0);
}

TEST(CalFile, ReadingStopsAtTheFirstBlockOutOfLayout) {
  const struct {
    const char* what;
    std::string second;  // the block after a good first one
  } cases[] = {
      {"numbered 3 after 1", Block("3", "5 60 40")},
      {"blank after the plate word", Block("2 Right ", "5 60 40")},
      {"two words after the number", Block("2 A B", "5 60 40")},
      {"size of two numbers", Block("2", "5 60")},
      {"matrix of 3 rows", Block("2", "5 60 40", 3, 6)},
      {"matrix of 3 columns", Block("2", "5 60 40", 6, 3)},
      {"rotation cut short", Block("2", "5 60 40", 6, 6, "1 0 0\n0 1 0\n")},
  };
  ScratchFolder dir;
  for (const auto& c : cases) {
    TDataFile trial;
    SetChannels(trial, TwoPlatesAndEmg());
    trial.ReadCalFile(dir.Write("lab.cal", Block("1", "5 60 40") + c.second).c_str());
    EXPECT_EQ(trial.plateCount, 1) << c.what;
    EXPECT_EQ(trial.analog->Get(6, 0), 7.0) << c.what;  // the second group is not scaled
  }
  // More blocks than force-channel groups: the extra block ends the reading.
  TDataFile trial;
  SetChannels(trial, Family("##"));
  trial.ReadCalFile(dir.Write("lab.cal", Block("1", "5 60 40") + Block("2", "5 60 40")).c_str());
  EXPECT_EQ(trial.plateCount, 1);
}

TEST(CalFile, HelpersOnNumbersAndCorners) {
  double v[4] = {};
  bool rest = false;
  EXPECT_EQ(ParseNumbers("  1.5 -2e1\t3 x", v, 4, &rest), 3);
  EXPECT_TRUE(rest);
  EXPECT_EQ(v[1], -20.0);
  std::istringstream in("1 2 3\n4 5\n");
  EXPECT_TRUE(ReadNumberLine(v, 3, in));
  EXPECT_FALSE(ReadNumberLine(v, 3, in));

  // A rotation about x by 30 degrees against its closed form.
  const double c = std::cos(M_PI / 6), s = std::sin(M_PI / 6);
  const double rx[9] = {1, 0, 0, 0, c, -s, 0, s, c};
  double corners[12] = {1, 2, 3, 0, 0, 0, 0, 0, 0, 0, 0, 0};
  RotatePlateCorners(corners, rx);
  EXPECT_DOUBLE_EQ(corners[0], 1);
  EXPECT_DOUBLE_EQ(corners[1], 2 * c - 3 * s);
  EXPECT_DOUBLE_EQ(corners[2], 2 * s + 3 * c);

  TCalPlate plate;
  plate.rows = 2;
  plate.cols = 3;
  plate.matrix = {1, 2, 3, 4, 5, 6};
  plate.Transpose();
  EXPECT_EQ(plate.rows, 3);
  EXPECT_EQ(plate.matrix, (std::vector<double>{1, 4, 2, 5, 3, 6}));
}

}  // namespace
