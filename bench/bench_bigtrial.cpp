// libs: app
// A trial of 30,000 unlabelled markers (10 frames, a few MB) opened in the main frame as the
// user opens it (OpenFile: reading, the 3D page, the data tree), one repaint of its view, and
// the page closed again; the same for a trial of 30,000 labelled analog channels and 10 markers.
// The first trial's markers stand on a diagonal line, many of them on the same point; the
// distinct case places 30,000 markers on a 3D grid of the same extent, every one apart, as a
// capture volume full of markers would be. Both fill a box of about 3 m (millimetres): in the
// benchmark's window their spheres come out under a pixel and a half at the opening camera.
// The capture case is what a real unlabelled capture gives: 30,000 points scattered around a
// subject, whose spheres of the default radius cover several pixels each (sphere_px is their
// median radius on the screen, 2.5 here). For the marker cases a plain immediate-mode program
// (a display list of one GLU sphere called per marker, with the view's camera, lights and
// ground) draws the same spheres in the same window, its frames taken in turn with the view's
// repaints; the ratio and the share of pixels in which the two pictures differ are printed.
// The frame takes the size the program's first window has (it fills the screen: the view is
// 646 x 682 pixels at 1280 x 1024), printed as view_w x view_h; the capture is opened a second
// time in a window of 1280 x 900, and again with every other point untracked, left at one
// place (coinciding_markers) or a hair apart (nearly_coinciding_markers). Run under
// xvfb-run; the process size before, after opening and after closing is printed in MB.
#include <GL/gl.h>
#include <GL/glu.h>
#include <benchmark/benchmark.h>
#include <wx/aui/auibook.h>
#include <wx/config.h>
#include <wx/fileconf.h>
#include <wx/image.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "BenchHome.h"
#include "BigTrials.h"
#include "BenchWx.h"
#include "PlainView.h"
#include "C3DFile/DataFile.h"
#include "app/MyApp.h"
#include "app/StandIns.h"
#include "app/frame/MyFrame.h"
#include "canvas/MotionView.h"
#include "platform/LargeBlocks.h"
#include "shape/trial/ShapeC3D.h"

namespace {

// Resident size of this process in MB.
double ResidentMB() {
  std::ifstream statm("/proc/self/statm");
  long pages = 0, resident = 0;
  statm >> pages >> resident;
  return resident * (4096.0 / (1 << 20));
}

double Seconds(std::chrono::steady_clock::time_point since) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

// The spheres of the trial's markers at its current frame as the view draws them (missing
// samples left out), in scene units, and the trial's turn.
struct PlainSpheres {
  std::vector<double> centres;
  std::vector<float> radii, colours;
  double angle = 0, axis[3] = {0, 0, 1};  // degrees
};

PlainSpheres TakeSpheres(shapeC3D* trial) {
  PlainSpheres spheres;
  TDataFile* data = trial->data;
  const int frame = trial->GetCurrentFrame();
  const int rows = data->GetDimension();  // three coordinates, then what the trial keeps more
  for (int m = 0; m < trial->markerCount; ++m) {
    double p[3];
    for (int d = 0; d < 3; ++d) p[d] = data->points->Get(rows * m + d, frame);
    const float invalid = trial->invalidValue;
    if (p[0] == invalid && p[1] == invalid && p[2] == invalid) continue;
    const MarkerDisplay& record = trial->markers[m];
    for (int d = 0; d < 3; ++d) spheres.centres.push_back(p[d] / trial->unitScale);
    spheres.radii.push_back(record.size);
    spheres.colours.insert(spheres.colours.end(), {record.red, record.green, record.blue});
  }
  TQuaternion q = trial->GetOrientation();
  q.GetAxisAngle(&spheres.axis[0], &spheres.axis[1], &spheres.axis[2], &spheres.angle);
  spheres.angle *= 180 / M_PI;
  return spheres;
}

// The median radius of the spheres on the screen, in pixels.
double MedianPixels(const PlainCamera& camera, const PlainSpheres& spheres) {
  GLdouble turned[16];
  glMatrixMode(GL_MODELVIEW);
  glPushMatrix();
  glLoadMatrixd(camera.modelview);
  glRotated(spheres.angle, spheres.axis[0], spheres.axis[1], spheres.axis[2]);
  glGetDoublev(GL_MODELVIEW_MATRIX, turned);
  glPopMatrix();
  std::vector<double> pixels;
  for (size_t i = 0; i < spheres.radii.size(); ++i) {
    const double* c = &spheres.centres[3 * i];
    double eye[3];
    for (int r = 0; r < 3; ++r)
      eye[r] = turned[r] * c[0] + turned[4 + r] * c[1] + turned[8 + r] * c[2] + turned[12 + r];
    if (eye[2] >= 0) continue;
    pixels.push_back(camera.projection[5] * spheres.radii[i] / -eye[2] * camera.viewport[3] / 2);
  }
  if (pixels.empty()) return 0;
  std::nth_element(pixels.begin(), pixels.begin() + pixels.size() / 2, pixels.end());
  return pixels[pixels.size() / 2];
}

// The spheres drawn by a plain program: the view's decorations, then one unit GLU sphere's
// display list called per marker, scaled to its radius.
void PlainSphereFrame(const PlainCamera& camera, const PlainSpheres& spheres, GLuint sphere) {
  PlainDecorations(camera);
  glPushMatrix();
  glRotated(spheres.angle, spheres.axis[0], spheres.axis[1], spheres.axis[2]);
  for (size_t i = 0; i < spheres.radii.size(); ++i) {
    const double* c = &spheres.centres[3 * i];
    glColor3fv(&spheres.colours[3 * i]);
    glPushMatrix();
    glTranslated(c[0], c[1], c[2]);
    glScalef(spheres.radii[i], spheres.radii[i], spheres.radii[i]);
    glCallList(sphere);
    glPopMatrix();
  }
  glPopMatrix();
}

struct BesidePlain {
  double view_ms = 0, plain_ms = 0, differing = 0, pixels = 0;
};

// The view's repaints and the plain program's frames of the same spheres, taken in turn.
// With BIGTRIAL_SHOTS set to a folder, the view's picture of each trial is written there as
// a PNG named after it, to be looked at.
void SaveShot(const std::vector<unsigned char>& rgb, const GLint viewport[4], const char* name) {
  const char* folder = std::getenv("BIGTRIAL_SHOTS");
  if (!folder || !*folder) return;
  const int w = viewport[2], h = viewport[3];
  wxImage image(w, h);
  for (int y = 0; y < h; ++y)  // the rows read from GL start at the bottom
    std::copy_n(&rgb[size_t(h - 1 - y) * size_t(w) * 3], size_t(w) * 3,
                image.GetData() + size_t(y) * size_t(w) * 3);
  if (!wxImage::FindHandler(wxBITMAP_TYPE_PNG)) wxImage::AddHandler(new wxPNGHandler);
  std::string file = name;
  std::replace(file.begin(), file.end(), '/', '_');
  image.SaveFile(std::string(folder) + "/" + file + ".png", wxBITMAP_TYPE_PNG);
}

BesidePlain CompareWithPlain(myGLCanvas* canvas, shapeC3D* trial, const char* name) {
  using Clock = std::chrono::steady_clock;
  BesidePlain result;
  if (!canvas->MakeCurrent()) return result;
  canvas->Render();
  glFinish();
  const PlainCamera camera = TakePlainCamera(canvas);
  const std::vector<unsigned char> viewFrame = ReadFrame(camera.viewport);
  SaveShot(viewFrame, camera.viewport, name);
  const PlainSpheres spheres = TakeSpheres(trial);
  result.pixels = MedianPixels(camera, spheres);
  GLUquadric* quadric = gluNewQuadric();
  const GLuint sphere = PlainSphereList(quadric);
  gluDeleteQuadric(quadric);
  BeginPlainState(camera);
  PlainSphereFrame(camera, spheres, sphere);
  glFinish();
  const std::vector<unsigned char> plainFrame = ReadFrame(camera.viewport);
  SaveShot(plainFrame, camera.viewport, (std::string(name) + "_plain").c_str());
  result.differing = DifferingPercent(viewFrame, plainFrame);
  EndPlainState();
  constexpr int kPairs = 3;
  Clock::duration viewTime{}, plainTime{};
  for (int pair = 0; pair < kPairs; ++pair) {
    const Clock::time_point start = Clock::now();
    canvas->Redraw();
    glFinish();
    const Clock::time_point between = Clock::now();
    BeginPlainState(camera);
    PlainSphereFrame(camera, spheres, sphere);
    glFlush();
    canvas->SwapBuffers();
    glFinish();
    EndPlainState();
    viewTime += between - start;
    plainTime += Clock::now() - between;
  }
  glDeleteLists(sphere, 1);
  result.view_ms = std::chrono::duration<double, std::milli>(viewTime).count() / kPairs;
  result.plain_ms = std::chrono::duration<double, std::milli>(plainTime).count() / kPairs;
  return result;
}

// The name of a marker case, as its benchmark is named.
const char* CaseName(Layout layout, wxSize window) {
  switch (layout) {
    case Layout::kLine:
      return "markers";
    case Layout::kGrid:
      return "distinct_markers";
    case Layout::kCapture:
      return window.x > 0 ? "capture_markers_1280x900" : "capture_markers";
    case Layout::kCoinciding:
      return "coinciding_markers_1280x900";
    case Layout::kNearlyCoinciding:
      return "nearly_coinciding_markers_1280x900";
  }
  return "markers";
}

// window: the frame's outer size in pixels, or 0 x 0 for the size the program gives it.
void BM_OpenBigTrial(benchmark::State& state, int markers, int channels, Layout layout,
                     wxSize window = wxSize(0, 0)) {
  // The allocator's policy as the program sets it when it starts.
  platform::KeepLargeBlocksInOwnMappings();
  const std::string home = ScratchHome();
  if (home.empty() || !StartWx("bench_bigtrial")) {
    state.SkipWithError("no display or scratch folder: run under xvfb-run");
    return;
  }
  delete wxConfigBase::Set(new wxFileConfig("Varodyn", "Corvenna", home + "/config.ini", wxString(),
                                            wxCONFIG_USE_LOCAL_FILE));
  ApplicationInstallDir() = home + "/install";
  const std::string path = WriteTrial(home, markers, channels, layout);
  auto* frame =
      new MyFrame(nullptr, "bench", wxPoint(0, 0), wxSize(1200, 900), wxDEFAULT_FRAME_STYLE);
  frame->Show();
  wxTheApp->Yield(true);
  if (window.x > 0) {
    frame->SetSize(window);
    wxTheApp->Yield(true);
  }
  double open = 0, paint = 0, before = 0, opened = 0, closed = 0;
  wxSize viewSize;
  BesidePlain beside;
  // The figures are the second round's: the first makes what stays for the process's life.
  // For the marker cases a third round, not counted, sets the plain program beside the view
  // (its own memory would be in the figures otherwise).
  const int rounds = markers == kMarkers ? 3 : 2;
  for (auto _ : state)
    for (int round = 1; round <= rounds; ++round) {
      const double atStart = ResidentMB();
      auto start = std::chrono::steady_clock::now();
      if (path.empty() || !frame->OpenFile(path, 0)) {
        state.SkipWithError("the trial did not open");
        break;
      }
      frame->wxFrame::Update();
      const double opening = Seconds(start);
      const double atOpen = ResidentMB();
      myGLCanvas* canvas = frame->GetCurrentCanvas();
      if (canvas) viewSize = canvas->GetClientSize();
      start = std::chrono::steady_clock::now();
      if (canvas) {
        canvas->Redraw();
        glFinish();
      }
      const double painting = Seconds(start);
      auto* trial = canvas ? dynamic_cast<shapeC3D*>(canvas->GetMainShape()) : nullptr;
      if (trial && round == 3) beside = CompareWithPlain(canvas, trial, CaseName(layout, window));
      if (canvas) {  // as the page's close button does
        frame->CloseViewsOf(canvas);
        canvas->ClearScene();
        frame->ResetPanesIfNoCanvas(1);
        wxAuiNotebook* book = frame->GetViewsBook();
        book->DeletePage(book->GetPageIndex(canvas));
        wxAuiNotebookEvent closed(wxEVT_AUINOTEBOOK_PAGE_CLOSED, book->GetId());
        closed.SetEventObject(book);
        book->GetEventHandler()->ProcessEvent(closed);
      }
      wxTheApp->Yield(true);
      StandInCalls().calls.Clear();
      if (round == 2) {
        before = atStart;
        open = opening;
        opened = atOpen;
        paint = painting;
        closed = ResidentMB();
      }
    }
  state.counters["open_s"] = open;
  state.counters["repaint_ms"] = paint * 1000;
  state.counters["MB_before"] = before;
  state.counters["MB_open"] = opened;
  state.counters["MB_closed"] = closed;
  state.counters["view_w"] = viewSize.x;
  state.counters["view_h"] = viewSize.y;
  if (beside.plain_ms > 0) {
    state.counters["sphere_px"] = beside.pixels;
    state.counters["view_ms"] = beside.view_ms;
    state.counters["plain_ms"] = beside.plain_ms;
    state.counters["view/plain"] = beside.plain_ms / beside.view_ms;
    state.counters["differing_%"] = beside.differing;
  }
  delete frame;
  delete wxConfigBase::Set(nullptr);
  std::filesystem::remove_all(home);
}
BENCHMARK_CAPTURE(BM_OpenBigTrial, markers, kMarkers, 0, Layout::kLine)
    ->Iterations(1)
    ->Unit(benchmark::kSecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(BM_OpenBigTrial, distinct_markers, kMarkers, 0, Layout::kGrid)
    ->Iterations(1)
    ->Unit(benchmark::kSecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(BM_OpenBigTrial, capture_markers, kMarkers, 0, Layout::kCapture)
    ->Iterations(1)
    ->Unit(benchmark::kSecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(BM_OpenBigTrial, capture_markers_1280x900, kMarkers, 0, Layout::kCapture,
                  wxSize(1280, 900))
    ->Iterations(1)
    ->Unit(benchmark::kSecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(BM_OpenBigTrial, coinciding_markers_1280x900, kMarkers, 0, Layout::kCoinciding,
                  wxSize(1280, 900))
    ->Iterations(1)
    ->Unit(benchmark::kSecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(BM_OpenBigTrial, nearly_coinciding_markers_1280x900, kMarkers, 0,
                  Layout::kNearlyCoinciding, wxSize(1280, 900))
    ->Iterations(1)
    ->Unit(benchmark::kSecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(BM_OpenBigTrial, channels, 10, kChannels, Layout::kLine)
    ->Iterations(1)
    ->Unit(benchmark::kSecond)
    ->UseRealTime();

}  // namespace
