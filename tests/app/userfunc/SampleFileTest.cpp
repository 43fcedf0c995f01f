// A user function over a published C3D sample, read in place from the shared data folder.
#include <gtest/gtest.h>

#include <string>

#include "C3DFile/DataFile.h"
#include "app/userfunc/UserFunctionCalc.h"
#include "platform/Paths.h"

namespace {

TEST(UserFunctionSample, MidpointOfTwoFootMarkers) {
  const std::string path = std::string(VARODYN_SHARED_DATA) + "/c3d/sample01/Eb015pi.c3d";
  if (!platform::FileExists(path)) GTEST_SKIP() << "published C3D samples absent: " << path;
  TDataFile trial(path.c_str());
  ASSERT_TRUE(trial.HasPoints()) << trial.GetErrorText();
  const int frames = trial.GetFrameCount();
  ASSERT_EQ(frames, 450);
  const int a = trial.FindPoint("RFT1");
  const int b = trial.FindPoint("RFT2");
  ASSERT_GE(a, 0);
  ASSERT_GE(b, 0);
  const int points = trial.GetPointCount();
  const int d = trial.GetDimension();

  CUserFunctionNullSink sink;
  CUserFunctionCalc calc(&trial, 0, true, sink);
  ASSERT_TRUE(calc.EvaluateLine("MID = (RFT1 + RFT2) / 2", 0, frames - 1, false));
  ASSERT_EQ(trial.GetPointCount(), points + 1);
  const int mid = trial.FindPoint("MID");
  ASSERT_EQ(mid, points);

  const float invalid = trial.invalidValue;
  auto missing = [&](int p, int f) {
    for (int axis = 0; axis < 3; ++axis)
      if (float(trial.points->Get(p * d + axis, f)) != invalid) return false;
    return true;
  };
  int both = 0;
  for (int f = 0; f < frames; ++f) {
    SCOPED_TRACE(f);
    const bool gap = missing(a, f) || missing(b, f);
    both += gap ? 0 : 1;
    for (int axis = 0; axis < 3; ++axis) {
      const float x = float(trial.points->Get(a * d + axis, f));
      const float y = float(trial.points->Get(b * d + axis, f));
      const float mean = (x + y) / 2.0f;
      ASSERT_EQ(trial.points->Get(mid * d + axis, f), gap ? double(invalid) : double(mean));
    }
  }
  EXPECT_GT(both, 400);  // the feet are seen most of the trial

  // The file names more points than it stores (RA is label 29 of 48 for 26 points): such a
  // label is no marker to read, and as a destination it becomes a new marker after MID.
  EXPECT_FALSE(calc.EvaluateLine("MID.X = RA", 0, frames - 1, false));
  EXPECT_EQ(calc.GetError(nullptr), 5);
  ASSERT_TRUE(calc.EvaluateLine("RA = RFT1", 0, frames - 1, false));
  ASSERT_EQ(trial.FindPoint("RA"), points + 1);
  for (int f = 0; f < frames; ++f)
    ASSERT_EQ(trial.points->Get((points + 1) * d + 2, f), float(trial.points->Get(a * d + 2, f)));
}

}  // namespace
