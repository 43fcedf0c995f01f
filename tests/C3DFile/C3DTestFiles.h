// Small C3D files made by hand for the reader's tests: a header, a parameter section and raw
// frame bytes, put together exactly as given (so that a test can make them wrong on purpose).
#pragma once
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "C3DFile/C3DHeader.h"
#include "C3DFile/C3DNumbers.h"
#include "C3DFile/C3DParameterRecords.h"

namespace c3dtest {

// A scratch folder removed after the test.
class TempDir {
 public:
  TempDir() {
    char templ[] = "/tmp/varodyn-c3d-XXXXXX";
    path_ = mkdtemp(templ);
  }
  ~TempDir() { std::filesystem::remove_all(path_); }
  std::string File(const std::string& name) const { return path_ + "/" + name; }

 private:
  std::string path_;
};

inline std::vector<uint8_t> ReadBytes(const std::string& path) {
  std::vector<uint8_t> bytes;
  if (FILE* f = fopen(path.c_str(), "rb")) {
    int c;
    while ((c = fgetc(f)) != EOF) bytes.push_back(uint8_t(c));
    fclose(f);
  }
  return bytes;
}

inline void WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
  FILE* f = fopen(path.c_str(), "wb");
  if (!bytes.empty()) fwrite(bytes.data(), 1, bytes.size(), f);
  fclose(f);
}

// Header block, parameter section at block 2 padded to whole blocks, then the frames; header
// word 9 is set to the block after the section unless the header names one.
inline std::vector<uint8_t> MakeFile(c3d::C3DHeader header, c3d::C3DRecordWriter records,
                                     const std::vector<uint8_t>& frames) {
  records.PadToBlock();
  const int blocks = int(records.Bytes().size() / 512);
  records.SetBlockCount(blocks);
  if (header.dataStart == 0) header.dataStart = 2 + blocks;
  std::vector<uint8_t> file(512);
  header.Encode(file.data());
  file.insert(file.end(), records.Bytes().begin(), records.Bytes().end());
  file.insert(file.end(), frames.begin(), frames.end());
  return file;
}

inline void PutI16(std::vector<uint8_t>& out, int v) {
  out.push_back(uint8_t(v));
  out.push_back(uint8_t(unsigned(v) >> 8));
}

}  // namespace c3dtest
