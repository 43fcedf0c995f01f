// MATLAB level-4 export: the points, and the analog channels when there are any, as two
// numeric matrices of single floats whose first column is the time of each sample.
#include <string>

#include "C3DFile/DataFile.h"
#include "platform/ByteOrder.h"
#include "platform/SafeFile.h"

using platform::ByteOrder;

namespace {

// Type code MOPT = 0010: little-endian, reserved 0, single-precision floats, full matrix.
constexpr int32_t kLittleEndianSingleFull = 10;

// One record: samples rows, the time column then one column per row of the source matrix.
// The data is written column by column.
// points: the trial whose point samples source holds, whose flagged samples go out as gaps
// (see PointRowValue); null for analog data.
bool WriteRecord(platform::SafeFileWriter& out, const char* name, Matrix2D& source, float rate,
                 const TC3DData* points = nullptr) {
  const int samples = source.cols;
  const std::string variable(name);
  std::string bytes;
  platform::AppendI32(bytes, kLittleEndianSingleFull, ByteOrder::Little);
  platform::AppendI32(bytes, samples, ByteOrder::Little);
  platform::AppendI32(bytes, source.rows + 1, ByteOrder::Little);
  platform::AppendI32(bytes, 0, ByteOrder::Little);
  platform::AppendI32(bytes, int32_t(variable.size() + 1), ByteOrder::Little);
  bytes.append(variable.c_str(), variable.size() + 1);
  for (int s = 0; s < samples; ++s)
    platform::AppendF32(bytes, rate > 0 ? float(s / double(rate)) : 0.0f, ByteOrder::Little);
  if (!out.Write(bytes.data(), bytes.size())) return false;
  for (int r = 0; r < source.rows; ++r) {
    bytes.clear();
    for (int s = 0; s < samples; ++s)
      platform::AppendF32(bytes, float(points ? points->PointRowValue(r, s) : source.Get(r, s)),
                          ByteOrder::Little);
    if (!out.Write(bytes.data(), bytes.size())) return false;
  }
  return true;
}

}  // namespace

bool TDataFile::WriteMatFile(const char* path) {
  if (RefusesSave(path, nullptr)) return false;
  platform::SafeFileWriter out;
  if (!out.Open(path)) {
    SetErrorText(out.Error().c_str());
    return false;
  }
  WriteRecord(out, "MATZLV_K", *points, pointRate, this);
  if (analog && analog->rows > 0 && analog->cols > 0)
    WriteRecord(out, "MATZLV_A", *analog, analogRate);
  if (!out.Commit()) {
    SetErrorText(out.Error().c_str());
    return false;
  }
  return true;
}
