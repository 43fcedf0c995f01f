// libs: movie canvas
// Encoding 1280 x 720 pictures held in memory into a video file, through the file writer the
// animation export uses: pictures per second for Motion-JPEG and MPEG-4 (AVI). The pictures are
// a moving gradient with a block on it, so that the encoders see motion and detail. Wall time:
// the encoders may run threads of their own.
// Reading, through the movie view's reader, 10 s of 1080p at 25 fps written by the same writer
// (Motion-JPEG, MPEG-4, and MPEG-2 with B-frames, in AVI): pictures per second grabbed in
// sequence, the mean time of a seek to a random frame, and opening a one-minute 1080p Matroska
// file (counted at open, since Matroska keeps no picture count).
// Exporting the walking sample's animation from a 720 x 576 motion view as Motion-JPEG AVI
// (render, read-back, encode; no progress dialog): pictures per second. Run under xvfb-run.
#include <benchmark/benchmark.h>
#include <wx/frame.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "BenchWx.h"
#include "canvas/AnimationProgress.h"
#include "canvas/MotionView.h"
#include "canvas/ViewSettings.h"
#include "movie/VideoCodecInfo.h"
#include "movie/VideoDecoder.h"
#include "movie/VideoFileWriter.h"

namespace {

constexpr int kWidth = 1280;
constexpr int kHeight = 720;

std::vector<wxImage> MakePictures(int count, int width = kWidth, int height = kHeight) {
  std::vector<wxImage> pictures;
  for (int n = 0; n < count; ++n) {
    wxImage image(width, height, false);
    unsigned char* p = image.GetData();
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < width; ++x, p += 3) {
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

// ---- Reading ----

// Test videos written once per run, removed at its end.
class VideoFiles {
 public:
  ~VideoFiles() {
    for (const auto& [key, path] : paths_) std::remove(path.c_str());
  }
  // 1920 x 1080 at 25 fps, `seconds` long; empty when it cannot be written.
  const std::string& Get(int fourcc, const char* extension, int seconds) {
    const std::string key = std::to_string(fourcc) + extension + std::to_string(seconds);
    auto found = paths_.find(key);
    if (found != paths_.end()) return found->second;
    static const std::vector<wxImage> pictures = MakePictures(25, 1920, 1080);
    std::string path = "/tmp/bench-video-read-" + key + extension;
    CVideoFileWriter writer;
    bool written = writer.Open(path, fourcc, 25, wxSize(1920, 1080));
    for (int n = 0; written && n < seconds * 25; ++n)
      written = writer.WriteFrame(pictures[n % pictures.size()]);
    writer.Release();
    if (!written) path.clear();
    return paths_[key] = path;
  }

 private:
  std::map<std::string, std::string> paths_;
};
VideoFiles& Files() {
  static VideoFiles files;
  return files;
}

void GrabInSequence(benchmark::State& state, int fourcc) {
  const std::string& path = Files().Get(fourcc, ".avi", 10);
  CVideoDecoder reader;
  if (path.empty() || !reader.Open(path)) {
    state.SkipWithError("no video");
    return;
  }
  const unsigned char* data;
  int step, width, height, channels;
  for (auto _ : state) {
    if (!reader.GrabFrame()) {
      state.PauseTiming();
      reader.SetProperty(CVideoDecoder::kPositionFrames, 0);
      state.ResumeTiming();
    }
    reader.RetrievePicture(&data, &step, &width, &height, &channels);
    benchmark::DoNotOptimize(data);
  }
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations()));
}

void SeekAtRandom(benchmark::State& state, int fourcc) {
  const std::string& path = Files().Get(fourcc, ".avi", 10);
  CVideoDecoder reader;
  if (path.empty() || !reader.Open(path)) {
    state.SkipWithError("no video");
    return;
  }
  std::mt19937 random(86);
  std::uniform_int_distribution<int> frame(0, static_cast<int>(reader.GetFrameCount()) - 1);
  for (auto _ : state) reader.SetProperty(CVideoDecoder::kPositionFrames, frame(random));
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations()));
}

void BM_GrabMotionJpeg1080p(benchmark::State& state) {
  GrabInSequence(state, FourCC('M', 'J', 'P', 'G'));
}
void BM_GrabMpeg4_1080p(benchmark::State& state) {
  GrabInSequence(state, FourCC('X', 'V', 'I', 'D'));
}
void BM_GrabMpeg2BFrames1080p(benchmark::State& state) {
  GrabInSequence(state, FourCC('M', 'P', 'E', 'G'));
}
void BM_SeekMotionJpeg1080p(benchmark::State& state) {
  SeekAtRandom(state, FourCC('M', 'J', 'P', 'G'));
}
void BM_SeekMpeg4_1080p(benchmark::State& state) {
  SeekAtRandom(state, FourCC('X', 'V', 'I', 'D'));
}
void BM_SeekMpeg2BFrames1080p(benchmark::State& state) {
  SeekAtRandom(state, FourCC('M', 'P', 'E', 'G'));
}

void BM_OpenMinuteOf1080pMkv(benchmark::State& state) {
  const std::string& path = Files().Get(FourCC('M', 'J', 'P', 'G'), ".mkv", 60);
  for (auto _ : state) {
    CVideoDecoder reader;
    if (path.empty() || !reader.Open(path)) {
      state.SkipWithError("no video");
      break;
    }
    benchmark::DoNotOptimize(reader.GetFrameCount());
  }
}

BENCHMARK(BM_GrabMotionJpeg1080p)->Unit(benchmark::kMillisecond)->MinTime(2)->UseRealTime();
BENCHMARK(BM_GrabMpeg4_1080p)->Unit(benchmark::kMillisecond)->MinTime(2)->UseRealTime();
BENCHMARK(BM_GrabMpeg2BFrames1080p)->Unit(benchmark::kMillisecond)->MinTime(2)->UseRealTime();
BENCHMARK(BM_SeekMotionJpeg1080p)->Unit(benchmark::kMillisecond)->MinTime(2)->UseRealTime();
BENCHMARK(BM_SeekMpeg4_1080p)->Unit(benchmark::kMillisecond)->MinTime(2)->UseRealTime();
BENCHMARK(BM_SeekMpeg2BFrames1080p)->Unit(benchmark::kMillisecond)->MinTime(2)->UseRealTime();
BENCHMARK(BM_OpenMinuteOf1080pMkv)->Unit(benchmark::kMillisecond)->UseRealTime();

struct QuietProgress : AnimationProgress {
  bool Update(int, const wxString&) override { return true; }
};

void BM_ExportWalkAnimation720x576(benchmark::State& state) {
  const std::filesystem::path walk =
      std::filesystem::path(VARODYN_SHARED_DATA) / "c3d" / "sample01" / "Eb015pi.c3d";
  if (!std::filesystem::exists(walk)) {
    state.SkipWithError("no sample data");
    return;
  }
  if (!StartWx("bench_video")) {
    state.SkipWithError("no display: run under xvfb-run");
    return;
  }
  AnimationProgressMaker() = [](auto&&...) { return std::make_unique<QuietProgress>(); };
  auto* frame = new wxFrame(nullptr, wxID_ANY, "bench");
  frame->SetClientSize(720, 576);
  auto* view = new myGLCanvas(frame, wxID_ANY, wxDefaultPosition, wxSize(720, 576));
  view->ShowButtons(false);
  frame->Show();
  for (int i = 0; i < 100 && !view->GetInitializedFlag()->initialised; ++i) {
    wxTheApp->Yield(true);
    wxMilliSleep(10);
  }
  char path[] = "/tmp/bench-export-XXXXXX.avi";
  const int fd = mkstemps(path, 4);
  if (fd >= 0) close(fd);
  if (fd < 0 || !view->LoadShapeAndMotion(walk.string(), 0)) {
    state.SkipWithError("the walk does not load");
  } else {
    SetTimecodeRateIndex(2);  // 25 pictures a second
    const double seconds = view->GetLastTime() - view->GetFirstTime();
    const int pictures = static_cast<int>(seconds * GetTimecodeRate(-1) + 1e-9) + 1;
    double elapsed = 0;
    for (auto _ : state) {
      const auto start = std::chrono::steady_clock::now();
      if (!view->SaveAnimation(path, 2)) state.SkipWithError("the export failed");
      elapsed += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    state.counters["pictures"] = pictures;
    state.counters["fps"] = elapsed > 0 ? pictures * double(state.iterations()) / elapsed : 0;
  }
  std::remove(path);
  AnimationProgressMaker() = nullptr;
  delete frame;
}
BENCHMARK(BM_ExportWalkAnimation720x576)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
