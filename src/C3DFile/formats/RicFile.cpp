// RIC, RIF, RAW and RAH marker files: a 512-byte header block, the samples frame by frame as
// four little-endian floats per point, padding to the next block and then the point names.
// Beside a .RIC or .RIF file lie angle, moment and power files of the same layout.
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

#include "C3DFile/DataFile.h"
#include "platform/ByteOrder.h"
#include "platform/Paths.h"
#include "platform/SafeFile.h"
#include "platform/TextCase.h"

using platform::ByteOrder;

namespace {

constexpr int kBlock = 512;
constexpr int kValuesPerPoint = 4;
constexpr int kBytesPerPoint = kValuesPerPoint * 4;

enum SideKind { kAngles = 0, kMoments = 1, kPowers = 2 };

const char* const kMomentNames[6] = {"RHipMoment", "RKneeMoment", "RAnkleMoment",
                                     "LHipMoment", "LKneeMoment", "LAnkleMoment"};
const char* const kPowerNames[6] = {"RHipPower", "RKneePower", "RAnklePower",
                                    "LHipPower", "LKneePower", "LAnklePower"};

// Values of 9999 or more in magnitude, and not-a-numbers, mark missing samples.
double MarkerValue(const unsigned char* p) {
  const float v = platform::LoadF32(p, ByteOrder::Little);
  return std::isnan(v) || std::fabs(v) >= 9999.0f ? 0.0 : double(v);
}

// Bytes of frame data plus the padding that always follows it (a whole block when the data
// ends on a block boundary).
long long PaddedDataSize(long long dataBytes) {
  return dataBytes + (kBlock - dataBytes % kBlock);
}

// A fixed-width name without its trailing blanks and non-ASCII bytes; the first byte stays.
std::string TrimmedName(const unsigned char* p, int size) {
  int keep = 1;
  for (int i = size - 1; i >= 1; --i) {
    if (p[i] > 32 && p[i] < 128) {
      keep = i + 1;
      break;
    }
  }
  std::string name(reinterpret_cast<const char*>(p), size_t(keep));
  return name.substr(0, name.find('\0'));
}

// The side file with extension ext beside path, whatever the case of its name on disk.
std::string SideFile(const char* path, const char* ext) {
  const platform::PathParts parts = platform::SplitPath(path);
  const std::string wanted = platform::JoinPath(parts.folder, parts.name, ext);
  const std::string found = platform::FindFileNoCase(wanted);
  return found.empty() ? wanted : found;
}

}  // namespace

bool TDataFile::ParseRicHeader(const unsigned char* block, int* pointCount, int* frameCount,
                               double* rate, bool readEvents) {
  const int frames = platform::LoadI16(block + 2, ByteOrder::Little);
  const int count = platform::LoadI16(block + 4, ByteOrder::Little);
  if (readEvents) {
    CreateDefaultEventContexts();
    for (int i = 0; i < 48; ++i) {
      const unsigned word = platform::LoadU16(block + 8 + 2 * i, ByteOrder::Little);
      if (word < 1 || word > 65534 || int(word) >= frames) continue;
      const bool off = i < 24;
      const int context = (i % 24) < 12 ? 0 : 1;
      AddExtendedEvent(int(word), off ? "Foot Off" : "Foot Strike", context, off ? 2 : 1, false);
    }
  }
  *pointCount = count;
  *frameCount = frames;
  *rate = platform::LoadI16(block + 430, ByteOrder::Little);
  return count > 0 && frames > 0 && *rate > 0;
}

bool TDataFile::ReadRicHeader(FILE* file, int* pointCount, int* frameCount, double* rate,
                              bool readEvents) {
  *pointCount = *frameCount = 0;
  *rate = 0;
  if (!file) return false;
  unsigned char block[kBlock] = {};
  if (fread(block, 1, kBlock, file) != size_t(kBlock)) return false;
  return ParseRicHeader(block, pointCount, frameCount, rate, readEvents);
}

bool TDataFile::ReadRic(const char* path, bool readEvents) {
  if (!path) return false;
  const std::string ext = platform::ToUpperAscii(platform::SplitPath(path).extension);
  const bool sideFiles = ext == ".RIC" || ext == ".RIF";
  std::string bytes;
  if (!platform::ReadWholeFile(path, bytes)) {
    SetErrorText("Unable to open the file");
    return false;
  }
  const auto* data = reinterpret_cast<const unsigned char*>(bytes.data());
  const long long length = (long long)bytes.size();
  int count = 0;
  int frames = 0;
  double rate = 0;
  if (length < kBlock || !ParseRicHeader(data, &count, &frames, &rate, readEvents)) {
    SetErrorText("Not a marker file: invalid header");
    return false;
  }
  // A file shorter than its header says keeps the whole frames it holds.
  const long long frameBytes = (long long)count * kBytesPerPoint;
  const long long framesHeld = (length - kBlock) / frameBytes;
  if (framesHeld < 1) {
    SetErrorText("The file ends before its first frame");
    return false;
  }
  const int announced = frames;
  if (framesHeld < frames) frames = int(framesHeld);

  dimension = kValuesPerPoint;
  pointRate = float(rate);
  invalidValue = 0;
  delete points;
  points = new Matrix2D(kValuesPerPoint * count, frames);
  if (points->GetRows() == 0) {
    SetErrorText("Not enough memory for the frames");
    return false;
  }
  const int rows = kValuesPerPoint * count;
  for (int f = 0; f < frames; ++f) {
    const unsigned char* p = data + kBlock + f * frameBytes;
    for (int k = 0; k < rows; ++k) points->Set(k, f, MarkerValue(p + 4 * k));
  }
  const long long namesAt = kBlock + PaddedDataSize(frameBytes * frames);
  if (length - namesAt >= 8LL * count) {
    if (!pointLabels) pointLabels = new TLabelList;
    for (int j = 0; j < count; ++j)
      pointLabels->Add(TLabelItem(j + 1, TrimmedName(data + namesAt + 8 * j, 8).c_str()));
  }
  if (!pointLabels) pointLabels = CreateLabelList(count, "Marker ");

  if (sideFiles) {
    ReadAngFile(path);
    ReadMomFile(path);
    ReadPwrFile(path);
    if (!ReadPlateFiles(path)) ReadGrFiles(path);
  }
  // Every point gets one label, also when a names block or side file was cut short.
  FitPointLabels();
  ReadDfnExtras(path, true, true, true);
  firstFrame = 0;
  lastFrame = frames - 1;
  if (frames < announced) WarnFileEndsEarly(frames, announced, "frames");
  return true;
}

bool TDataFile::ReadAngFile(const char* path) {
  return ReadRicSideFile(path, kAngles);
}
bool TDataFile::ReadMomFile(const char* path) {
  return ReadRicSideFile(path, kMoments);
}
bool TDataFile::ReadPwrFile(const char* path) {
  return ReadRicSideFile(path, kPowers);
}

bool TDataFile::ReadRicSideFile(const char* path, int kind) {
  if (!path || !points) return false;
  static const char* const kExt[3] = {".ang", ".mom", ".pwr"};
  std::string bytes;
  if (!platform::ReadWholeFile(SideFile(path, kExt[kind]), bytes)) return false;
  const auto* data = reinterpret_cast<const unsigned char*>(bytes.data());
  const long long length = (long long)bytes.size();
  int n = 0;
  int frames = 0;
  double rate = 0;
  if (length < kBlock || !ParseRicHeader(data, &n, &frames, &rate, false)) return false;
  if (frames != GetFrameCount()) return false;
  // A side file must hold all the data its header announces before anything is allocated.
  const long long dataBytes = (long long)n * kBytesPerPoint * frames;
  if (length - kBlock < dataBytes) return false;

  const int b = GetNumPoints();
  const int r = points->GetRows();
  Matrix2D* grown = new Matrix2D(kValuesPerPoint * (b + n), frames);
  if (grown->GetRows() == 0) {
    delete grown;
    return false;
  }
  for (int f = 0; f < frames; ++f)
    for (int k = 0; k < r && k < grown->GetRows(); ++k)
      grown->Set(k, f, double(float(points->Get(k, f))));
  delete points;
  points = grown;
  const double scale = kind == kAngles ? 1.0 : -1000.0;
  const int rows = kValuesPerPoint * n;
  for (int f = 0; f < frames; ++f) {
    const unsigned char* p = data + kBlock + (long long)f * n * kBytesPerPoint;
    for (int k = 0; k < rows; ++k) points->Set(r + k, f, MarkerValue(p + 4 * k) * scale);
  }

  if (!pointLabels) pointLabels = new TLabelList;
  const long long namesAt = kBlock + PaddedDataSize(dataBytes);
  char generated[64];
  for (int j = 0; j < n; ++j) {
    const int id = b + 1 + j;
    if (kind == kAngles) {
      const long long at = namesAt + 16LL * j;
      if (at + 16 > length) {
        // Without its name record the point still takes its place in the labels, so that the
        // names of the moment and power points that follow stay on their own points.
        snprintf(generated, sizeof generated, "Marker %d", id);
        pointLabels->Add(TLabelItem(id, generated));
        continue;
      }
      const std::string name = TrimmedName(data + at + 10, 6);
      pointLabels->Add(TLabelItem(id, name.c_str()));
      AddAngle(name.c_str(), nullptr, nullptr);
    } else {
      const char* const* table = kind == kMoments ? kMomentNames : kPowerNames;
      if (n <= 6) {
        snprintf(generated, sizeof generated, "%s", table[j]);
      } else {
        snprintf(generated, sizeof generated, kind == kMoments ? "Moment %d" : "Power %d", j + 1);
      }
      pointLabels->Add(TLabelItem(id, generated));
      if (kind == kMoments) {
        AddMoment(generated, "N.mm", nullptr);
      } else {
        AddPower(generated, nullptr, nullptr);
      }
    }
  }
  return true;
}
