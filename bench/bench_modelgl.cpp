// libs: modelgl gltestsupport
// The body model drawn in the 3D view: DrawObjects of 15 segments, the CoM and 14 joints per
// frame from their compiled lists, on the headless GL context (run under xvfb-run). Reported as
// frames per second; no list is rebuilt while drawing.
#include <benchmark/benchmark.h>

#include <cmath>

#include "C3DFile/geometry/Matrix2D.h"
#include "GLTestContext.h"
#include "model/gl/C3DModel.h"

namespace {

constexpr int kSegments = 15;
constexpr int kJoints = 14;
constexpr int kFrames = 100;

void BM_DrawObjects(benchmark::State& state) {
  if (!gltest::MakeCurrent()) {
    state.SkipWithError("no display: run under xvfb-run");
    return;
  }
  C3DModel model;
  model.SegmentCount = kSegments;
  model.JointCount = kJoints;
  model.ComApplied = true;
  model.Kinematics = new Matrix2D((kSegments + 1) * kRowsPerSegment, kFrames);
  for (int s = 0; s <= kSegments; ++s) {
    for (int f = 0; f < kFrames; ++f) {
      const int k = s * kRowsPerSegment;
      model.Kinematics->Set(k, f, 0.1 * s - 0.8);
      model.Kinematics->Set(k + 1, f, 0.3 * std::sin(0.05 * f + s));
      model.Kinematics->Set(k + kRowAxisAngle, f, 1);
      model.Kinematics->Set(k + kRowAxisAngle + 3, f, 0.02 * f);
    }
  }
  for (int j = 0; j < kJoints; ++j) {
    model.Joints[j]->Center = new Matrix2D(3, kFrames);
    for (int f = 0; f < kFrames; ++f) model.Joints[j]->Center->Set(0, f, 0.1 * j - 0.75);
  }
  model.CreateObjects();

  glViewport(0, 0, gltest::kWidth, gltest::kHeight);
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  glOrtho(-1, 1, -1, 1, -1, 1);
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
  glEnable(GL_DEPTH_TEST);
  glEnable(GL_LIGHTING);
  glEnable(GL_LIGHT0);
  glEnable(GL_COLOR_MATERIAL);
  int frame = 0;
  for (auto _ : state) {
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    model.DrawObjects(frame, GL_RENDER, -1, nullptr, false);
    glFinish();
    frame = (frame + 1) % kFrames;
  }
  state.counters["frames/s"] =
      benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_DrawObjects)->Unit(benchmark::kMicrosecond);

}  // namespace
