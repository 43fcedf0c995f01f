// Analog text files and binary analog blocks: scales, sample counts, channels, appending to a
// trial's analog data, and what leaves the trial unchanged.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "C3DFile/DataFile.h"
#include "C3DFile/formats/AncFile.h"
#include "TrackFixture.h"

namespace {

using track_test::AnalogBlock;
using track_test::Anc;
using track_test::ScratchFolder;

// Writes walk.trc's analog file and reads it into trial.
bool ReadAnc(TDataFile& trial, const ScratchFolder& dir, const Anc& anc,
             const char* name = "walk.anc") {
  dir.Write(name, anc.Text());
  return trial.ReadAnc(dir.File("walk.trc").c_str());
}

std::string ChannelLabel(TDataFile& trial, int channel) {
  char text[256];
  trial.GetChannelLabel(text, channel);
  return text;
}

TEST(AncFile, ScaleFollowsGenerationBitsAndRange) {
  const struct {
    int generation, bits;
    const char* range;
    double scale;
  } cases[] = {
      {2, 12, "10000", 20.0 / 4096},  // (range x 2 / 1000) / 2^bits = 0.0048828125
      {1, 12, "10000", 0.4096},       // 2^bits / range
      {2, 16, "5000", 10.0 / 65536},
      {1, 16, "5000", 65536.0 / 5000},
  };
  for (const auto& c : cases) {
    ScratchFolder dir;
    TDataFile trial;
    Anc anc;
    anc.generation = c.generation;
    anc.bits = c.bits;
    anc.ranges = {c.range, c.range};
    ASSERT_TRUE(ReadAnc(trial, dir, anc));
    EXPECT_DOUBLE_EQ(trial.analog->Get(0, 1), -3 * c.scale) << c.generation << " " << c.bits;
    EXPECT_DOUBLE_EQ(trial.analog->Get(1, 2), 6 * c.scale) << c.generation << " " << c.bits;
    EXPECT_EQ(trial.board16Bit, c.bits == 16);
  }
}

TEST(AncFile, NameRowSetsChannelsAndDurationSetsSamples) {
  ScratchFolder dir;
  TDataFile trial;
  Anc anc;
  anc.duration = "2";
  anc.declared = "16";  // the Name row holds 12 names
  anc.names.clear();
  anc.ranges.clear();
  for (int c = 1; c <= 12; ++c) anc.names.push_back("A" + std::to_string(c));
  for (int c = 1; c <= 12; ++c) anc.ranges.push_back("10000");
  anc.samples = "0\t1\t2\t3\t4\t5\t6\t7\t8\t9\t10\t11\t12\n";  // one sample of 2001
  ASSERT_TRUE(ReadAnc(trial, dir, anc, "WALK.ANC"));           // found whatever its case
  EXPECT_EQ(trial.GetChannelCount(), 12);
  EXPECT_EQ(trial.analog->GetCols(), 2001);  // 2 s at 1000 Hz, both ends included
  EXPECT_FLOAT_EQ(trial.analogRate, 1000.0f);
  EXPECT_EQ(ChannelLabel(trial, 12), "A12");
  EXPECT_EQ(trial.analogLabels->items[11]->id, 11);
  EXPECT_DOUBLE_EQ(trial.analog->Get(11, 0), 12 * 20.0 / 4096);
  // Samples the file does not hold are 0.
  EXPECT_EQ(trial.analog->Get(0, 1), 0.0);
  EXPECT_EQ(trial.analog->Get(11, 2000), 0.0);
}

// A Range row shorter than the Name row: the channels without a range keep the numbers read.
TEST(AncFile, ChannelWithoutRangeKeepsItsNumbers) {
  ScratchFolder dir;
  TDataFile trial;
  Anc anc;
  anc.ranges = {"10000"};
  ASSERT_TRUE(ReadAnc(trial, dir, anc));
  EXPECT_DOUBLE_EQ(trial.analog->Get(0, 2), 5 * 20.0 / 4096);
  EXPECT_DOUBLE_EQ(trial.analog->Get(1, 2), 6.0);
  anc.generation = 1;  // and a first-generation range of 0 does not divide by zero
  anc.ranges = {"10000", "0"};
  TDataFile first;
  ASSERT_TRUE(ReadAnc(first, dir, anc));
  EXPECT_DOUBLE_EQ(first.analog->Get(1, 2), 6.0);
}

TEST(AncFile, AppendsToMatchingAnalogDataOnly) {
  ScratchFolder dir;
  auto withAnalog = [](TDataFile& trial, float rate, int samples) {
    trial.analog = new Matrix2D(1, samples);
    trial.analog->Fill(0.1);  // not a single-precision value
    trial.analogRate = rate;
    trial.analogLabels = new TLabelList;
    trial.analogLabels->Add(TLabelItem(0, "Old"));
  };
  TDataFile matching;
  withAnalog(matching, 1000, 3);
  ASSERT_TRUE(ReadAnc(matching, dir, Anc()));
  ASSERT_EQ(matching.GetChannelCount(), 3);
  EXPECT_EQ(matching.analog->Get(0, 2), double(0.1f));
  EXPECT_DOUBLE_EQ(matching.analog->Get(2, 2), 6 * 10.0 / 4096);
  EXPECT_EQ(ChannelLabel(matching, 3), "EMG 1");
  EXPECT_EQ(matching.analogLabels->items[2]->id, 2);

  const struct {
    const char* what;
    float rate;
    int samples;
  } mismatches[] = {{"other rate", 999, 3}, {"other sample count", 1000, 4}};
  for (const auto& m : mismatches) {
    TDataFile trial;
    withAnalog(trial, m.rate, m.samples);
    EXPECT_FALSE(ReadAnc(trial, dir, Anc())) << m.what;
    EXPECT_EQ(trial.GetChannelCount(), 1) << m.what;
    EXPECT_EQ(trial.analog->Get(0, 0), 0.1) << m.what;
    EXPECT_EQ(trial.analogLabels->count, 1) << m.what;
  }
}

TEST(AncFile, RefusalsLeaveTheTrialUnchanged) {
  auto with = [](auto change) {
    Anc anc;
    change(anc);
    return anc;
  };
  const struct {
    const char* what;
    Anc anc;
  } cases[] = {
      {"generation 3", with([](Anc& a) { a.generation = 3; })},
      {"#Channels 0", with([](Anc& a) { a.declared = "0"; })},
      {"no Name row", with([](Anc& a) { a.names.clear(); })},
      {"no rate", with([](Anc& a) { a.rate = "0"; })},
      {"duration out of proportion to the file", with([](Anc& a) { a.duration = "1e6"; })},
  };
  ScratchFolder dir;
  for (const auto& c : cases) {
    TDataFile trial;
    EXPECT_FALSE(ReadAnc(trial, dir, c.anc)) << c.what;
    EXPECT_EQ(trial.analog, nullptr) << c.what;
    EXPECT_EQ(trial.analogLabels, nullptr) << c.what;
  }
  TDataFile trial;
  dir.Write("walk.anc", "File_Type:\tDigital\n");
  EXPECT_FALSE(trial.ReadAnc(dir.File("walk.trc").c_str()));
  EXPECT_FALSE(trial.ReadAnc(dir.File("other.trc").c_str()));  // no other.anc
  EXPECT_EQ(trial.analog, nullptr);
}

TEST(AncFile, KeyRowsAndValues) {
  std::vector<std::string> fields;
  ASSERT_TRUE(SplitKeyRow("Name\t F1X \t\tEMG 1\t\r", "Name", fields));
  EXPECT_EQ(fields, (std::vector<std::string>{"F1X", "", "EMG 1"}));
  EXPECT_FALSE(SplitKeyRow(" Name\tA", "Name", fields));
  bool found = false;
  EXPECT_EQ(GetValueAfterKey("Trial#:\t1\tDuration(Sec.):\t2.5\t#Channels:\t16",
                             "Duration(Sec.):\t", &found),
            "2.5");
  EXPECT_TRUE(found);
  EXPECT_EQ(GetValueAfterKey("BitDepth:\t12", "PreciseRate:\t", &found), "");
  EXPECT_FALSE(found);
}

TEST(BinaryAnalog, ReadsTheBlockAndChecksItsHeader) {
  ScratchFolder dir;
  const std::vector<uint16_t> words = {100, 200, 300, 400, 500, 600};  // 3 samples of 2 channels
  TDataFile trial;
  ASSERT_TRUE(trial.ReadBinaryAnalog(
      dir.Write("a.bin", AnalogBlock(12, 500.0f, {"FZ", "EMG"}, {10000, 2500}, words)).c_str()));
  ASSERT_EQ(trial.GetChannelCount(), 2);
  ASSERT_EQ(trial.analog->GetCols(), 3);
  EXPECT_FLOAT_EQ(trial.analogRate, 500.0f);
  EXPECT_DOUBLE_EQ(trial.analog->Get(0, 2), 500 * 20.0 / 4096);
  EXPECT_DOUBLE_EQ(trial.analog->Get(1, 0), 200 * 5.0 / 4096);
  EXPECT_EQ(ChannelLabel(trial, 2), "EMG");

  // The same block appended to data of another rate, with a wrong header length, or without
  // channels: refused, the trial as it was.
  const std::string refused[] = {
      AnalogBlock(12, 250.0f, {"FZ", "EMG"}, {10000, 2500}, words),
      AnalogBlock(12, 500.0f, {"FZ", "EMG"}, {10000, 2500}, words, 1),
      AnalogBlock(12, 500.0f, {}, {}, {}),
  };
  for (const std::string& bytes : refused) {
    EXPECT_FALSE(trial.ReadBinaryAnalog(dir.Write("b.bin", bytes).c_str()));
    EXPECT_EQ(trial.GetChannelCount(), 2);
  }
  // A track file never starts with a block.
  EXPECT_FALSE(trial.ReadBinaryAnalog(dir.Write("c.trb", track_test::TrbWriter().Text()).c_str()));
}

}  // namespace
