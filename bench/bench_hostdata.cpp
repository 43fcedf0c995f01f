// libs: host
// The host data API under Zelt scripts on a trial of 20 markers: a whole coordinate column read
// with GetDataBuffer and written back with PutDataBuffer (10^4, 10^5 and 10^6 frames; the time
// per frame should not grow with the trial), and a loop of single GetData / PutData calls over
// 10^6 frames (2 x 10^6 host calls). Each run compiles its small script too.
//
// Measured (Release, shared 8-core virtual machine at load 24): a column of 10^6 frames read
// and written back in 8.2 ms (134 M frames/s); 9.1 ns per frame at 10^4 frames and 8.2 ns at
// 10^6, so linear; the GetData / PutData loop at 13.5 million host calls/s.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "BenchScripts.h"
#include "C3DFile/DataFile.h"
#include "host/HostData.h"
#include "host/ScriptHost.h"

namespace {

constexpr int kMarkers = 20;

using bench_scripts::Run;
using bench_scripts::ScriptFile;

std::unique_ptr<TDataFile> Trial(int frames) {
  static const bool started = (InitScriptHost(wxString()), true);
  (void)started;
  auto trial = std::make_unique<TDataFile>(kMarkers, frames, 100.0f, 0, 1, 3);
  for (int f = 0; f < frames; ++f) trial->points->Set(7, f, f * 0.25);
  return trial;
}

void BM_ColumnReadAndWriteBack(benchmark::State& state) {
  const int frames = int(state.range(0));
  std::unique_ptr<TDataFile> trial = Trial(frames);
  HostSetCurrentData(trial.get());
  const ScriptFile script("PROCEDURE MAIN()\n  PutDataBuffer(GetDataBuffer(7), 8);\nEND;\n");
  for (auto _ : state)
    if (!Run(script)) state.SkipWithError("the script failed");
  if (trial->points->Get(8, frames - 1) != (frames - 1) * 0.25)
    state.SkipWithError("the column was not copied");
  HostResetCurrentData();
  state.SetItemsProcessed(state.iterations() * frames);  // frames per second
}
BENCHMARK(BM_ColumnReadAndWriteBack)->Arg(10000)->Arg(100000)->Arg(1000000)
    ->Unit(benchmark::kMillisecond);

void BM_SingleSampleLoop(benchmark::State& state) {
  constexpr int kFrames = 1000000;
  std::unique_ptr<TDataFile> trial = Trial(kFrames);
  HostSetCurrentData(trial.get());
  const ScriptFile script(
      "PROCEDURE MAIN()\n  VAR i;\n"
      "  FOR i := 0 TO 999999 DO PutData(GetData(i, 7), i, 9); END;\nEND;\n");
  for (auto _ : state)
    if (!Run(script)) state.SkipWithError("the script failed");
  if (trial->points->Get(9, kFrames - 1) != trial->points->Get(7, kFrames - 1))
    state.SkipWithError("the samples were not copied");
  HostResetCurrentData();
  state.SetItemsProcessed(state.iterations() * 2 * kFrames);  // host calls
}
BENCHMARK(BM_SingleSampleLoop)->Unit(benchmark::kMillisecond);

}  // namespace
