// Fixtures of the descriptor, TRT/TRX, text-table and MAT tests: a private scratch folder and
// trials whose every sample tells where it came from.
#pragma once
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "ScratchFolder.h"
#include "C3DFile/DataFile.h"
#include "platform/ByteOrder.h"

namespace format_test {

using Scratch = c3d_test::ScratchFolder;

// Row r of frame f; exact in single precision.
inline double Sample(int r, int f) {
  return 100.0 * r + f + 0.5;
}

// A trial of rows point rows over frames frames at rate Hz, labels "P1", "P2", ...
inline void MakePoints(TDataFile& file, int rows, int frames, int dimension, float rate) {
  delete file.points;
  file.points = new Matrix2D(rows, frames);
  for (int r = 0; r < rows; ++r)
    for (int f = 0; f < frames; ++f) file.points->Set(r, f, Sample(r, f));
  file.dimension = dimension;
  file.pointRate = rate;
  delete file.pointLabels;
  file.pointLabels = TC3DData::CreateLabelList(rows / dimension, "P");
}

inline std::string Label(TLabelList* list, int index) {
  return list && index < list->count ? list->items[index]->GetName() : "<none>";
}

// Little-endian fields of a file image read back by the writers' tests.
inline int32_t I32(const std::string& bytes, size_t at) {
  return platform::LoadI32(bytes.data() + at, platform::ByteOrder::Little);
}
inline float F32(const std::string& bytes, size_t at) {
  return platform::LoadF32(bytes.data() + at, platform::ByteOrder::Little);
}

}  // namespace format_test
