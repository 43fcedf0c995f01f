// The video reader on files from the program's own writer and on files made by FFmpeg's own
// encoders and muxers, each picture carrying its number: what opens, the properties, the frame
// count, pictures of any width, and that every seek lands on the picture asked for, in every
// container the program writes and in containers whose first picture is not stamped 0.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <numeric>
#include <random>
#include <string>
#include <vector>

#include "AllocationHooks.h"
#include "DecodedVideo.h"
#include "ProbeVideo.h"
#include "ScratchFolder.h"
#include "movie/VideoCodecInfo.h"
#include "movie/VideoDecoder.h"

namespace {

using movie_test::IndexOfPicture;
using movie_test::kHeight;
using movie_test::kWidth;
using movie_test::ProbeVideo;
using movie_test::WriteIndexVideo;
using movie_test::WriteProbeVideo;

// The number drawn in the picture the reader holds; -1 when it holds none or one of another
// size.
int PictureIndex(const CVideoDecoder& reader, int expectedWidth = kWidth,
                 int expectedHeight = kHeight) {
  const unsigned char* data;
  int step, width, height, channels;
  reader.RetrievePicture(&data, &step, &width, &height, &channels);
  if (!data || channels != 3 || width != expectedWidth || height != expectedHeight ||
      step < width * 3)
    return -1;
  wxImage image(width, height, false);
  for (int y = 0; y < height; ++y)
    std::copy(data + y * step, data + y * step + width * 3, image.GetData() + y * width * 3);
  return IndexOfPicture(image);
}

// A WAV file of one second of silence: a file with sound and no pictures.
std::string WaveBytes() {
  auto u32 = [](uint32_t v) {
    return std::string{char(v), char(v >> 8), char(v >> 16), char(v >> 24)};
  };
  auto u16 = [](uint16_t v) { return std::string{char(v), char(v >> 8)}; };
  const uint32_t samples = 8000;
  return "RIFF" + u32(36 + samples * 2) + "WAVEfmt " + u32(16) + u16(1) + u16(1) + u32(8000) +
         u32(16000) + u16(2) + u16(16) + "data" + u32(samples * 2) +
         std::string(samples * 2, '\0');
}

TEST(VideoDecoder, FilesWithoutPicturesDoNotOpen) {
  c3d_test::ScratchFolder folder;
  CVideoDecoder reader;
  EXPECT_FALSE(reader.Open(folder.File("absent.avi")));
  EXPECT_EQ(reader.GetStatus(), CVideoDecoder::kCannotOpen);
  EXPECT_FALSE(reader.Open(folder.Write("text.avi", std::string(4000, 'x'))));
  EXPECT_TRUE(reader.GetStatus() == -1 || reader.GetStatus() == -2) << reader.GetStatus();
  EXPECT_FALSE(reader.Open(folder.Write("sound.wav", WaveBytes())));
  // Nothing open: neutral answers.
  EXPECT_FALSE(reader.GrabFrame());
  EXPECT_EQ(reader.GetProperty(CVideoDecoder::kFps), 0);
  EXPECT_EQ(reader.GetProperty(CVideoDecoder::kFrameCount), 0);
  EXPECT_FALSE(reader.SetProperty(CVideoDecoder::kPositionFrames, 3));
  EXPECT_EQ(PictureIndex(reader), -1);
}

TEST(VideoDecoder, PropertiesBeforeAndAfterTheFirstPicture) {
  c3d_test::ScratchFolder folder;
  const std::string path = folder.File("clip.avi");
  ASSERT_TRUE(WriteIndexVideo(path, FourCC('M', 'J', 'P', 'G'), 20, 25));
  CVideoDecoder reader;
  ASSERT_TRUE(reader.Open(path));
  EXPECT_EQ(reader.GetProperty(CVideoDecoder::kPositionFrames), -1);
  EXPECT_DOUBLE_EQ(reader.GetProperty(CVideoDecoder::kPositionMs), -1000.0 / 25);
  EXPECT_EQ(PictureIndex(reader), -1);

  for (int i = 0; i <= 10; ++i) ASSERT_TRUE(reader.GrabFrame());
  EXPECT_DOUBLE_EQ(reader.GetProperty(CVideoDecoder::kPositionMs), 400);
  EXPECT_EQ(reader.GetProperty(CVideoDecoder::kPositionFrames), 10);
  EXPECT_DOUBLE_EQ(reader.GetProperty(CVideoDecoder::kTimeBase), 1.0 / 25);
  EXPECT_EQ(reader.GetProperty(CVideoDecoder::kWidth), kWidth);
  EXPECT_EQ(reader.GetProperty(CVideoDecoder::kHeight), kHeight);
  EXPECT_DOUBLE_EQ(reader.GetProperty(CVideoDecoder::kFps), 25);
  EXPECT_EQ(reader.GetProperty(CVideoDecoder::kFourcc), FourCC('M', 'J', 'P', 'G'));
  EXPECT_EQ(reader.GetProperty(CVideoDecoder::kFrameCount), 20);
  EXPECT_EQ(reader.GetProperty(8), 0);
  EXPECT_FALSE(reader.SetProperty(5, 10));
  EXPECT_EQ(PictureIndex(reader), 10);

  // Milliseconds seek to the nearest picture.
  EXPECT_TRUE(reader.SetProperty(CVideoDecoder::kPositionMs, 219));
  EXPECT_EQ(reader.GetProperty(CVideoDecoder::kPositionFrames), 5);
  EXPECT_EQ(PictureIndex(reader), 5);
}

// Containers that keep no picture count are counted at open: their durations are short.
TEST(VideoDecoder, FrameCountOfContainersWithoutOne) {
  c3d_test::ScratchFolder folder;
  for (const char* name : {"clip.mkv", "clip.mpg"}) {
    const std::string path = folder.File(name);
    ASSERT_TRUE(WriteIndexVideo(path, FourCC('M', 'P', 'E', 'G'), 50, 25)) << name;
    CVideoDecoder reader;
    ASSERT_TRUE(reader.Open(path)) << name;
    EXPECT_EQ(reader.GetFrameCount(), 50) << name;
  }
}

constexpr int kCount = 100;

// Every picture in sequence from a fresh open, then seeks in random order, each landing on the
// picture asked for and numbered as in sequence; then the first and the end.
void ExpectEverySeekLands(const std::string& path, int count) {
  CVideoDecoder reader;
  ASSERT_TRUE(reader.Open(path)) << reader.GetStatus();
  ASSERT_EQ(reader.GetFrameCount(), count);

  // In sequence: every picture, numbered as drawn, then the end keeps the last one.
  for (int i = 0; i < count; ++i) {
    ASSERT_TRUE(reader.GrabFrame()) << i;
    ASSERT_EQ(reader.GetProperty(CVideoDecoder::kPositionFrames), i);
    ASSERT_EQ(PictureIndex(reader), i);
  }
  EXPECT_FALSE(reader.GrabFrame());
  EXPECT_EQ(PictureIndex(reader), count - 1);

  std::vector<int> order(count);
  std::iota(order.begin(), order.end(), 0);
  std::shuffle(order.begin(), order.end(), std::mt19937(87));
  for (int n : order) {
    ASSERT_TRUE(reader.SetProperty(CVideoDecoder::kPositionFrames, n));
    ASSERT_EQ(reader.GetProperty(CVideoDecoder::kPositionFrames), n) << "seek to " << n;
    ASSERT_EQ(PictureIndex(reader), n) << "seek to " << n;
  }
  // A grab after a seek goes on in sequence.
  reader.SetProperty(CVideoDecoder::kPositionFrames, 40);
  ASSERT_TRUE(reader.GrabFrame());
  EXPECT_EQ(PictureIndex(reader), 41);

  reader.SetProperty(CVideoDecoder::kPositionFrames, 0);
  EXPECT_EQ(PictureIndex(reader), 0);
  EXPECT_EQ(reader.GetProperty(CVideoDecoder::kPositionFrames), 0);
  // Milliseconds count from the first picture too.
  reader.SetProperty(CVideoDecoder::kPositionMs, 1000.0 * (count - 1) / 25);
  EXPECT_EQ(PictureIndex(reader), count - 1);

  // Past the end: the grab fails and the last picture stays.
  reader.SetProperty(CVideoDecoder::kPositionFrames, count);
  EXPECT_EQ(PictureIndex(reader), count - 1);
  EXPECT_FALSE(reader.GrabFrame());
  EXPECT_EQ(PictureIndex(reader), count - 1);
}

struct SeekCase {
  const char* file;
  int fourcc;
};

void PrintTo(const SeekCase& c, std::ostream* os) {
  *os << c.file;
}

class FrameExact : public testing::TestWithParam<SeekCase> {};

TEST_P(FrameExact, EverySeekLandsOnThePictureAskedFor) {
  c3d_test::ScratchFolder folder;
  const std::string path = folder.File(GetParam().file);
  ASSERT_TRUE(WriteIndexVideo(path, GetParam().fourcc, kCount, 25));
  ExpectEverySeekLands(path, kCount);
}

INSTANTIATE_TEST_SUITE_P(
    Containers, FrameExact,
    testing::Values(SeekCase{"mpeg4.avi", FourCC('X', 'V', 'I', 'D')},
                    // MPEG-2 with two B-frames: the first picture is stamped one tick late.
                    SeekCase{"mpeg2.avi", FourCC('M', 'P', 'E', 'G')},
                    SeekCase{"mpeg2.mpg", FourCC('M', 'P', 'E', 'G')},
                    SeekCase{"mjpeg.mkv", FourCC('M', 'J', 'P', 'G')},
                    SeekCase{"mpeg4.mov", FourCC('m', 'p', '4', 'v')}));

// Files as other tools write them: B-frames, edit lists, and streams whose first picture is
// stamped well after 0 (MPEG transport streams start at 1.4 s or so, and seek by decoding time).
struct ForeignCase {
  const char* file;
  const char* encoder;
  int bFrames;
  int64_t firstPts;
};

void PrintTo(const ForeignCase& c, std::ostream* os) {
  *os << c.file;
}

class ForeignFrameExact : public testing::TestWithParam<ForeignCase> {};

TEST_P(ForeignFrameExact, EverySeekLandsOnThePictureAskedFor) {
  c3d_test::ScratchFolder folder;
  ProbeVideo video;
  video.path = folder.File(GetParam().file);
  video.encoder = GetParam().encoder;
  video.bFrames = GetParam().bFrames;
  video.firstPts = GetParam().firstPts;
  video.count = kCount;
  ASSERT_EQ(WriteProbeVideo(video), "");
  ExpectEverySeekLands(video.path, kCount);
}

INSTANTIATE_TEST_SUITE_P(
    Containers, ForeignFrameExact,
    testing::Values(ForeignCase{"mpeg2.ts", "mpeg2video", 2, 36},
                    ForeignCase{"h264.ts", "libx264", 2, 36},
                    ForeignCase{"mpeg4-bframes.avi", "mpeg4", 2, 0},
                    // B-frames: the decoding times start before 0 and an edit list shifts them.
                    ForeignCase{"mpeg4-editlist.mp4", "mpeg4", 2, 0},
                    // An empty edit first: the video starts 1.6 s into the file.
                    ForeignCase{"h264-offset.mp4", "libx264", 2, 40},
                    ForeignCase{"h264.mkv", "libx264", 2, 0}));

// The converter to RGB writes whole 8- or 16-byte words and runs past the end of a row of
// width x 3 bytes for many widths; the reader's picture must have room for that. The picture
// ends where a page no access may touch begins: a write past it (from the converter, which the
// sanitizer does not see) faults.
TEST(VideoDecoder, PicturesOfAnyWidthAreReadWhole) {
  c3d_test::ScratchFolder folder;
  for (const auto& [width, height] : std::vector<std::pair<int, int>>{
           {320, 240}, {330, 248}, {622, 466}, {892, 500}, {986, 554}, {1278, 720}, {1920, 1080}}) {
    SCOPED_TRACE(std::to_string(width) + " x " + std::to_string(height));
    ProbeVideo video;
    video.path = folder.File("wide" + std::to_string(width) + ".avi");
    video.width = width;
    video.height = height;
    video.count = 6;
    video.gop = 3;
    ASSERT_EQ(WriteProbeVideo(video), "");
    const long guardedBefore = allocation_hooks::GuardedAllocations::Count();
    const allocation_hooks::GuardedAllocations guard(size_t(width) * size_t(height));
    CVideoDecoder reader;
    ASSERT_TRUE(reader.Open(video.path));
    ASSERT_GT(allocation_hooks::GuardedAllocations::Count(), guardedBefore);
    EXPECT_EQ(reader.GetProperty(CVideoDecoder::kWidth), width);
    for (int i = 0; i < video.count; ++i) {
      ASSERT_TRUE(reader.GrabFrame());
      EXPECT_EQ(PictureIndex(reader, width, height), i);
    }
    // The last row is whole: its last pixel is the black of the picture's bottom third.
    const unsigned char* data;
    int step, w, h, channels;
    reader.RetrievePicture(&data, &step, &w, &h, &channels);
    ASSERT_GE(step, width * 3);
    const unsigned char* last = data + static_cast<ptrdiff_t>(height - 1) * step + (width - 1) * 3;
    EXPECT_LT(last[0] + last[1] + last[2], 3 * 40);
    reader.SetProperty(CVideoDecoder::kPositionFrames, 4);
    EXPECT_EQ(PictureIndex(reader, width, height), 4);
  }
}

}  // namespace
