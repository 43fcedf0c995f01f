// Force-plate side files of RIC and RIF trials. A .pl<n> file holds six 6-byte reals per sample
// and takes its sample count and rate from record n - 1 of the .inf file; a .gr<n> file has a
// 512-byte header with the plate geometry followed by six floats per sample.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "C3DFile/DataFile.h"
#include "C3DFile/ProcessorFormat.h"
#include "C3DFile/geometry/Vector3D.h"
#include "platform/ByteOrder.h"
#include "platform/Paths.h"
#include "platform/SafeFile.h"

using platform::ByteOrder;

namespace {

constexpr int kInfRecordSize = 783;
constexpr int kPlSampleSize = 36;
constexpr int kGrHeaderSize = 512;
constexpr int kGrSampleSize = 24;

// Falls back to the wanted path when nothing matches, so the reader that tries to open it is the
// one to report failure.
std::string SideFile(const std::string& path, const std::string& ext) {
  const platform::PathParts parts = platform::SplitPath(path);
  const std::string wanted = platform::JoinPath(parts.folder, parts.name, ext);
  const std::string found = platform::FindFileNoCase(wanted);
  return found.empty() ? wanted : found;
}

float F32(const unsigned char* p) {
  return platform::LoadF32(p, ByteOrder::Little);
}

// Replaces the analog matrix by one of six more rows and cols columns that keeps the old
// values (in single precision) of the columns both share. Returns the first new row, or -1
// when the matrix cannot be made.
int GrowAnalog(Matrix2D*& analog, int cols) {
  // The old row count doubles as the index of the first new row; a null matrix counts as zero
  // rows.
  const int c = analog ? analog->GetRows() : 0;
  Matrix2D* grown = new Matrix2D(c + 6, cols);
  // A matrix without rows means the allocation failed. The old matrix has not been touched yet, so
  // the caller keeps its channels.
  if (grown->GetRows() == 0) {
    delete grown;
    return -1;
  }
  if (analog) {
    // A smaller cols cuts the later samples of the channels already there; a larger one adds
    // columns that the copy does not fill for them.
    const int shared = std::min(cols, analog->GetCols());
    for (int s = 0; s < shared; ++s)
      for (int r = 0; r < c; ++r) grown->Set(r, s, double(float(analog->Get(r, s))));
    delete analog;
  }
  analog = grown;
  return c;
}

void InsertChannelLabels(TLabelList* labels, int c) {
  char name[32];
  for (int j = 0; j < 6; ++j) {
    snprintf(name, sizeof name, "Channel %d", c + 1 + j);
    // Numbers count from 1 and positions from 0: with c = 6 the labels "Channel 7" to "Channel 12"
    // go to positions 6 to 11.
    labels->Insert(TLabelItem(c + 1 + j, name), c + j);
  }
}

}  // namespace

// Both outputs are zeroed first, so they are defined on every failure. Plates are numbered from 1.
bool TDataFile::ReadInfRecord(const char* plPath, int* samples, float* rate, int plate) {
  *samples = 0;
  *rate = 0;
  if (!plPath || plate < 1) return false;
  std::string bytes;
  if (!platform::ReadWholeFile(SideFile(plPath, ".inf"), bytes)) return false;
  const size_t at = size_t(plate - 1) * kInfRecordSize;
  // Just the first 10 bytes of the record are used, so a last record that is cut short after them
  // still counts.
  if (bytes.size() < at + 10) return false;
  const auto* p = reinterpret_cast<const unsigned char*>(bytes.data()) + at;
  const int r = platform::LoadI16(p + 6, ByteOrder::Little);
  // The duration is in hundredths of a second: 250 at a rate of 1000 gives 2500 samples.
  const int duration = platform::LoadI16(p + 8, ByteOrder::Little);
  *rate = float(r);
  *samples = int(std::trunc(duration / 100.0 * r));
  return true;
}

// Returns true once at least one plate was read; ReadRic turns to the .gr files when it returns
// false.
bool TDataFile::ReadPlateFiles(const char* path) {
  if (!path) return false;
  if (!analogLabels) analogLabels = new TLabelList;
  bool any = false;
  char ext[16];
  for (int n = 1; n <= 4; ++n) {
    snprintf(ext, sizeof ext, ".pl%d", n);
    // The first plate that fails ends the search, so a .pl3 file is not looked at when .pl2 is
    // absent.
    if (!ReadPlFile(SideFile(path, ext).c_str(), n)) break;
    any = true;
  }
  return any;
}

// Appends one plate as six analog rows, first as stored and then with the last three converted to
// moments in place. The analog matrix is replaced after the record, the file and the sample count
// have passed their checks.
bool TDataFile::ReadPlFile(const char* plPath, int plate) {
  int samples = 0;
  float rate = 0;
  if (!ReadInfRecord(plPath, &samples, &rate, plate)) return false;
  std::string bytes;
  if (!platform::ReadWholeFile(plPath, bytes)) return false;
  // A plate file shorter than its record says keeps the samples it holds.
  const long long held = (long long)bytes.size() / kPlSampleSize;
  if (held < samples) samples = int(held);
  if (samples <= 0) return false;
  const int c = GrowAnalog(analog, samples);
  if (c < 0) return false;
  if (!analogLabels) analogLabels = new TLabelList;
  InsertChannelLabels(analogLabels, c);
  const auto* data = reinterpret_cast<const unsigned char*>(bytes.data());
  // The sample count was cut to what the file holds, so these reads stay inside the buffer.
  for (int s = 0; s < samples; ++s)
    for (int j = 0; j < 6; ++j)
      analog->Set(c + j, s, Real48ToFloat(data + (long long)s * kPlSampleSize + 6 * j));
  analogRate = rate;
  SetChannelInfo("Fx", c, "N", nullptr);
  SetChannelInfo("Fy", c + 1, "N", nullptr);
  SetChannelInfo("Fz", c + 2, "N", nullptr);
  // The last three rows arrive as the point of application x, y and a free moment t, in millimetre
  // units. Moving the force to the plate origin gives the moments in N.m: x = 100, y = 50 and fz =
  // 800 make Mx = 0.05 * 800 = 40 and My = -80. All six values are copied to locals first because
  // the same rows are overwritten.
  for (int s = 0; s < samples; ++s) {
    const float fx = float(analog->Get(c, s));
    const float fy = float(analog->Get(c + 1, s));
    const float fz = float(analog->Get(c + 2, s));
    const float x = float(analog->Get(c + 3, s)) / 1000.0f;
    const float y = float(analog->Get(c + 4, s)) / 1000.0f;
    const float t = float(analog->Get(c + 5, s)) / 1000.0f;
    analog->Set(c + 3, s, y * fz);
    analog->Set(c + 4, s, -(x * fz));
    analog->Set(c + 5, s, t + x * fy - y * fx);
  }
  SetChannelInfo("Mx", c + 3, "N.m", nullptr);
  SetChannelInfo("My", c + 4, "N.m", nullptr);
  SetChannelInfo("Mz", c + 5, "N.m", nullptr);
  return true;
}

bool TDataFile::ReadGrFiles(const char* path) {
  if (!path) return false;
  if (!analogLabels) analogLabels = new TLabelList;
  bool any = false;
  char ext[16];
  for (int n = 1; n <= 8; ++n) {
    snprintf(ext, sizeof ext, ".gr%d", n);
    if (!ReadGrFile(SideFile(path, ext).c_str(), n)) break;
    any = true;
  }
  return any;
}

// Needs the frame count and point rate to be set beforehand, since they fix the width of the
// analog matrix. Adds six channels and one plate.
bool TDataFile::ReadGrFile(const char* grPath, int plate) {
  if (!grPath) return false;
  std::string bytes;
  if (!platform::ReadWholeFile(grPath, bytes) || bytes.size() < size_t(kGrHeaderSize)) return false;
  const auto* data = reinterpret_cast<const unsigned char*>(bytes.data());
  int count = platform::LoadU16(data, ByteOrder::Little);
  const double r = platform::LoadU16(data + 2, ByteOrder::Little);
  const double t = platform::LoadU16(data + 54, ByteOrder::Little);
  const float d = F32(data + 136);
  const float e = F32(data + 140);
  const float f = F32(data + 144);
  double corners[12];
  for (int k = 0; k < 4; ++k) {
    corners[3 * k] = F32(data + 148 + 12 * k);
    corners[3 * k + 1] = -F32(data + 152 + 12 * k);
    corners[3 * k + 2] = F32(data + 156 + 12 * k);
  }
  const TVector3D origin(d / 2, f / 2, e / 2);
  // Half the third dimension, without its sign, is the lever arm of the horizontal forces in Mx
  // and My.
  const float h = std::fabs(f / 2);
  // First column to fill, from a delay t in milliseconds: t = 12 at r = 120 gives ceil(1.44 + 1) =
  // 3. Even with t = 0 the result is 1, so column 0 gets no sample.
  const int s0 = int(std::trunc(std::ceil(t / 1000.0 * r + 1)));
  // A file shorter than its header says keeps the samples it holds.
  const long long held = ((long long)bytes.size() - kGrHeaderSize) / kGrSampleSize;
  if (held < count) count = int(held);

  const double pointRate_ = GetPointRate();
  // The analog data spans the same time as the points: 200 frames at 100 per second with r = 1000
  // make 2000 columns.
  const double columns = pointRate_ > 0 ? std::trunc(GetFrameCount() * (r / pointRate_)) : 0;
  if (columns < 1 || columns > 2147483647.0) return false;
  // Must be noted before GrowAnalog, which makes the pointer non-null. An analog rate that is
  // already in use is kept.
  const bool hadAnalog = analog != nullptr;
  const int c = GrowAnalog(analog, int(columns));
  if (c < 0) return false;
  if (!hadAnalog) analogRate = float(r);
  if (!analogLabels) analogLabels = new TLabelList;
  InsertChannelLabels(analogLabels, c);
  static const char* const kNames[6] = {"Fx %d", "Fy %d", "Fz %d", "Mx %d", "My %d", "Mz %d"};
  char name[32];
  for (int j = 0; j < 6; ++j) {
    snprintf(name, sizeof name, kNames[j], plate);
    SetChannelInfo(name, c + j, j < 3 ? "N" : "N.mm", nullptr);
  }
  for (int k = 0; k < count; ++k) {
    const unsigned char* p = data + kGrHeaderSize + (long long)k * kGrSampleSize;
    const float fx = F32(p), fy = F32(p + 4), fz = F32(p + 8);
    const float o = F32(p + 12), pp = F32(p + 16), q = F32(p + 20);
    // Position relative to the plate centre; b runs against o. With e = 600 and o = 200, b is 100.
    const float a = pp - d / 2;
    const float b = e / 2 - o;
    const int col = s0 + k;
    // The delay can push the last samples past the end of the trial; those are dropped.
    if (col < 0 || col >= analog->GetCols()) continue;
    analog->Set(c, col, -fx);
    analog->Set(c + 1, col, -fy);
    analog->Set(c + 2, col, -fz);
    // Forces and moments are stored with reversed sign. For b = 100, h = 20, fz = -800 and fy = 5
    // this row gets -(-80000 + 100) = 79900 N.mm.
    analog->Set(c + 3, col, -(b * fz + h * fy));
    analog->Set(c + 4, col, a * fz + h * fx);
    analog->Set(c + 5, col, -(a * fy + q - b * fx));
  }
  int channels[6];
  // Plate channels are numbered from 1 while matrix rows start at 0, so c = 6 gives channels 7 to
  // 12.
  for (int j = 0; j < 6; ++j) channels[j] = c + 1 + j;
  AddPlate(4, channels, corners, &origin);
  return true;
}
