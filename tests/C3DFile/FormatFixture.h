// Fixtures of the descriptor, TRT/TRX, text-table and MAT tests: a private scratch folder and
// trials whose every sample tells where it came from.
#pragma once
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "C3DFile/DataFile.h"

namespace format_test {

class Scratch {
 public:
  Scratch() {
    std::string pattern = (std::filesystem::temp_directory_path() / "fmt-test-XXXXXX").string();
    path_ = mkdtemp(&pattern[0]) ? pattern : std::string();
  }
  ~Scratch() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  std::string File(const std::string& name) const { return path_ + "/" + name; }
  std::string Write(const std::string& name, const std::string& bytes) const {
    std::ofstream(File(name), std::ios::binary) << bytes;
    return File(name);
  }
  std::string Read(const std::string& name) const {
    std::ifstream in(File(name), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  bool Exists(const std::string& name) const { return std::filesystem::exists(File(name)); }

 private:
  std::string path_;
};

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
  return list && index < list->count ? list->items[index]->name : "<none>";
}

}  // namespace format_test
