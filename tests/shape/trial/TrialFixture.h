// Fixtures of the trial-object tests: small C3D trials written through the motion data library,
// a scratch folder that is also the temporary folder (so that snapshot and settings files can
// be counted), and a log capture.
#pragma once
#include <gtest/gtest.h>
#include <wx/log.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "C3DFile/DataFile.h"
#include "ScratchFolder.h"
#include "shape/StickStructure.h"

namespace trial_test {

constexpr int kMarkers = 3;
constexpr int kFrames = 10;
constexpr float kRate = 50;
constexpr int kGapMarker = 1;  // B is missing at frame kGapFrame
constexpr int kGapFrame = 4;

// Coordinate d (0 X, 1 Y, 2 Z) of marker p at frame f, in the trial's unit.
inline double Sample(int p, int f, int d) {
  return (p == kGapMarker && f == kGapFrame) ? 0.0 : 100.0 * (p + 1) + 10.0 * f + d + 1;
}

struct TrialOptions {
  std::string unit = "mm";
  std::string yScreen;  // POINT:Y_SCREEN, none when empty
};

// Markers A, B, C over 10 frames at 50 Hz, B missing at frame 4, written as C3D to path.
inline bool WriteTrial(const std::string& path, const TrialOptions& options = TrialOptions()) {
  TDataFile trial(kMarkers, kFrames, kRate, 0, 0, 3);
  const char* labels[kMarkers] = {"A", "B", "C"};
  for (int p = 0; p < kMarkers; ++p) {
    trial.SetPointInfo(labels[p], p, options.unit.c_str(), nullptr);
    for (int f = 0; f < kFrames; ++f)
      for (int d = 0; d < 3; ++d) trial.points->Set(p * 3 + d, f, Sample(p, f, d));
  }
  if (!options.yScreen.empty()) {
    trial.AddGroup("POINT", 1, false);
    const uchar dims[1] = {uchar(options.yScreen.size())};
    trial.FindGroup("POINT")->AddParam(
        new TC3DParam("Y_SCREEN", -1, dims, 1, options.yScreen.data(), trial.processor, false));
  }
  return trial.SaveAs(path.c_str(), kTypeC3D);
}

inline std::string Str(const wxString& text) {
  return text.utf8_string();
}

inline std::vector<std::string> Strings(const wxArrayString& list) {
  std::vector<std::string> out;
  for (const wxString& s : list) out.push_back(Str(s));
  return out;
}

// The structure's links, each as its point numbers joined by "-".
inline std::vector<std::string> Links(wxStructure* structure) {
  std::vector<std::string> links;
  for (int i = 0; structure && i < structure->GetSegmentCount(); ++i)
    links.push_back(structure->SegmentString(i));
  return links;
}

// A scratch folder that serves as the process's temporary folder while it lives.
class TrialFolder : public c3d_test::ScratchFolder {
 public:
  TrialFolder() {
    const char* old = getenv("TMPDIR");
    if (old) oldTemp_ = old;
    hadTemp_ = old != nullptr;
    temp_ = File("tmp");
    std::filesystem::create_directory(temp_);
    setenv("TMPDIR", temp_.c_str(), 1);
  }
  ~TrialFolder() {
    if (hadTemp_)
      setenv("TMPDIR", oldTemp_.c_str(), 1);
    else
      unsetenv("TMPDIR");
  }
  const std::string& Temp() const { return temp_; }
  // Names of the files in the temporary folder, the program's own folder in it included.
  std::vector<std::string> TempFiles() const {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(temp_))
      if (entry.is_regular_file()) names.push_back(entry.path().filename().string());
    return names;
  }

 private:
  std::string temp_, oldTemp_;
  bool hadTemp_ = false;
};

// Log records while it lives: level, function and text.
class LogCapture : public wxLog {
 public:
  struct Line {
    wxLogLevel level;
    std::string function;
    std::string text;
  };
  LogCapture() : previous_(wxLog::SetActiveTarget(this)) {}
  ~LogCapture() override { wxLog::SetActiveTarget(previous_); }
  std::vector<Line> lines;

 protected:
  void DoLogRecord(wxLogLevel level, const wxString& msg, const wxLogRecordInfo& info) override {
    lines.push_back({level, info.func ? info.func : "", msg.utf8_string()});
  }

 private:
  wxLog* previous_;
};

}  // namespace trial_test
