// libs: movie
// Encoding 1280 x 720 pictures held in memory into a video file, through the file writer the
// animation export uses: pictures per second for Motion-JPEG and MPEG-4 (AVI). The pictures are
// a moving gradient with a block on it, so that the encoders see motion and detail. Wall time:
// the encoders may run threads of their own.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

#include "movie/VideoCodecInfo.h"
#include "movie/VideoFileWriter.h"

namespace {

constexpr int kWidth = 1280;
constexpr int kHeight = 720;

std::vector<wxImage> MakePictures(int count) {
  std::vector<wxImage> pictures;
  for (int n = 0; n < count; ++n) {
    wxImage image(kWidth, kHeight, false);
    unsigned char* p = image.GetData();
    for (int y = 0; y < kHeight; ++y)
      for (int x = 0; x < kWidth; ++x, p += 3) {
        p[0] = static_cast<unsigned char>(x + 4 * n);
        p[1] = static_cast<unsigned char>(y + 2 * n);
        p[2] = static_cast<unsigned char>((x ^ y) + n);
      }
    image.SetRGB(wxRect(100 + 20 * n, 200, 160, 160), 240, 240, 240);
    pictures.push_back(image);
  }
  return pictures;
}

void EncodePictures(benchmark::State& state, int fourcc) {
  static const std::vector<wxImage> pictures = MakePictures(25);
  char path[] = "/tmp/bench-video-XXXXXX.avi";
  const int fd = mkstemps(path, 4);
  if (fd < 0) {
    state.SkipWithError("no temporary file");
    return;
  }
  close(fd);
  CVideoFileWriter writer;
  if (!writer.Open(path, fourcc, 25, wxSize(kWidth, kHeight))) {
    state.SkipWithError("the writer cannot be opened");
    std::remove(path);
    return;
  }
  size_t n = 0;
  for (auto _ : state) {
    if (!writer.WriteFrame(pictures[n++ % pictures.size()])) {
      state.SkipWithError("a picture was refused");
      break;
    }
  }
  writer.Release();
  std::remove(path);
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations()));
}

void BM_EncodeMotionJpeg720p(benchmark::State& state) {
  EncodePictures(state, FourCC('M', 'J', 'P', 'G'));
}
void BM_EncodeMpeg4_720p(benchmark::State& state) {
  EncodePictures(state, FourCC('X', 'V', 'I', 'D'));
}

BENCHMARK(BM_EncodeMotionJpeg720p)->Unit(benchmark::kMillisecond)->MinTime(3)->UseRealTime();
BENCHMARK(BM_EncodeMpeg4_720p)->Unit(benchmark::kMillisecond)->MinTime(3)->UseRealTime();

}  // namespace
