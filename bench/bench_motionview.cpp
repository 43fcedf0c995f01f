// libs: canvas
// The motion view stepped frame by frame (SetTime, Redraw) at 1280 x 720 on a synthetic trial
// of 200 markers joined by links, with 4 force plates and their vectors, beside a plain GL loop
// that draws the same spheres, lines and plates in the same window. Run under xvfb-run; the
// second benchmark prints both rates and the ratio view / plain. The third measures one hover
// pick (the selection pass and its hit processing) over the same scene.
#include <GL/gl.h>
#include <GL/glu.h>
#include <benchmark/benchmark.h>
#include <wx/app.h>
#include <wx/frame.h>
#include <wx/init.h>
#include <wx/utils.h>

#include <chrono>
#include <cmath>
#include <cstdio>

#include "C3DFile/DataFile.h"
#include "canvas/MotionView.h"
#include "shape/trial/ShapeC3D.h"

#include "BenchWx.h"

namespace {

constexpr int kMarkers = 200;
constexpr int kFrames = 200;
constexpr int kPlates = 4;
constexpr int kChain = 5;  // markers per link chain

double Sample(int m, int f, int d) {
  const double phase = 0.05 * f + 0.1 * m;
  const double base[3] = {200.0 * (m % 10) - 900, 200.0 * ((m / 10) % 4) - 300,
                          80.0 * (m / 40) + 200};
  return base[d] + 50 * std::sin(phase + d);
}

class BenchView : public myGLCanvas {
 public:
  explicit BenchView(wxWindow* parent)
      : myGLCanvas(parent, wxID_ANY, wxDefaultPosition, wxSize(1280, 720)) {}
  using my3DCanvas::MakeCurrent;
  // What a mouse motion without a button leaves for the next paint: a hover pick at (x, y).
  void HoverPick(int x, int y) {
    pickPoint[0] = x;
    pickPoint[1] = y;
    additivePick = true;
    dragMode = 4;
    Pick();
  }
  void Adopt(object3D* shape) {
    mainShape = shape;
    firstTime = shape->GetFirstFrame() * shape->GetFramePeriod();
    lastTime = shape->GetLastFrame() * shape->GetFramePeriod();
  }
};

shapeC3D* MakeTrial() {
  auto* trial = new shapeC3D;
  auto* data = new TDataFile(kMarkers, kFrames, 100, 6 * kPlates, 1, 3);
  trial->data = data;
  for (int m = 0; m < kMarkers; ++m) {
    char label[16];
    std::snprintf(label, sizeof label, "M%d", m + 1);
    data->SetPointInfo(label, m, "mm", nullptr);
    for (int f = 0; f < kFrames; ++f)
      for (int d = 0; d < 3; ++d) data->points->Set(m * 3 + d, f, Sample(m, f, d));
  }
  for (int p = 0; p < kPlates; ++p) {
    for (int f = 0; f < kFrames; ++f)
      data->analog->Set(6 * p + 2, f, 400 + 200 * std::sin(0.03 * f));
    int channels[6];
    for (int c = 0; c < 6; ++c) channels[c] = 6 * p + c + 1;
    const double x = 600.0 * p - 900;
    const double corners[12] = {x + 500, 300, 0, x, 300, 0, x, -300, 0, x + 500, -300, 0};
    const TVector3D origin(0, 0, 0);
    data->AddPlate(2, channels, corners, &origin);
  }
  trial->LoadDataFile("bench.c3d");
  for (int start = 0; start < kMarkers; start += kChain) {
    wxArrayInt chain;
    for (int m = start; m < start + kChain; ++m) chain.push_back(m);
    trial->AppendLinks(chain, true);
  }
  return trial;
}

struct Window {
  wxFrame* frame = nullptr;
  BenchView* view = nullptr;
  Window() {
    frame = new wxFrame(nullptr, wxID_ANY, "bench");
    frame->SetClientSize(1280, 720);
    view = new BenchView(frame);
    view->ShowButtons(false);
    frame->Show();
    for (int i = 0; i < 100 && !view->GetInitializedFlag()->initialised; ++i) {
      wxTheApp->Yield(true);
      wxMilliSleep(10);
    }
  }
  ~Window() { delete frame; }
};

double viewRate = 0;

// Frames per second since start.
double Rate(const benchmark::State& state, std::chrono::steady_clock::time_point start) {
  const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
  return elapsed.count() > 0 ? double(state.iterations()) / elapsed.count() : 0;
}

void BM_MotionViewFrames(benchmark::State& state) {
  if (!StartWx("bench_motionview")) {
    state.SkipWithError("no display: run under xvfb-run");
    return;
  }
  Window window;
  window.view->Adopt(MakeTrial());
  int frame = 0;
  const auto start = std::chrono::steady_clock::now();
  for (auto _ : state) {
    window.view->SetTime(frame * 0.01, true);
    window.view->Redraw();
    glFinish();
    frame = (frame + 1) % kFrames;
  }
  viewRate = Rate(state, start);
  state.counters["fps"] = viewRate;
}

void BM_PlainGLFrames(benchmark::State& state) {
  if (!StartWx("bench_motionview")) {
    state.SkipWithError("no display: run under xvfb-run");
    return;
  }
  Window window;
  if (!window.view->MakeCurrent()) {
    state.SkipWithError("no GL context");
    return;
  }
  GLUquadric* quadric = gluNewQuadric();
  const GLuint sphere = glGenLists(1);
  glNewList(sphere, GL_COMPILE);
  gluSphere(quadric, 0.015, 16, 16);
  glEndList();
  glViewport(0, 0, 1280, 720);
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  gluPerspective(40, 1280.0 / 720, 0.1, 100);
  glMatrixMode(GL_MODELVIEW);
  glEnable(GL_DEPTH_TEST);
  glEnable(GL_LIGHTING);
  glEnable(GL_LIGHT0);
  glEnable(GL_COLOR_MATERIAL);
  int frame = 0;
  const auto start = std::chrono::steady_clock::now();
  for (auto _ : state) {
    glClearColor(0.2f, 0.3f, 0.5f, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glLoadIdentity();
    gluLookAt(0, -4, 1, 0, 0, 0.5, 0, 0, 1);
    glColor3f(1, 1, 0);
    for (int m = 0; m < kMarkers; ++m) {
      glPushMatrix();
      glTranslated(Sample(m, frame, 0) / 1000, Sample(m, frame, 1) / 1000,
                   Sample(m, frame, 2) / 1000);
      glCallList(sphere);
      glPopMatrix();
    }
    glDisable(GL_LIGHTING);
    glColor3f(0, 0, 1);
    glBegin(GL_LINES);
    for (int m = 0; m < kMarkers; ++m) {
      if (m % kChain == kChain - 1) continue;
      for (int k = m; k <= m + 1; ++k)
        glVertex3d(Sample(k, frame, 0) / 1000, Sample(k, frame, 1) / 1000,
                   Sample(k, frame, 2) / 1000);
    }
    glEnd();
    for (int p = 0; p < kPlates; ++p) {
      const double x = (600.0 * p - 900) / 1000;
      glColor4f(0.4f, 0.8f, 0.8f, 0.7f);
      glBegin(GL_QUADS);
      glVertex3d(x + 0.5, 0.3, 0);
      glVertex3d(x, 0.3, 0);
      glVertex3d(x, -0.3, 0);
      glVertex3d(x + 0.5, -0.3, 0);
      glEnd();
      glColor3f(1, 1, 0);
      glBegin(GL_LINES);
      glVertex3d(x + 0.25, 0, 0);
      glVertex3d(x + 0.25, 0, (400 + 200 * std::sin(0.03 * frame)) / 600);
      glEnd();
    }
    glEnable(GL_LIGHTING);
    glFlush();
    window.view->SwapBuffers();
    glFinish();
    frame = (frame + 1) % kFrames;
  }
  glDeleteLists(sphere, 1);
  gluDeleteQuadric(quadric);
  const double plain = Rate(state, start);
  state.counters["fps"] = plain;
  if (viewRate > 0 && plain > 0) state.counters["view/plain"] = viewRate / plain;
}

void BM_MotionViewHoverPick(benchmark::State& state) {
  if (!StartWx("bench_motionview")) {
    state.SkipWithError("no display: run under xvfb-run");
    return;
  }
  Window window;
  window.view->Adopt(MakeTrial());
  window.view->SetTime(0, true);
  window.view->Redraw();  // the pick uses the view the last drawing left
  if (!window.view->MakeCurrent()) {
    state.SkipWithError("no GL context");
    return;
  }
  for (auto _ : state) {
    window.view->HoverPick(640, 360);
    glFinish();
  }
  state.counters["picks/s"] =
      benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}

BENCHMARK(BM_MotionViewFrames)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_PlainGLFrames)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_MotionViewHoverPick)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
