// Helpers shared by the engine's tests: a scratch folder, a recorder of log entries, and a
// fixture that puts the engine's process-wide settings back to their start values.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>
#include <wx/log.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/Text8.h"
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

// Debug on, number format 5, no pending errors: the state a script run starts from.
class EngineTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SetDebug(true);
    SetFormat(kZeltDefaultFormat);
    ResetUserError();
    ResetRunTimeError();
  }
  void TearDown() override { SetUp(); }
};

}  // namespace zelt_test
