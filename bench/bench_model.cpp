// libs: model c3dfile
// Body model throughput: 15 three-marker segments over 10,000 frames, the segment computation
// and then every result curve a report plots. Reported as trial frames per second.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>

#include "C3DFile/C3DData.h"
#include "C3DFile/geometry/Matrix2D.h"
#include "model/KelvraModel.h"

namespace {

// Measures full passes of the body model over a synthetic trial. The trial and the segment
// definitions are built once, before the timing starts. In each pass ComputeSegments produces the
// matrix kept in model.Kinematics, then the getters are called segment by segment, and each curve
// they return is deleted at once, so allocating and freeing count in the result.
constexpr int kSegments = 15;
constexpr int kFrames = 10000;
constexpr double kRate = 100;

// Each segment turns about its own tilted axis and sways, with markers 400 and 100 mm apart.
std::unique_ptr<TC3DData> MakeTrial() {
  auto trial = std::make_unique<TC3DData>();
  trial->dimension = 3;
  trial->pointRate = float(kRate);
  trial->points = new Matrix2D(3 * 3 * kSegments, kFrames);
  for (int s = 0; s < kSegments; ++s) {
    for (int f = 0; f < kFrames; ++f) {
      // Over the 100 s of the trial a grows by about 80 rad, nearly 13 turns, while b stays within
      // 0.2 rad of zero.
      const double t = f / kRate, a = 0.3 * s + 0.8 * t, b = 0.2 * std::sin(t + s);
      const double ox = 100 * s + 50 * std::sin(0.5 * t), oy = 300, oz = 1000 + 20 * s;
      // Local markers (0,0,0), (0,0,400), (100,0,0) under Rz(a) Rx(b).
      const double local[3][3] = {{0, 0, 0}, {0, 0, 400}, {100, 0, 0}};
      for (int k = 0; k < 3; ++k) {
        // Rx(b) is applied here and leaves x alone; the Set calls below add Rz(a) and the origin.
        // Marker (0,0,400) becomes (0, -400 sin b, 400 cos b) at this step.
        const double x = local[k][0], y = local[k][1] * std::cos(b) - local[k][2] * std::sin(b),
                     z = local[k][1] * std::sin(b) + local[k][2] * std::cos(b);
        // Three rows per marker, three markers per segment: s = 2, k = 1 is marker 7 from zero, in
        // rows 21 to 23.
        const int row = (3 * s + k) * 3;
        trial->points->Set(row, f, ox + x * std::cos(a) - y * std::sin(a));
        trial->points->Set(row + 1, f, oy + x * std::sin(a) + y * std::cos(a));
        trial->points->Set(row + 2, f, oz + z);
      }
    }
  }
  return trial;
}

void BM_ModelAndCurves(benchmark::State& state) {
  auto trial = MakeTrial();
  TKelvraModel model;
  model.IsLabel = false;
  model.SegmentCount = kSegments;
  for (int s = 0; s < kSegments; ++s) {
    TModelBody* b = model.Bodies[s];
    // Marker numbers count from one here, unlike the rows above: segment 2 takes 7, 8 and 9.
    b->P1 = 3 * s + 1, b->P2 = 3 * s + 2, b->P3 = 3 * s + 3;
    b->Mass = 1.0 / kSegments;
  }
  for (auto _ : state) {
    double q = 0;
    // Frees the matrix of the pass before, whose pointer the next statement overwrites.
    delete model.Kinematics;
    model.Kinematics = model.ComputeSegments(trial.get(), &q, true, 0.0, 6.0, -9.805, 0, kFrames,
                                             nullptr, 1e-5, true, true, true);
    // The bound is inclusive: index 15, one past the last segment, is asked for linear kinematics
    // and energies only. A pass makes 16 x 4 + 15 x 5 + 14 x 2 = 167 getter calls.
    for (int s = 0; s <= kSegments; ++s) {
      for (int order = 0; order <= 2; ++order)
        delete model.GetSegmentLinearKinematics(s, order, 0, nullptr, nullptr, nullptr);
      delete model.GetSegmentEnergies(s, nullptr, nullptr, nullptr);
      if (s == kSegments) continue;
      for (int order = 0; order <= 2; ++order)
        delete model.GetSegmentAngularKinematics(s, order, 0, nullptr, nullptr);
      delete model.GetSegmentAngularKinematics(s, 2, 1, nullptr, nullptr);
      delete model.GetSegmentOrientation(trial.get(), s);
      if (s > 0) {
        delete model.GetJointAngles(s - 1, s, nullptr, nullptr, 0, true, nullptr);
        delete model.GetRelativeOrientation(s - 1, s, nullptr, nullptr, nullptr);
      }
    }
    benchmark::ClobberMemory();
  }
  state.counters["frames/s"] =
      benchmark::Counter(double(kFrames) * state.iterations(), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_ModelAndCurves)->Unit(benchmark::kMillisecond);

}  // namespace
