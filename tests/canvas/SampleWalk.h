// The published walk of sample01 opened in a motion view of a frame of its own, for the tests
// that look at the view on a real trial.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "CanvasTestSupport.h"
#include "MotionViewSupport.h"
#include "TrialMarkerInWindow.h"
#include "shape/trial/ShapeC3D.h"

namespace motionview_test {

// The walk copied into a scratch folder and loaded into a view of w x h in a frame of its own;
// ready is false (and the test skipped) without the sample data.
struct Walk {
  Scratch folder;
  ScratchConfig installed{folder};
  RecordingFrame* frame = nullptr;
  TestView* view = nullptr;
  shapeC3D* trial = nullptr;
  bool ready = false;

  Walk(int w, int h) {
    const std::filesystem::path original =
        std::filesystem::path(VARODYN_SHARED_DATA) / "c3d" / "sample01" / "Eb015pi.c3d";
    if (!std::filesystem::exists(original)) return;
    const std::string path = folder.File("Eb015pi.c3d");
    std::filesystem::copy_file(original, path);
    Open(path, w, h);
  }
  // Any trial file, opened as the walk is.
  Walk(const std::vector<uint8_t>& file, int w, int h) {
    const std::string path = folder.File("trial.c3d");
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(file.data()), std::streamsize(file.size()));
    Open(path, w, h);
  }
  void Open(const std::string& path, int w, int h) {
    frame = new RecordingFrame;
    frame->SetClientSize(w, h);
    view = new TestView(frame, wxSize(w, h));
    view->ShowButtons(false);
    EXPECT_TRUE(view->LoadShapeAndMotion(path, 0));
    trial = dynamic_cast<shapeC3D*>(view->GetMainShape());
    ready = trial != nullptr;
  }
  ~Walk() {
    if (frame) frame->Destroy();
  }
  // Shows the frame and waits for the first paint; false when the view cannot draw.
  bool Show() {
    frame->Show();
    return canvastest::WaitFor([&] { return view->GetInitializedFlag()->initialised; }) &&
           view->MakeCurrent();
  }
  // Closes the frame and its view at once, whatever context is current.
  void Close() {
    delete frame;
    frame = nullptr;
    view = nullptr;
    trial = nullptr;
  }
  // Window position (from the top) of marker m, with the matrices of the view's last Render.
  wxPoint MarkerOnScreen(int m) {
    return canvastest::TrialMarkerInWindow(*trial, m, view->GetClientSize().y);
  }
  // Whether the view's background colour is drawn at the window point (from the top).
  bool BackgroundAt(const canvastest::Pixels& pixels, const wxPoint& at) {
    const float* background = view->GetBackgroundColour();
    return pixels.Near(at.x, pixels.height - at.y, int(background[0] * 255 + 0.5),
                       int(background[1] * 255 + 0.5), int(background[2] * 255 + 0.5), 8);
  }
};

}  // namespace motionview_test
