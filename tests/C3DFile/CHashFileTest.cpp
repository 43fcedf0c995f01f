// "c#" files: header kinds, word conversion, rate rounding, axis exchange and the companion.
#include "C3DFile/formats/CHashFile.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "C3DFile/DataFile.h"
#include "C3DFile/LabelList.h"
#include "FormatFixture.h"
#include "platform/ByteOrder.h"

namespace {

using platform::ByteOrder;

// A zero-filled header lets the builders below set only the fields a test needs; whatever they
// leave alone reads as zero. Samples are appended behind it, so they begin exactly at kHeaderSize.
std::string Header() {
  return std::string(CHashFile::kHeaderSize, '\0');
}

// Kind 1 (points, 3 components) or 16 (channels, 1 component) with stored words.
std::string WordFile(int kind, int count, int frames, int rate, int exponent,
                     const std::vector<int16_t>& words) {
  std::string b = Header();
  b[0] = char(kind);
  platform::StoreI16(&b[3], int16_t(rate), ByteOrder::Little);
  // The signed byte keeps negative exponents: -1 is stored as 0xFF.
  b[93] = char(int8_t(exponent));
  if (kind == 1) {
    // Kind 1 has one byte for the point count and an unsigned 16-bit frame count, so larger
    // arguments would be cut silently. Kind 16 keeps its count elsewhere and has 32 bits for the
    // frames.
    b[1] = char(count);
    platform::StoreU16(&b[6], uint16_t(frames), ByteOrder::Little);
  } else {
    b[90] = char(count);
    platform::StoreI32(&b[98], frames, ByteOrder::Little);
  }
  // The number of words is not checked against count and frames; the caller must supply them frame
  // by frame.
  for (int16_t w : words) {
    char v[2];
    platform::StoreI16(v, w, ByteOrder::Little);
    b.append(v, 2);
  }
  return b;
}

// Kind 32 stores its component count and a float rate, unlike the word kinds. Count and components
// are signed 16-bit fields, so negative ones survive into the header, and values may hold fewer
// samples than frames claims.
std::string FloatFile(int count, int components, int frames, float rate,
                      const std::vector<float>& values) {
  std::string b = Header();
  b[0] = 32;
  platform::StoreI16(&b[1], int16_t(count), ByteOrder::Little);
  platform::StoreI16(&b[3], int16_t(components), ByteOrder::Little);
  platform::StoreI32(&b[5], frames, ByteOrder::Little);
  platform::StoreF32(&b[9], rate, ByteOrder::Little);
  for (float f : values) {
    char v[4];
    platform::StoreF32(v, f, ByteOrder::Little);
    b.append(v, 4);
  }
  return b;
}

TEST(CHashFile, WordsAreOffsetScaledAndTruncatedTowardsZero) {
  format_test::Scratch dir;
  // (w - 2048) * 10 / 2048: 2458 -> 4100/2048 = 2, 1638 -> -4100/2048 = -2, 2047 -> 0 (not -1).
  std::vector<int16_t> words(2 * 3 * 100, 2048);
  words[0] = 2458;
  words[1] = 1638;
  words[2] = 2047;
  words[3] = 4096;  // 10
  CHashFile file(dir.Write("c#a.dat", WordFile(1, 2, 100, 50, 0, words)).c_str());
  ASSERT_TRUE(file.ok);
  EXPECT_EQ(file.count, 2);
  EXPECT_EQ(file.components, 3);
  EXPECT_EQ(file.frameCount, 100);
  EXPECT_DOUBLE_EQ(file.rate, 50);
  EXPECT_DOUBLE_EQ(file.cutOff, 25);  // none in the header: half the rate
  // Rows run through the components of each point in turn and columns are frames, so words[3]
  // lands in row 3, the first component of the second point.
  EXPECT_DOUBLE_EQ(file.data->Get(0, 0), 2);
  EXPECT_DOUBLE_EQ(file.data->Get(1, 0), -2);
  EXPECT_DOUBLE_EQ(file.data->Get(2, 0), 0);
  EXPECT_DOUBLE_EQ(file.data->Get(3, 0), 10);
  EXPECT_DOUBLE_EQ(file.data->Get(5, 99), 0);

  // Kind 16 with exponent 1 halves the value, -1 doubles it.
  CHashFile half(dir.Write("v1a.dat", WordFile(16, 1, 2, 100, 1, {4096, 2458})).c_str());
  ASSERT_TRUE(half.ok);
  EXPECT_EQ(half.components, 1);
  EXPECT_DOUBLE_EQ(half.data->Get(0, 0), 5);
  // 4100/2048 is about 2.002; halved it is about 1.001, which truncates to 1.
  EXPECT_DOUBLE_EQ(half.data->Get(0, 1), 1);
  CHashFile twice(dir.Write("v1b.dat", WordFile(16, 1, 1, 100, -1, {4096})).c_str());
  EXPECT_DOUBLE_EQ(twice.data->Get(0, 0), 20);
}

TEST(CHashFile, FloatRateRoundsHalvesDownAndUnsetSamplesBecomeZero) {
  format_test::Scratch dir;
  const struct {
    float stored;
    double rate;
  } cases[] = {{59.5f, 59}, {59.6f, 60}, {60.4f, 60}, {0.5f, 0}};
  for (const auto& c : cases) {
    CHashFile file(dir.Write("c#r.dat", FloatFile(1, 1, 1, c.stored, {7.5f})).c_str());
    // A stored rate of 0.5 rounds down to 0, and a file without a positive rate is refused, though
    // its rounded rate can still be read.
    EXPECT_EQ(file.ok, c.rate > 0) << c.stored;
    EXPECT_DOUBLE_EQ(file.rate, c.rate) << c.stored;
  }
  // The huge negative value marks an unset sample. Its neighbour 1.5 comes back with its fraction,
  // as float samples are not truncated like words.
  CHashFile file(dir.Write("c#u.dat", FloatFile(1, 2, 1, 100, {-4e28f, 1.5f})).c_str());
  ASSERT_TRUE(file.ok);
  EXPECT_DOUBLE_EQ(file.data->Get(0, 0), 0);
  EXPECT_DOUBLE_EQ(file.data->Get(1, 0), 1.5);
}

TEST(CHashFile, BadHeadersFailAndShortFilesKeepTheirWholeFrames) {
  format_test::Scratch dir;
  const struct {
    const char* what;
    std::string bytes;
  } bad[] = {
      {"unknown kind",
       [] {
         std::string b = FloatFile(1, 1, 1, 100, {1});
         b[0] = 7;
         return b;
       }()},
      {"no frames", FloatFile(1, 1, 0, 100, {})},
      {"negative count and components", FloatFile(-1, -3, 1, 100, {1, 2, 3})},
      {"no samples at all", FloatFile(1, 3, 5, 100, {})},
      {"short header", std::string(100, '\0')},
  };
  // The negative case stores three values because -1 times -3 is 3: checking only the product
  // would let it through. The case without samples claims five frames but holds none, so no whole
  // frame remains.
  for (const auto& c : bad) {
    CHashFile file(dir.Write("c#bad.dat", c.bytes).c_str());
    EXPECT_FALSE(file.ok) << c.what;
  }
  EXPECT_FALSE(CHashFile(dir.File("c#none.dat").c_str()).ok);

  // A header claiming a billion frames over two and a half stored frames.
  CHashFile shortFile(
      dir.Write("c#s.dat", FloatFile(1, 2, 1000000000, 100, {1, 2, 3, 4, 5})).c_str());
  ASSERT_TRUE(shortFile.ok);
  // Five floats at two per frame make two whole frames, and the fifth is dropped. The matrix is
  // sized by the frames present, not by the billion claimed.
  EXPECT_EQ(shortFile.frameCount, 2);
  EXPECT_EQ(shortFile.data->cols, 2);
  EXPECT_DOUBLE_EQ(shortFile.data->Get(1, 1), 4);
}

TEST(CHashTrial, PointsSwapAxesAndTheCompanionGivesAnalogChannels) {
  format_test::Scratch dir;
  // Two points, two frames; point 1 at (1, 2, 3) in frame 0.
  const std::string path =
      dir.Write("c#walk.dat", FloatFile(2, 3, 2, 50, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}));
  // The companion's name differs in case: still found.
  dir.Write("V1#WALK.DAT", WordFile(16, 2, 3, 200, 0, {2048, 2458, 4096, 2048, 1638, 2048}));
  // The companion's name puts "v1" in place of the leading "c". The path is expected in this
  // derived spelling, not in the upper case used on disk.
  EXPECT_EQ(TDataFile::CHashCompanionPath(path.c_str()), dir.File("v1#walk.dat"));

  TDataFile trial;
  ASSERT_TRUE(trial.Load(path.c_str(), kTypeDetect, true));
  EXPECT_EQ(trial.fileType, kTypeCHash);
  EXPECT_EQ(trial.dimension, 3);
  EXPECT_FLOAT_EQ(trial.pointRate, 50);
  EXPECT_EQ(trial.firstFrame, 0);
  EXPECT_EQ(trial.lastFrame, 1);
  // Each point (x, y, z) becomes (x, -z, y), so (1, 2, 3) turns into (1, -3, 2). Each inner list
  // is one frame with both points in sequence.
  const double expected[2][6] = {{1, -3, 2, 4, -6, 5}, {7, -9, 8, 10, -12, 11}};
  for (int f = 0; f < 2; ++f)
    for (int r = 0; r < 6; ++r) EXPECT_DOUBLE_EQ(trial.points->Get(r, f), expected[f][r]);
  ASSERT_EQ(trial.pointLabels->count, 2);
  EXPECT_STREQ(trial.pointLabels->GetItem(1)->GetName(), "marker 2");
  // Ids and default names count from 1 while the list index starts at 0.
  EXPECT_EQ(trial.pointLabels->GetItem(1)->id, 2);
  EXPECT_STREQ(trial.formatText, "c#walk");

  // Stops the test here if the companion was not loaded, since the lines below dereference analog.
  ASSERT_NE(trial.analog, nullptr);
  EXPECT_FLOAT_EQ(trial.analogRate, 200);
  EXPECT_EQ(trial.analog->rows, 2);
  // The companion keeps its own length and rate: three samples at 200 beside two point frames at
  // 50.
  EXPECT_EQ(trial.analog->cols, 3);
  EXPECT_DOUBLE_EQ(trial.analog->Get(1, 0), 2);   // frame 0, channel 2
  EXPECT_DOUBLE_EQ(trial.analog->Get(0, 2), -2);  // frame 2, channel 1
  EXPECT_STREQ(trial.analogLabels->GetItem(1)->GetName(), "Channel 2");
}

TEST(CHashTrial, WithoutCompanionOrThirdComponentTheTrialStillLoads) {
  format_test::Scratch dir;
  // Two components per point: nothing to exchange, values kept as stored.
  const std::string path = dir.Write("c#flat.dat", FloatFile(1, 2, 1, 25, {1, 2}));
  TDataFile trial;
  ASSERT_TRUE(trial.Load(path.c_str(), kTypeDetect, true));
  EXPECT_EQ(trial.dimension, 2);
  EXPECT_DOUBLE_EQ(trial.points->Get(0, 0), 1);
  EXPECT_DOUBLE_EQ(trial.points->Get(1, 0), 2);
  // No v1 file was written to this folder; analog stays null and the load still succeeds.
  EXPECT_EQ(trial.analog, nullptr);

  TDataFile bad;
  // With every byte zero, the header has no known kind, so the load fails and must leave points
  // null.
  EXPECT_FALSE(bad.Load(dir.Write("c#bad.dat", std::string(300, '\0')).c_str(), kTypeDetect, true));
  EXPECT_EQ(bad.points, nullptr);
}

}  // namespace
