// libs: c3dfile
// Force-plate computation over a whole trial: 4 plates, 10,000 frames at 10 analog samples per
// frame, with a ZERO baseline range set (summed on every call, as the computation does).
#include <benchmark/benchmark.h>

#include <cmath>

#include "C3DFile/C3DData.h"
#include "C3DFile/ForcePlateTypes.h"
#include "C3DFile/geometry/Vector3D.h"

namespace {

constexpr int kPlates = 4;
constexpr int kFrames = 10000;
constexpr int kRatio = 10;
constexpr int kSamples = kFrames * kRatio;

void FillTrial(TC3DData& trial) {
  trial.analog = new Matrix2D(kPlates * 6, kSamples);
  for (int c = 0; c < kPlates * 6; ++c)
    for (int j = 0; j < kSamples; ++j)
      trial.analog->Set(c, j, (c % 6 == 2 ? -600.0 : 40.0) * (1.0 + 0.5 * std::sin(0.001 * j + c)));
  trial.pointRate = 100;
  trial.analogRate = 100 * kRatio;
  const TVector3D origin(0, 0, -40);
  for (int p = 0; p < kPlates; ++p) {
    const double x = 600.0 * p;
    const double corners[12] = {x + 600, 400, 0, x, 400, 0, x, 0, 0, x + 600, 0, 0};
    int channels[6];
    for (int k = 0; k < 6; ++k) channels[k] = 6 * p + k + 1;
    trial.AddPlate(2, channels, corners, &origin);
  }
  trial.SetPlateZeroStart(1);
  trial.SetPlateZeroEnd(100);  // a 0.1 s baseline
}

void BM_GetPlateForces(benchmark::State& state) {
  TC3DData trial;
  FillTrial(trial);
  TPlateForces out;
  for (auto _ : state) {
    for (int j = 0; j < kSamples; ++j)
      for (int p = 0; p < kPlates; ++p) {
        trial.GetPlateForces(p, j, &out, 10.0f, false);
        benchmark::DoNotOptimize(out);
      }
  }
  const double samples = static_cast<double>(state.iterations()) * kPlates * kSamples;
  state.counters["samples/s"] = benchmark::Counter(samples, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_GetPlateForces)->Unit(benchmark::kMillisecond);

}  // namespace
