// Mesh files written by the mesh tests themselves: a box in each format, a small 3DS chunk
// writer, gzip copies, a folder per test and the messages the importers report.
#pragma once

#include <gtest/gtest.h>
#include <wx/ffile.h>
#include <wx/log.h>
#include <wx/wfstream.h>
#include <wx/zstream.h>

#include <unistd.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

namespace meshtest {

// The box [1, 3] x [-2, 2] x [5, 6]: vertex i has x = 3 when bit 0 is set, y = 2 for bit 1 and
// z = 6 for bit 2. Fitted to size 1 its largest extent (4, along y) becomes 1: the scale is
// 0.25 around the centre (2, 0, 5.5).
inline std::vector<float> BoxVertices() {
  std::vector<float> v;
  for (int i = 0; i < 8; ++i) {
    v.push_back(i & 1 ? 3.f : 1.f);
    v.push_back(i & 2 ? 2.f : -2.f);
    v.push_back(i & 4 ? 6.f : 5.f);
  }
  return v;
}
// Its six sides as quads and as twelve triangles (0-based).
inline std::vector<std::vector<int>> BoxQuads() {
  return {{0, 1, 3, 2}, {4, 6, 7, 5}, {0, 4, 5, 1}, {2, 3, 7, 6}, {0, 2, 6, 4}, {1, 5, 7, 3}};
}
inline std::vector<std::vector<int>> BoxTriangles() {
  std::vector<std::vector<int>> t;
  for (const auto& q : BoxQuads()) {
    t.push_back({q[0], q[1], q[2]});
    t.push_back({q[0], q[2], q[3]});
  }
  return t;
}

// Little-endian pieces of a 3DS file.
inline std::string U16(unsigned v) {
  return {static_cast<char>(v & 0xFF), static_cast<char>(v >> 8 & 0xFF)};
}
inline std::string U32(std::uint32_t v) {
  return U16(v & 0xFFFF) + U16(v >> 16);
}
inline std::string F32(float f) {
  std::uint32_t bits;
  std::memcpy(&bits, &f, 4);
  return U32(bits);
}
inline std::string Chunk(unsigned id, const std::string& content) {
  return U16(id) + U32(static_cast<std::uint32_t>(6 + content.size())) + content;
}
inline std::string VertexList(const std::vector<float>& v) {
  std::string s = U16(static_cast<unsigned>(v.size() / 3));
  for (float x : v) s += F32(x);
  return Chunk(0x4110, s);
}
// Triangles with a face-material chunk naming all of them.
inline std::string FaceList(const std::vector<std::vector<int>>& faces) {
  std::string s = U16(static_cast<unsigned>(faces.size()));
  for (const auto& f : faces) s += U16(f[0]) + U16(f[1]) + U16(f[2]) + U16(0);
  std::string material = std::string("skin") + '\0' + U16(static_cast<unsigned>(faces.size()));
  for (size_t i = 0; i < faces.size(); ++i) material += U16(static_cast<unsigned>(i));
  return Chunk(0x4120, s + Chunk(0x4130, material));
}
inline std::string Object(const std::string& name, const std::vector<float>& v,
                          const std::vector<std::vector<int>>& faces,
                          const std::string& before = "") {
  return Chunk(0x4000, name + '\0' + before + Chunk(0x4100, VertexList(v) + FaceList(faces)));
}
inline std::string File3DS(const std::string& objects) {
  return Chunk(0x4D4D, Chunk(0x3D3D, objects));
}

// A folder of its own for each test, made the working folder, removed afterwards.
class MeshFolder : public ::testing::Test {
 protected:
  void SetUp() override {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    // The process id keeps two test runs on one machine out of each other's folders.
    folder = std::filesystem::temp_directory_path() /
             (std::string("varodyn_mesh_") + std::to_string(::getpid()) + "_" +
              info->test_suite_name() + "_" + info->name());
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder / "sub");
    previous = std::filesystem::current_path();
    std::filesystem::current_path(folder);
  }
  void TearDown() override {
    std::filesystem::current_path(previous);
    std::filesystem::remove_all(folder);
  }
  // Writes bytes to name inside the test folder and gives the full path.
  std::string Write(const std::string& name, const std::string& bytes) {
    const std::string path = (folder / name).string();
    wxFFile file(path, "wb");
    file.Write(bytes.data(), bytes.size());
    return path;
  }
  std::string WriteGzip(const std::string& name, const std::string& bytes) {
    const std::string path = (folder / name).string();
    wxFileOutputStream file(path);
    wxZlibOutputStream zip(file, -1, wxZLIB_GZIP);
    zip.Write(bytes.data(), bytes.size());
    zip.Close();
    file.Close();
    return path;
  }
  std::filesystem::path folder, previous;
};

// The error messages logged while it lives, with the function that logged them.
class LoggedErrors : public wxLog {
 public:
  LoggedErrors() : old(wxLog::SetActiveTarget(this)) {}
  ~LoggedErrors() override { wxLog::SetActiveTarget(old); }
  std::vector<std::string> messages, functions;

 protected:
  void DoLogRecord(wxLogLevel level, const wxString& message,
                   const wxLogRecordInfo& info) override {
    if (level != wxLOG_Error) return;
    messages.push_back(message.ToStdString());
    functions.push_back(info.func ? info.func : "");
  }

 private:
  wxLog* old;
};

}  // namespace meshtest
