// What the 3D canvas tests share: a canvas that records its hook calls and opens its protected
// state, a frame that holds canvases of a known client size, waiting for paints, and reading the
// back buffer after a Render.
#pragma once

#include <GL/gl.h>
#include <GL/glu.h>
#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/frame.h>
#include <wx/image.h>
#include <wx/log.h>
#include <wx/utils.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "OpenGL/BitmapFont.h"
#include "canvas/Canvas3D.h"

namespace canvastest {

class TestCanvas : public my3DCanvas {
 public:
  explicit TestCanvas(wxWindow* parent, const wxSize& size = wxDefaultSize)
      : my3DCanvas(parent, wxID_ANY, wxDefaultPosition, size) {
    Bind(wxEVT_PAINT, &TestCanvas::OnPaint, this);
  }

  void OnPaint(wxPaintEvent& event) override {
    ++paints;
    my3DCanvas::OnPaint(event);
  }
  void InitGL() override {
    calls.push_back("InitGL");
    my3DCanvas::InitGL();
  }
  void UpdateViewport() override {
    calls.push_back("UpdateViewport");
    my3DCanvas::UpdateViewport();
  }
  void Pick() override { calls.push_back("Pick"); }
  void Render() override {
    calls.push_back("Render");
    fontAtRender = CurrentBitmapFont;
    my3DCanvas::Render();
  }

  int Count(const std::string& name) const {
    return static_cast<int>(std::count(calls.begin(), calls.end(), name));
  }
  // As a canvas whose context could not be made.
  void DropContext() {
    delete context;
    context = nullptr;
  }

  using my3DCanvas::camera;
  using my3DCanvas::centre;
  using my3DCanvas::eye;
  using my3DCanvas::fogColour;
  using my3DCanvas::fogDensity;
  using my3DCanvas::fogEnd;
  using my3DCanvas::fogMode;
  using my3DCanvas::fogStart;
  using my3DCanvas::font;
  using my3DCanvas::MakeCurrent;
  using my3DCanvas::modeFlags;
  using my3DCanvas::orientation;
  using my3DCanvas::pickPending;
  using my3DCanvas::plane;
  using my3DCanvas::renderHeight;
  using my3DCanvas::renderSizePreset;
  using my3DCanvas::renderWidth;
  using my3DCanvas::showOrientationAxes;
  using my3DCanvas::viewportPending;

  std::vector<std::string> calls;
  int paints = 0;
  BitmapFont* fontAtRender = nullptr;  // the font labels would use in the last Render
};

// Pumps the event loop until done() or about five seconds have passed.
inline bool WaitFor(const std::function<bool()>& done) {
  for (int i = 0; i < 500 && !done(); ++i) {
    wxTheApp->Yield(true);
    wxMilliSleep(10);
  }
  return done();
}

// A top-level frame whose client area is w x h, holding one canvas that fills it.
struct CanvasFrame {
  wxFrame* frame;
  TestCanvas* canvas;

  CanvasFrame(int w, int h, bool show) {
    frame = new wxFrame(nullptr, wxID_ANY, "canvas test");
    frame->SetClientSize(w, h);
    canvas = new TestCanvas(frame, wxSize(w, h));
    if (show) Show();
  }
  ~CanvasFrame() { delete frame; }
  // Shows the frame and waits for the canvas's first paint.
  void Show() {
    frame->Show();
    EXPECT_TRUE(WaitFor([&] { return canvas->Count("InitGL") > 0; }))
        << "the canvas was never painted";
  }
};

// The back buffer of the canvas after a Render, bottom row first, read before any swap.
struct Pixels {
  int width = 0, height = 0;
  std::vector<unsigned char> rgba;

  const unsigned char* At(int x, int y) const { return &rgba[(y * width + x) * 4]; }
  bool Near(int x, int y, int r, int g, int b, int tolerance = 2) const {
    const unsigned char* p = At(x, y);
    return std::abs(p[0] - r) <= tolerance && std::abs(p[1] - g) <= tolerance &&
           std::abs(p[2] - b) <= tolerance;
  }
  int Sum(int x, int y) const {
    const unsigned char* p = At(x, y);
    return p[0] + p[1] + p[2];
  }
};

// The back buffer of the current context, read before any swap.
inline Pixels ReadBack(const wxSize& size) {
  Pixels out;
  out.width = size.x;
  out.height = size.y;
  out.rgba.resize(static_cast<size_t>(out.width) * out.height * 4);
  glReadBuffer(GL_BACK);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, out.width, out.height, GL_RGBA, GL_UNSIGNED_BYTE, out.rgba.data());
  return out;
}

inline Pixels RenderAndRead(TestCanvas* canvas) {
  Pixels out;
  const wxSize size = canvas->GetClientSize();
  out.width = size.x;
  out.height = size.y;
  out.rgba.resize(static_cast<size_t>(out.width) * out.height * 4);
  if (!canvas->MakeCurrent()) {
    ADD_FAILURE() << "the canvas cannot make its context current";
    return out;
  }
  canvas->Render();
  return ReadBack(size);
}

// Window position (from the bottom) of a world point under the matrices the last Render left.
inline void Project(double x, double y, double z, int* wx, int* wy) {
  GLdouble modelview[16], projection[16], win[3];
  GLint viewport[4];
  glGetDoublev(GL_MODELVIEW_MATRIX, modelview);
  glGetDoublev(GL_PROJECTION_MATRIX, projection);
  glGetIntegerv(GL_VIEWPORT, viewport);
  gluProject(x, y, z, modelview, projection, viewport, &win[0], &win[1], &win[2]);
  *wx = static_cast<int>(win[0]);
  *wy = static_cast<int>(win[1]);
}

// Saves the image as a PNG in the folder named by VARODYN_SCREENSHOTS, for a look by eye.
inline void SaveScreenshot(const wxImage& image, const char* name) {
  const char* folder = std::getenv("VARODYN_SCREENSHOTS");
  if (!folder || !image.IsOk()) return;
  if (!wxImage::FindHandler(wxBITMAP_TYPE_PNG)) wxImage::AddHandler(new wxPNGHandler);
  image.SaveFile(wxString(folder) + "/" + name + ".png", wxBITMAP_TYPE_PNG);
}

inline void SaveScreenshot(const Pixels& p, const char* name) {
  if (p.width == 0 || !std::getenv("VARODYN_SCREENSHOTS")) return;
  wxImage image(p.width, p.height);
  for (int y = 0; y < p.height; ++y)
    for (int x = 0; x < p.width; ++x) {
      const unsigned char* c = p.At(x, p.height - 1 - y);
      image.SetRGB(x, y, c[0], c[1], c[2]);
    }
  SaveScreenshot(image, name);
}

}  // namespace canvastest
