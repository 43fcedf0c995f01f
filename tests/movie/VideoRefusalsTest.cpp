// What the writer refuses: opens that fail (with their one line on stderr and no file left),
// pictures and sound it does not take, and the numbers an opened stream gets.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "DecodedVideo.h"
#include "ScratchFolder.h"
#include "movie/VideoCodecInfo.h"
#include "movie/VideoEncoder.h"
#include "movie/VideoFileWriter.h"

extern "C" {
#include <libavcodec/avcodec.h>
}

namespace {

using movie_test::DecodeVideo;
using movie_test::IndexPicture;
using movie_test::kHeight;
using movie_test::kWidth;

const int kMjpg = FourCC('M', 'J', 'P', 'G');

// One call of Open that must fail. An empty message means that it fails silently.
struct FailedOpen {
  const char* what;
  std::string name;  // in the scratch folder
  int fourcc;
  double fps;
  int width, height;
  std::string message;  // all of stderr; "<name>" stands for the full path
  int soundChannels = 0;  // at 44100 Hz, one picture's worth a block
};

// All rows share one writer, so a failed open must also leave it fit for the next attempt; the
// good open at the end proves that it still works.
TEST(VideoFileWriter, AFailedOpenLeavesNoFileNoEncoderAndAtMostOneLine) {
  c3d_test::ScratchFolder folder;
  const FailedOpen cases[] = {
      {"width 1", "a.avi", kMjpg, 25, 1, kHeight, ""},
      {"height 1", "a.avi", kMjpg, 25, kWidth, 1, ""},
      {"no frames per second", "a.avi", kMjpg, 0, kWidth, kHeight, ""},
      {"frames per second not a number", "a.avi", kMjpg, std::nan(""), kWidth, kHeight, ""},
      {"a rate that overflows the time base", "a.avi", kMjpg, 1e12, kWidth, kHeight, ""},
      {"no container for the extension", "a.xyz", kMjpg, 25, kWidth, kHeight, ""},
      {"no extension", "a", kMjpg, 25, kWidth, kHeight, ""},
      {"unknown code", "a.avi", FourCC('a', 'b', 'c', 'd'), 25, kWidth, kHeight,
       "Could not use this video codec\n"},
      {"header refused", "clip.mp4", FourCC('W', 'M', 'V', '1'), 25, kWidth, kHeight,
       "Error writing file header\n"},
      {"folder missing", "missing/a.avi", kMjpg, 25, kWidth, kHeight,
       "Unable to open video file : <name>\n"},
      // Debian's FFmpeg has no encoder for 3GP's default sound codec.
      {"no encoder for the container's sound", "a.3gp", FourCC('X', 'V', 'I', 'D'), 25, kWidth,
       kHeight, "Could not find audio encoder for amr_nb\n", 1},
  };
  CVideoFileWriter writer;
  for (const FailedOpen& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string path = folder.File(c.name);
    std::string expected = c.message;
    // The scratch folder's path is known only at run time, so the six characters of the marker are
    // swapped for it here. Messages without the marker are compared as they stand.
    const size_t at = expected.find("<name>");
    if (at != std::string::npos) expected.replace(at, 6, path);
    // Everything printed to stderr during Open is compared, so an extra line fails the row,
    // whichever library prints it.
    testing::internal::CaptureStderr();
    // At 25 pictures per second one picture lasts 44100 / 25 = 1764 samples. Rows without channels
    // pass zero for the rate and the block as well.
    EXPECT_FALSE(writer.Open(path, c.fourcc, c.fps, wxSize(c.width, c.height), true,
                             c.soundChannels, c.soundChannels ? 44100 : 0,
                             c.soundChannels ? 1764 : 0));
    EXPECT_EQ(testing::internal::GetCapturedStderr(), expected);
    EXPECT_FALSE(writer.IsOpened());
    EXPECT_FALSE(writer.WriteFrame(IndexPicture(0)));
    EXPECT_FALSE(folder.Exists(c.name));
  }
  // The same writer opens a good file afterwards.
  EXPECT_TRUE(writer.Open(folder.File("good.avi"), kMjpg, 25, wxSize(kWidth, kHeight)));
  EXPECT_TRUE(writer.WriteFrame(IndexPicture(0)));
}

// The header is refused here, so the old content survives only if the file at the path is not
// emptied before the header has been accepted.
TEST(VideoFileWriter, ARefusedHeaderLeavesAnExistingFileAsItWas) {
  c3d_test::ScratchFolder folder;
  const std::string path = folder.Write("clip.mp4", "an earlier video");
  CVideoFileWriter writer;
  // Keeps the expected error line out of the test output; its wording is checked in the test
  // above.
  testing::internal::CaptureStderr();
  EXPECT_FALSE(writer.Open(path, FourCC('W', 'M', 'V', '1'), 25, wxSize(kWidth, kHeight)));
  testing::internal::GetCapturedStderr();
  EXPECT_EQ(folder.Read("clip.mp4"), "an earlier video");
}

// Accepted pictures are numbered 0 to 7 in order, with refused ones mixed in between. A refused
// picture that reached the file would show as an extra or misplaced number in the list decoded at
// the end.
TEST(VideoFileWriter, RefusedPicturesAndSoundLeaveNoTraceInTheFile) {
  c3d_test::ScratchFolder folder;
  const std::string path = folder.File("clip.avi");
  CVideoFileWriter writer;
  EXPECT_FALSE(writer.WriteFrame(IndexPicture(0)));  // before opening
  EXPECT_FALSE(writer.Write(IndexPicture(0)));
  ASSERT_TRUE(writer.Open(path, kMjpg, 25, wxSize(kWidth, kHeight)));
  EXPECT_TRUE(writer.IsOpened());
  // Carries a valid number and the right size, so the alpha channel is the one reason to refuse
  // it.
  wxImage withAlpha = IndexPicture(7);
  withAlpha.InitAlpha();
  const int16_t sound[4] = {1, 2, 3, 4};
  testing::internal::CaptureStderr();
  for (int i = 0; i < 5; ++i) {
    SCOPED_TRACE(i);
    EXPECT_TRUE(writer.WriteFrame(IndexPicture(i)));
    // Refusals follow a good picture in every round, so they must not disturb the next good one
    // either.
    EXPECT_FALSE(writer.WriteFrame(IndexPicture(9, kWidth + 2, kHeight)));  // another size
    EXPECT_FALSE(writer.WriteFrame(IndexPicture(9, kWidth, kHeight - 2)));
    EXPECT_FALSE(writer.WriteFrame(withAlpha));
    EXPECT_FALSE(writer.WriteFrame(wxImage()));
    EXPECT_FALSE(writer.Write(wxImage()));
  }
  // A file without a sound track takes the picture and ignores the sound.
  writer.AppendImage(IndexPicture(5)).AppendImage(IndexPicture(6));
  EXPECT_TRUE(writer.WriteFrame(IndexPicture(7), sound, 4));
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
  // The file has to be closed before it is decoded below.
  writer.Release();
  EXPECT_FALSE(writer.IsOpened());
  EXPECT_FALSE(writer.WriteFrame(IndexPicture(8)));
  // Five pictures from the loop, two appended and one passed with sound make eight.
  EXPECT_EQ(DecodeVideo(path).indices, (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7}));
}

// Drives the encoder directly, below the writer's own checks, through three states: never opened,
// opened for grey pictures without sound, and opened again for colour with sound.
TEST(VideoEncoder, RefusedInputIsFalseWithoutAMessage) {
  c3d_test::ScratchFolder folder;
  CVideoEncoder encoder;
  testing::internal::CaptureStderr();
  encoder.Close();  // never opened: nothing happens
  encoder.Close();
  // Large enough for a colour picture; the grey calls read just the first part of it.
  const unsigned char pixels[kWidth * kHeight * 3] = {};
  const int16_t sound[8] = {};
  EXPECT_FALSE(encoder.WriteVideoFrame(pixels, kWidth * 3, kWidth, kHeight, 3, 0));
  EXPECT_FALSE(encoder.WriteAudio(sound, 8));
  ASSERT_TRUE(encoder.Open(folder.File("grey.avi"), kMjpg, 25, kWidth, kHeight, false, 0, 0, 0));
  EXPECT_FALSE(encoder.WriteVideoFrame(pixels, kWidth * 3, kWidth, kHeight, 3, 0));  // colour
  EXPECT_FALSE(encoder.WriteVideoFrame(nullptr, kWidth, kWidth, kHeight, 1, 0));
  // A grey row needs kWidth bytes, so a step one byte smaller cannot hold it.
  EXPECT_FALSE(encoder.WriteVideoFrame(pixels, kWidth - 1, kWidth, kHeight, 1, 0));  // short rows
  EXPECT_TRUE(encoder.WriteVideoFrame(pixels, kWidth, kWidth, kHeight, 1, 0));
  // The odd last column and row are dropped before the row length is judged: a step of kWidth
  // would be too short for kWidth + 1 grey pixels, yet the picture is accepted.
  EXPECT_TRUE(encoder.WriteVideoFrame(pixels, kWidth, kWidth + 1, kHeight + 1, 1, 0));
  EXPECT_FALSE(encoder.WriteAudio(sound, 8));  // no sound track
  encoder.Close();
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
  // The pictures are blank, so their number is what counts: the two accepted calls above.
  EXPECT_EQ(DecodeVideo(folder.File("grey.avi")).indices.size(), 2u);

  ASSERT_TRUE(encoder.Open(folder.File("sound.mkv"), kMjpg, 25, kWidth, kHeight, true, 2, 44100,
                           1764));
  // Fewer samples than the block of 1764 announced at opening are accepted; a zero or negative
  // count and a null pointer are not.
  EXPECT_TRUE(encoder.WriteAudio(sound, 4));
  EXPECT_FALSE(encoder.WriteAudio(sound, 0));
  EXPECT_FALSE(encoder.WriteAudio(sound, -4));
  EXPECT_FALSE(encoder.WriteAudio(nullptr, 4));
}

struct OpenedRates {
  int fourcc;
  double fps;
  int width, height;
  double base;
  // Compared exactly unless it is 0, which leaves only the check against twice the base.
  int64_t bitRate;
  AVRational timeBase;
};

// The base follows the requested rate even where the codec settles on another: MPEG-1 asked for
// 24.4 keeps 24.4 * 64 * 48 as its base while its time base becomes 1 / 24.
TEST(VideoEncoder, OpenedStreamsGetTheirBitRateAndTimeBase) {
  c3d_test::ScratchFolder folder;
  const OpenedRates cases[] = {
      {kMjpg, 25, 640, 480, 3.0 * 25 * 640 * 480, 46080000, {1, 25}},
      {kMjpg, 29.97, 64, 48, 3 * 29.97 * 64 * 48, 0, {100, 2997}},
      {FourCC('X', 'V', 'I', 'D'), 59.94, 64, 48, 59.94 * 64 * 48, 0, {100, 5994}},
      // MPEG-1 takes its nearest listed rate.
      {FourCC('m', 'p', 'g', '1'), 24.4, 64, 48, 24.4 * 64 * 48, 0, {1, 24}},
      {FourCC('m', 'p', 'g', '2'), 29.97, 64, 48, 29.97 * 64 * 48, 0, {1001, 30000}},
  };
  for (const OpenedRates& c : cases) {
    SCOPED_TRACE(c.fps);
    // Made anew for each row and destroyed at its end, so the shared file name is free again when
    // the next row opens it.
    CVideoEncoder encoder;
    ASSERT_TRUE(encoder.Open(folder.File("rates.avi"), c.fourcc, c.fps, c.width, c.height, true,
                             0, 0, 0));
    EXPECT_DOUBLE_EQ(encoder.BitRateBase(), c.base);
    const AVCodecContext* codec = encoder.VideoCodecContext();
    // The rows with 0 have a base that is not whole: 3 * 29.97 * 64 * 48 is 276203.52, so the
    // opened rate need only lie within 2 of 552407.04.
    if (c.bitRate) {
      EXPECT_EQ(codec->bit_rate, c.bitRate);
    }
    // About twice the base, whatever the rounding.
    EXPECT_NEAR(static_cast<double>(codec->bit_rate), 2 * c.base, 2);
    // Equal as rationals: some encoders reduce the fraction (100 / 5994 to 50 / 2997).
    EXPECT_EQ(av_cmp_q(codec->time_base, c.timeBase), 0)
        << codec->time_base.num << " / " << codec->time_base.den;
  }
}

}  // namespace
