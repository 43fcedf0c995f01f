// What scripts read and write where the file marks a sample not measured: the sample answers
// missing (the invalid value) in its coordinates, and keeps its stored coordinates through a
// script that writes back what it read.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "HostTestSupport.h"
#include "StoredPointTrial.h"

using namespace host_test;

namespace {

// One point over three frames, marked not measured at frame 1 with coordinates 4 m off.
class FlaggedTrial : public HostTest {
 protected:
  void SetUp() override {
    HostTest::SetUp();
    c3dtest::StoredPointTrial t;
    t.labels = {"A"};
    t.frames = {{{10, 20, 30, 0x0102}}, {{4000, 50, 60, -1}}, {{12, 22, 32, 0x0102}}};
    const std::string path = c3dtest::WriteStoredPointTrial(dir.File("flagged.c3d"), t);
    flagged = std::make_unique<TDataFile>(path.c_str());
    ASSERT_EQ(flagged->GetFrameCount(), 3);
    HostSetCurrentData(flagged.get());
  }
  c3dtest::TempDir dir;
  std::unique_ptr<TDataFile> flagged;
};

}  // namespace

TEST_F(FlaggedTrial, ScriptsReadTheGapAsMissingAndKeepItThroughAWriteBack) {
  for (int column = 0; column < 3; ++column) EXPECT_EQ(HostGetKineData(1, column), 0) << column;
  EXPECT_LT(HostGetKineData(1, 3), 0);  // the residual as stored
  EXPECT_EQ(HostGetKineData(0, 0), 10);
  std::vector<double> x(3);
  ASSERT_TRUE(HostGetKineDataBuffer(x.data(), 0, 3));
  EXPECT_EQ(x, (std::vector<double>{10, 0, 12}));

  // A Zelt script sees the same, and writing every column back as read changes nothing.
  const ScriptRun run = RunMain(
      "probe(GetData(1, 0)); probe(GetData(1, 2));"
      "PutDataBuffer(GetDataBuffer(0), 0); PutDataBuffer(GetDataBuffer(1), 1);"
      "PutData(GetData(1, 2), 1, 2);");
  ASSERT_FALSE(run.runTimeError) << run.errors;
  ASSERT_EQ(Probed().size(), 2u);
  EXPECT_EQ(Probed()[0]->value(), 0.0);
  EXPECT_EQ(Probed()[1]->value(), 0.0);
  EXPECT_LT(flagged->points->Get(3, 1), 0);  // still marked
  EXPECT_EQ(flagged->points->Get(0, 1), 4000);

  // A value written into the gap fills it.
  HostPutKineData(5, 1, 0);
  EXPECT_EQ(HostGetKineData(1, 0), 5);
  EXPECT_EQ(HostGetKineData(1, 1), 0);
  EXPECT_GE(HostGetKineData(1, 3), 0);
}
