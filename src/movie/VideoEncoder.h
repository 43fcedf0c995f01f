// Writes a video file, and optionally a sound track, through FFmpeg: pictures of 8-bit RGB
// triplets (or grey bytes) in, the container chosen by the file name's extension and the codec by
// a four-character code. Failures are results; each writes at most one line to stderr.
//
//   Open -> WriteVideoFrame (each optionally followed by WriteAudio) ... -> Close
//
// Close (also run by the destructor) flushes the encoders and writes the trailer; a closed
// encoder may be opened again. One thread at a time.
//
// The file is written beside its name and takes the name on Close: a file already there stays
// whole until then, and stays untouched when the container refuses the header.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

struct AVAudioFifo;
struct AVCodecContext;
struct AVFormatContext;
struct AVFrame;
struct AVStream;
struct SwrContext;
struct SwsContext;
namespace platform {
class SafeFileWriter;
}

class CVideoEncoder {
 public:
  // EncodeFrame's result when the encoder delivered no packet (it keeps pictures for later).
  static constexpr int kNoFrameWritten = 1000;

  CVideoEncoder();
  ~CVideoEncoder();
  CVideoEncoder(const CVideoEncoder&) = delete;
  CVideoEncoder& operator=(const CVideoEncoder&) = delete;

  // The size is rounded down to even numbers. Sound is written only when channels, rate and
  // block length are all non-zero and the container has a default audio codec. The file is
  // deleted only when the container refuses its header.
  bool Open(const std::string& fileName, int fourcc, double fps, int width, int height,
            bool colour, int audioChannels, int audioSampleRate, int audioBlockLength);
  // step: bytes from one row to the next; origin 1: the rows run bottom-up. Refused (false, no
  // message, file unchanged) unless the size rounded down to even is the frame size and the
  // channels are 3 for colour, 1 for grey.
  bool WriteVideoFrame(const unsigned char* data, int step, int width, int height, int channels,
                       int origin);
  // Signed 16-bit interleaved samples, length samples per channel.
  bool WriteAudio(const int16_t* samples, int length);
  void Close();

  bool IsOpen() const { return opened_; }
  // What the streams were opened with.
  double BitRateBase() const { return bitRateBase_; }
  const AVCodecContext* VideoCodecContext() const { return videoCodec_; }
  const AVCodecContext* AudioCodecContext() const { return audioCodec_; }

 private:
  bool CreateVideoStream(const std::string& fileName, int fourcc, double fps, int width,
                         int height, bool colour);
  AVStream* AddVideoStream(const std::string& fileName, int codecId, int width, int height,
                           int64_t bitRate, double fps, int pixelFormat);
  bool CreateAudioStream(int channels, int sampleRate);
  AVStream* AddAudioStream(int codecId, int channels, int sampleRate);
  bool OpenVideo();
  bool OpenAudio(int blockLength);
  static AVFrame* AllocPicture(int pixelFormat, int width, int height, bool withBuffer);
  // Sends the picture (none: flushes) and writes every packet that comes out; the last write's
  // result, or kNoFrameWritten when no packet came out.
  int EncodeFrame(AVCodecContext* codec, AVStream* stream, AVFrame* picture, bool interleaved);
  // Encodes whole audio frames from the FIFO; at the end also the rest, padded when the encoder
  // wants full frames.
  bool EncodeAudioFromFifo(bool final);
  // The container's output goes to a temporary file that replaces the named one on Close.
  bool OpenOutput(const std::string& fileName);
  void CloseOutput(bool keep);

  AVFormatContext* format_ = nullptr;
  std::unique_ptr<platform::SafeFileWriter> file_;
  std::string fileName_;
  AVStream* videoStream_ = nullptr;
  AVCodecContext* videoCodec_ = nullptr;
  AVStream* audioStream_ = nullptr;
  AVCodecContext* audioCodec_ = nullptr;
  int inputPixelFormat_ = -1;
  AVFrame* picture_ = nullptr;  // in the codec's format; its own buffer when formats differ
  AVFrame* input_ = nullptr;    // laid over the caller's data when formats differ
  SwsContext* scaler_ = nullptr;
  std::vector<unsigned char> rows_;  // the caller's rows, packed and top-down
  int frameWidth_ = 0;
  int frameHeight_ = 0;
  int fourcc_ = 0;
  double bitRateBase_ = 0;
  int64_t picturesWritten_ = 0;

  int audioChannels_ = 0;
  int audioSampleRate_ = 0;
  SwrContext* resampler_ = nullptr;  // only when the encoder does not take signed 16-bit
  uint8_t** converted_ = nullptr;    // the block in the encoder's sample format
  int convertedCapacity_ = 0;        // in samples per channel
  AVAudioFifo* fifo_ = nullptr;      // sound waiting for a whole encoder frame
  int audioFrameSize_ = 0;
  AVFrame* audioFrame_ = nullptr;
  int64_t samplesWritten_ = 0;

  bool opened_ = false;
  bool headerWritten_ = false;
};
