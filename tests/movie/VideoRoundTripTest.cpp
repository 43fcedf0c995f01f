// Videos written through CVideoFileWriter and read back with FFmpeg in the test: the codec, the
// size, and the number drawn into every picture.
#include <gtest/gtest.h>

#include <numeric>
#include <vector>

#include "DecodedVideo.h"
#include "ScratchFolder.h"
#include "movie/VideoCodecInfo.h"
#include "movie/VideoEncoder.h"
#include "movie/VideoFileWriter.h"

namespace {

using movie_test::DecodedVideo;
using movie_test::DecodeVideo;
using movie_test::IndexPicture;
using movie_test::kHeight;
using movie_test::kPictures;
using movie_test::kWidth;

// The numbers 0 to last inclusive, so ZeroTo(49) holds 50 entries, one for each picture written.
std::vector<int> ZeroTo(int last) {
  std::vector<int> v(last + 1);
  std::iota(v.begin(), v.end(), 0);
  return v;
}

// Writes the pictures 0..49 of the given size into path; false when any step fails.
bool WritePictures(const std::string& path, int fourcc, int width = kWidth,
                   int height = kHeight) {
  // Local to the function, so the file is closed on every return and callers can decode it at
  // once.
  CVideoFileWriter writer;
  if (!writer.Open(path, fourcc, 25, wxSize(width, height))) return false;
  for (int i = 0; i < kPictures; ++i)
    if (!writer.WriteFrame(IndexPicture(i, width, height))) return false;
  return true;  // the destructor closes the file
}

// The codec every row reaches (mpg2 selects MPEG-1, whatever the container's own tables say).
constexpr AVCodecID kRowCodecs[kVideoCodecCount] = {
    AV_CODEC_ID_RAWVIDEO,   AV_CODEC_ID_MPEG4,      AV_CODEC_ID_MJPEG, AV_CODEC_ID_MSMPEG4V3,
    AV_CODEC_ID_MPEG1VIDEO, AV_CODEC_ID_MPEG4,      AV_CODEC_ID_MPEG2VIDEO, AV_CODEC_ID_MJPEG,
    AV_CODEC_ID_WMV1,       AV_CODEC_ID_WMV2,       AV_CODEC_ID_MPEG1VIDEO, AV_CODEC_ID_MPEG1VIDEO,
    AV_CODEC_ID_MPEG2VIDEO, AV_CODEC_ID_MPEG4};

// The parameter is a row number that indexes both kVideoCodecTable and kRowCodecs, so the two must
// keep the same order.
class CodecTableRow : public testing::TestWithParam<int> {};

// Writes with the row's code and extension, then decodes the file and compares it with kRowCodecs,
// which is written out by hand and so does not repeat a mistake in the table.
TEST_P(CodecTableRow, WritesFiftyNumberedPicturesInTheRowsCodec) {
  const int row = GetParam();
  const VideoCodecInfo& info = kVideoCodecTable[row];
  c3d_test::ScratchFolder folder;
  // The extension is appended as it is and must bring its own dot, since a name without an
  // extension cannot be opened.
  const std::string path = folder.File("clip" + std::string(info.extension.utf8_str()));
  ASSERT_TRUE(WritePictures(path, info.fourcc)) << info.description;
  const DecodedVideo video = DecodeVideo(path);
  ASSERT_EQ(video.error, "");
  EXPECT_EQ(video.codec, kRowCodecs[row]) << avcodec_get_name(video.codec);
  EXPECT_EQ(video.width, kWidth);
  EXPECT_EQ(video.height, kHeight);
  EXPECT_EQ(video.indices, ZeroTo(kPictures - 1));
  EXPECT_FALSE(video.hasAudio);
}

// The end of the range is exclusive. A row added to the table without an entry in kRowCodecs still
// compiles, but finds AV_CODEC_ID_NONE there and fails.
INSTANTIATE_TEST_SUITE_P(AllRows, CodecTableRow, testing::Range(0, kVideoCodecCount));

TEST(VideoFileWriter, TheFileNamesExtensionChoosesTheContainer) {
  c3d_test::ScratchFolder folder;
  // Row 2 is Motion-JPEG in AVI; under an .mkv name it is Motion-JPEG in Matroska.
  const std::string path = folder.File("clip.mkv");
  ASSERT_TRUE(WritePictures(path, kVideoCodecTable[2].fourcc));
  const DecodedVideo video = DecodeVideo(path);
  ASSERT_EQ(video.error, "");
  // FFmpeg names this demuxer with a list, "matroska,webm", so the test looks for the name at the
  // start instead of comparing the whole text.
  EXPECT_EQ(video.container.find("matroska"), 0u) << video.container;
  EXPECT_EQ(video.codec, AV_CODEC_ID_MJPEG);
  EXPECT_EQ(video.indices, ZeroTo(kPictures - 1));
}

TEST(VideoFileWriter, OddSizesLoseTheirLastColumnAndRow) {
  c3d_test::ScratchFolder folder;
  const std::string path = folder.File("odd.avi");
  // Stream and pictures share the odd size, so the pictures match what was opened; the cut to an
  // even size happens further down, in the encoder.
  ASSERT_TRUE(WritePictures(path, FourCC('X', 'V', 'I', 'D'), kWidth + 1, kHeight + 1));
  const DecodedVideo video = DecodeVideo(path);
  ASSERT_EQ(video.error, "");
  EXPECT_EQ(video.width, kWidth);
  EXPECT_EQ(video.height, kHeight);
  EXPECT_EQ(video.indices, ZeroTo(kPictures - 1));
}

// Stores each picture with its last row first and passes 1 as the final argument, which tells the
// encoder so. The numbers can be read back only if the rows are turned over again. Padded and
// packed rows are both tried.
TEST(VideoEncoder, BottomUpRowsWithPaddingAreWrittenUpright) {
  c3d_test::ScratchFolder folder;
  const std::string path = folder.File("flipped.avi");
  // Eight bytes of padding follow the pixels of each row, so a reader that ignored the step would
  // drift further sideways with every row.
  const int step = kWidth * 3 + 8;
  {
    // The inner block destroys the encoder, and so finishes the file, before it is decoded.
    CVideoEncoder encoder;
    ASSERT_TRUE(encoder.Open(path, FourCC('M', 'J', 'P', 'G'), 25, kWidth, kHeight, true, 0, 0, 0));
    std::vector<unsigned char> rows(static_cast<size_t>(step) * kHeight, 0x55);
    for (int i = 0; i < 8; ++i) {
      const wxImage picture = IndexPicture(i);
      // Row y goes to place kHeight - 1 - y: the top row lands last in the buffer. The padding
      // keeps its 0x55 filling.
      for (int y = 0; y < kHeight; ++y)
        std::copy_n(picture.GetData() + y * kWidth * 3, kWidth * 3,
                    &rows[static_cast<size_t>(kHeight - 1 - y) * step]);
      ASSERT_TRUE(encoder.WriteVideoFrame(rows.data(), step, kWidth, kHeight, 3, 1)) << i;
    }
    // Packed rows, bottom-up all the same.
    std::vector<unsigned char> packed(static_cast<size_t>(kWidth) * 3 * kHeight);
    const wxImage picture = IndexPicture(8);
    for (int y = 0; y < kHeight; ++y)
      std::copy_n(picture.GetData() + y * kWidth * 3, kWidth * 3,
                  &packed[static_cast<size_t>(kHeight - 1 - y) * kWidth * 3]);
    ASSERT_TRUE(encoder.WriteVideoFrame(packed.data(), kWidth * 3, kWidth, kHeight, 3, 1));
  }
  const DecodedVideo video = DecodeVideo(path);
  ASSERT_EQ(video.error, "");
  EXPECT_EQ(video.indices, ZeroTo(8));
}

TEST(VideoFileWriter, SoundInMatroskaLastsAsLongAsThePictures) {
  c3d_test::ScratchFolder folder;
  const std::string path = folder.File("sound.mkv");
  constexpr int kRate = 44100;
  // Divides without remainder, 44100 / 25 = 1764, so sound and pictures do not drift apart.
  constexpr int kBlock = kRate / 25;  // one picture's worth
  {
    CVideoFileWriter writer;
    ASSERT_TRUE(writer.Open(path, FourCC('X', 'V', 'I', 'D'), 25, wxSize(kWidth, kHeight), true,
                            1, kRate, kBlock));
    std::vector<int16_t> tone(kBlock);
    // The sample number runs on across blocks, giving one unbroken square wave that changes sign
    // every 50 samples, or 441 Hz. In all 50 * 1764 = 88200 samples are written, exactly 2
    // seconds.
    for (int i = 0; i < kPictures; ++i) {
      for (int s = 0; s < kBlock; ++s)
        tone[s] = static_cast<int16_t>(((i * kBlock + s) / 50 % 2) ? 8000 : -8000);
      ASSERT_TRUE(writer.WriteFrame(IndexPicture(i), tone.data(), kBlock)) << i;
    }
  }
  const DecodedVideo video = DecodeVideo(path);
  ASSERT_EQ(video.error, "");
  EXPECT_EQ(video.indices, ZeroTo(kPictures - 1));
  ASSERT_TRUE(video.hasAudio);
  // 50 pictures at 25 per second; the encoder's last frame may be padded.
  EXPECT_NEAR(video.audioSeconds, 2.0, 0.05);
}

}  // namespace
