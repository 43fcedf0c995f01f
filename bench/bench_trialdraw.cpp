// libs: trialshape gltestsupport
// The trial drawn in the 3D view on the headless GL context (run under xvfb-run): one paint
// (GL_RENDER) and one pick pass (GL_SELECT) of 200 markers x 20,000 frames in 100 links and a
// force plate, with (argument 1) or without (0) every marker's trajectory over the whole range
// and the plate's force path. Reported as frames per second (the house target is 60 with 200
// markers and their links on llvmpipe), and the first paint's time apart ("first ms").
#include <benchmark/benchmark.h>
#include <wx/init.h>

#include <chrono>
#include <cmath>
#include <memory>
#include <vector>

#include "GLTestContext.h"
#include "shape/TrialSettings.h"
#include "shape/trial/ShapeC3D.h"

namespace {

constexpr int kMarkers = 200;
constexpr int kFrames = 20000;
constexpr int kSamplesPerFrame = 10;

std::unique_ptr<shapeC3D> MakeTrial() {
  static wxInitializer toolkit;
  CurrentTrialSettings().modelAutoLoad = false;
  auto trial = std::make_unique<shapeC3D>();
  TDataFile* data = new TDataFile(kMarkers, kFrames, 100, 6, kSamplesPerFrame, 3);
  trial->data = data;
  for (int p = 0; p < kMarkers; ++p) {
    data->SetPointInfo(("M" + std::to_string(p + 1)).c_str(), p, "mm", nullptr);
    for (int f = 0; f < kFrames; ++f) {
      const double t = 0.01 * f;
      data->points->Set(3 * p, f, 1000 * std::sin(t + p) + 10 * p);
      data->points->Set(3 * p + 1, f, 1000 * std::cos(t + 0.5 * p));
      data->points->Set(3 * p + 2, f, 5 * p + 100 * std::sin(3 * t));
    }
  }
  for (int s = 0; s < kFrames * kSamplesPerFrame; ++s) {
    data->analog->Set(0, s, 50 * std::sin(0.001 * s));
    data->analog->Set(2, s, 700 + 300 * std::sin(0.0003 * s));
    data->analog->Set(3, s, 20000 * std::cos(0.0007 * s));
  }
  const int channels[6] = {1, 2, 3, 4, 5, 6};
  const double corners[12] = {500, 600, 0, 0, 600, 0, 0, 0, 0, 500, 0, 0};
  const TVector3D origin(0, 0, -40);
  data->AddPlate(2, channels, corners, &origin);
  trial->LoadDataFile("bench.c3d");
  for (int p = 0; p + 1 < kMarkers; p += 2) {
    wxArrayInt link;
    link.Add(p);
    link.Add(p + 1);
    trial->AppendLinks(link, true);
  }
  trial->showOtherMarkers = true;
  for (int m = 0; m < kMarkers; ++m) {
    trial->markers[m].trajectory = true;
    trial->markers[m].before = trial->markers[m].after = -1;
  }
  trial->plates[0].showVectogram = true;
  double time = 0.5 * kFrames / 100;
  trial->SetTime(time);
  return trial;
}

void View() {
  glViewport(0, 0, gltest::kWidth, gltest::kHeight);
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  glOrtho(-3, 3, -3, 3, -10, 10);
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
  glEnable(GL_DEPTH_TEST);
}

void BM_PaintAndPick(benchmark::State& state) {
  if (!gltest::MakeCurrent()) {
    state.SkipWithError("no display: run under xvfb-run");
    return;
  }
  auto trial = MakeTrial();
  const bool paths = state.range(0) != 0;
  for (int m = 0; m < kMarkers; ++m) trial->markers[m].trajectory = paths;
  trial->plates[0].showVectogram = paths;
  std::vector<GLuint> buffer(1 << 16);
  const auto paintAndPick = [&] {
    View();
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    trial->Render(GL_RENDER, -1);
    glSelectBuffer(GLsizei(buffer.size()), buffer.data());
    glRenderMode(GL_SELECT);
    glInitNames();
    glPushName(0);
    trial->Render(GL_SELECT, -1);
    benchmark::DoNotOptimize(glRenderMode(GL_RENDER));
    glFinish();
  };
  // The first paint of a view also makes what the trial keeps for the next ones (the
  // simplified paths): timed apart.
  const auto start = std::chrono::steady_clock::now();
  paintAndPick();
  const std::chrono::duration<double, std::milli> first = std::chrono::steady_clock::now() - start;
  for (auto _ : state) paintAndPick();
  state.counters["frames/s"] =
      benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
  state.counters["first ms"] = first.count();
}
BENCHMARK(BM_PaintAndPick)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
