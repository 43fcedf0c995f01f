// libs: interp_c
// C scripts on the host API ("vdAPI.h") over a trial of 20 markers: a coordinate column read
// with vdGetKineDataBuffer, a loop over it and a write back with vdPutKineDataBuffer, and a loop
// of single vdGetKineData / vdPutKineData calls over every frame (10^5 and 10^6 frames; the time
// per frame should not grow with the trial). Each run compiles its small script too. Run under
// xvfb-run: the guard of a run may show its Stop window.
//
// Measured (Release, shared 8-core virtual machine at load 18): at 10^6 frames the buffer read,
// loop and write back take 22.5 ms and the single-call loop (2 x 10^6 host calls) 39.8 ms; at
// 10^5 frames 7.0 ms and 13.3 ms, the compile of each run's script being most of that.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>

#include "BenchWx.h"
#include "C3DFile/DataFile.h"
#include "host/HostData.h"
#include "interp/c/CRunner.h"

namespace {

constexpr int kMarkers = 20;

std::unique_ptr<TDataFile> Trial(int frames) {
  auto trial = std::make_unique<TDataFile>(kMarkers, frames, 100.0f, 0, 1, 3);
  for (int f = 0; f < frames; ++f) trial->points->Set(7, f, f * 0.25);
  return trial;
}

// Runs a C script of main's body once per iteration over a trial of range(0) frames; check
// tells whether the trial shows the script's work.
template <typename Check>
void RunOver(benchmark::State& state, const std::string& body, Check check) {
  if (!StartWx("bench_chostapi")) {
    state.SkipWithError("no display");
    return;
  }
  const int frames = int(state.range(0));
  std::unique_ptr<TDataFile> trial = Trial(frames);
  HostSetCurrentData(trial.get());
  const std::string path = "/tmp/bench_chostapi_" + std::to_string(frames) + ".c";
  std::ofstream(path) << "#include <stdlib.h>\n#include \"vdAPI.h\"\nint main(void) {\n" << body
                      << "\nreturn 0;\n}\n";
  for (auto _ : state)
    if (PicocRunFile(path.c_str(), 512 * 1024, 1) != 0) state.SkipWithError("the script failed");
  if (!check(*trial, frames)) state.SkipWithError("the trial does not show the script's work");
  HostResetCurrentData();
  std::remove(path.c_str());
  state.SetItemsProcessed(state.iterations() * frames);  // frames per second
}

// Marker 2, axis 1 is column 7; it goes to marker 2, axis 2 (column 8) doubled.
void BM_BufferLoopAndWriteBack(benchmark::State& state) {
  RunOver(state,
          "int n = vdGetFrameCount(); float* b = vdGetKineDataBuffer(2, 1);\n"
          "for (int i = 0; i < n; ++i) b[i] *= 2;\n"
          "vdPutKineDataBuffer(2, 2, b, n); free(b);",
          [](TDataFile& t, int frames) { return t.points->Get(8, frames - 1) == (frames - 1) * 0.5; });
}
BENCHMARK(BM_BufferLoopAndWriteBack)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);

void BM_SingleSampleLoop(benchmark::State& state) {
  RunOver(state,
          "int n = vdGetFrameCount();\n"
          "for (int i = 0; i < n; ++i) vdPutKineData(i, 3, 0, vdGetKineData(i, 2, 1));",
          [](TDataFile& t, int frames) { return t.points->Get(9, frames - 1) == (frames - 1) * 0.25; });
}
BENCHMARK(BM_SingleSampleLoop)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);

}  // namespace
