// libs: plotcommands
// The processing pipeline's marker pass: "Filter" (Butterworth at 10 Hz) then "Differentiate"
// (cubic spline, order 1) over every coordinate of a 100-marker x 100,000-frame trial at 100 Hz,
// in samples per second (one sample = one coordinate at one frame). The pass copies each
// coordinate into one reused buffer, runs both operations in place and copies it back; the
// trial is restored between iterations outside the timing. Each operation alone, and the copies
// alone, show where the time goes.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "C3DFile/DataFile.h"
#include "plot/commands/ProcessingPasses.h"
#include "plot/commands/ProcessingSettings.h"
#include "shape/trial/ShapeC3D.h"

namespace {

constexpr int kMarkers = 100;
constexpr int kFrames = 100000;

// entries: the pipeline; an entry naming no operation measures the copies alone.
void MarkerPass(benchmark::State& state, std::vector<const char*> names) {
  CurrentProcessingSettings() = ProcessingSettings();
  shapeC3D trial;
  trial.data = new TDataFile(kMarkers, kFrames, 100, 0, 0, 3);
  Matrix2D& points = *trial.data->points;
  for (int f = 0; f < kFrames; ++f)
    for (int r = 0; r < points.GetRows(); ++r)
      points.Set(r, f, 500 + 100 * std::sin(0.01 * f + r) + 0.5 * ((37 * f + r) % 11 - 5));
  const Matrix2D original(points);
  wxArrayString entries;
  for (const char* name : names) entries.Add(name);
  for (auto _ : state) {
    ProcessMarkerFrames(&trial, entries, 0, kFrames - 1);
    benchmark::DoNotOptimize(points.data[0]);
    state.PauseTiming();
    points.Copy(original);
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * int64_t(kMarkers) * 3 * kFrames);
}
BENCHMARK_CAPTURE(MarkerPass, FilterDifferentiate, {"Filter", "Differentiate"})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(MarkerPass, Filter, {"Filter"})->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(MarkerPass, Differentiate, {"Differentiate"})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(MarkerPass, CopiesOnly, {"none"})->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
