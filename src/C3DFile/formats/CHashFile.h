// One "c#" acquisition file: a 256-byte header followed by frames of samples, either point
// trajectories or analog channels. The point file c#name.ext has an analog companion
// v1#name.ext in the same folder.
#pragma once
#include <string>

#include "C3DFile/geometry/Matrix2D.h"

class CHashFile {
 public:
  static constexpr int kHeaderSize = 256;

  explicit CHashFile(const char* path = nullptr);
  ~CHashFile();
  CHashFile(const CHashFile&) = delete;
  CHashFile& operator=(const CHashFile&) = delete;

  // Reads the header and, when the frame count, the value count per frame and the rate are
  // positive, the samples. A file shorter than its header says keeps the whole frames it has.
  bool Read(const char* path);

  Matrix2D* data = nullptr;  // count x components rows, one column per frame
  std::string path;
  bool ok = false;
  double rate = 1.0;
  double cutOff = 0.0;  // half the rate when the header gives none
  int frameCount = 0;
  int announcedFrames = 0;  // the header's count; more than frameCount in a file cut short
  int count = 0;
  int components = 0;
  int kind = 0;
};
