/*
 * Draws a number into a picture as eight black or white blocks and reads it back, from an image in
 * memory or from a written file. DecodeVideo opens the container and its decoder, then hands each
 * video packet to Drain, which turns the decoded pictures to grey and appends their numbers to the
 * result. A final null packet brings out the pictures the decoder still holds. Drawing and both
 * ways of reading take the block positions from BlockOrigin, so they agree on the layout. A
 * failure is reported as text in the result, beside whatever was gathered before it.
 */
#include "DecodedVideo.h"

#include <algorithm>
#include <cstdint>
#include <memory>

#include "movie/VideoFileWriter.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libswscale/swscale.h>
}

namespace movie_test {

namespace {

constexpr int kBlock = 16;
constexpr int kBits = 8;

// Bit 6 lies in column 2 of row 1, so its block starts at (32, 16).
void BlockOrigin(int bit, int* x, int* y) {
  *x = (bit % 4) * kBlock;
  *y = (bit / 4) * kBlock;
}

// The mean of the central 8 x 8 pixels of each block, thresholded at mid-grey.
int ReadIndex(const uint8_t* grey, int stride) {
  int index = 0;
  for (int bit = 0; bit < kBits; ++bit) {
    int x0, y0;
    BlockOrigin(bit, &x0, &y0);
    int sum = 0;
    // The 4-pixel rim of a block is left out, so that compression smear from a neighbouring block
    // does not shift the mean.
    for (int y = y0 + 4; y < y0 + 12; ++y)
      for (int x = x0 + 4; x < x0 + 12; ++x) sum += grey[y * stride + x];
    if (sum / 64 > 128) index |= 1 << bit;
  }
  return index;
}

// Owns the FFmpeg objects, so that every early return in DecodeVideo frees them. The free
// functions accept null, so a partly filled set is fine.
struct Demuxer {
  AVFormatContext* format = nullptr;
  AVCodecContext* video = nullptr;
  AVFrame* frame = nullptr;
  AVPacket* packet = nullptr;
  SwsContext* toGrey = nullptr;
  ~Demuxer() {
    sws_freeContext(toGrey);
    av_packet_free(&packet);
    av_frame_free(&frame);
    avcodec_free_context(&video);
    avformat_close_input(&format);
  }
};

// Reads every picture the decoder gives for the packet (none: flush).
bool Drain(Demuxer& d, const AVPacket* packet, DecodedVideo& out) {
  // A null packet switches the decoder to draining, after which it takes no further packets: that
  // call has to be the last.
  if (avcodec_send_packet(d.video, packet) < 0) return false;
  while (avcodec_receive_frame(d.video, d.frame) == 0) {
    const AVFrame* f = d.frame;
    // The context is reused while size and pixel format stay the same and rebuilt when they change
    // within the stream.
    d.toGrey = sws_getCachedContext(d.toGrey, f->width, f->height,
                                    static_cast<AVPixelFormat>(f->format), f->width, f->height,
                                    AV_PIX_FMT_GRAY8, SWS_POINT, nullptr, nullptr, nullptr);
    std::vector<uint8_t> grey(static_cast<size_t>(f->width) * f->height);
    uint8_t* planes[4] = {grey.data(), nullptr, nullptr, nullptr};
    int strides[4] = {f->width, 0, 0, 0};
    if (!d.toGrey ||
        sws_scale(d.toGrey, f->data, f->linesize, 0, f->height, planes, strides) < 0)
      return false;
    out.width = f->width;
    out.height = f->height;
    // The blocks are read unscaled, so two rows of them must fit: at least 64 x 32. A smaller
    // picture still adds an entry, -1, which keeps one entry per picture.
    out.indices.push_back(f->width >= kWidth && f->height >= kBlock * 2
                              ? ReadIndex(grey.data(), f->width)
                              : -1);
    av_frame_unref(d.frame);
  }
  return true;
}

}  // namespace

int IndexOfPicture(const wxImage& image) {
  // The block centres, scaled from the 64 x 48 layout to the image's size.
  int index = 0;
  for (int bit = 0; bit < kBits; ++bit) {
    int x0, y0;
    BlockOrigin(bit, &x0, &y0);
    // In a 128 x 96 image, bit 5 has its centre at (24, 24) in the layout and is sampled at (48,
    // 48).
    const int x = (x0 + kBlock / 2) * image.GetWidth() / kWidth;
    const int y = (y0 + kBlock / 2) * image.GetHeight() / kHeight;
    if (image.GetGreen(x, y) > 128) index |= 1 << bit;
  }
  return index;
}

// Bits above 7 are ignored, so 256 draws the same picture as 0. Index 5 whitens the blocks at x =
// 0 and x = 32 of the top row.
wxImage IndexPicture(int index, int width, int height) {
  wxImage image(width, height, true);  // black
  for (int bit = 0; bit < kBits; ++bit) {
    if (!(index & (1 << bit))) continue;
    int x0, y0;
    BlockOrigin(bit, &x0, &y0);
    image.SetRGB(wxRect(x0, y0, kBlock, kBlock), 255, 255, 255);
  }
  return image;
}

bool WriteIndexVideo(const std::string& path, int fourcc, int count, double fps) {
  CVideoFileWriter writer;
  if (!writer.Open(wxString::FromUTF8(path), fourcc, fps, wxSize(kWidth, kHeight))) return false;
  for (int i = 0; i < count; ++i)
    if (!writer.WriteFrame(IndexPicture(i))) return false;
  return true;  // the destructor closes the file
}

DecodedVideo DecodeVideo(const std::string& path) {
  DecodedVideo out;
  Demuxer d;
  if (avformat_open_input(&d.format, path.c_str(), nullptr, nullptr) < 0) {
    out.error = "cannot open " + path;
    return out;
  }
  if (avformat_find_stream_info(d.format, nullptr) < 0) {
    out.error = "no stream information";
    return out;
  }
  out.container = d.format->iformat->name;
  const AVCodec* decoder = nullptr;
  const int videoIndex = av_find_best_stream(d.format, AVMEDIA_TYPE_VIDEO, -1, -1, &decoder, 0);
  if (videoIndex < 0 || !decoder) {
    out.error = "no video stream";
    return out;
  }
  d.video = avcodec_alloc_context3(decoder);
  d.frame = av_frame_alloc();
  d.packet = av_packet_alloc();
  if (!d.video || !d.frame || !d.packet ||
      avcodec_parameters_to_context(d.video, d.format->streams[videoIndex]->codecpar) < 0 ||
      avcodec_open2(d.video, decoder, nullptr) < 0) {
    out.error = "cannot open the decoder";
    return out;
  }
  int audioIndex = -1;
  // With several audio streams the last one is measured.
  for (unsigned i = 0; i < d.format->nb_streams; ++i)
    if (d.format->streams[i]->codecpar->codec_type == AVMEDIA_TYPE_AUDIO)
      audioIndex = static_cast<int>(i);
  out.hasAudio = audioIndex >= 0;
  // The inverted limits let the first stamped packet set both ends. If no audio packet has a time,
  // the end stays below the start and audioSeconds remains 0.
  int64_t audioStart = INT64_MAX, audioEnd = INT64_MIN;
  while (av_read_frame(d.format, d.packet) >= 0) {
    if (d.packet->stream_index == videoIndex) {
      if (!Drain(d, d.packet, out)) out.error = "a picture cannot be decoded";
    } else if (d.packet->stream_index == audioIndex && d.packet->pts != AV_NOPTS_VALUE) {
      audioStart = std::min(audioStart, d.packet->pts);
      audioEnd = std::max(audioEnd, d.packet->pts + d.packet->duration);
    }
    av_packet_unref(d.packet);
  }
  if (!Drain(d, nullptr, out)) out.error = "the last pictures cannot be decoded";
  // The decoder corrects the codec from the stream itself (an MPEG-1 stream under a tag that the
  // container maps to MPEG-2).
  out.codec = d.video->codec_id;
  if (audioEnd > audioStart)
    out.audioSeconds =
        static_cast<double>(audioEnd - audioStart) * av_q2d(d.format->streams[audioIndex]->time_base);
  return out;
}

}  // namespace movie_test
