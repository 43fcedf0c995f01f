// libs: userfunc
// User-function lines over a large trial, beside a plain C++ loop doing the same float
// arithmetic (and, for markers, the same gap test) on the same matrices. The calculator parses
// a line once and runs it per frame; compare the "values/s" of each BM_UserFunction* row with
// the BM_Plain* row under it (the aim is within 5x).
#include <benchmark/benchmark.h>

#include <string>

#include "C3DFile/DataFile.h"
#include "app/userfunc/UserFunctionCalc.h"

namespace {

constexpr int kMarkers = 200;
constexpr int kFrames = 10000;
constexpr int kAnalogFrames = 10000;
constexpr int kRatio = 100;  // 10^6 samples per channel

// 200 markers over 10 000 frames, marker 0 named LASI, 1 RASI, and MID created beforehand.
TDataFile* MarkerTrial() {
  auto* t = new TDataFile(kMarkers, kFrames, 100.0f, 0, 0, 3);
  t->SetPointInfo("LASI", 0, nullptr, nullptr);
  t->SetPointInfo("RASI", 1, nullptr, nullptr);
  for (int r = 0; r < t->points->rows; ++r)
    for (int f = 0; f < kFrames; ++f) t->points->Set(r, f, 100.0 + r + 0.25 * f);
  t->AddPoint("MID");
  return t;
}

// Two channels of 10^6 samples, EMG1 and EMG2. Each pass doubles EMG1 (it reaches infinity
// after a hundred passes or so, which costs SSE arithmetic nothing).
TDataFile* AnalogTrial() {
  auto* t = new TDataFile(1, kAnalogFrames, 100.0f, 2, kRatio, 3);
  t->SetChannelInfo("EMG1", 0, nullptr, nullptr);
  t->SetChannelInfo("EMG2", 1, nullptr, nullptr);
  for (int s = 0; s < t->analog->cols; ++s) t->analog->Set(0, s, 1e-3 * (s % 1000));
  return t;
}

void BM_UserFunctionMidpoint(benchmark::State& state) {
  TDataFile* t = MarkerTrial();
  CUserFunctionNullSink sink;
  CUserFunctionCalc calc(t, 0, true, sink);
  for (auto _ : state) {
    if (!calc.EvaluateLine("MID = (LASI + RASI) / 2", 0, kFrames - 1, false))
      state.SkipWithError("line failed");
    benchmark::DoNotOptimize(t->points->data);
  }
  state.counters["values/s"] =
      benchmark::Counter(3.0 * kFrames * double(state.iterations()), benchmark::Counter::kIsRate);
  delete t;
}
BENCHMARK(BM_UserFunctionMidpoint)->Unit(benchmark::kMillisecond);

void BM_PlainMidpoint(benchmark::State& state) {
  TDataFile* t = MarkerTrial();
  Matrix2D& m = *t->points;
  const float invalid = t->invalidValue;
  const int mid = t->FindPoint("MID") * 3;
  auto missing = [&](int row, int f) {
    return float(m.Get(row, f)) == invalid && float(m.Get(row + 1, f)) == invalid &&
           float(m.Get(row + 2, f)) == invalid;
  };
  for (auto _ : state) {
    for (int f = 0; f < kFrames; ++f) {
      if (missing(0, f) || missing(3, f)) {
        for (int j = 0; j < 3; ++j) m.Set(mid + j, f, double(invalid));
        continue;
      }
      for (int j = 0; j < 3; ++j)
        m.Set(mid + j, f, double((float(m.Get(j, f)) + float(m.Get(3 + j, f))) / 2.0f));
    }
    benchmark::DoNotOptimize(m.data);
  }
  state.counters["values/s"] =
      benchmark::Counter(3.0 * kFrames * double(state.iterations()), benchmark::Counter::kIsRate);
  delete t;
}
BENCHMARK(BM_PlainMidpoint)->Unit(benchmark::kMillisecond);

void BM_UserFunctionAnalog(benchmark::State& state) {
  TDataFile* t = AnalogTrial();
  CUserFunctionNullSink sink;
  CUserFunctionCalc calc(t, 0, true, sink);
  for (auto _ : state) {
    if (!calc.EvaluateLine("EMG1 = EMG1 * 2 + 1", 0, kAnalogFrames - 1, false))
      state.SkipWithError("line failed");
    benchmark::DoNotOptimize(t->analog->data);
  }
  state.counters["values/s"] = benchmark::Counter(
      double(kAnalogFrames) * kRatio * double(state.iterations()), benchmark::Counter::kIsRate);
  delete t;
}
BENCHMARK(BM_UserFunctionAnalog)->Unit(benchmark::kMillisecond);

void BM_PlainAnalog(benchmark::State& state) {
  TDataFile* t = AnalogTrial();
  Matrix2D& m = *t->analog;
  for (auto _ : state) {
    for (int s = 0; s < m.cols; ++s) m.Set(0, s, double(float(m.Get(0, s)) * 2.0f + 1.0f));
    benchmark::DoNotOptimize(m.data);
  }
  state.counters["values/s"] = benchmark::Counter(
      double(kAnalogFrames) * kRatio * double(state.iterations()), benchmark::Counter::kIsRate);
  delete t;
}
BENCHMARK(BM_PlainAnalog)->Unit(benchmark::kMillisecond);

}  // namespace
