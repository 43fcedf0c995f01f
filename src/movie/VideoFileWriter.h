// How the program writes a video: wxImage pictures, and optionally blocks of sound, handed to one
// CVideoEncoder that the writer owns. Destroying the writer closes the file.
#pragma once

#include <cstdint>
#include <memory>

#include <wx/gdicmn.h>
#include <wx/image.h>
#include <wx/string.h>

class CVideoEncoder;

class CVideoFileWriter {
 public:
  CVideoFileWriter();
  virtual ~CVideoFileWriter();
  CVideoFileWriter(const CVideoFileWriter&) = delete;
  CVideoFileWriter& operator=(const CVideoFileWriter&) = delete;

  // fourcc: a row's code of kVideoCodecTable; the container follows the file name's extension.
  // Sound (signed 16-bit interleaved) only with channels, rate and block length all non-zero.
  virtual bool Open(const wxString& fileName, int fourcc, double fps, const wxSize& size,
                    bool colour = true, int audioChannels = 0, int audioSampleRate = 0,
                    int audioBlockLength = 0);
  // Closes the file.
  virtual void Release();
  virtual bool IsOpened() const;
  // False before an open, for an invalid image, one with alpha or one of another size. The
  // sound block's own result is not reported.
  virtual bool WriteFrame(const wxImage& image, const int16_t* sound = nullptr,
                          int soundLength = 0);
  virtual bool Write(const wxImage& image, const int16_t* sound = nullptr, int soundLength = 0);

  CVideoFileWriter& AppendImage(const wxImage& image);

 private:
  std::unique_ptr<CVideoEncoder> encoder_;
  bool opened_ = false;
  wxString fileName_;
};
