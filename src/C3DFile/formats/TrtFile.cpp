// TRT and TRX trajectory files: a fixed little-endian header, then the samples frame by frame
// as single floats. TRT has a one-byte row count (at most 255 rows) and trailing per-row
// pairs and a dimension byte; TRX a 32-bit row count and the dimension in its header.
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "C3DFile/DataFile.h"
#include "platform/ByteOrder.h"
#include "platform/FileHandle.h"
#include "platform/Paths.h"
#include "platform/SafeFile.h"

using platform::ByteOrder;

namespace {

constexpr int kSignatureSize = 23;
constexpr int kTrtHeaderSize = 50;
constexpr int kTrxHeaderSize = 39;

// "Fichier de Donn", the DOS code-page e acute, "es TR" + kind, end-of-file mark.
std::string Signature(char kind) {
  std::string s = "Fichier de Donn";
  s += char(0x82);
  s += "es TR";
  s += kind;
  s += char(0x1A);
  return s;
}

bool ReadExact(FILE* f, void* out, size_t n) {
  return fread(out, 1, n, f) == n;
}

// Reads rows x frames floats stored frame by frame into matrix (row, frame).
bool ReadSamples(FILE* f, Matrix2D& matrix, int rows, int frames) {
  std::vector<unsigned char> frame(size_t(rows) * 4);
  for (int c = 0; c < frames; ++c) {
    if (rows && !ReadExact(f, frame.data(), frame.size())) return false;
    for (int r = 0; r < rows; ++r)
      matrix.Set(r, c, platform::LoadF32(&frame[size_t(r) * 4], ByteOrder::Little));
  }
  return true;
}

// The samples of matrix, frame by frame, as floats.
// The trial's point samples, a flagged one as a gap (see PointRowValue).
bool WriteSamples(platform::SafeFileWriter& out, const TDataFile& trial) {
  const Matrix2D& matrix = *trial.points;
  std::string frame;
  for (int c = 0; c < matrix.cols; ++c) {
    frame.clear();
    for (int r = 0; r < matrix.rows; ++r)
      platform::AppendF32(frame, float(trial.PointRowValue(r, c)), ByteOrder::Little);
    if (!out.Write(frame.data(), frame.size())) return false;
  }
  return true;
}

enum class Layout { Trt, Trx };

}  // namespace

// Both layouts share the reading road: signature, header, size check against the file, then
// the samples. A file that is shorter than its header announces is refused before anything is
// allocated.
static bool ReadTrajectory(TDataFile& file, const char* path, bool asAnalog, bool readFrames,
                           Layout layout) {
  const platform::FileHandle f = platform::OpenFile(path, "rb");
  if (!f) return false;
  char signature[kSignatureSize];
  const std::string expected = Signature(layout == Layout::Trt ? 'T' : 'X');
  if (!ReadExact(f.get(), signature, kSignatureSize) ||
      memcmp(signature, expected.data(), kSignatureSize) != 0)
    return false;

  const long long length = platform::FileLength(path);
  unsigned char header[kTrtHeaderSize];
  const int headerSize = layout == Layout::Trt ? kTrtHeaderSize : kTrxHeaderSize;
  if (!ReadExact(f.get(), header + kSignatureSize, size_t(headerSize - kSignatureSize))) {
    snprintf(file.errorText, sizeof file.errorText, "Truncated header in %s", path);
    return false;
  }
  const int32_t frames = platform::LoadI32(header + 23, ByteOrder::Little);
  int64_t rows;
  float rate;
  int dimensionField = 0;
  if (layout == Layout::Trt) {
    rows = header[27];
    rate = platform::LoadF32(header + 28, ByteOrder::Little);
  } else {
    rows = platform::LoadI32(header + 27, ByteOrder::Little);
    rate = platform::LoadF32(header + 31, ByteOrder::Little);
    dimensionField = platform::LoadI32(header + 35, ByteOrder::Little);
  }
  if (frames <= 0 || rows <= 0) {
    snprintf(file.errorText, sizeof file.errorText, "%s holds no samples", path);
    return false;
  }
  // Both counts are positive 32-bit numbers, so their product fits; it is checked against the
  // file before it is scaled to bytes, which could overflow.
  const int64_t cells = int64_t(frames) * rows;
  const bool fits = cells <= length / 4;
  const int64_t samples = fits ? cells * 4 : 0;
  if (!fits || headerSize + samples + (layout == Layout::Trt ? rows * 8 + 1 : 0) > length) {
    snprintf(file.errorText, sizeof file.errorText,
             "%s is damaged: its header announces %d frames of %lld rows", path, int(frames),
             (long long)rows);
    return false;
  }
  std::unique_ptr<Matrix2D> matrix(new Matrix2D());
  if (!matrix->Create(int(rows), frames, true)) {
    snprintf(file.errorText, sizeof file.errorText, "Not enough memory for %s", path);
    return false;
  }
  if (readFrames) {
    if (!ReadSamples(f.get(), *matrix, int(rows), frames)) return false;
  } else if (fseeko(f.get(), off_t(headerSize + samples), SEEK_SET) != 0) {
    return false;
  }
  if (layout == Layout::Trt) {
    // The per-row pairs carry nothing this program uses; the dimension byte follows them.
    unsigned char dimensionByte = 0;
    if (fseeko(f.get(), off_t(rows * 8), SEEK_CUR) != 0 || !ReadExact(f.get(), &dimensionByte, 1))
      return false;
    dimensionField = dimensionByte;
  }

  if (asAnalog) {
    delete file.analog;
    file.analog = matrix.release();
    file.analogRate = rate;
  } else {
    delete file.points;
    file.points = matrix.release();
    file.pointRate = rate;
    file.dimension = (dimensionField >= 1 && dimensionField <= 10) ? dimensionField : 1;
  }
  return true;
}

bool TDataFile::ReadTrt(const char* path, bool asAnalog, bool readFrames) {
  return ReadTrajectory(*this, path, asAnalog, readFrames, Layout::Trt);
}

bool TDataFile::ReadTrx(const char* path, bool asAnalog, bool readFrames) {
  return ReadTrajectory(*this, path, asAnalog, readFrames, Layout::Trx);
}

bool TDataFile::ReadTrtFile(const char* path, bool readFrames) {
  delete points;
  points = nullptr;
  if (!ReadTrt(path, false, readFrames) && !ReadTrx(path, false, readFrames)) return false;
  ReadDfnFile(path, false, 0);
  ApplyEventParameters();
  return true;
}

bool TDataFile::WriteTrtFile(const char* path) {
  if (RefusesSave(path, nullptr)) return false;
  if (points->rows > 255) {
    SetErrorText(platform::SaveRefusal(path, "a TRT file holds at most 255 points").c_str());
    return false;
  }
  const int rows = points->rows;
  const int frames = points->cols;
  platform::SafeFileWriter out;
  if (!out.Open(path)) {
    SetErrorText(out.Error().c_str());
    return false;
  }
  std::string header = Signature('T');
  platform::AppendI32(header, frames, ByteOrder::Little);
  header += char(rows);
  platform::AppendF32(header, pointRate, ByteOrder::Little);
  platform::AppendI32(header, 0, ByteOrder::Little);
  platform::AppendI32(header, 0, ByteOrder::Little);
  platform::AppendI32(header, frames - 1, ByteOrder::Little);
  header += char(1);
  header += char(rows);
  platform::AppendF32(header, float(pointRate / 2.1), ByteOrder::Little);
  out.Write(header.data(), header.size());
  WriteSamples(out, *this);
  std::string tail;
  for (int r = 0; r < rows; ++r) {
    platform::AppendF32(tail, 1.0f, ByteOrder::Little);
    platform::AppendF32(tail, 0.0f, ByteOrder::Little);
  }
  tail += char(dimension);
  out.Write(tail.data(), tail.size());
  if (!out.Commit()) {
    SetErrorText(out.Error().c_str());
    return false;
  }
  return WriteDfnFile(path);
}

bool TDataFile::WriteTrxFile(const char* path) {
  if (RefusesSave(path, nullptr)) return false;
  platform::SafeFileWriter out;
  if (!out.Open(path)) {
    SetErrorText(out.Error().c_str());
    return false;
  }
  std::string header = Signature('X');
  platform::AppendI32(header, points->cols, ByteOrder::Little);
  platform::AppendI32(header, points->rows, ByteOrder::Little);
  platform::AppendF32(header, pointRate, ByteOrder::Little);
  platform::AppendI32(header, dimension, ByteOrder::Little);
  out.Write(header.data(), header.size());
  WriteSamples(out, *this);
  if (!out.Commit()) {
    SetErrorText(out.Error().c_str());
    return false;
  }
  return WriteDfnFile(path);
}
