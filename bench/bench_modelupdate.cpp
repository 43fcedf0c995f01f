// libs: modelgl
// Re-running the model after an edit: UpdateModel of 15 segments and 14 joints over a trial of
// 10,000 frames (working copy written and read back, segment computation, joint model, inverse
// dynamics, objects). Reported as runs per second.
#include <benchmark/benchmark.h>

#include <cmath>
#include <string>

#include "C3DFile/DataFile.h"
#include "C3DFile/geometry/Matrix2D.h"
#include "model/gl/C3DModel.h"

namespace {

constexpr int kSegments = 15;
constexpr int kFrames = 10000;

void BM_UpdateModel(benchmark::State& state) {
  TDataFile trial(3 * kSegments, kFrames, 100, 0, 1, 3);
  for (int s = 0; s < kSegments; ++s) {
    for (int f = 0; f < kFrames; ++f) {
      const double t = f / 100.0, a = 0.3 * s + 0.8 * t;
      const double local[3][3] = {{0, 0, 0}, {0, 0, 400}, {100, 0, 0}};
      for (int k = 0; k < 3; ++k) {
        const int row = (3 * s + k) * 3;
        trial.points->Set(row, f, 100 * s + local[k][0] * std::cos(a));
        trial.points->Set(row + 1, f, 300 + local[k][0] * std::sin(a));
        trial.points->Set(row + 2, f, 1000 + 20 * s + local[k][2]);
      }
    }
  }
  C3DModel model;
  model.IsLabel = false;
  model.SegmentCount = kSegments;
  for (int s = 0; s < kSegments; ++s) {
    TModelBody* b = model.Bodies[s];
    b->P1 = 3 * s + 1, b->P2 = 3 * s + 2, b->P3 = 3 * s + 3;
    b->Mass = 1.0 / kSegments;
  }
  // A chain of 14 joints, each at the first marker of its distal segment.
  model.RunSegmentModel(&trial, false);
  for (int j = 0; j + 1 < kSegments; ++j) model.MakeJoint(j, j + 1, 3 * j + 1, "J", 0, &trial);
  model.InverseDynamics(&trial);
  model.CreateObjects();
  for (auto _ : state) {
    if (!model.UpdateModel(&trial, false, false)) state.SkipWithError("UpdateModel failed");
  }
  state.counters["runs/s"] =
      benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
  state.counters["joints"] = model.JointCount;
}
BENCHMARK(BM_UpdateModel)->Unit(benchmark::kMillisecond);

}  // namespace
