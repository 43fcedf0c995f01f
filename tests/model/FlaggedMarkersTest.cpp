// A marker the file marks not measured at a frame is missing to the model's computations,
// whatever coordinates the file keeps for it there.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "C3DFile/DataFile.h"
#include "StoredPointTrial.h"
#include "SyntheticTrial.h"
#include "model/KelvraModel.h"

using namespace synthetic;

TEST(FlaggedMarkers, AreMissingToTheSegmentComputation) {
  // A rigid segment of three markers over three frames; at frame 1 the file marks the first one
  // not measured, its coordinates 4 m off.
  c3dtest::StoredPointTrial t;
  t.labels = {"P1", "P2", "P3"};
  for (int f = 0; f < 3; ++f) {
    const float x = 500.0f + 10 * f;
    t.frames.push_back({{f == 1 ? 4500 : x, 300, 1000, f == 1 ? -1 : 0x0102},
                        {x, 300, 1400, 0x0102},
                        {x + 100, 300, 1000, 0x0102}});
  }
  c3dtest::TempDir dir;
  const std::string path = c3dtest::WriteStoredPointTrial(dir.File("segment.c3d"), t);
  TDataFile trial(path.c_str());
  ASSERT_EQ(trial.GetFrameCount(), 3);

  TKelvraModel m;
  m.IsLabel = false;
  m.SegmentCount = 1;
  m.Divide = 1000;
  UseMarkers(m, 0, 0, 0.2);
  double q = 0;
  m.Kinematics = m.ComputeSegments(&trial, &q, true, 0.0, 0.0, -9.805, 0, 3, nullptr, 1e-5, false,
                                   false, false);
  ASSERT_NE(m.Kinematics, nullptr);
  const auto centreX = [&](int f) { return m.Kinematics->Get(0, f); };
  EXPECT_NEAR(centreX(0), 0.5, 1e-6);  // halfway between P1 and P2, in metres
  EXPECT_EQ(centreX(1), 0.0);          // missing, as a gap of the coordinates is
  EXPECT_NEAR(centreX(2), 0.52, 1e-6);
}
