// What the motion-view tests share: a frame that records the commands a view sends it, a view
// that opens its protected state, small trials written as C3D files into a scratch folder, a
// log capture and the application configuration on a scratch file.
#pragma once

#include <gtest/gtest.h>
#include <wx/config.h>
#include <wx/log.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "C3DFile/DataFile.h"
#include "canvas/MotionView.h"
#include "canvas/ViewFrame.h"
#include "canvas/ViewSettings.h"

namespace motionview_test {

// Records every command id it handles, and its Update calls as -1.
class RecordingFrame : public ViewFrame {
 public:
  RecordingFrame() : ViewFrame(nullptr, wxID_ANY, "motion view test") {
    Bind(wxEVT_MENU, [this](wxCommandEvent& event) { received.push_back(event.GetId()); });
  }
  void Update() override {
    received.push_back(-1);
    ViewFrame::Update();
  }
  std::vector<int> received;
};

class TestView : public myGLCanvas {
 public:
  TestView(wxWindow* parent, const wxSize& size = wxSize(320, 240))
      : myGLCanvas(parent, wxID_ANY, wxDefaultPosition, size) {}
  using my3DCanvas::camera;
  using my3DCanvas::centre;
  using my3DCanvas::eye;
  using my3DCanvas::MakeCurrent;
  using my3DCanvas::plane;
  using my3DCanvas::renderWidth;
  using myGLCanvas::cursorButtons;
  using myGLCanvas::lastSliderFrame;
  using myGLCanvas::PlaceTrialCamera;
  using myGLCanvas::saveConfig;
  using myGLCanvas::shapes;
};

// A folder of its own under the system's temporary folder, removed with its files.
class Scratch {
 public:
  Scratch() {
    char templ[] = "/tmp/varodyn-view-XXXXXX";
    path_ = mkdtemp(templ) ? templ : "/tmp";
  }
  ~Scratch() {
    std::error_code ignored;
    if (path_ != "/tmp") std::filesystem::remove_all(path_, ignored);
  }
  std::string File(const std::string& name) const { return path_ + "/" + name; }

 private:
  std::string path_;
};

// The global configuration on a scratch file while it lives.
class ScratchConfig {
 public:
  explicit ScratchConfig(const Scratch& folder)
      : previous_(InstallApplicationConfig(folder.File("config.ini"))) {}
  ~ScratchConfig() { delete wxConfigBase::Set(previous_); }

 private:
  wxConfigBase* previous_;
};

struct TrialSpec {
  int frames = 10;
  float rate = 100;
  // Position (mm) of marker p at frame f, coordinate d.
  std::function<double(int p, int f, int d)> sample = [](int p, int, int d) {
    return 100.0 * (p + 1) + d;
  };
  int markers = 1;
  std::string xScreen;  // POINT:X_SCREEN, none when empty
};

inline bool WriteTrial(const std::string& path, const TrialSpec& spec) {
  TDataFile trial(spec.markers, spec.frames, spec.rate, 0, 0, 3);
  for (int p = 0; p < spec.markers; ++p) {
    const std::string label = "M" + std::to_string(p + 1);
    trial.SetPointInfo(label.c_str(), p, "mm", nullptr);
    for (int f = 0; f < spec.frames; ++f)
      for (int d = 0; d < 3; ++d) trial.points->Set(p * 3 + d, f, spec.sample(p, f, d));
  }
  if (!spec.xScreen.empty()) {
    trial.AddGroup("POINT", 1, false);
    const uchar dims[1] = {uchar(spec.xScreen.size())};
    trial.FindGroup("POINT")->AddParam(
        new TC3DParam("X_SCREEN", -1, dims, 1, spec.xScreen.data(), trial.processor, false));
  }
  return trial.SaveAs(path.c_str(), kTypeC3D);
}

// Error-level log texts while it lives.
class LogCapture : public wxLog {
 public:
  LogCapture() : previous_(wxLog::SetActiveTarget(this)) {}
  ~LogCapture() override { wxLog::SetActiveTarget(previous_); }
  std::vector<std::string> errors;

 protected:
  void DoLogRecord(wxLogLevel level, const wxString& msg, const wxLogRecordInfo&) override {
    if (level == wxLOG_Error) errors.push_back(msg.utf8_string());
  }

 private:
  wxLog* previous_;
};

}  // namespace motionview_test
