// libs: model
// Throughput of the numerical kernels in samples per second: Butterworth and DiffInterpolate5 on
// 100,000 samples, and the GCV smoothing spline (fit alone, and fit plus evaluation) on 10,000.
//
// The same work in SciPy 1.10 (Debian python3-scipy) on this machine, for comparison:
// signal.filtfilt of the 2nd-order 6 Hz design on 100,000 samples about 5 M samples/s;
// np.convolve five-point difference + ndimage.uniform_filter1d(5) about 6 M samples/s;
// interpolate.make_smoothing_spline (cubic, GCV) on 10,000 samples about 2.6 k samples/s.
// Here, on the same loaded machine: Butterworth about 170 M, DiffInterpolate5 about 180-260 M,
// GcvSpl about 120-170 k and GcvSplineDerivative about 100-145 k samples/s.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "model/GcvSpline.h"
#include "model/MyFilter.h"

namespace {

// A smooth signal with a little deterministic noise, never equal to the sentinel 0.
std::vector<double> Signal(int n, double rate) {
  std::vector<double> v(n);
  for (int i = 0; i < n; ++i) {
    const double t = i / rate;
    v[i] = 300 + 100 * std::sin(2 * M_PI * t) + 0.5 * ((37 * i % 11) - 5);
  }
  return v;
}

void BM_Butterworth(benchmark::State& state) {
  const int n = 100000;
  const std::vector<double> input = Signal(n, 1000.0);
  std::vector<double> x(n);
  MyFilter filter;
  for (auto _ : state) {
    x = input;
    filter.Butterworth(x.data(), n, 6.0, 1000.0, false);
    benchmark::DoNotOptimize(x.data());
  }
  state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_Butterworth)->Unit(benchmark::kMicrosecond);

void BM_DiffInterpolate5(benchmark::State& state) {
  const int n = 100000;
  const std::vector<double> input = Signal(n, 1000.0);
  std::vector<double> x(n);
  MyFilter filter;
  for (auto _ : state) {
    x = input;
    filter.DiffInterpolate5(x.data(), n, 1000.0);
    benchmark::DoNotOptimize(x.data());
  }
  state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_DiffInterpolate5)->Unit(benchmark::kMicrosecond);

void BM_GcvSpl(benchmark::State& state) {
  const int n = 10000, m = 3;
  const std::vector<double> y = Signal(n, 1000.0);
  std::vector<double> x(n), w(n, 1.0), c(n), wk(GcvWorkSize(m, n));
  for (int i = 0; i < n; ++i) x[i] = i / 1000.0;
  for (auto _ : state) {
    double val = -1.0;
    int ier = 0;
    GcvSpl(x.data(), y.data(), w.data(), m, n, c.data(), &val, wk.data(), &ier);
    benchmark::DoNotOptimize(c.data());
  }
  state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_GcvSpl)->Unit(benchmark::kMillisecond);

void BM_GcvSplineDerivative(benchmark::State& state) {
  const int n = 10000;
  const std::vector<double> input = Signal(n, 1000.0);
  std::vector<double> x(n);
  MyFilter filter;
  for (auto _ : state) {
    x = input;
    filter.GcvSplineDerivative(x.data(), n, 1000.0, 1);
    benchmark::DoNotOptimize(x.data());
  }
  state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_GcvSplineDerivative)->Unit(benchmark::kMillisecond);

}  // namespace
