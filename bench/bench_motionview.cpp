// libs: canvas
// The motion view stepped frame by frame (SetTime, Redraw) at 1280 x 720 on a synthetic trial
// of 200 markers joined by links, with 4 force plates and their vectors, beside a plain
// immediate-mode GL loop that draws the same picture in the same window: the view's camera and
// lights, its gizmo, ground, grid and axes, a display list of one GLU sphere per marker, a GLU
// cylinder per link and per force, the plates. Run under xvfb-run; the second benchmark prints
// its rate and the view's, their frames taken in turn, the ratio view / plain and the share
// of pixels in which the two first frames differ. The third measures one hover pick (the
// selection pass and its hit processing) over the same scene; the fourth steps the view of
// the published sample01 trial without and with every marker's trajectory, still, with a
// marker selected, with the selection moving to another marker every 10 frames and in the
// cases that draw the paths every frame.
#include <GL/gl.h>
#include <GL/glu.h>
#include <benchmark/benchmark.h>
#include <wx/app.h>
#include <wx/frame.h>
#include <wx/image.h>
#include <wx/init.h>
#include <wx/utils.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "C3DFile/DataFile.h"
#include "C3DFile/ForcePlateTypes.h"
#include "canvas/MotionView.h"
#include "shape/DrawPrimitives.h"
#include "shape/LinkColour.h"
#include "shape/trial/ShapeC3D.h"

#include "BenchWx.h"
#include "PlainView.h"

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
  state.counters["fps"] = Rate(state, start);
}

// What the plain program needs to draw the view's scene the same: the view's camera and lights,
// its ground plane, the trial's marker colours and sizes, the link colour and the plates.
struct PlainScene {
  PlainCamera camera;
  float markerColour[kMarkers][3];
  float markerRadius[kMarkers];
  int linkColour[3];
  float plateCorners[kPlates][12];
  float centreOfPressure[kPlates][3];  // where the view stands each force vector
  float plateColour[4], reactionColour[4], reactionScale;
};

PlainScene TakeScene(BenchView* view, shapeC3D* trial) {
  PlainScene scene;
  scene.camera = TakePlainCamera(view);
  for (int m = 0; m < kMarkers; ++m) {
    const MarkerDisplay& record = trial->markers[m];
    scene.markerColour[m][0] = record.red;
    scene.markerColour[m][1] = record.green;
    scene.markerColour[m][2] = record.blue;
    scene.markerRadius[m] = record.size;
  }
  GetDefaultLinkColour(scene.linkColour);
  for (int p = 0; p < kPlates; ++p) {
    trial->data->GetPlateCorners(p, scene.plateCorners[p]);
    for (float& c : scene.plateCorners[p]) c /= 1000;
    TPlateForces forces;
    trial->data->GetPlateForces(p, 0, &forces, trial->plates[p].forceThreshold, false);
    std::copy(forces.centreOfPressure, forces.centreOfPressure + 3, scene.centreOfPressure[p]);
  }
  std::copy(trial->plates[0].plateColour, trial->plates[0].plateColour + 4, scene.plateColour);
  std::copy(trial->plates[0].reactionColour, trial->plates[0].reactionColour + 4,
            scene.reactionColour);
  scene.reactionScale = trial->plates[0].reactionScale;
  return scene;
}

// An arrow as the view's links and forces are drawn, from one GLU quadric: a shaft of 7 slices
// and 3 stacks with a cone head, along (dx, dy, dz) from the current origin.
void PlainArrow(GLUquadric* quadric, float dx, float dy, float dz, bool head, float scale) {
  ArrowAngles turn;
  if (!ArrowTurn(dx, dy, dz, &turn)) return;
  const float length = float(turn.length);
  const float radius = ArrowShaftRadius(length) * scale;  // the shaft DrawArrow gives at scale 1
  const float headLength = std::min(length / 5, 0.05f) * scale;
  const float shaft = head ? length - headLength : length;
  glPushMatrix();
  glRotated(turn.aboutZ, 0, 0, 1);
  glRotated(turn.aboutX, 1, 0, 0);
  gluCylinder(quadric, radius, radius, shaft, 7, 3);
  if (head) {
    glTranslatef(0, 0, shaft);
    gluCylinder(quadric, 5 * radius, 0, headLength, 7, 3);
  }
  glPopMatrix();
}

// One frame of the scene in immediate mode: a display list of one GLU sphere called per
// marker, a GLU cylinder per link and per force, the ground, grid and axes as glBegin/glEnd.
void PlainFrame(const PlainScene& scene, GLUquadric* quadric, GLuint sphere, int frame) {
  PlainDecorations(scene.camera);
  double p[kMarkers][3];
  for (int m = 0; m < kMarkers; ++m)
    for (int d = 0; d < 3; ++d) p[m][d] = Sample(m, frame, d) / 1000;
  for (int m = 0; m < kMarkers; ++m) {
    glColor3fv(scene.markerColour[m]);
    glPushMatrix();
    glTranslated(p[m][0], p[m][1], p[m][2]);
    glScalef(scene.markerRadius[m], scene.markerRadius[m], scene.markerRadius[m]);
    glCallList(sphere);
    glPopMatrix();
  }
  // The view's links come from an array, which leaves the normal the last sphere set; the
  // plates are lit with it.
  GLfloat normal[3];
  glGetFloatv(GL_CURRENT_NORMAL, normal);
  glDisable(GL_LIGHTING);
  glColor3ub(GLubyte(scene.linkColour[0]), GLubyte(scene.linkColour[1]),
             GLubyte(scene.linkColour[2]));
  for (int m = 0; m < kMarkers; ++m) {
    if (m % kChain == kChain - 1) continue;
    glPushMatrix();
    glTranslated(p[m][0], p[m][1], p[m][2]);
    PlainArrow(quadric, float(p[m + 1][0] - p[m][0]), float(p[m + 1][1] - p[m][1]),
               float(p[m + 1][2] - p[m][2]), false, 1);
    glPopMatrix();
  }
  glEnable(GL_LIGHTING);
  glNormal3fv(normal);
  const double force = 400 + 200 * std::sin(0.03 * frame);
  for (int q = 0; q < kPlates; ++q) {
    const float* corners = scene.plateCorners[q];
    glColor4fv(scene.plateColour);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
    glBegin(GL_POLYGON);
    for (int k = 0; k < 4; ++k) glVertex3fv(corners + 3 * k);
    glEnd();
    glBegin(GL_LINES);
    for (int k = 0; k < 4; ++k) {
      glVertex3fv(corners + 3 * k);
      glVertex3fv(corners + 3 * ((k + 1) % 4));
    }
    glEnd();
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
  }
  for (int q = 0; q < kPlates; ++q) {
    const float* cop = scene.centreOfPressure[q];
    glPushMatrix();
    glTranslated(cop[0], cop[1], cop[2]);
    glColor3fv(scene.reactionColour);
    PlainArrow(quadric, 0, 0, float(force / scene.reactionScale), true, 1.5f);
    glPopMatrix();
  }
}

// The plain program's frames, each after one of the view's in the same window: both go
// through the same moments of a shared machine, so their ratio holds from run to run better
// than that of two rates taken one after the other.
void BM_PlainGLFrames(benchmark::State& state) {
  if (!StartWx("bench_motionview")) {
    state.SkipWithError("no display: run under xvfb-run");
    return;
  }
  Window window;
  shapeC3D* trial = MakeTrial();
  window.view->Adopt(trial);
  window.view->SetTime(0, true);
  if (!window.view->MakeCurrent()) {
    state.SkipWithError("no GL context");
    return;
  }
  // The view's first frame, read before it is shown; it leaves the camera the plain program
  // takes.
  window.view->Render();
  glFinish();
  const GLint viewport[4] = {0, 0, 1280, 720};
  const std::vector<unsigned char> viewFrame = ReadFrame(viewport);
  const PlainScene scene = TakeScene(window.view, trial);
  GLUquadric* quadric = gluNewQuadric();
  const GLuint sphere = PlainSphereList(quadric);
  BeginPlainState(scene.camera);
  PlainFrame(scene, quadric, sphere, 0);
  glFinish();
  const double differing = DifferingPercent(viewFrame, ReadFrame(viewport));
  EndPlainState();
  using Clock = std::chrono::steady_clock;
  Clock::duration viewTime{}, plainTime{};
  int frame = 0;
  // The renderer compiles its shaders for each new state at first use: a few frames of each
  // go before the timing.
  for (int warmUp = 0; warmUp < 10; ++warmUp) {
    window.view->SetTime(warmUp * 0.01, true);
    window.view->Redraw();
    BeginPlainState(scene.camera);
    PlainFrame(scene, quadric, sphere, warmUp);
    window.view->SwapBuffers();
    EndPlainState();
  }
  glFinish();
  for (auto _ : state) {
    const Clock::time_point start = Clock::now();
    window.view->SetTime(frame * 0.01, true);
    window.view->Redraw();
    glFinish();
    const Clock::time_point between = Clock::now();
    BeginPlainState(scene.camera);
    PlainFrame(scene, quadric, sphere, frame);
    glFlush();
    window.view->SwapBuffers();
    glFinish();
    EndPlainState();
    const Clock::time_point end = Clock::now();
    viewTime += between - start;
    plainTime += end - between;
    frame = (frame + 1) % kFrames;
  }
  glDeleteLists(sphere, 1);
  gluDeleteQuadric(quadric);
  const double frames = double(state.iterations());
  const double view = frames / std::chrono::duration<double>(viewTime).count();
  const double plain = frames / std::chrono::duration<double>(plainTime).count();
  state.counters["fps"] = plain;
  state.counters["view fps"] = view;
  state.counters["view/plain"] = view / plain;
  state.counters["differing %"] = differing;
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

// What the view of sample01 is stepped under: the cases in which the kept picture of the
// whole-range paths serves (a still camera, a marker selected, the selection moved to another
// marker every 10 frames, every frame counted, wireframe, frames rendered to images as an
// animation's are) and those in which the paths are drawn every frame (a camera
// turned every frame as by a drag, a followed marker, a frozen one, paths around the current
// frame).
enum Sample01Case {
  kStill,
  kSelected,
  kTurning,
  kFollowed,
  kFrozen,
  kAround,
  kImage,
  kWireframe,
  kReselected
};

// The view of sample01 (26 markers, 450 frames, 2 plates) stepped frame by frame, its frames
// taken in turn without trajectories and with every marker's trajectory (over the whole range
// but in the case kAround): the two rates and their ratio. A selected marker is its first, as a
// click leaves it (drawn larger, with handles, a box and its path again).
void BM_Sample01Trajectories(benchmark::State& state) {
  if (!StartWx("bench_motionview")) {
    state.SkipWithError("no display: run under xvfb-run");
    return;
  }
  Window window;
  const wxString path = wxString(VARODYN_SHARED_DATA) + "/c3d/sample01/Eb015pi.c3d";
  auto* trial = window.view->LoadShapeAndMotion(path, 0)
                    ? dynamic_cast<shapeC3D*>(window.view->GetMainShape())
                    : nullptr;
  if (!trial) {
    state.SkipWithError("sample01 did not open");
    return;
  }
  const auto which = Sample01Case(state.range(0));
  if (which == kSelected || which == kReselected) trial->Select(1, 1, true);
  if (which == kFollowed || which == kFrozen) trial->SetFollowMarker(0, which == kFrozen);
  if (which == kWireframe) window.view->SetWireframe(true);
  const int reach = which == kAround ? 25 : -1;
  const auto show = [&](bool on) {
    for (int m = 0; m < trial->markerCount; ++m) {
      trial->markers[m].trajectory = on;
      trial->markers[m].before = trial->markers[m].after = reach;
    }
  };
  using Clock = std::chrono::steady_clock;
  Clock::duration without{}, with{};
  int frame = 0;
  wxImage image;
  const auto step = [&](bool paths) {
    show(paths);
    window.view->SetTime(frame * 0.02, true);
    if (which == kTurning) window.view->GetCamera()->Orbit(0.01, 0);
    if (which == kImage) {
      window.view->RenderToImage(&image, true);
    } else {
      window.view->Redraw();
    }
    glFinish();
  };
  for (int warmUp = 0; warmUp < 10; ++warmUp, ++frame) step(warmUp % 2 != 0);
  int selected = 0;
  for (auto _ : state) {
    // As a click on another marker does: the selection cleared, the new marker selected.
    if (which == kReselected && frame % 10 == 0) {
      trial->Select(0, -1, false);
      selected = (selected + 1) % trial->markerCount;
      trial->Select(1, selected + 1, true);
    }
    const Clock::time_point start = Clock::now();
    step(false);
    const Clock::time_point between = Clock::now();
    step(true);
    without += between - start;
    with += Clock::now() - between;
    frame = (frame + 1) % 450;
  }
  const double frames = double(state.iterations());
  const double plain = frames / std::chrono::duration<double>(without).count();
  const double paths = frames / std::chrono::duration<double>(with).count();
  state.counters["fps"] = plain;
  state.counters["paths fps"] = paths;
  state.counters["paths/plain"] = paths / plain;
}

BENCHMARK(BM_MotionViewFrames)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_PlainGLFrames)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2);
BENCHMARK(BM_MotionViewHoverPick)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Sample01Trajectories)
    ->ArgName("case")
    ->DenseRange(kStill, kReselected)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MinTime(2);

}  // namespace
