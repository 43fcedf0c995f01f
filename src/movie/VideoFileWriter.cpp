/*
 * Passes wxImage pictures and optional sound blocks to an encoder that exists only between a
 * successful Open and the next Release. Without one, the write calls return false. Dropping the
 * encoder is what finishes the file.
 */
#include "movie/VideoFileWriter.h"

#include "movie/VideoEncoder.h"

CVideoFileWriter::CVideoFileWriter() = default;

// Within a destructor the virtual call runs this class's Release, never an override.
CVideoFileWriter::~CVideoFileWriter() { Release(); }

bool CVideoFileWriter::Open(const wxString& fileName, int fourcc, double fps, const wxSize& size,
                            bool colour, int audioChannels, int audioSampleRate,
                            int audioBlockLength) {
  // An earlier file is finished before the new encoder exists.
  Release();
  fileName_ = fileName;
  encoder_ = std::make_unique<CVideoEncoder>();
  opened_ = encoder_->Open(std::string(fileName.utf8_str()), fourcc, fps, size.GetWidth(),
                           size.GetHeight(), colour, audioChannels, audioSampleRate,
                           audioBlockLength);
  if (!opened_) Release();
  return opened_;
}

void CVideoFileWriter::Release() {
  encoder_.reset();
  opened_ = false;
}

bool CVideoFileWriter::IsOpened() const { return opened_; }

bool CVideoFileWriter::WriteFrame(const wxImage& image, const int16_t* sound, int soundLength) {
  if (!encoder_ || !image.IsOk() || image.HasAlpha()) return false;
  // wxImage keeps packed RGB rows, top row first: 640 pixels give a step of 1920 bytes, and origin
  // is 0.
  const bool written = encoder_->WriteVideoFrame(image.GetData(), image.GetWidth() * 3,
                                                 image.GetWidth(), image.GetHeight(), 3, 0);
  // A refused picture drops its sound too, so sound never runs ahead of the pictures.
  if (written && sound) encoder_->WriteAudio(sound, soundLength);
  return written;
}

bool CVideoFileWriter::Write(const wxImage& image, const int16_t* sound, int soundLength) {
  if (!encoder_ || !image.IsOk()) return false;
  return WriteFrame(image, sound, soundLength);
}

CVideoFileWriter& CVideoFileWriter::AppendImage(const wxImage& image) {
  Write(image);
  return *this;
}
