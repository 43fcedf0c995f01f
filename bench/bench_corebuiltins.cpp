// libs: host
// Elementwise core built-ins on a 1,000,000-element FVector from a Zelt script: sqrt, sin and
// round, ten calls per run on one vector built once per run (the script is compiled each run
// too). "calls" is the rate of calls; one call takes 1 / calls.
//
// Measured: see the closing figures of the change that added this benchmark.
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
