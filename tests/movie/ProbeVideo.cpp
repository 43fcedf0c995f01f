/*
 * Encodes a short clip of numbered pictures with a chosen FFmpeg encoder and muxes it into a file.
 * WriteProbeVideo sets up muxer, stream and encoder, writes the header, then draws each picture
 * into one reused frame and passes it to Encode, which writes the packets that are ready. A null
 * frame drains the encoder before the trailer is written. Any step that fails ends the run with a
 * text, and Muxing releases what exists by then.
 */
#include "ProbeVideo.h"

#include <cstring>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/opt.h>
}

namespace movie_test {

namespace {

// The file is closed before the format context is freed, because its handle lives there, and only
// if it was opened here.
struct Muxing {
  AVFormatContext* format = nullptr;
  AVCodecContext* codec = nullptr;
  AVFrame* frame = nullptr;
  AVPacket* packet = nullptr;
  bool fileOpen = false;
  ~Muxing() {
    av_packet_free(&packet);
    av_frame_free(&frame);
    avcodec_free_context(&codec);
    if (fileOpen) avio_closep(&format->pb);
    avformat_free_context(format);
  }
};

// Luma 235 in the blocks of the set bits, 16 elsewhere; neutral chroma. Block b covers a quarter
// of the width and a third of the height, at column b % 4 and row b / 4.
void DrawIndex(AVFrame* f, int index) {
  for (int y = 0; y < f->height; ++y) {
    uint8_t* row = f->data[0] + static_cast<ptrdiff_t>(y) * f->linesize[0];
    for (int x = 0; x < f->width; ++x) {
      // In a 64 x 48 picture, x = 40 and y = 20 give column 2 and row 1, so bit 6. The bottom
      // third yields 8 to 11 and stays dark.
      const int bit = (y * 3 / f->height) * 4 + x * 4 / f->width;
      row[x] = bit < 8 && (index & (1 << bit)) ? 235 : 16;
    }
  }
  for (int plane = 1; plane <= 2; ++plane)
    for (int y = 0; y < (f->height + 1) / 2; ++y)
      std::memset(f->data[plane] + static_cast<ptrdiff_t>(y) * f->linesize[plane], 128,
                  static_cast<size_t>((f->width + 1) / 2));
}

// Hands the picture (null: the end) to the encoder and writes what comes out.
bool Encode(Muxing& m, AVStream* stream, const AVFrame* frame) {
  if (avcodec_send_frame(m.codec, frame) < 0) return false;
  for (;;) {
    const int got = avcodec_receive_packet(m.codec, m.packet);
    // Neither code is a failure: the encoder wants another picture first, or it has been drained
    // after the null frame.
    if (got == AVERROR(EAGAIN) || got == AVERROR_EOF) return true;
    if (got < 0) return false;
    // The muxer may choose its own time base when the header is written. Time 36 at 25 pictures a
    // second becomes 129600 in units of 1/90000 s.
    av_packet_rescale_ts(m.packet, m.codec->time_base, stream->time_base);
    m.packet->stream_index = stream->index;
    if (av_interleaved_write_frame(m.format, m.packet) < 0) return false;
  }
}

}  // namespace

std::string WriteProbeVideo(const ProbeVideo& v) {
  Muxing m;
  if (avformat_alloc_output_context2(&m.format, nullptr, v.muxer, v.path.c_str()) < 0)
    return "no muxer for " + v.path;
  const AVCodec* encoder = avcodec_find_encoder_by_name(v.encoder);
  if (!encoder) return std::string("no encoder ") + v.encoder;
  AVStream* stream = avformat_new_stream(m.format, nullptr);
  m.codec = avcodec_alloc_context3(encoder);
  m.frame = av_frame_alloc();
  m.packet = av_packet_alloc();
  if (!stream || !m.codec || !m.frame || !m.packet) return "out of memory";
  AVCodecContext* c = m.codec;
  c->width = v.width;
  c->height = v.height;
  // One tick is one picture, so a picture's time is simply its number plus firstPts.
  c->time_base = AVRational{1, v.fps};
  c->framerate = AVRational{v.fps, 1};
  c->pix_fmt = AV_PIX_FMT_YUV420P;
  c->gop_size = v.gop;
  c->max_b_frames = v.bFrames;
  c->thread_count = 1;
  if (std::strcmp(v.encoder, "libx264") == 0) {
    av_opt_set(c->priv_data, "preset", "veryfast", 0);
    av_opt_set(c->priv_data, "crf", "18", 0);
    // Key frames only where the picture group asks for them.
    av_opt_set(c->priv_data, "x264-params", "scenecut=0", 0);
  } else {
    // Asks for a constant quantiser of 3, given in lambda units, instead of a bit rate.
    c->flags |= AV_CODEC_FLAG_QSCALE;
    c->global_quality = FF_QP2LAMBDA * 3;
  }
  // Has to be set before the encoder opens, since it decides whether the codec headers go into the
  // stream parameters copied below.
  if (m.format->oformat->flags & AVFMT_GLOBALHEADER) c->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
  if (avcodec_open2(c, encoder, nullptr) < 0) return "the encoder does not open";
  if (avcodec_parameters_from_context(stream->codecpar, c) < 0) return "no stream parameters";
  stream->time_base = c->time_base;
  stream->avg_frame_rate = c->framerate;
  if (!(m.format->oformat->flags & AVFMT_NOFILE)) {
    if (avio_open(&m.format->pb, v.path.c_str(), AVIO_FLAG_WRITE) < 0) return "cannot write";
    m.fileOpen = true;
  }
  if (avformat_write_header(m.format, nullptr) < 0) return "no header";

  m.frame->format = c->pix_fmt;
  m.frame->width = c->width;
  m.frame->height = c->height;
  if (av_frame_get_buffer(m.frame, 0) < 0) return "no picture";
  for (int i = 0; i < v.count; ++i) {
    // The encoder may still hold a reference to the last picture's buffer; this gives the frame a
    // fresh one in that case, so drawing does not alter a queued picture.
    if (av_frame_make_writable(m.frame) < 0) return "picture not writable";
    if (v.draw)
      v.draw(m.frame, i);
    else
      DrawIndex(m.frame, i);
    m.frame->pts = v.firstPts + i;
    if (!Encode(m, stream, m.frame)) return "picture " + std::to_string(i) + " not written";
  }
  if (!Encode(m, stream, nullptr)) return "the last pictures not written";
  if (av_write_trailer(m.format) < 0) return "no trailer";
  return std::string();
}

}  // namespace movie_test
