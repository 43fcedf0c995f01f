// What the scene makes of samples the file marks not measured, and of the points a trial names
// model outputs: neither is a place the view shows or frames.
#include <gtest/gtest.h>

#include <string>

#include "StoredPointTrial.h"
#include "TrialFixture.h"
#include "shape/trial/PathStore.h"
#include "shape/trial/ShapeC3D.h"

using c3dtest::StoredPointTrial;

namespace {

// A walks 1 m along X over four frames, 10 mm a frame from 0.5 m, but at frame 1 the file marks
// it not measured while its coordinates put it 4 m off; B stands at (0.2, 0.3, 0.9) m.
StoredPointTrial FlaggedFarOff(bool floatData) {
  return c3dtest::MovingAStandingB(floatData,
                                   {{500, 100, 800, 0x0102},
                                    {3200, 100, 800, -1},
                                    {520, 100, 800, 0x0102},
                                    {530, 100, 800, 0x0102}},
                                   {200, 300, 900, 0x0101});
}

std::string Saved(const trial_test::TrialFolder& dir, const StoredPointTrial& t) {
  return c3dtest::WriteStoredPointTrial(dir.File("trial.c3d"), t);
}

}  // namespace

TEST(TrialFlaggedSamples, AreNotDrawnPickedTracedOrFramed) {
  for (bool floatData : {true, false}) {
    SCOPED_TRACE(floatData ? "float file" : "integer file");
    trial_test::TrialFolder dir;
    shapeC3D trial;
    ASSERT_TRUE(trial.Load(Saved(dir, FlaggedFarOff(floatData))));
    EXPECT_TRUE(trial.IsMarkerValid(0, 0));
    EXPECT_FALSE(trial.IsMarkerValid(0, 1));
    EXPECT_TRUE(trial.IsMarkerValid(1, 1));

    double time = 1 / 100.0;
    trial.SetTime(time);
    trial.UpdatePosition();
    for (int k = 0; k < 3; ++k) EXPECT_EQ(trial.markers[0].position[k], trial.invalidValue);

    // The path breaks at the gap: two strips, frames 0 and 2-3.
    PathStrips strips;
    ReadMarkerPath({trial.data, 0, 0, 3, trial.invalidValue, trial.unitScale}, nullptr, strips);
    ASSERT_EQ(strips.strips.size(), 2u);
    EXPECT_EQ(strips.strips[0], 1);
    EXPECT_EQ(strips.strips[1], 2);

    // Framed by the samples measured: X from 0.2 m (B) to 0.53 m (A), not 3.2 m.
    EXPECT_NEAR(trial.dataBounds[0], 0.2, 1e-3);
    EXPECT_NEAR(trial.dataBounds[1], 0.53, 1e-3);
  }
}

TEST(TrialFlaggedSamples, ModelOutputsDoNotWidenTheBoundsUnlessTheyAreAll) {
  StoredPointTrial t;
  t.labels = {"LASI", "RASI", "LKneeAngles", "LKneeMoment", "LHipPower", "LGRF"};
  t.outputs = {{"ANGLES", {"LKneeAngles"}},
               {"MOMENTS", {"LKneeMoment"}},
               {"POWERS", {"LHipPower"}},
               {"FORCES", {"LGRF"}}};
  for (int f = 0; f < 3; ++f)
    t.frames.push_back({{-2400.0f + 100 * f, 100, 950, 0x0102},
                        {-2400.0f + 100 * f, -150, 960, 0x0102},
                        {175, -12, 40, 0},
                        {61495, -3000, 12000, 0},
                        {-800, 4, 900, 0},
                        {20, 15, 8000, 0}});
  trial_test::TrialFolder dir;
  shapeC3D trial;
  ASSERT_TRUE(trial.Load(Saved(dir, t)));
  const float markers[6] = {-2.4f, -2.2f, -0.15f, 0.1f, 0.95f, 0.96f};
  for (int k = 0; k < 6; ++k) EXPECT_NEAR(trial.dataBounds[k], markers[k], 1e-4) << k;

  // A trial of model outputs alone is framed by them: it holds nothing else to show.
  StoredPointTrial outputs;
  outputs.labels = {"LKneeAngles"};
  outputs.outputs = {{"ANGLES", {"LKneeAngles"}}};
  outputs.frames = {{{175, -12, 40, 0}}, {{170, -10, 30, 0}}};
  ASSERT_TRUE(trial.Load(Saved(dir, outputs)));
  EXPECT_NEAR(trial.dataBounds[0], 0.170, 1e-4);
  EXPECT_NEAR(trial.dataBounds[1], 0.175, 1e-4);
}

// An undo reads its snapshot as C3D: a trial of another format whose fourth rows hold negative
// values keeps every sample shown, and a C3D trial's flagged sample stays a gap.
TEST(TrialFlaggedSamples, AnUndoKeepsWhatTheFourthRowsMean) {
  trial_test::TrialFolder dir;
  TDataFile made(1, 3, 100, 0, 0, 4);
  for (int f = 0; f < 3; ++f)
    for (int k = 0; k < 3; ++k) made.points->Set(k, f, 100.0 * (k + 1) + f);
  made.points->Set(3, 1, -0.5);
  const std::string other = dir.File("tracks.trt");
  ASSERT_TRUE(made.SaveAs(other.c_str(), kTypeTrt));
  const std::string flagged =
      c3dtest::WriteStoredPointTrial(dir.File("flagged.c3d"), FlaggedFarOff(true));
  for (const auto& [path, valid] : {std::pair<std::string, bool>{other, true}, {flagged, false}}) {
    SCOPED_TRACE(path);
    shapeC3D trial;
    ASSERT_TRUE(trial.Load(path));
    ASSERT_GE(trial.data->GetDimension(), 4);
    EXPECT_EQ(trial.IsMarkerValid(0, 1), valid);
    ASSERT_TRUE(trial.PushUndo("Move marker"));
    ASSERT_TRUE(trial.Undo());
    EXPECT_EQ(trial.IsMarkerValid(0, 1), valid);
  }
}
