// What the motion-view tests share: a frame that records the commands a view sends it, a view
// that opens its protected state, small trials written as C3D files into a scratch folder, a
// log capture and the application configuration on a scratch file.
#pragma once

#include <gtest/gtest.h>
#include <wx/config.h>
#include <wx/log.h>
#include <wx/menu.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "C3DFile/DataFile.h"
#include "canvas/MotionView.h"
#include "canvas/ViewFrame.h"
#include "canvas/ViewSettings.h"
#include "shape/Object3D.h"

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

  void Refresh(bool erase = true, const wxRect* rect = nullptr) override {
    ++refreshes;
    myGLCanvas::Refresh(erase, rect);
  }
  // Records the menu's items ("-" for a separator, else "id text") instead of showing it.
  void PopupContextMenu(wxMenu* menu, const wxPoint&) override {
    ++popups;
    lastMenu.clear();
    for (const wxMenuItem* item : menu->GetMenuItems())
      lastMenu.push_back(item->IsSeparator() ? std::string("-")
                                             : std::to_string(item->GetId()) + " " +
                                                   item->GetItemLabelText().utf8_string());
  }
  // Makes shape the main shape (the view owns it), deleting the one it had.
  void AdoptMain(object3D* shape) {
    delete mainShape;
    mainShape = shape;
  }
  void AdoptAdded(object3D* shape, int id) {
    shape->SetId(id);
    shapes.push_back(shape);
  }

  int refreshes = 0;
  int popups = 0;
  std::vector<std::string> lastMenu;

  using my3DCanvas::additivePick;
  using my3DCanvas::altDown;
  using my3DCanvas::camera;
  using my3DCanvas::centre;
  using my3DCanvas::controlDown;
  using my3DCanvas::dragging;
  using my3DCanvas::dragMode;
  using my3DCanvas::eye;
  using my3DCanvas::MakeCurrent;
  using my3DCanvas::modeFlags;
  using my3DCanvas::orientation;
  using my3DCanvas::pickPending;
  using my3DCanvas::pickPoint;
  using my3DCanvas::plane;
  using my3DCanvas::pointerPosition;
  using my3DCanvas::renderWidth;
  using myGLCanvas::activeHandle;
  using myGLCanvas::cursorButtons;
  using myGLCanvas::DragHandle;
  using myGLCanvas::PlaceTrialCamera;
  using myGLCanvas::saveConfig;
  using myGLCanvas::shapes;
};

// A plain scene object that records what the view asks of it.
class RecordingShape : public object3D {
 public:
  void Select(int order, int id, bool editable) override {
    calls.push_back("Select " + std::to_string(order) + " " + std::to_string(id) +
                    (editable ? " editable" : ""));
    if (id >= 0)
      maxOrder = std::max(maxOrder, order);
    else
      maxOrder = 0;
  }
  void Highlight(bool on, int id) override {
    calls.push_back("Highlight " + std::to_string(on) + " " + std::to_string(id));
  }
  int GetMaxSelectionOrder() override { return maxOrder; }
  wxString GetName(int id) override { return wxString::Format("item%d", id); }
  bool PushUndo(const wxString& label) override {
    calls.push_back("PushUndo " + label.utf8_string());
    return true;
  }
  void DragSelection(double dx, double dy, int handle) override {
    drags.push_back({dx, dy, double(handle)});
  }
  void Rotate(int axis, double angle) override {
    calls.push_back("Rotate " + std::to_string(axis));
    object3D::Rotate(axis, angle);
  }

  std::vector<std::string> calls;
  std::vector<std::vector<double>> drags;
  int maxOrder = 0;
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

struct TrialRecipe {
  int frames = 10;
  float rate = 100;
  // Position (mm) of marker p at frame f, coordinate d.
  std::function<double(int p, int f, int d)> sample = [](int p, int, int d) {
    return 100.0 * (p + 1) + d;
  };
  int markers = 1;
  std::string xScreen;      // POINT:X_SCREEN, none when empty
  std::string yScreen;      // POINT:Y_SCREEN, none when empty
  std::string unit = "mm";  // POINT:UNITS of every marker (the samples are written as they are)
};

inline bool WriteTrial(const std::string& path, const TrialRecipe& recipe) {
  TDataFile trial(recipe.markers, recipe.frames, recipe.rate, 0, 0, 3);
  for (int p = 0; p < recipe.markers; ++p) {
    const std::string label = "M" + std::to_string(p + 1);
    trial.SetPointInfo(label.c_str(), p, recipe.unit.c_str(), nullptr);
    for (int f = 0; f < recipe.frames; ++f)
      for (int d = 0; d < 3; ++d) trial.points->Set(p * 3 + d, f, recipe.sample(p, f, d));
  }
  for (const auto& [name, value] :
       {std::pair<const char*, const std::string&>{"X_SCREEN", recipe.xScreen},
        {"Y_SCREEN", recipe.yScreen}}) {
    if (value.empty()) continue;
    if (!trial.FindGroup("POINT")) trial.AddGroup("POINT", 1, false);
    const uchar dims[1] = {uchar(value.size())};
    trial.FindGroup("POINT")->AddParam(
        new TC3DParam(name, -1, dims, 1, value.data(), trial.processor, false));
  }
  return trial.SaveAs(path.c_str(), kTypeC3D);
}

// Error- and warning-level log texts while it lives.
class LogCapture : public wxLog {
 public:
  LogCapture() : previous_(wxLog::SetActiveTarget(this)) {}
  ~LogCapture() override { wxLog::SetActiveTarget(previous_); }
  std::vector<std::string> errors;
  std::vector<std::string> warnings;

 protected:
  void DoLogRecord(wxLogLevel level, const wxString& msg, const wxLogRecordInfo&) override {
    if (level == wxLOG_Error) errors.push_back(msg.utf8_string());
    if (level == wxLOG_Warning) warnings.push_back(msg.utf8_string());
  }

 private:
  wxLog* previous_;
};

}  // namespace motionview_test
