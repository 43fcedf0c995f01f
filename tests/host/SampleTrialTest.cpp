// Scripts over the published walking sample: its dimensions, and samples read by a script
// checked against the values the sample set's notes give.
#include <gtest/gtest.h>

#include <filesystem>

#include "HostTestSupport.h"

using namespace host_test;

namespace {

// Loads one recorded trial from the shared samples, makes it the host's current data, and runs
// scripts that read or rewrite it. The fixture owns the trial and the frame and lends both to the
// host for one test, so each test starts from a freshly loaded file.
const std::string kSample = std::string(VARODYN_SHARED_DATA) + "/c3d/sample01/Eb015pi.c3d";

}  // namespace

class SampleTrial : public ::testing::Test {
 protected:
  void SetUp() override {
    // GoogleTest still calls TearDown after a skip or a failed assertion here, so TearDown has to
    // work when nothing was handed to the host.
    if (!std::filesystem::exists(kSample)) GTEST_SKIP() << "sample set absent: " << kSample;
    trial = std::make_unique<TDataFile>(kSample.c_str());
    ASSERT_EQ(trial->fileType, kTypeC3D) << trial->GetErrorText();
    HostSetMainFrame(&frame);
    HostSetCurrentData(trial.get());
  }
  void TearDown() override {
    HostSetMainFrame(nullptr);
    HostResetCurrentData();
  }

  std::unique_ptr<TDataFile> trial;
  RecordingFrame frame;
};

TEST_F(SampleTrial, ScriptsReadTheWalkingTrial) {
  const ScriptRun run = RunMain(
      "VAR d := GetDimension(), x := GetDataBuffer(0);\n"
      "probe(GetNbFrames()); probe(GetNbMarkers()); probe(GetRate());\n"
      "probe(GetMarkerName(1)); probe(GetMarkerNum('RFT1'));\n"
      "probe(GetData(0, 0)); probe(GetData(0, 1)); probe(GetData(0, 2)); probe(x[8]);\n"
      "probe(GetData(16, 17 * d)); probe(GetData(16, 17 * d + 1)); probe(GetData(16, 17 * d + 2));\n"
      "probe(x); probe(GetDataFileName());");
  ASSERT_FALSE(run.runTimeError) << run.errors;
  ASSERT_EQ(Probed().size(), 14u);
  EXPECT_EQ(Probed()[0]->value(), 450);
  EXPECT_EQ(Probed()[1]->value(), 26);
  EXPECT_EQ(Probed()[2]->value(), 50.0);
  EXPECT_STREQ(Probed()[3]->s(nullptr), "RFT1");
  EXPECT_EQ(Probed()[4]->value(), 1);
  // Compared with Probed()[5] to [11]: columns 0 to 2 of frame 0, then x[8], which is column 0 at
  // frame 8, then three neighbouring columns of frame 16 from 17 * d on.
  const double expected[] = {248.5833, 226.8333, 37.4167, 250.4166, 285, 222.4166, 564.4166};
  for (size_t i = 0; i < std::size(expected); ++i)
    EXPECT_NEAR(Probed()[5 + i]->value(), expected[i], 1e-4) << i;
  EXPECT_EQ(Elements(*Probed()[12]).size(), 450u);
  EXPECT_EQ(Probed()[13]->s(nullptr), kSample);
}

TEST_F(SampleTrial, AColumnWrittenBackByAScriptIsUnchangedAndOthersAreUntouched) {
  // Copied before the run, since the script writes into the trial's own points.
  const Matrix2D before(*trial->points);
  const ScriptRun run = RunMain(
      "VAR c, v;\n"
      "FOR c := 0 TO GetNbCol() - 1 DO PutDataBuffer(GetDataBuffer(c), c); END;\n"
      "v := GetDataBuffer(5); v[3] := 1.5; PutDataBuffer(v, 5);");
  ASSERT_FALSE(run.runTimeError) << run.errors;
  // Rows are the script's data columns and cols its frames, so v[3] of buffer 5 lands at Get(5,
  // 3), the one cell expected to differ.
  for (int f = 0; f < before.cols; ++f)
    for (int r = 0; r < before.rows; ++r)
      ASSERT_EQ(trial->points->Get(r, f), r == 5 && f == 3 ? 1.5 : before.Get(r, f)) << r << " " << f;
}
