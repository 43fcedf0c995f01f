// Reads one video file picture by picture through FFmpeg and hands each picture out as rows of
// 8-bit RGB triplets. The reader knows its position as a frame index counted from the first
// picture and can be put on any frame: the next frame is decoded in sequence, any other one is
// reached by seeking to a key frame before it and decoding forward, so that a picture reached by
// a seek carries the same number as when read in sequence from the start.
//
// Only the pictures handed out are converted to RGB; those a seek decodes on its way to the target
// are not. The RGB rows are step bytes apart, with room past each row for the converter.
//
// After a seek, the picture number comes from the timestamp of the picture the seek landed on,
// counted from the first picture's (not from the stream's start time: with B-frames in AVI the
// first picture is stamped one tick late); from there pictures are counted in sequence.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct AVCodecContext;
struct AVFormatContext;
struct AVFrame;
struct AVPacket;
struct AVStream;
struct SwsContext;

class CVideoDecoder {
 public:
  // Status codes of Open.
  enum Status {
    kOk = 0,
    kCannotOpen = -1,
    kNoStreamInfo = -2,
    kNoDecoder = -3,
    kDecoderNotOpened = -4,
    kNoPicture = -5,
  };
  // The properties of GetProperty / SetProperty.
  enum Property {
    kPositionMs = 0,
    kPositionFrames = 1,
    kTimeBase = 2,
    kWidth = 3,
    kHeight = 4,
    kFps = 5,
    kFourcc = 6,
    kFrameCount = 7,
  };

  CVideoDecoder();
  ~CVideoDecoder();
  CVideoDecoder(const CVideoDecoder&) = delete;
  CVideoDecoder& operator=(const CVideoDecoder&) = delete;

  // fileName: a full path in UTF-8; the working folder is neither used nor changed.
  bool Open(const std::string& fileName);
  void Close();
  int GetStatus() const { return status_; }
  // Why the last Open failed, in words; empty after an Open that succeeded.
  std::string GetStatusText() const;

  // Decodes the next picture into the RGB buffer; false at the end of the file, which keeps the
  // last picture.
  bool GrabFrame();
  // The picture last decoded: rows of width x 3 bytes, step bytes apart. Data is null before the
  // first picture.
  bool RetrievePicture(const unsigned char** data, int* step, int* width, int* height,
                       int* channels) const;

  // 0 when no video stream is open, and for unknown ids.
  double GetProperty(int id) const;
  // kPositionMs: seek to value ms; kPositionFrames: seek to frame value; then grab. False for
  // other ids or without a video stream.
  bool SetProperty(int id, double value);

  // Positions the reader so that the next GrabFrame decodes frame n (clamped to 0..count).
  void SeekFrame(int64_t n);
  void SeekSeconds(double seconds);

  double GetFps() const;
  double GetDurationSeconds() const;
  int64_t GetFrameCount() const { return frameCount_; }

 private:
  int AllocFrameBuffer(int width, int height);
  int64_t CountVideoPackets();
  void Rewind();
  void FindFirstTimestamp();
  // Frame number of a picture timestamp (stream ticks).
  int64_t FrameOfTimestamp(int64_t ts) const;
  // The next picture of the video stream into picture_; the decoder is drained at the end.
  bool DecodeNext();
  // The next picture decoded and counted, not converted.
  bool Advance();
  // Decodes and counts pictures, without converting them, until the position is n.
  bool SkipTo(int64_t n);
  bool ConvertPicture();

  std::string fileName_;
  AVFormatContext* format_ = nullptr;
  AVCodecContext* codec_ = nullptr;
  AVStream* stream_ = nullptr;
  int videoIndex_ = -1;
  AVFrame* picture_ = nullptr;
  AVPacket* packet_ = nullptr;
  SwsContext* scaler_ = nullptr;
  int scalerWidth_ = 0, scalerHeight_ = 0, scalerFormat_ = -1;
  std::vector<unsigned char> rgb_;
  bool hasPicture_ = false;
  int width_ = 0, height_ = 0, step_ = 0;
  int64_t position_ = -1;
  int64_t timestamp_ = 0;       // stream ticks of the last picture, or AV_NOPTS_VALUE
  bool stamped_ = false;        // the last picture's time is its packet's own
  int64_t firstTimestamp_ = 0;  // stream ticks of picture 0
  int64_t frameCount_ = 0;
  bool draining_ = false;    // the end of the file was handed to the decoder
  bool toKeyFrame_ = false;  // after a seek: packets are skipped until a key frame
  int64_t keyDts_ = 0;       // the decoding time of the key frame a seek started from
  bool byteRewind_ = false;  // the container rewinds to its first byte, not by time
  bool held_ = false;        // picture_ holds, decoded, the picture the next grab hands out
  int status_ = kOk;
};
