/*
 * Encodes pictures and optional 16-bit sound into a movie whose container follows from the file
 * name. Open creates the streams, opens the codecs, attaches the output file and writes the
 * header, in that order, and undoes a failed attempt through Close. WriteVideoFrame wraps or
 * converts a picture, WriteAudio collects sound in a FIFO, and both end in EncodeFrame, which
 * hands the packets to the muxer. Close drains the encoders, writes the trailer and commits the
 * file, so the movie is complete only after it. There headerWritten_ decides between finishing the
 * file and discarding it.
 */
#include "movie/VideoEncoder.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "movie/FFmpegSetup.h"
#include "movie/VideoFourccTags.h"
#include "movie/VideoRates.h"
#include "platform/SafeFile.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/audio_fifo.h>
#include <libavutil/channel_layout.h>
#include <libavutil/error.h>
#include <libavutil/imgutils.h>
#include <libavutil/samplefmt.h>
#include <libswresample/swresample.h>
#include <libswscale/swscale.h>
}

namespace {

// The codec's pixel format for the caller's, and the scale of the bit rate's base.
void CodecPixelFormat(AVCodecID id, AVPixelFormat input, AVPixelFormat* format, int* scale) {
  *scale = 1;
  // The format chosen here decides whether pictures are converted: OpenVideo compares it with the
  // caller's format and sets up a second picture only when they differ.
  switch (id) {
    // YUVJ420P is 4:2:0 in the full 0 to 255 range that JPEG uses.
    case AV_CODEC_ID_MJPEG:
    case AV_CODEC_ID_LJPEG:
      *format = AV_PIX_FMT_YUVJ420P;
      *scale = 3;
      break;
    // The caller's own format is kept, so no conversion takes place for this codec.
    case AV_CODEC_ID_JPEGLS:
      *format = input;
      break;
    // Grey pictures are stored as they come; RGB is converted to 4:2:0.
    case AV_CODEC_ID_RAWVIDEO:
      *format = input == AV_PIX_FMT_GRAY8 || input == AV_PIX_FMT_GRAY16BE ||
                        input == AV_PIX_FMT_GRAY16LE
                    ? input
                    : AV_PIX_FMT_YUV420P;
      break;
    case AV_CODEC_ID_HUFFYUV:
      *format = AV_PIX_FMT_YUV422P;
      break;
    // Grey input is converted here as well, since it differs from YUV420P.
    default:
      *format = AV_PIX_FMT_YUV420P;
      break;
  }
}

// The text is returned as a string, a copy, because the buffer ends with the call.
std::string ErrorText(int code) {
  char text[512];
  av_strerror(code, text, sizeof text);
  return text;
}

}  // namespace

CVideoEncoder::CVideoEncoder() { InitFFmpeg(); }

// Destroying an encoder that is still open finishes its movie, trailer and commit included.
CVideoEncoder::~CVideoEncoder() { Close(); }

// Each step relies on the one before: the codecs need their streams, and the header needs the
// opened codecs' parameters and the output. A movie still open is finished first by the Close at
// the top.
bool CVideoEncoder::Open(const std::string& fileName, int fourcc, double fps, int width,
                         int height, bool colour, int audioChannels, int audioSampleRate,
                         int audioBlockLength) {
  Close();
  if (!CreateVideoStream(fileName, fourcc, fps, width, height, colour)) {
    Close();
    return false;
  }
  // A zero in any of the three sound values gives a movie without sound, not an error.
  if (audioChannels && audioSampleRate && audioBlockLength &&
      !CreateAudioStream(audioChannels, audioSampleRate)) {
    Close();
    return false;
  }
  if (!OpenVideo() || !OpenAudio(audioBlockLength)) {
    Close();
    return false;
  }
  // Formats flagged AVFMT_NOFILE do their own output and get no file from here.
  if (!(format_->oformat->flags & AVFMT_NOFILE) && !OpenOutput(fileName)) {
    std::fprintf(stderr, "Unable to open video file : %s\n", fileName.c_str());
    Close();
    return false;
  }
  if (avformat_write_header(format_, nullptr) < 0) {
    // Close throws the temporary file away: a file of that name is left as it was.
    Close();
    std::fprintf(stderr, "Error writing file header\n");
    return false;
  }
  fileName_ = fileName;
  opened_ = true;
  // From here on Close writes a trailer and keeps the file; before this point it may do neither,
  // as a trailer without a header is invalid.
  headerWritten_ = true;
  return true;
}

// Checks the request, derives the codec, pixel format and bit rate from it, and adds the stream.
// The members that describe the picture are set only once the stream exists.
bool CVideoEncoder::CreateVideoStream(const std::string& fileName, int fourcc, double fps,
                                      int width, int height, bool colour) {
  // Written as !(fps > 0) so that NaN is refused too. Sizes below 2 are refused because the
  // rounding to even further down would turn 1 into 0.
  if (fileName.empty() || !(fps > 0) || fps > kMaxVideoFps || width < 2 || height < 2)
    return false;
  const AVOutputFormat* guessed = av_guess_format(nullptr, fileName.c_str(), nullptr);
  if (!guessed) return false;
  const AVPixelFormat input = colour ? AV_PIX_FMT_RGB24 : AV_PIX_FMT_GRAY8;
  const AVCodecID codecId = CodecIdForFourcc(static_cast<unsigned int>(fourcc));
  if (codecId == AV_CODEC_ID_NONE) {
    std::fprintf(stderr, "Could not use this video codec\n");
    return false;
  }
  if (avformat_alloc_output_context2(&format_, guessed, nullptr, fileName.c_str()) < 0 ||
      !format_) {
    std::fprintf(stderr, "Could not allocate format context\n");
    return false;
  }
  // FFmpeg counts this in microseconds, so it is 0.7 s.
  format_->max_delay = 700000;
  AVPixelFormat codecFormat;
  int scale;
  CodecPixelFormat(codecId, input, &codecFormat, &scale);
  // Sizes are rounded down to even, as 4:2:0 formats have one chroma sample for two pixels each
  // way: 331 x 241 becomes 330 x 240. WriteVideoFrame applies the same rounding when it compares
  // sizes.
  width &= ~1;
  height &= ~1;
  const double base = VideoBitRateBase(scale, fps, width, height);
  if (!AddVideoStream(fileName, codecId, width, height, static_cast<int>(base + 0.5), fps,
                      codecFormat))
    return false;
  inputPixelFormat_ = input;
  // The unrounded base is kept because OpenVideo derives the final bit rate from it.
  bitRateBase_ = base;
  fourcc_ = fourcc;
  frameWidth_ = width;
  frameHeight_ = height;
  return true;
}

// Fills in the codec context without opening it; OpenVideo does that later. On failure nothing is
// freed here, since Open answers a false result with Close.
AVStream* CVideoEncoder::AddVideoStream(const std::string& fileName, int codecId, int width,
                                        int height, int64_t bitRate, double fps,
                                        int pixelFormat) {
  AVStream* stream = avformat_new_stream(format_, nullptr);
  if (!stream) {
    std::fprintf(stderr, "Could not allocate video stream\n");
    return nullptr;
  }
  stream->id = static_cast<int>(format_->nb_streams) - 1;
  // The container's default codec counts only if the caller names none. CreateVideoStream has
  // already turned that case away.
  AVCodecID id = av_guess_codec(format_->oformat, nullptr, fileName.c_str(), nullptr,
                                AVMEDIA_TYPE_VIDEO);
  if (codecId != AV_CODEC_ID_NONE) id = static_cast<AVCodecID>(codecId);
  // A missing encoder is not reported here: the context can be allocated without one, and
  // OpenVideo then refuses it.
  const AVCodec* encoder = avcodec_find_encoder(id);
  videoCodec_ = avcodec_alloc_context3(encoder);
  if (!videoCodec_) {
    std::fprintf(stderr, "Unable to open video stream\n");
    return nullptr;
  }
  AVCodecContext* c = videoCodec_;
  c->codec_id = id;
  c->codec_type = AVMEDIA_TYPE_VIDEO;
  c->qmin = 3;
  c->width = width;
  c->height = height;
  c->bit_rate = VideoStreamBitRate(bitRate);
  // One tick lasts one picture, which is why WriteVideoFrame can use a plain counter as the time.
  // The encoder's list of supported rates, if it has one, takes part in the choice.
  c->time_base = VideoTimeBase(fps, encoder ? encoder->supported_framerates : nullptr);
  c->framerate = av_inv_q(c->time_base);
  // At most 12 pictures from one key frame to the next, which bounds how far a reader must decode
  // after a seek.
  c->gop_size = 12;
  c->pix_fmt = static_cast<AVPixelFormat>(pixelFormat);
  if (id == AV_CODEC_ID_MPEG2VIDEO) c->max_b_frames = 2;
  if (id == AV_CODEC_ID_MPEG1VIDEO || id == AV_CODEC_ID_MSMPEG4V3) c->mb_decision = 2;
  // Such containers store the codec's headers once for the whole file instead of in the key
  // frames. The flag has to be set before the codec is opened.
  if (format_->oformat->flags & AVFMT_GLOBALHEADER) c->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
  // This is only a wish: avformat_write_header may choose another time base for the stream, so
  // EncodeFrame rescales every packet.
  stream->time_base = c->time_base;
  videoStream_ = stream;
  return stream;
}

// Succeeds without adding a stream when the container has no default sound codec. audioStream_
// then stays null, OpenAudio has nothing to do and WriteAudio returns false.
bool CVideoEncoder::CreateAudioStream(int channels, int sampleRate) {
  audioChannels_ = channels;
  audioSampleRate_ = sampleRate;
  if (channels <= 0 || sampleRate <= 0 || format_->oformat->audio_codec == AV_CODEC_ID_NONE)
    return true;
  // AddAudioStream says why it failed.
  return AddAudioStream(format_->oformat->audio_codec, channels, sampleRate) != nullptr;
}

// The encoder is looked up before the stream is created, because its list of sample formats is
// needed to fill in the context.
AVStream* CVideoEncoder::AddAudioStream(int codecId, int channels, int sampleRate) {
  const AVCodecID id = static_cast<AVCodecID>(codecId);
  const AVCodec* encoder = avcodec_find_encoder(id);
  if (!encoder) {
    std::fprintf(stderr, "Could not find audio encoder for %s\n", avcodec_get_name(id));
    return nullptr;
  }
  AVStream* stream = avformat_new_stream(format_, nullptr);
  if (!stream) {
    std::fprintf(stderr, "Could not allocate audio stream\n");
    return nullptr;
  }
  stream->id = static_cast<int>(format_->nb_streams) - 1;
  audioCodec_ = avcodec_alloc_context3(encoder);
  if (!audioCodec_) {
    std::fprintf(stderr, "Could not create audio stream\n");
    return nullptr;
  }
  AVCodecContext* c = audioCodec_;
  // The encoder's first listed format is taken. If it is not packed 16-bit, OpenAudio sets up a
  // converter from the caller's samples.
  c->sample_fmt = encoder->sample_fmts ? encoder->sample_fmts[0] : AV_SAMPLE_FMT_FLTP;
  c->sample_rate = sampleRate;
  c->codec_id = id;
  c->codec_type = AVMEDIA_TYPE_AUDIO;
  c->bit_rate = 64000;
  av_channel_layout_default(&c->ch_layout, channels);
  // One tick per sample, so sound times are sample counts.
  c->time_base = AVRational{1, sampleRate};
  if (format_->oformat->flags & AVFMT_GLOBALHEADER) c->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
  stream->time_base = c->time_base;
  audioStream_ = stream;
  return stream;
}

// Opens the encoder, copies its final parameters to the stream and allocates the pictures that
// WriteVideoFrame fills. The copy must come after avcodec_open2, which may fill in or change
// parameters and create the global headers.
bool CVideoEncoder::OpenVideo() {
  AVCodecContext* c = videoCodec_;
  c->codec_tag = static_cast<unsigned int>(fourcc_);
  const AVCodec* encoder = avcodec_find_encoder(c->codec_id);
  if (!encoder) return false;
  c->bit_rate = VideoOpenedBitRate(bitRateBase_, c->bit_rate);
  c->bit_rate_tolerance = static_cast<int>(c->bit_rate);
  const int opened = avcodec_open2(c, encoder, nullptr);
  if (opened < 0) {
    std::fprintf(stderr, "Unable to open video codec : error %d\n", opened);
    return false;
  }
  if (avcodec_parameters_from_context(videoStream_->codecpar, c) < 0) return false;
  // A container with tag lists refuses a code it lists for another codec (AVI has mpg2 only
  // for MPEG-2); it then stores its own code for the codec.
  const AVCodecTag* const* tags = format_->oformat->codec_tag;
  // A code found in none of the lists gives AV_CODEC_ID_NONE and is therefore dropped too. Only a
  // container without lists keeps the caller's code unchecked.
  if (tags && av_codec_get_id(tags, static_cast<unsigned int>(fourcc_)) != c->codec_id)
    videoStream_->codecpar->codec_tag = 0;
  // With conversion, picture_ owns a buffer in the codec's format and input_ merely points at the
  // caller's pixels. Without it, picture_ itself points at them and input_ stays null, which is
  // how WriteVideoFrame tells the two cases apart.
  const bool converts = c->pix_fmt != inputPixelFormat_;
  picture_ = AllocPicture(c->pix_fmt, c->width, c->height, converts);
  if (!picture_) {
    std::fprintf(stderr, "Error allocation picture buffer\n");
    return false;
  }
  if (converts) {
    input_ = AllocPicture(inputPixelFormat_, frameWidth_, frameHeight_, false);
    if (!input_) {
      std::fprintf(stderr, "Error allocation input picture buffer\n");
      return false;
    }
  }
  return true;
}

// Opens the sound encoder, then sizes the FIFO and, if needed, the sample converter from what the
// opened codec reports. blockLength is counted in samples per channel.
bool CVideoEncoder::OpenAudio(int blockLength) {
  if (!audioStream_) return true;
  AVCodecContext* c = audioCodec_;
  audioFrame_ = av_frame_alloc();
  // No codec is passed because the context was allocated for its encoder.
  const int opened = audioFrame_ ? avcodec_open2(c, nullptr, nullptr) : AVERROR(ENOMEM);
  if (opened < 0) {
    std::fprintf(stderr, "Unable to open audio codec : %s\n", ErrorText(opened).c_str());
    return false;
  }
  if (avcodec_parameters_from_context(audioStream_->codecpar, c) < 0) return false;
  // Encoders with a fixed frame size refuse other block lengths: sound waits in a FIFO until a
  // whole frame is there.
  audioFrameSize_ = c->frame_size > 0 &&
                            !(c->codec->capabilities & AV_CODEC_CAP_VARIABLE_FRAME_SIZE)
                        ? c->frame_size
                        : blockLength;
  // The initial room holds the larger of one encoder frame and one caller's block;
  // av_audio_fifo_write enlarges it when more is waiting.
  fifo_ = av_audio_fifo_alloc(c->sample_fmt, audioChannels_,
                              std::max(audioFrameSize_, blockLength));
  if (!fifo_) {
    std::fprintf(stderr, "Could not allocate audio FIFO\n");
    return false;
  }
  // Packed 16-bit samples go to the FIFO as they are. resampler_ stays null, and WriteAudio takes
  // that as its sign to skip the conversion.
  if (c->sample_fmt == AV_SAMPLE_FMT_S16) return true;
  // Layout and rate are the same on both sides, output first, so only the sample format changes.
  if (swr_alloc_set_opts2(&resampler_, &c->ch_layout, c->sample_fmt, audioSampleRate_,
                          &c->ch_layout, AV_SAMPLE_FMT_S16, audioSampleRate_, 0, nullptr) < 0 ||
      !resampler_) {
    std::fprintf(stderr, "Could not allocate resampler context\n");
    return false;
  }
  if (swr_init(resampler_) < 0) {
    std::fprintf(stderr, "Failed to initialize the resampling context\n");
    return false;
  }
  // This makes two allocations, the array of plane pointers and the sample block its first entry
  // points to; Close frees them in reverse order.
  if (av_samples_alloc_array_and_samples(&converted_, nullptr, audioChannels_, blockLength,
                                         c->sample_fmt, 0) < 0) {
    std::fprintf(stderr, "Could not allocate destination audio samples : %d , %d\n",
                 audioChannels_, blockLength);
    return false;
  }
  convertedCapacity_ = blockLength;
  return true;
}

// Without a buffer the frame has only its format and size, and its data pointers must be filled in
// before use. If the buffer cannot be had, av_frame_free sets picture to null, so null is the
// failure result in both cases.
AVFrame* CVideoEncoder::AllocPicture(int pixelFormat, int width, int height, bool withBuffer) {
  AVFrame* picture = av_frame_alloc();
  if (!picture) return nullptr;
  picture->format = pixelFormat;
  picture->width = width;
  picture->height = height;
  if (withBuffer && av_frame_get_buffer(picture, 0) < 0) av_frame_free(&picture);
  return picture;
}

// Brings the caller's rows into packed, top-down order, converts them if the codec needs it, and
// encodes them with the next picture number. origin 1 means that the bottom row comes first in
// memory.
bool CVideoEncoder::WriteVideoFrame(const unsigned char* data, int step, int width, int height,
                                    int channels, int origin) {
  // Compared after rounding to even: an encoder opened for 331 x 241 works at 330 x 240 and
  // accepts pictures of either size.
  if (!opened_ || !data || (width & ~1) != frameWidth_ || (height & ~1) != frameHeight_)
    return false;
  if (channels != (inputPixelFormat_ == AV_PIX_FMT_RGB24 ? 3 : 1)) return false;
  const int rowBytes = channels * frameWidth_;
  if (step < rowBytes) return false;
  // Rows with padding, or bottom-up rows, are first copied packed and top-down.
  if (step != rowBytes || origin == 1) {
    rows_.resize(static_cast<size_t>(rowBytes) * frameHeight_);
    for (int y = 0; y < frameHeight_; ++y) {
      // Counting from the full height drops the picture's lowest row when the height is odd, as
      // happens with top-down input: of 5 bottom-up rows, y = 0 to 3 read rows 4 to 1, and row 0
      // is left out.
      const int from = origin == 1 ? height - 1 - y : y;
      std::memcpy(&rows_[static_cast<size_t>(y) * rowBytes],
                  data + static_cast<size_t>(from) * step, rowBytes);
    }
    // rows_ is a member, so the packed copy outlives this block and stays valid while the picture
    // is encoded.
    data = rows_.data();
    step = rowBytes;
  }
  AVCodecContext* c = videoCodec_;
  if (!input_) {
    // The codec takes the caller's format: the picture is the caller's memory.
    if (av_image_fill_arrays(picture_->data, picture_->linesize, data,
                             static_cast<AVPixelFormat>(inputPixelFormat_), frameWidth_,
                             frameHeight_, 1) < 0)
      return false;
  } else {
    if (av_image_fill_arrays(input_->data, input_->linesize, data,
                             static_cast<AVPixelFormat>(inputPixelFormat_), frameWidth_,
                             frameHeight_, 1) < 0)
      return false;
    // Created at the first picture and kept until Close, since the sizes and formats stay fixed
    // while the encoder is open.
    if (!scaler_) {
      scaler_ = sws_getContext(frameWidth_, frameHeight_,
                               static_cast<AVPixelFormat>(inputPixelFormat_), c->width,
                               c->height, c->pix_fmt, SWS_BICUBIC, nullptr, nullptr, nullptr);
      if (!scaler_) return false;
    }
    // The encoder may still hold the previous picture's buffer.
    if (av_frame_make_writable(picture_) < 0) return false;
    if (sws_scale(scaler_, input_->data, input_->linesize, 0, frameHeight_, picture_->data,
                  picture_->linesize) < 0)
      return false;
  }
  // Pictures are numbered in the codec's time base, one per picture.
  picture_->pts = picturesWritten_++;
  return EncodeFrame(c, videoStream_, picture_, !audioStream_) >= 0;
}

// Sends one picture or sound frame and writes whatever packets come out, which may be none or
// several. A null picture tells the encoder that the input has ended, and the loop then fetches
// everything it still holds. A negative result is an FFmpeg error.
int CVideoEncoder::EncodeFrame(AVCodecContext* codec, AVStream* stream, AVFrame* picture,
                               bool interleaved) {
  int sent = avcodec_send_frame(codec, picture);
  if (sent < 0) return sent;
  AVPacket* packet = av_packet_alloc();
  if (!packet) return AVERROR(ENOMEM);
  // Stays so if the encoder gives out no packet yet, for instance while it holds pictures back for
  // B-frames.
  int result = kNoFrameWritten;
  for (;;) {
    const int received = avcodec_receive_packet(codec, packet);
    // EAGAIN means that the encoder wants more input, AVERROR_EOF that it has been drained; both
    // end the loop normally.
    if (received == AVERROR(EAGAIN) || received == AVERROR_EOF) break;
    if (received < 0) {
      result = received;
      break;
    }
    packet->stream_index = stream->index;
    // Without a duration some muxers mistime the packets and MOV drops the last picture.
    if (packet->duration == 0 && codec->codec_type == AVMEDIA_TYPE_VIDEO) packet->duration = 1;
    // From the codec's ticks to those the muxer settled on: with 1/25 and 1/1000, picture 3 moves
    // from 3 to 120.
    av_packet_rescale_ts(packet, codec->time_base, stream->time_base);
    result = interleaved ? av_interleaved_write_frame(format_, packet)
                         : av_write_frame(format_, packet);
    // Needed for av_write_frame, which leaves the packet with its caller;
    // av_interleaved_write_frame has already emptied it, and then this does nothing.
    av_packet_unref(packet);
    if (result < 0) break;
  }
  av_packet_free(&packet);
  return result;
}

// Takes interleaved 16-bit samples, length per channel, in blocks of whatever size. True means
// that the block was accepted, not that a packet was written: samples may wait in the FIFO for a
// later call or for Close.
bool CVideoEncoder::WriteAudio(const int16_t* samples, int length) {
  if (!opened_ || !audioStream_ || !samples || length <= 0 || audioChannels_ <= 0 ||
      audioSampleRate_ <= 0)
    return false;
  const uint8_t* block = reinterpret_cast<const uint8_t*>(samples);
  int count = length;
  // The FIFO copies from the block; it only takes pointers without const.
  void* blockPlanes[1] = {const_cast<uint8_t*>(block)};
  void** toFifo = blockPlanes;
  if (resampler_) {
    // Room for what the converter still holds plus the new block. The two rates are equal, so a
    // delay of 0 and a length of 1024 give 1024.
    count = static_cast<int>(av_rescale_rnd(swr_get_delay(resampler_, audioSampleRate_) + length,
                                            audioSampleRate_, audioSampleRate_, AV_ROUND_UP));
    if (count > convertedCapacity_) {
      av_freep(&converted_[0]);
      if (av_samples_alloc(converted_, nullptr, audioChannels_, count, audioCodec_->sample_fmt,
                           0) < 0)
        return false;
      convertedCapacity_ = count;
    }
    // The converter tells how many samples it really produced, and only that many go to the FIFO.
    count = swr_convert(resampler_, converted_, count, &block, length);
    if (count < 0) return false;
    toFifo = reinterpret_cast<void**>(converted_);
  }
  if (av_audio_fifo_write(fifo_, toFifo, count) < count) return false;
  return EncodeAudioFromFifo(false);
}

// Cuts the waiting samples into encoder frames. With a frame size of 1152 and blocks of 1000, the
// first block only waits; the second makes 2000, of which 1152 are encoded and 848 remain. Close
// passes final to get that remainder out as well.
bool CVideoEncoder::EncodeAudioFromFifo(bool final) {
  AVCodecContext* c = audioCodec_;
  const bool shortLast = c->codec->capabilities &
                         (AV_CODEC_CAP_SMALL_LAST_FRAME | AV_CODEC_CAP_VARIABLE_FRAME_SIZE);
  for (;;) {
    const int waiting = av_audio_fifo_size(fifo_);
    if (waiting == 0 || (waiting < audioFrameSize_ && !final)) return true;
    const int take = std::min(waiting, audioFrameSize_);
    // The encoder may still hold a reference to the last frame's buffer, so each round lets go of
    // it and takes a new one.
    av_frame_unref(audioFrame_);
    // An encoder that accepts a short frame gets just the remainder. For others the frame keeps
    // its full size and is filled up with silence: 848 samples of 1152 are followed by 304 silent
    // ones.
    audioFrame_->nb_samples = shortLast ? take : audioFrameSize_;
    audioFrame_->format = c->sample_fmt;
    audioFrame_->sample_rate = c->sample_rate;
    if (av_channel_layout_copy(&audioFrame_->ch_layout, &c->ch_layout) < 0 ||
        av_frame_get_buffer(audioFrame_, 0) < 0)
      return false;
    if (take < audioFrame_->nb_samples)
      av_samples_set_silence(audioFrame_->data, take, audioFrame_->nb_samples - take,
                             audioChannels_, c->sample_fmt);
    if (av_audio_fifo_read(fifo_, reinterpret_cast<void**>(audioFrame_->data), take) < take)
      return false;
    // The time is that of the frame's first sample, so the count is raised only afterwards. Added
    // silence counts too, as it takes up time in the stream.
    audioFrame_->pts =
        av_rescale_q(samplesWritten_, AVRational{1, audioSampleRate_}, c->time_base);
    samplesWritten_ += audioFrame_->nb_samples;
    if (EncodeFrame(c, audioStream_, audioFrame_, true) < 0) return false;
  }
}

// Finishes the movie if its header was written, then frees everything and puts the members back to
// their unopened values. It can be called at any stage of Open and more than once, because the
// FFmpeg calls that free accept null pointers.
void CVideoEncoder::Close() {
  if (headerWritten_) {
    EncodeFrame(videoCodec_, videoStream_, nullptr, true);
    if (audioStream_) {
      // The FIFO's remainder has to reach the sound encoder before the null frame does, since an
      // encoder takes no more input after that.
      EncodeAudioFromFifo(true);
      EncodeFrame(audioCodec_, audioStream_, nullptr, true);
    }
    // Comes after the last packets, while the output is still attached.
    av_write_trailer(format_);
  }
  // Must precede avformat_free_context, which would lose the output context, and the clearing of
  // fileName_, which the error message uses.
  CloseOutput(headerWritten_);
  sws_freeContext(scaler_);
  scaler_ = nullptr;
  av_frame_free(&picture_);
  av_frame_free(&input_);
  avcodec_free_context(&videoCodec_);
  avcodec_free_context(&audioCodec_);
  av_frame_free(&audioFrame_);
  avformat_free_context(format_);
  format_ = nullptr;
  videoStream_ = nullptr;
  audioStream_ = nullptr;
  std::vector<unsigned char>().swap(rows_);
  swr_free(&resampler_);
  // The sample block goes first, as its address is stored in the array freed next.
  if (converted_) av_freep(&converted_[0]);
  av_freep(&converted_);
  convertedCapacity_ = 0;
  if (fifo_) av_audio_fifo_free(fifo_);
  fifo_ = nullptr;
  audioFrameSize_ = 0;
  inputPixelFormat_ = -1;
  frameWidth_ = frameHeight_ = 0;
  fourcc_ = 0;
  bitRateBase_ = 0;
  picturesWritten_ = 0;
  fileName_.clear();
  audioChannels_ = audioSampleRate_ = 0;
  samplesWritten_ = 0;
  opened_ = false;
  headerWritten_ = false;
}

namespace {

// libavformat calls this when its buffer is to be written; opaque is the writer given to
// avio_alloc_context. A write counts as whole or failed, never as partial.
int WriteToFile(void* opaque, uint8_t* data, int size) {
  auto* file = static_cast<platform::SafeFileWriter*>(opaque);
  return file->Write(data, static_cast<size_t>(size)) ? size : AVERROR(EIO);
}

// Lets the muxer go back to fill in sizes and indexes that it knows only at the end. It returns
// the new position or a negative error.
int64_t SeekInFile(void* opaque, int64_t offset, int whence) {
  FILE* f = static_cast<platform::SafeFileWriter*>(opaque)->File();
  // Here the size is asked for, not a move, so the position is restored before returning.
  if (whence & AVSEEK_SIZE) {
    const off_t here = ftello(f);
    if (here < 0 || fseeko(f, 0, SEEK_END) != 0) return AVERROR(EIO);
    const off_t size = ftello(f);
    return fseeko(f, here, SEEK_SET) == 0 ? size : AVERROR(EIO);
  }
  // fseeko knows only the plain SEEK_ values, so FFmpeg's extra flag bit is removed first.
  whence &= ~AVSEEK_FORCE;
  if (fseeko(f, offset, whence) != 0) return AVERROR(EIO);
  return ftello(f);
}

constexpr int kOutputBufferSize = 1 << 16;

}  // namespace

// Connects the muxer to a SafeFileWriter instead of letting FFmpeg open the file. After a failure
// Open calls Close, which discards whatever was set up here.
bool CVideoEncoder::OpenOutput(const std::string& fileName) {
  file_ = std::make_unique<platform::SafeFileWriter>();
  if (!file_->Open(fileName)) return false;
  // The buffer has to come from av_malloc, because libavformat may free or replace it.
  auto* buffer = static_cast<unsigned char*>(av_malloc(kOutputBufferSize));
  if (!buffer) return false;
  // The 1 makes the context writable; there is no read callback.
  format_->pb = avio_alloc_context(buffer, kOutputBufferSize, 1, file_.get(), nullptr,
                                   WriteToFile, SeekInFile);
  if (!format_->pb) {
    // Without a context nothing else refers to the buffer, so it is freed here.
    av_free(buffer);
    return false;
  }
  return true;
}

// Passes on the last buffered bytes, then commits the file if keep is set. The context goes before
// the writer, which its callbacks use.
void CVideoEncoder::CloseOutput(bool keep) {
  if (format_ && format_->pb) {
    avio_flush(format_->pb);
    // The context remembers a failed write, so checking once after the flush also covers errors
    // from earlier packets. It has to be reported before Commit is called.
    if (format_->pb->error < 0 && file_) file_->Fail("the container could not be written");
    // Freed through the context, since the buffer may no longer be the one allocated in
    // OpenOutput; avio_context_free leaves it alone.
    av_freep(&format_->pb->buffer);
    avio_context_free(&format_->pb);
  }
  if (!file_) return;
  if (keep && !file_->Commit())
    std::fprintf(stderr, "Unable to write video file : %s\n", fileName_.c_str());
  file_.reset();  // discards the temporary file unless it was committed
}
