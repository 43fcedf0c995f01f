// Test videos made with FFmpeg's own encoders and muxers (not through the program's writer), so
// that the reader meets files as other tools write them: any picture size, B-frames, and
// timestamps that do not start at 0. Every picture carries its number in its pixels, in the
// layout IndexOfPicture reads (eight blocks scaled to the picture's size).
#pragma once

#include <cstdint>
#include <functional>
#include <string>

struct AVFrame;

namespace movie_test {

struct ProbeVideo {
  std::string path;
  const char* muxer = nullptr;  // null: chosen from the file name
  const char* encoder = "mpeg4";
  int width = 64;
  int height = 48;
  int count = 50;
  int fps = 25;
  int gop = 12;
  int bFrames = 0;
  int64_t firstPts = 0;  // the first picture's time, in pictures
  // Draws picture n (planar YUV 4:2:0) in place of its number; for benchmarks.
  std::function<void(AVFrame*, int)> draw;
};

// Writes the video; empty when it was written, else what failed.
std::string WriteProbeVideo(const ProbeVideo& video);

}  // namespace movie_test
