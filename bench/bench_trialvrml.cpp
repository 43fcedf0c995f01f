// libs: trialshape
// The VRML export of a trial: 100 markers over 10,000 frames at 100 Hz with a key per frame,
// alone and with a stick chain through every marker (99 pieces, two interpolators each), written
// to /dev/null. Reported as keys per second (one key = one value of one interpolator).
#include <benchmark/benchmark.h>

#include <cmath>
#include <fstream>
#include <string>

#include "C3DFile/DataFile.h"
#include "C3DFile/geometry/Matrix2D.h"
#include "shape/StickStructure.h"
#include "shape/trial/ShapeC3D.h"

namespace {

constexpr int kMarkers = 100;
constexpr int kFrames = 10000;
constexpr float kRate = 100;

void BM_WriteVrml(benchmark::State& state) {
  const bool chain = state.range(0) != 0;
  auto* data = new TDataFile(kMarkers, kFrames, kRate, 0, 0, 3);
  for (int p = 0; p < kMarkers; ++p) {
    data->SetPointInfo(("M" + std::to_string(p)).c_str(), p, "mm", nullptr);
    for (int f = 0; f < kFrames; ++f) {
      data->points->Set(3 * p, f, 10.0 * p + std::sin(0.01 * f));
      data->points->Set(3 * p + 1, f, 5.0 * p);
      data->points->Set(3 * p + 2, f, 1000 + (f % 97 == p ? 0 : 1));
    }
  }
  shapeC3D trial;
  trial.data = data;
  trial.LoadDataFile("bench.c3d");
  if (chain) {
    std::string links = "1";
    for (int p = 2; p <= kMarkers; ++p) links += "-" + std::to_string(p);
    trial.structure = new wxStructure(links.c_str(), kMarkers, 0);
    trial.structure->Set(links.c_str(), kMarkers, 0);
    trial.structure->SetMarkerStyles(trial.markers);
  }
  std::ofstream out("/dev/null");
  for (auto _ : state) trial.WriteVrml(out, 1, nullptr);
  const int64_t interpolators = kMarkers + (chain ? 2 * (kMarkers - 1) : 0);
  state.SetItemsProcessed(state.iterations() * interpolators * kFrames);
}
BENCHMARK(BM_WriteVrml)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace
