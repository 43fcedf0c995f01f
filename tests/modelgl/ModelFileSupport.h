// What the body-model file tests share: a log target that keeps what is logged, a trial of
// named markers moving as rigid three-marker segments, and a model of it.
#pragma once

#include <wx/log.h>

#include <cmath>
#include <string>
#include <vector>

#include "C3DFile/DataFile.h"
#include "C3DFile/geometry/Matrix2D.h"
#include "model/gl/C3DModel.h"

namespace modelgl_test {

// Keeps every message logged while it lives, with its level; the previous target comes back.
class LogCapture : public wxLog {
 public:
  LogCapture() : previous_(wxLog::SetActiveTarget(this)) {}
  ~LogCapture() override { wxLog::SetActiveTarget(previous_); }
  std::vector<std::pair<wxLogLevel, std::string>> messages;
  std::string Text() const {
    std::string all;
    for (const auto& m : messages) all += m.second + "\n";
    return all;
  }

 protected:
  void DoLogRecord(wxLogLevel level, const wxString& text, const wxLogRecordInfo&) override {
    messages.emplace_back(level, std::string(text.utf8_str()));
  }

 private:
  wxLog* previous_;
};

// A trial of `segments` static three-marker segments 400 mm long along +Z, 100 mm apart in X,
// each turning a little about Z from frame to frame; markers named S<k>A, S<k>B, S<k>C.
inline void MakeSegmentTrial(TDataFile& trial, int segments, int frames) {
  for (int s = 0; s < segments; ++s) {
    const std::string base = "S" + std::to_string(s);
    for (int k = 0; k < 3; ++k)
      trial.RenamePoint(3 * s + k, (base + char('A' + k)).c_str(), "mm", "");
  }
  Matrix2D& p = *trial.points;
  for (int f = 0; f < frames; ++f) {
    const double a = 0.01 * f;
    for (int s = 0; s < segments; ++s) {
      const double x = 150.0 * s + 100, local[3][3] = {{0, 0, 0}, {0, 0, 400}, {100, 0, 0}};
      for (int k = 0; k < 3; ++k) {
        const int row = (3 * s + k) * 3;
        p.Set(row, f, x + local[k][0] * std::cos(a));
        p.Set(row + 1, f, 200 + local[k][0] * std::sin(a));
        p.Set(row + 2, f, 500 + local[k][2]);
      }
    }
  }
}

}  // namespace modelgl_test
