// libs: movie canvas
// Encoding 1280 x 720 pictures held in memory into a video file, through the file writer the
// animation export uses: pictures per second for Motion-JPEG and MPEG-4 (AVI). The pictures are
// a moving gradient with a block on it, so that the encoders see motion and detail. Wall time:
// the encoders may run threads of their own.
// Reading, through the movie view's reader, 10 s of 1080p at 25 fps written by the same writer
// (Motion-JPEG, MPEG-4, and MPEG-2 with B-frames, in AVI): pictures per second grabbed in
// sequence, the mean time of a seek to a random frame, and opening a one-minute 1080p Matroska
// file (counted at open, since Matroska keeps no picture count).
// Random seeks on 10 s of 1080p MPEG-4 in AVI with two B-frames and a key frame every 12 pictures,
// made by FFmpeg's own encoder: the reader beside a plain libavformat/libavcodec loop that seeks
// to the same targets in the same run, with libavcodec's own thread count, and converts only the
// target to RGB; the ratio of their mean times (1 is as fast as the decoder allows). Run it under
// taskset with a few processors as well as on all of them.
// Exporting the walking sample's animation from a 720 x 576 motion view as Motion-JPEG AVI
// (render, read-back, encode; no progress dialog): pictures per second. Run under xvfb-run.
#include <benchmark/benchmark.h>
#include <wx/frame.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "BenchWx.h"
#include "ProbeVideo.h"
#include "canvas/AnimationProgress.h"
#include "canvas/MotionView.h"
#include "canvas/ViewSettings.h"
#include "movie/VideoCodecInfo.h"
#include "movie/VideoDecoder.h"
#include "movie/VideoFileWriter.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/imgutils.h>
#include <libswscale/swscale.h>
}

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

// The plain loop: seek back to a key frame at or before the target's time, decode as many
// pictures as lie between them, convert the target; when the key frame found is shown after the target,
// once more from just before the key frame's decoding time. Times count from the first
// picture's.
class PlainSeeker {
 public:
  explicit PlainSeeker(const std::string& path) {
    if (avformat_open_input(&format_, path.c_str(), nullptr, nullptr) < 0 ||
        avformat_find_stream_info(format_, nullptr) < 0)
      return;
    const AVCodec* decoder = nullptr;
    index_ = av_find_best_stream(format_, AVMEDIA_TYPE_VIDEO, -1, -1, &decoder, 0);
    if (index_ < 0) return;
    stream_ = format_->streams[index_];
    codec_ = avcodec_alloc_context3(decoder);
    avcodec_parameters_to_context(codec_, stream_->codecpar);
    // libavcodec's own choice of threads, from the processors this process may run on.
    codec_->thread_count = 0;
    codec_->pkt_timebase = stream_->time_base;
    if (avcodec_open2(codec_, decoder, nullptr) < 0) return;
    frame_ = av_frame_alloc();
    packet_ = av_packet_alloc();
    linesize_ = FFALIGN(codec_->width * 3, 64);
    rgb_.resize(static_cast<size_t>(linesize_) * codec_->height + 64);
    if (!Decode(AV_NOPTS_VALUE, false)) return;
    origin_ = frame_->best_effort_timestamp;
    ok_ = true;
  }
  ~PlainSeeker() {
    sws_freeContext(scaler_);
    av_packet_free(&packet_);
    av_frame_free(&frame_);
    avcodec_free_context(&codec_);
    avformat_close_input(&format_);
  }
  bool ok() const { return ok_; }
  const uint8_t* Row(int y) const { return rgb_.data() + static_cast<size_t>(y) * linesize_; }

  bool Seek(int n) {
    const AVRational rate = stream_->avg_frame_rate;
    const int64_t target = origin_ + av_rescale_q(n, av_inv_q(rate), stream_->time_base);
    // A key frame stored before the pictures shown just before it may be found for them: then
    // once more from just before its own decoding time.
    int64_t seekTo = target;
    for (int attempt = 0; attempt < 2; ++attempt) {
      if (!Decode(seekTo, true)) return false;
      if (frame_->best_effort_timestamp <= target) break;
      seekTo = keyDts_ - 1;
    }
    // From there pictures are counted: the last ones' times are guessed.
    const int64_t tick = av_rescale_q(1, av_inv_q(rate), stream_->time_base);
    for (int64_t k = (target - frame_->best_effort_timestamp) / tick; k > 0; --k)
      if (!Decode(AV_NOPTS_VALUE, false)) return false;
    scaler_ = sws_getCachedContext(scaler_, frame_->width, frame_->height,
                                   static_cast<AVPixelFormat>(frame_->format), frame_->width,
                                   frame_->height, AV_PIX_FMT_RGB24, SWS_BICUBIC, nullptr,
                                   nullptr, nullptr);
    uint8_t* planes[4] = {rgb_.data(), nullptr, nullptr, nullptr};
    int steps[4] = {linesize_, 0, 0, 0};
    const bool converted =
        scaler_ && sws_scale(scaler_, frame_->data, frame_->linesize, 0, frame_->height, planes,
                             steps) > 0;
    av_frame_unref(frame_);
    return converted;
  }

 private:
  // The next picture into frame_, after a seek to the time when asked.
  bool Decode(int64_t seekTo, bool seek) {
    if (seek) {
      if (av_seek_frame(format_, index_, seekTo, AVSEEK_FLAG_BACKWARD) < 0) return false;
      avcodec_flush_buffers(codec_);
      end_ = false;
      keyDts_ = AV_NOPTS_VALUE;
    }
    for (;;) {
      const int got = avcodec_receive_frame(codec_, frame_);
      if (got == 0) return true;
      if (got == AVERROR_EOF || end_) return false;
      if (av_read_frame(format_, packet_) < 0) {
        end_ = true;
        avcodec_send_packet(codec_, nullptr);
        continue;
      }
      if (packet_->stream_index == index_) {
        if (keyDts_ == AV_NOPTS_VALUE) keyDts_ = packet_->dts;
        avcodec_send_packet(codec_, packet_);
      }
      av_packet_unref(packet_);
    }
  }

  AVFormatContext* format_ = nullptr;
  AVCodecContext* codec_ = nullptr;
  AVStream* stream_ = nullptr;
  AVFrame* frame_ = nullptr;
  AVPacket* packet_ = nullptr;
  SwsContext* scaler_ = nullptr;
  std::vector<uint8_t> rgb_;
  int64_t keyDts_ = AV_NOPTS_VALUE;  // the first packet's decoding time after a seek
  int64_t origin_ = 0;  // the first picture's time: picture n is shown n frames later
  int linesize_ = 0;
  int index_ = -1;
  bool end_ = false;
  bool ok_ = false;
};

// A moving gradient with a block on it, as in the writer's benchmarks, in YUV.
void DrawMoving(AVFrame* f, int n) {
  for (int y = 0; y < f->height; ++y) {
    uint8_t* row = f->data[0] + static_cast<ptrdiff_t>(y) * f->linesize[0];
    for (int x = 0; x < f->width; ++x) {
      const bool block = x >= 100 + 20 * (n % 80) && x < 260 + 20 * (n % 80) && y >= 200 &&
                         y < 360;
      row[x] = block ? 235 : static_cast<uint8_t>(x + 3 * y + 4 * n);
    }
  }
  for (int plane = 1; plane <= 2; ++plane)
    for (int y = 0; y < f->height / 2; ++y) {
      uint8_t* row = f->data[plane] + static_cast<ptrdiff_t>(y) * f->linesize[plane];
      for (int x = 0; x < f->width / 2; ++x)
        row[x] = static_cast<uint8_t>(plane == 1 ? x + n : y + 2 * n);
    }
}

void BM_SeekMpeg4BFramesAgainstPlainLoop(benchmark::State& state) {
  static const std::string path = [] {
    movie_test::ProbeVideo video;
    video.path = "/tmp/bench-video-seek-" + std::to_string(getpid()) + ".avi";
    video.width = 1920;
    video.height = 1080;
    video.count = 250;
    video.gop = 12;
    video.bFrames = 2;
    video.draw = DrawMoving;
    return movie_test::WriteProbeVideo(video).empty() ? video.path : std::string();
  }();
  struct Remove {
    ~Remove() {
      if (!path.empty()) std::remove(path.c_str());
    }
  };
  static Remove removeAtExit;
  CVideoDecoder reader;
  PlainSeeker plain(path);
  if (path.empty() || !reader.Open(path) || !plain.ok()) {
    state.SkipWithError("no video");
    return;
  }
  std::mt19937 random(86);
  std::uniform_int_distribution<int> frame(0, static_cast<int>(reader.GetFrameCount()) - 1);
  using Clock = std::chrono::steady_clock;
  double readerSeconds = 0, plainSeconds = 0;
  int differ = 0;  // seeks after which the two hold different pictures
  for (auto _ : state) {
    const int n = frame(random);
    const auto t0 = Clock::now();
    reader.SetProperty(CVideoDecoder::kPositionFrames, n);
    const auto t1 = Clock::now();
    if (!plain.Seek(n)) state.SkipWithError("the plain loop found no picture");
    const auto t2 = Clock::now();
    readerSeconds += std::chrono::duration<double>(t1 - t0).count();
    plainSeconds += std::chrono::duration<double>(t2 - t1).count();
    const unsigned char* data;
    int step, width, height, channels;
    reader.RetrievePicture(&data, &step, &width, &height, &channels);
    for (int y = 0; y < height; y += 8)
      if (std::memcmp(data + static_cast<size_t>(y) * step, plain.Row(y), width * 3) != 0) {
        ++differ;
        break;
      }
  }
  state.counters["differ"] = differ;
  const double seeks = static_cast<double>(state.iterations());
  state.counters["reader_ms"] = 1000 * readerSeconds / seeks;
  state.counters["plain_ms"] = 1000 * plainSeconds / seeks;
  state.counters["ratio"] = plainSeconds > 0 ? readerSeconds / plainSeconds : 0;
}
BENCHMARK(BM_SeekMpeg4BFramesAgainstPlainLoop)->Unit(benchmark::kMillisecond)->Iterations(200);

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
