#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "FormatFixture.h"

using format_test::F32;
using format_test::I32;
using format_test::MakePoints;
using format_test::Sample;
using format_test::Scratch;

namespace {

// Checks one level-4 record header at offset: type 10 (little-endian single, full matrix),
// mrows, ncols, no imaginary part, a 9-byte zero-terminated name. Returns the data offset.
size_t CheckHeader(const std::string& b, size_t at, int mrows, int ncols, const char* name) {
  EXPECT_EQ(I32(b, at), 10);
  EXPECT_EQ(I32(b, at + 4), mrows);
  EXPECT_EQ(I32(b, at + 8), ncols);
  EXPECT_EQ(I32(b, at + 12), 0);
  EXPECT_EQ(I32(b, at + 16), 9);
  EXPECT_EQ(std::string(b.data() + at + 20, 9), std::string(name, 9));
  return at + 29;
}

// A trial of 2 points of dimension 4 over 100 frames at 50 Hz, with optional analog data:
// 16 channels at 10 samples per frame, channel c at sample s holding c * 1000 + s.
void MakeTrial(TDataFile& file, bool withAnalog) {
  MakePoints(file, 8, 100, 4, 50);
  if (!withAnalog) return;
  file.analog = new Matrix2D(16, 1000);
  file.analogRate = 500;
  for (int c = 0; c < 16; ++c)
    for (int s = 0; s < 1000; ++s) file.analog->Set(c, s, c * 1000 + s);
}

}  // namespace

TEST(MatFile, PointRecordLayout) {
  Scratch dir;
  TDataFile file;
  MakeTrial(file, false);
  ASSERT_TRUE(file.WriteMatFile(dir.File("walk.mat").c_str()));
  const std::string b = dir.Read("walk.mat");
  ASSERT_EQ(b.size(), 3629u);  // 20 + 9 + 100 x 9 x 4
  const size_t data = CheckHeader(b, 0, 100, 9, "MATZLV_K");
  // Column-major: column 0 the time in seconds, column 1 + r row r of the points.
  for (int f : {0, 1, 99}) EXPECT_FLOAT_EQ(F32(b, data + f * 4), f / 50.0f) << f;
  EXPECT_FLOAT_EQ(F32(b, data + (100 * (1 + 5) + 37) * 4), float(Sample(5, 37)));
  EXPECT_FLOAT_EQ(F32(b, b.size() - 4), float(Sample(7, 99)));
}

TEST(MatFile, AnalogRecordFollows) {
  Scratch dir;
  TDataFile file;
  MakeTrial(file, true);
  ASSERT_TRUE(file.WriteMatFile(dir.File("walk.mat").c_str()));
  const std::string b = dir.Read("walk.mat");
  ASSERT_EQ(b.size(), 3629u + 29 + 1000 * 17 * 4);
  const size_t data = CheckHeader(b, 3629, 1000, 17, "MATZLV_A");
  EXPECT_FLOAT_EQ(F32(b, data + 999 * 4), 999 / 500.0f);
  EXPECT_FLOAT_EQ(F32(b, data + (1000 * (1 + 3) + 250) * 4), 3250.0f);
}

TEST(MatFile, FailureKeepsTheOldFile) {
  Scratch dir;
  TDataFile empty;
  const std::string path = dir.Write("walk.mat", "old");
  EXPECT_FALSE(empty.WriteMatFile(path.c_str()));
  EXPECT_EQ(dir.Read("walk.mat"), "old");
  TDataFile file;
  MakeTrial(file, false);
  EXPECT_FALSE(file.WriteMatFile("/nonexistent-folder/walk.mat"));
}

// A second reader of the format: GNU Octave loads the file when it is installed.
TEST(MatFile, LoadsInOctave) {
  if (system("command -v octave-cli > /dev/null 2>&1") != 0)
    GTEST_SKIP() << "octave-cli is not installed";
  Scratch dir;
  TDataFile file;
  MakeTrial(file, true);
  const std::string path = dir.File("walk.mat");
  ASSERT_TRUE(file.WriteMatFile(path.c_str()));
  const std::string command =
      "octave-cli --norc --quiet --eval \"s = load('" + path +
      "'); k = s.MATZLV_K; a = s.MATZLV_A; printf('%d %d %d %d %.4f %.1f %.4f %.1f\\n', "
      "size(k), size(a), k(100, 1), k(38, 7), a(1000, 1), a(251, 5))\" 2>/dev/null";
  FILE* pipe = popen(command.c_str(), "r");
  ASSERT_NE(pipe, nullptr);
  char line[256] = {};
  const bool got = fgets(line, sizeof line, pipe) != nullptr;
  pclose(pipe);
  ASSERT_TRUE(got);
  // k(38, 7): frame 37 of point row 5; a(251, 5): sample 250 of channel 3.
  EXPECT_EQ(std::string(line), "100 9 1000 17 1.9800 537.5 1.9980 3250.0\n");
}
