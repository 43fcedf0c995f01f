/*
 * Checks the arithmetic that turns a requested picture rate, size and codec code into encoder
 * settings, without opening an encoder or writing a file. The time base is tested with a free
 * choice of fraction and with a list of allowed rates. The bit rate runs through three functions
 * in turn: the base feeds the stream rate, and both feed the opened rate. The last test looks
 * codes up where position decides between duplicates.
 */
#include "movie/VideoRates.h"

#include <gtest/gtest.h>

#include <climits>

#include "movie/VideoCodecInfo.h"
#include "movie/VideoFourccTags.h"

extern "C" {
#include <libavcodec/avcodec.h>
}

namespace {

struct TimeBaseCase {
  double fps;
  int num, den;
};

TEST(VideoTimeBase, RefinesUntilTheRateIsWithinAThousandth) {
  // 59.94 and 24.4 round to a rate below the requested one; they must be refined all the same.
  const TimeBaseCase cases[] = {{25, 1, 25},          {29.97, 100, 2997}, {23.976, 1000, 23976},
                                {59.94, 100, 5994},   {24.4, 10, 244},    {1, 1, 1},
                                {0.5, 10, 5},         {1000, 1, 1000}};
  for (const TimeBaseCase& c : cases) {
    // Without a list the numerator is a power of ten and the denominator is the rate times it,
    // left unreduced: 24.4 gives 10 / 244, not 5 / 122.
    const AVRational base = VideoTimeBase(c.fps, nullptr);
    EXPECT_EQ(base.num, c.num) << c.fps;
    EXPECT_EQ(base.den, c.den) << c.fps;
    EXPECT_NEAR(static_cast<double>(base.den) / base.num, c.fps, 0.001) << c.fps;
  }
}

TEST(VideoTimeBase, EncodersWithARateListTakeTheNearestListedRate) {
  const AVCodec* mpeg1 = avcodec_find_encoder(AV_CODEC_ID_MPEG1VIDEO);
  ASSERT_NE(mpeg1, nullptr);
  ASSERT_NE(mpeg1->supported_framerates, nullptr);
  // The results are listed rates turned upside down. 24.4 lies 0.4 from 24 and 0.6 from 25, so it
  // gives 1 / 24; 100 and 4 lie beyond the list and take its ends, 60 and 5.
  const TimeBaseCase cases[] = {{25, 1, 25},         {24.4, 1, 24},   {29.97, 1001, 30000},
                                {23.976, 1001, 24000}, {100, 1, 60},  {4, 1, 5}};
  for (const TimeBaseCase& c : cases) {
    const AVRational base = VideoTimeBase(c.fps, mpeg1->supported_framerates);
    EXPECT_EQ(base.num, c.num) << c.fps;
    EXPECT_EQ(base.den, c.den) << c.fps;
  }
  // Equally near rates: the first listed wins.
  const AVRational tie[] = {{26, 1}, {24, 1}, {0, 0}};
  // 26 and 24 both lie 1 away from 25; the 0 / 0 entry ends the list.
  EXPECT_EQ(VideoTimeBase(25, tie).den, 26);
}

TEST(VideoBitRate, MotionJpegAt25FpsVgaAndTheCapsOfLargePictures) {
  const double base = VideoBitRateBase(3, 25, 640, 480);
  EXPECT_EQ(base, 23040000.0);
  // The base is rounded to a whole number, then raised by half; opening ends at twice the base.
  const int64_t stream = VideoStreamBitRate(static_cast<int64_t>(base + 0.5));
  EXPECT_EQ(stream, 34560000);
  EXPECT_EQ(VideoOpenedBitRate(base, stream), 46080000);

  // 3 * 60 * 4096 * 4096 is 3019898880, so the base is held at INT_MAX / 2. Twice that is exactly
  // INT_MAX.
  const double capped = VideoBitRateBase(3, 60, 4096, 4096);
  EXPECT_EQ(capped, 1073741823.5);
  const int64_t cappedStream = VideoStreamBitRate(static_cast<int64_t>(capped + 0.5));
  EXPECT_EQ(cappedStream, 1610612736);
  EXPECT_EQ(VideoOpenedBitRate(capped, cappedStream), INT_MAX);
  EXPECT_EQ(VideoStreamBitRate(INT_MAX), INT_MAX);
}

TEST(VideoFourccTags, TheFirstPairWithACodeWins) {
  const struct {
    int fourcc;
    AVCodecID id;
  } cases[] = {
      {FourCC('m', 'p', 'g', '2'), AV_CODEC_ID_MPEG1VIDEO},  // also listed under MPEG-2
      {FourCC('m', 'p', 'g', '1'), AV_CODEC_ID_MPEG1VIDEO},
      {FourCC('M', 'P', 'E', 'G'), AV_CODEC_ID_MPEG2VIDEO},
      {FourCC('L', 'J', 'P', 'G'), AV_CODEC_ID_MJPEG},       // before lossless JPEG
      {FourCC('M', 'J', 'L', 'S'), AV_CODEC_ID_MJPEG},       // before JPEG-LS
      {FourCC('H', '2', '6', '3'), AV_CODEC_ID_H263},        // before H.263+
      {FourCC('X', 'V', 'I', 'D'), AV_CODEC_ID_MPEG4},
      {FourCC('m', 'p', '4', 'v'), AV_CODEC_ID_MPEG4},
      {FourCC('C', 'O', 'L', '1'), AV_CODEC_ID_MSMPEG4V3},
      {FourCC('I', 'Y', 'U', 'V'), AV_CODEC_ID_RAWVIDEO},
      {FourCC('W', 'M', 'V', '2'), AV_CODEC_ID_WMV2},
      {FourCC('t', 'g', 'a', ' '), AV_CODEC_ID_TARGA},
      {0, AV_CODEC_ID_RAWVIDEO},
      {1, AV_CODEC_ID_MSRLE},
      {0x10000002, AV_CODEC_ID_MPEG2VIDEO},
      {FourCC('m', 'j', 'p', 'g'), AV_CODEC_ID_NONE},  // codes are case-sensitive
      {FourCC('a', 'b', 'c', 'd'), AV_CODEC_ID_NONE},
      {-1, AV_CODEC_ID_NONE},
  };
  for (const auto& c : cases)
    EXPECT_EQ(CodecIdForFourcc(static_cast<unsigned int>(c.fourcc)), c.id) << std::hex << c.fourcc;
}

}  // namespace
