#include "movie/VideoDecoder.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "movie/FFmpegSetup.h"
#include "platform/UsableProcessors.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/imgutils.h>
#include <libswscale/swscale.h>
}

namespace {

// Any rate or duration below this counts as absent.
constexpr double kTiny = 0.000025;
// How many pictures a seek reads at most to meet one with its own time.
constexpr int64_t kStampSearch = 256;
// The converter to RGB writes whole machine words and runs up to a few bytes past the end of a
// row whose length is not a multiple of its word (18 at widths 330 and 986 in FFmpeg 5.1): rows
// are laid this far apart, and the buffer ends with as much to spare.
constexpr int kRowAlign = 64;

double ToDouble(AVRational r) {
  return r.num == 0 || r.den == 0 ? 0.0 : static_cast<double>(r.num) / r.den;
}

}  // namespace

CVideoDecoder::CVideoDecoder() {
  InitFFmpeg();
}

CVideoDecoder::~CVideoDecoder() {
  Close();
}

bool CVideoDecoder::Open(const std::string& fileName) {
  Close();
  fileName_ = fileName;
  status_ = kOk;
  if (avformat_open_input(&format_, fileName_.c_str(), nullptr, nullptr) < 0) {
    status_ = kCannotOpen;
    return false;
  }
  if (avformat_find_stream_info(format_, nullptr) < 0) {
    status_ = kNoStreamInfo;
    return false;
  }
  // As many decoding threads as processors the process may use (not the machine's count:
  // threads beyond them only queue, and each adds a picture of delay to every seek).
  const int threads = platform::UsableProcessors();
  for (unsigned i = 0; i < format_->nb_streams && videoIndex_ < 0; ++i) {
    AVStream* stream = format_->streams[i];
    if (stream->codecpar->codec_type != AVMEDIA_TYPE_VIDEO) continue;
    const int width = stream->codecpar->width, height = stream->codecpar->height;
    const AVCodec* decoder = avcodec_find_decoder(stream->codecpar->codec_id);
    if (!decoder) {
      std::fprintf(stderr, "Unsupported video codec\n");
      status_ = kNoDecoder;
      continue;
    }
    AVCodecContext* context = avcodec_alloc_context3(decoder);
    if (!context || avcodec_parameters_to_context(context, stream->codecpar) < 0) {
      avcodec_free_context(&context);
      status_ = kDecoderNotOpened;
      continue;
    }
    context->thread_count = threads;
    context->pkt_timebase = stream->time_base;
    if (avcodec_open2(context, decoder, nullptr) < 0) {
      avcodec_free_context(&context);
      status_ = kDecoderNotOpened;
      continue;
    }
    codec_ = context;
    stream_ = stream;
    videoIndex_ = static_cast<int>(i);
    status_ = AllocFrameBuffer(width > 0 ? width : context->width,
                               height > 0 ? height : context->height);
  }
  if (videoIndex_ < 0 || status_ != kOk) return false;
  byteRewind_ = (format_->iformat->flags & (AVFMT_TS_DISCONT | AVFMT_NO_BYTE_SEEK)) ==
                AVFMT_TS_DISCONT;
  frameCount_ = stream_->nb_frames;
  if (frameCount_ <= 0) {
    // Containers without a picture count (Matroska, MPEG program streams) are counted: their
    // durations are not reliable (an MPEG-PS file of 2 s reports 1.68 s).
    frameCount_ = CountVideoPackets();
    if (frameCount_ <= 0) frameCount_ = static_cast<int64_t>(
        std::floor(GetDurationSeconds() * GetFps() + 0.5));
  }
  FindFirstTimestamp();
  return true;
}

std::string CVideoDecoder::GetStatusText() const {
  if (stream_) return std::string();
  switch (status_) {
    case kCannotOpen:
      return "The file cannot be opened, or its format is not known";
    case kNoStreamInfo:
      return "The file holds no readable stream";
    case kNoDecoder:
      return "No decoder for the video's codec";
    case kDecoderNotOpened:
      return "The video's decoder cannot be opened";
    case kNoPicture:
      return "No picture buffer for the video (its size is 0, or memory ran out)";
    default:
      return "The file holds no video stream";
  }
}

void CVideoDecoder::Close() {
  sws_freeContext(scaler_);
  scaler_ = nullptr;
  scalerWidth_ = scalerHeight_ = 0;
  scalerFormat_ = -1;
  av_frame_free(&picture_);
  av_packet_free(&packet_);
  avcodec_free_context(&codec_);
  avformat_close_input(&format_);
  stream_ = nullptr;
  videoIndex_ = -1;
  rgb_.clear();
  rgb_.shrink_to_fit();
  hasPicture_ = false;
  width_ = height_ = step_ = 0;
  position_ = -1;
  firstTimestamp_ = 0;
  frameCount_ = 0;
  draining_ = false;
  toKeyFrame_ = false;
  byteRewind_ = false;
  held_ = false;
}

int CVideoDecoder::AllocFrameBuffer(int width, int height) {
  picture_ = av_frame_alloc();
  packet_ = av_packet_alloc();
  const int size = av_image_get_buffer_size(AV_PIX_FMT_RGB24, width, height, kRowAlign);
  const int row = av_image_get_linesize(AV_PIX_FMT_RGB24, width, 0);
  if (!picture_ || !packet_ || size <= 0 || row <= 0) return kNoPicture;
  rgb_.assign(static_cast<size_t>(size) + kRowAlign, 0);
  width_ = width;
  height_ = height;
  step_ = FFALIGN(row, kRowAlign);
  return kOk;
}

int64_t CVideoDecoder::CountVideoPackets() {
  int64_t count = 0;
  while (av_read_frame(format_, packet_) >= 0) {
    if (packet_->stream_index == videoIndex_) ++count;
    av_packet_unref(packet_);
  }
  Rewind();
  return count;
}

void CVideoDecoder::Rewind() {
  // MPEG transport and program streams keep no index: a seek there searches the file for a
  // decoding time and lands on whatever picture is near it, not on the first one (the first
  // picture's time is its display time, later than its decoding time). They go back to their
  // first byte; the others find their first key frame in their index.
  bool rewound = byteRewind_ && av_seek_frame(format_, -1, 0, AVSEEK_FLAG_BYTE) >= 0;
  if (!rewound) {
    const int64_t start = stream_->start_time == AV_NOPTS_VALUE ? 0 : stream_->start_time;
    rewound = av_seek_frame(format_, videoIndex_, start, AVSEEK_FLAG_BACKWARD) >= 0;
  }
  if (!rewound) av_seek_frame(format_, videoIndex_, 0, AVSEEK_FLAG_BYTE);
  avcodec_flush_buffers(codec_);
  draining_ = false;
  toKeyFrame_ = false;
  held_ = false;
}

void CVideoDecoder::FindFirstTimestamp() {
  firstTimestamp_ = stream_->start_time == AV_NOPTS_VALUE ? 0 : stream_->start_time;
  if (DecodeNext()) {
    if (picture_->best_effort_timestamp != AV_NOPTS_VALUE)
      firstTimestamp_ = picture_->best_effort_timestamp;
    av_frame_unref(picture_);
  }
  Rewind();
  position_ = -1;
}

int64_t CVideoDecoder::FrameOfTimestamp(int64_t ts) const {
  return static_cast<int64_t>(std::floor(
      GetFps() * static_cast<double>(ts - firstTimestamp_) * ToDouble(stream_->time_base) + 0.5));
}

bool CVideoDecoder::DecodeNext() {
  for (;;) {
    const int received = avcodec_receive_frame(codec_, picture_);
    if (received == 0) return true;
    if (received == AVERROR_EOF || draining_) return false;
    if (av_read_frame(format_, packet_) < 0) {
      // The end of the file: the decoder gives up the pictures it still holds.
      draining_ = true;
      avcodec_send_packet(codec_, nullptr);
      continue;
    }
    if (packet_->stream_index == videoIndex_ && keyDts_ == AV_NOPTS_VALUE) {
      toKeyFrame_ = toKeyFrame_ && (packet_->flags & AV_PKT_FLAG_KEY) == 0;
      if (!toKeyFrame_) keyDts_ = packet_->dts;
    }
    // A packet the decoder refuses (damaged) is skipped; so are those before the first key
    // frame after a seek, which would decode over missing pictures.
    if (packet_->stream_index == videoIndex_ && !toKeyFrame_)
      avcodec_send_packet(codec_, packet_);
    av_packet_unref(packet_);
  }
}

bool CVideoDecoder::GrabFrame() {
  if (!format_ || !codec_) return false;
  if (held_) {
    // A seek landed on the picture asked for: it is decoded already.
    held_ = false;
    ++position_;
  } else if (!Advance()) {
    return false;
  }
  const bool converted = ConvertPicture();
  av_frame_unref(picture_);
  hasPicture_ = hasPicture_ || converted;
  return true;
}

bool CVideoDecoder::Advance() {
  if (frameCount_ >= 1 && position_ >= frameCount_) return false;
  if (!DecodeNext()) return false;
  // In sequence a picture is the next one: the timestamps of pictures between key frames are
  // guessed in some containers (MPEG program streams), those of key frames are not.
  ++position_;
  timestamp_ = picture_->best_effort_timestamp;
  // A picture that starts its container packet carries that packet's own time; the others'
  // times may be guessed by the parser.
  stamped_ = picture_->pkt_pos >= 0 && picture_->pts != AV_NOPTS_VALUE;
  return true;
}

bool CVideoDecoder::SkipTo(int64_t n) {
  while (position_ < n) {
    if (!Advance()) return false;
    av_frame_unref(picture_);
  }
  return true;
}

bool CVideoDecoder::ConvertPicture() {
  const AVFrame* f = picture_;
  if (!scaler_ || f->width != scalerWidth_ || f->height != scalerHeight_ ||
      f->format != scalerFormat_) {
    scaler_ = sws_getCachedContext(scaler_, f->width, f->height,
                                   static_cast<AVPixelFormat>(f->format), width_, height_,
                                   AV_PIX_FMT_RGB24, SWS_BICUBIC, nullptr, nullptr, nullptr);
    scalerWidth_ = f->width;
    scalerHeight_ = f->height;
    scalerFormat_ = f->format;
  }
  if (!scaler_) return false;
  uint8_t* planes[4] = {rgb_.data(), nullptr, nullptr, nullptr};
  int steps[4] = {step_, 0, 0, 0};
  return sws_scale(scaler_, f->data, f->linesize, 0, f->height, planes, steps) > 0;
}

bool CVideoDecoder::RetrievePicture(const unsigned char** data, int* step, int* width,
                                    int* height, int* channels) const {
  *data = hasPicture_ ? rgb_.data() : nullptr;
  *step = step_;
  *width = width_;
  *height = height_;
  *channels = 3;
  return true;
}

double CVideoDecoder::GetFps() const {
  if (!stream_) return 0;
  double fps = ToDouble(stream_->r_frame_rate);
  if (fps < kTiny) fps = ToDouble(stream_->avg_frame_rate);
  if (fps < kTiny && codec_) {
    const double tick = ToDouble(codec_->time_base);
    fps = tick > 0 ? 1.0 / tick : 0;
  }
  return fps;
}

double CVideoDecoder::GetDurationSeconds() const {
  if (!format_) return 0;
  double seconds = format_->duration == AV_NOPTS_VALUE ? 0 : format_->duration / 1e6;
  if (seconds < kTiny && stream_ && stream_->duration != AV_NOPTS_VALUE)
    seconds = static_cast<double>(stream_->duration) * ToDouble(stream_->time_base);
  return seconds;
}

double CVideoDecoder::GetProperty(int id) const {
  if (!stream_) return 0;
  switch (id) {
    case kPositionMs: {
      const double fps = GetFps();
      return fps > 0 ? static_cast<double>(position_) * 1000.0 / fps : 0;
    }
    case kPositionFrames:
      return static_cast<double>(position_);
    case kTimeBase:
      return ToDouble(stream_->time_base);
    case kWidth:
      return width_;
    case kHeight:
      return height_;
    case kFps:
      return GetFps();
    case kFourcc:
      return static_cast<double>(stream_->codecpar->codec_tag);
    case kFrameCount:
      return static_cast<double>(frameCount_);
    default:
      return 0;
  }
}

bool CVideoDecoder::SetProperty(int id, double value) {
  if (!stream_) return false;
  if (id == kPositionMs)
    SeekSeconds(value / 1000.0);
  else if (id == kPositionFrames)
    SeekFrame(static_cast<int64_t>(value));
  else
    return false;
  GrabFrame();
  return true;
}

void CVideoDecoder::SeekSeconds(double seconds) {
  SeekFrame(static_cast<int64_t>(GetFps() * seconds + 0.5));
}

void CVideoDecoder::SeekFrame(int64_t n) {
  if (!format_ || !codec_) return;
  n = std::max<int64_t>(0, std::min(n, frameCount_));
  const double fps = GetFps();
  const double tick = ToDouble(stream_->time_base);
  if (fps <= 0 || tick <= 0) return;
  const bool guessedTimes = (format_->iformat->flags & AVFMT_TS_DISCONT) != 0;
  // First straight to the target (a key frame at or before it). A key frame after it (with
  // B-frames a key frame is stored before the pictures shown just before it, and containers
  // seek by the time of storing) sends the next seek to just before that key frame's decoding
  // time, which finds the key frame before it in one step; failing that, from further back.
  int64_t delta = 0;
  int64_t before = AV_NOPTS_VALUE;  // a decoding time just before a key frame after the target
  int64_t previous = INT64_MAX;     // the time the last seek asked for
  for (;;) {
    const int64_t start = n >= 2 * delta ? n - delta : 0;
    if (start == 0 || frameCount_ <= 1) {
      // At the start of the file: counted from the first picture.
      Rewind();
      position_ = -1;
      SkipTo(n - 1);
      return;
    }
    const int64_t target = before != AV_NOPTS_VALUE
                               ? before
                               : firstTimestamp_ + static_cast<int64_t>(start / fps / tick + 0.5);
    previous = target;
    held_ = false;
    av_seek_frame(format_, videoIndex_, target, AVSEEK_FLAG_BACKWARD);
    avcodec_flush_buffers(codec_);
    draining_ = false;
    // Containers with an index land on a key frame; MPEG streams land on any packet near the
    // time and read on to the next key frame.
    toKeyFrame_ = guessedTimes;
    keyDts_ = AV_NOPTS_VALUE;
    position_ = -1;
    // The picture the seek landed on tells where the reader stands.
    bool landed = Advance();
    if (landed && guessedTimes) {
      // After a seek into an MPEG stream the parser guesses times from a partial packet until
      // it meets a picture stamped by its own packet.
      for (int64_t read = 0; landed && !stamped_ && read < kStampSearch; ++read) {
        av_frame_unref(picture_);
        landed = Advance();
      }
    }
    const int64_t k = !landed || timestamp_ == AV_NOPTS_VALUE || (guessedTimes && !stamped_)
                          ? -1
                          : FrameOfTimestamp(timestamp_);
    position_ = k;
    if (k == n) {
      position_ = n - 1;
      held_ = true;
      return;
    }
    if (landed) av_frame_unref(picture_);
    if (k >= 0 && k <= n - 1) {
      SkipTo(n - 1);
      return;
    }
    if (k > n && keyDts_ != AV_NOPTS_VALUE && keyDts_ - 1 < previous) {
      before = keyDts_ - 1;
      continue;
    }
    before = AV_NOPTS_VALUE;
    if (delta >= 536870911) return;
    delta = delta == 0 ? 16 : delta < 16 ? delta * 2 : delta * 3 / 2;
  }
}
