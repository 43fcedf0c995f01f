// libs: host
// Elementwise core built-ins on a 1,000,000-element FVector from a Zelt script: sqrt, sin and
// round, ten calls per run on one vector built once per run (the script is compiled each run
// too). "calls" is the rate of calls; one call takes 1 / calls.
//
// Measured (Release, shared 8-core virtual machine at load 23-27, per call, CPU time): sqrt
// 12.5-13.7 ms, sin 23-24 ms, round 13-18 ms; the vector alone 0.2 ms. About 60 % of a call is
// the engine's and not the built-in's: the result is copied twice per call (from the function
// into the call node, then into the variable), each copy a fresh 8 MB vector zero-filled before
// it is filled. The built-in writes into the call's own vector, reused from the previous call.
#include <benchmark/benchmark.h>

#include <string>

#include "BenchScripts.h"
#include "host/ScriptHost.h"

namespace {

constexpr int kCalls = 10;

using bench_scripts::Run;
using bench_scripts::ScriptFile;

void Elementwise(benchmark::State& state, const char* function) {
  static const bool started = (InitScriptHost(wxString()), true);
  (void)started;
  const ScriptFile script("PROCEDURE MAIN()\n"
                          "  VAR i, r, v := fvector(1000000, -3.25, 0.0000071);\n"
                          "  FOR i := 1 TO " + std::to_string(kCalls) + " DO r := " +
                          function + "(v); END;\n"
                          "END;\n");
  for (auto _ : state)
    if (!Run(script)) state.SkipWithError("the script failed");
  state.counters["calls"] = benchmark::Counter(kCalls, benchmark::Counter::kIsIterationInvariantRate);
}

void BM_Sqrt(benchmark::State& state) { Elementwise(state, "sqrt"); }
void BM_Sin(benchmark::State& state) { Elementwise(state, "sin"); }
void BM_Round(benchmark::State& state) { Elementwise(state, "round"); }
// The vector alone, to take out of the figures above.
void BM_VectorOnly(benchmark::State& state) { Elementwise(state, "typeof"); }

}  // namespace

BENCHMARK(BM_Sqrt)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Sin)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Round)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_VectorOnly)->Unit(benchmark::kMillisecond);
