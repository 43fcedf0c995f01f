// libs: c3dfile
// C3D read and write of a large trial: 200 points x 60,000 frames, 64 channels at 10 samples
// per frame (about 250 MB of file). Reports MB/s of file and the peak resident memory.
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cstdio>
#include <string>

#include "C3DFile/C3DData.h"

namespace {

constexpr int kPoints = 200;
constexpr int kFrames = 60000;
constexpr int kChannels = 64;
constexpr int kSamples = 10;

std::string BenchPath() {
  return "/tmp/varodyn-bench-" + std::to_string(getpid()) + ".c3d";
}

void FillTrial(TC3DData& t) {
  t.dimension = 4;
  t.pointRate = 100.0f;
  t.analogRate = 1000.0f;
  t.points = new Matrix2D(kPoints * 4, kFrames);
  t.analog = new Matrix2D(kChannels, kFrames * kSamples);
  double* p = t.points->GetData();
  for (int i = 0; i < t.points->size; ++i) p[i] = (i % 4 == 3) ? 0.5 : double(i % 9973) * 0.1;
  double* a = t.analog->GetData();
  for (int i = 0; i < t.analog->size; ++i) a[i] = double(i % 4096) - 2048.0;
  t.SetDefaultPointLabels(kPoints);
  t.SetDefaultChannelLabels(kChannels);
}

long long FileBytes(const std::string& path) {
  FILE* f = fopen(path.c_str(), "rb");
  if (!f) return 0;
  fseeko(f, 0, SEEK_END);
  const long long n = ftello(f);
  fclose(f);
  return n;
}

void ReportPeak(benchmark::State& state) {
  struct rusage usage;
  getrusage(RUSAGE_SELF, &usage);
  state.counters["peak_MB"] = double(usage.ru_maxrss) / 1024.0;
}

void BM_WriteC3D(benchmark::State& state) {
  TC3DData t;
  FillTrial(t);
  const std::string path = BenchPath();
  for (auto _ : state) {
    if (!t.WriteC3D(path.c_str(), "bench", "bench", nullptr, true))
      state.SkipWithError(t.GetErrorText());
  }
  const long long bytes = FileBytes(path);
  state.SetBytesProcessed(state.iterations() * bytes);
  ReportPeak(state);
  remove(path.c_str());
}
BENCHMARK(BM_WriteC3D)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_ReadC3D(benchmark::State& state) {
  const std::string path = BenchPath();
  {
    TC3DData t;
    FillTrial(t);
    t.WriteC3D(path.c_str(), "bench", "bench", nullptr, true);
  }
  const long long bytes = FileBytes(path);
  for (auto _ : state) {
    TC3DData t;
    if (!t.ReadC3D(path.c_str(), true, true, false)) state.SkipWithError(t.GetErrorText());
    benchmark::DoNotOptimize(t.points->GetData());
  }
  state.SetBytesProcessed(state.iterations() * bytes);
  ReportPeak(state);
  remove(path.c_str());
}
BENCHMARK(BM_ReadC3D)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
