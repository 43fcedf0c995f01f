// Test pictures that carry their own number, and a reader that decodes a written file with
// FFmpeg directly (not through the writer's code) and reads the numbers back.
#pragma once

#include <string>
#include <vector>

#include <wx/image.h>

extern "C" {
#include <libavcodec/codec_id.h>
}

namespace movie_test {

constexpr int kWidth = 64;
constexpr int kHeight = 48;
constexpr int kPictures = 50;

// The index (0..255) as eight 16 x 16 blocks (white for a set bit, black otherwise), bits 0-3 in
// the top row of blocks and 4-7 in the second; the rest black. Larger pictures keep the blocks
// top-left.
wxImage IndexPicture(int index, int width = kWidth, int height = kHeight);
// Writes the pictures 0..count-1 (64 x 48) through the program's own video writer.
bool WriteIndexVideo(const std::string& path, int fourcc, int count, double fps = 25);
// The index drawn in a 64 x 48 picture scaled to any size.
int IndexOfPicture(const wxImage& image);

struct DecodedVideo {
  std::string error;  // empty when the file could be read
  std::string container;
  AVCodecID codec = AV_CODEC_ID_NONE;  // what the decoder found in the pictures
  int width = 0;
  int height = 0;
  std::vector<int> indices;  // one per decoded picture, in display order
  bool hasAudio = false;
  double audioSeconds = 0;  // from the first audio packet's start to the last one's end
};

DecodedVideo DecodeVideo(const std::string& path);

}  // namespace movie_test
