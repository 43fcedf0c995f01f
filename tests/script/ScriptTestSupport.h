// Helpers shared by the engine's tests: a scratch folder, a recorder of log entries, and a
// fixture that puts the engine's process-wide settings back to their start values.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>
#include <wx/log.h>

#include <filesystem>
#include <fstream>
#include <locale>
#include <sstream>
#include <string>
#include <vector>

#include "platform/Text8.h"
#include "script/values/CType.h"
#include "script/RunTimeError.h"

namespace zelt_test {

class TempDir {
 public:
  TempDir() {
    char templ[] = "/tmp/zelt-test-XXXXXX";
    path_ = mkdtemp(templ);
  }
  ~TempDir() { std::filesystem::remove_all(path_); }
  // Writes content (bytes as given) to a file of the folder and returns its path.
  std::string File(const std::string& name, const std::string& content = std::string()) const {
    const std::string p = path_ + "/" + name;
    std::ofstream(p, std::ios::binary) << content;
    return p;
  }
  const std::string& path() const { return path_; }
  // A path in the folder, without creating the file.
  std::string Path(const std::string& name) const { return path_ + "/" + name; }

 private:
  std::string path_;
};

inline std::string ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Records the error entries sent to the wxWidgets log while it exists.
class LogCapture : public wxLog {
 public:
  LogCapture() : previous_(wxLog::SetActiveTarget(this)) {}
  ~LogCapture() override { wxLog::SetActiveTarget(previous_); }
  std::vector<std::string> errors;

 protected:
  void DoLogRecord(wxLogLevel level, const wxString& msg, const wxLogRecordInfo&) override {
    if (level == wxLOG_Error) errors.push_back(platform::FromWx(msg));
  }

 private:
  wxLog* previous_;
};

// Debug on, number format 5, no pending errors: the state a script run starts from. Log entries
// are kept (a program without a GUI would otherwise repeat them on the standard error stream).
class EngineTest : public ::testing::Test {
 protected:
  LogCapture engineLog;

  void SetUp() override {
    SetDebug(true);
    SetFormat(kZeltDefaultFormat);
    ResetUserError();
    ResetRunTimeError();
  }
  void TearDown() override { SetUp(); }
};

// What f writes to the standard error stream.
template <typename F>
std::string StderrOf(F f) {
  testing::internal::CaptureStderr();
  f();
  return testing::internal::GetCapturedStderr();
}

// The stream form of a value, on a fresh stream.
inline std::string Printed(const CType& v) {
  std::ostringstream out;
  out.imbue(std::locale::classic());
  v.print(out);
  return out.str();
}

// The printstr form of a value in a buffer of the given size (the PRINT statement's by default).
inline std::string PrintStr(const CType& v, int size = 20480) {
  std::vector<char> buffer(size_t(size) + 16, '#');
  buffer.back() = 0;
  v.printstr(buffer.data(), size);
  EXPECT_EQ(buffer[size_t(size)], '#') << "printstr wrote past its buffer";
  return buffer.data();
}

// Writes through f into a fresh temporary file and answers the bytes written.
template <typename F>
std::string WrittenBytes(F f) {
  FILE* file = tmpfile();
  f(file);
  const long n = ftell(file);
  std::string bytes(size_t(n > 0 ? n : 0), '\0');
  rewind(file);
  if (n > 0 && fread(&bytes[0], 1, bytes.size(), file) != bytes.size()) bytes.clear();
  fclose(file);
  return bytes;
}

}  // namespace zelt_test
