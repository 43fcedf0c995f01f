// libs: interp_c
// A C script's small allocations with the program's allocation functions (each request weighed,
// each block noted in the run's book) beside the same script compiled as
// commit f229a0b compiled it, where malloc, free, realloc, strdup and asprintf were the C
// library's own and nothing was weighed or noted. Both programs are compiled once; each
// iteration runs the one and the other (the run's book opened and closed around each, as a run
// does), so that the two take turns under the same load, each going first in every other
// iteration: the second of a pair meets the heap the first left (its freed blocks waiting in the
// C library's lists), which alone made a script up to a quarter slower or faster than its twin.
// Cases, one script function each: 10^6 malloc(64)+free pairs; 10^6 blocks of 64 bytes kept, then
// freed; 10^6 strdup, realloc to 100 bytes and free; one asprintf of a text past INT_MAX (refused
// with -1 and EOVERFLOW by both); 10^6 reallocs of a block growing from 4 to 8 KiB by 16 bytes, and
// again from 4 KiB. Reported: this tree's median time (ms), f229a0b's median (before_ms) and their
// ratio; for the script's function alone (BM_ScriptAllocations) and for whole runs, compile and
// link included (BM_ScriptRuns).
//
// taskset -c 13 build-release/bench/bench_cscriptheap (the README has figures).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "interp/c/CEngine.h"
#include "interp/c/CScriptHeap.h"
#include "interp/c/TccEngine.h"

namespace {

const char* const kScript = R"(
#define _GNU_SOURCE
#include <limits.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
static char* kept[1000000];
int main(int which, char** unused) {
  int i, n = 1000000;
  if (which == 0) {
    for (i = 0; i < n; ++i) free(malloc(64));
  } else if (which == 1) {
    for (i = 0; i < n; ++i) kept[i] = malloc(64);
    for (i = 0; i < n; ++i) free(kept[i]);
  } else if (which == 2) {
    for (i = 0; i < n; ++i) { char* p = strdup("motion capture"); p = realloc(p, 100); free(p); }
  } else if (which == 3) {
    char* s;
    if (asprintf(&s, "%*d%*d", INT_MAX - 10, 1, 100, 2) != -1) return 1;
  } else {
    char* p = malloc(4096);
    for (i = 0; i < n; ++i) { p = realloc(p, 4096 + (i % 256) * 16); p[4095] = (char)i; }
    free(p);
  }
  return 0;
}
)";

// The script compiled with the program's allocation functions, or with the C library's.
struct Program {
  std::unique_ptr<CEngine> engine = TccEngine::Make();
  CMainFunction main = nullptr;
  explicit Program(bool hostHeap) {
    CEngineSetup setup;
    if (hostHeap) setup.symbols = CScriptHeapSymbols();
    if (engine->Start(setup) && engine->Compile("alloc.c", kScript) && engine->Link())
      main = engine->Main();
  }
};

double RunMs(const Program& program, int which) {
  const auto start = std::chrono::steady_clock::now();
  OpenCScriptHeap();
  const int value = program.main(which, nullptr);
  CloseCScriptHeap(true);
  const double ms =
      std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
  return value == 0 ? ms : -1;
}

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  const size_t n = values.size();
  return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

// This tree's median time, the comparison's, and their ratio, side by side in one run.
void ReportMedians(benchmark::State& state, const std::vector<double>& oursMs,
                   const std::vector<double>& beforeMs) {
  state.counters["ms"] = Median(oursMs);
  state.counters["before_ms"] = Median(beforeMs);
  state.counters["ratio"] = Median(oursMs) / Median(beforeMs);
}

void BM_ScriptAllocations(benchmark::State& state) {
  static const Program ours(true), before(false);
  if (!ours.main || !before.main) {
    state.SkipWithError("the script did not compile");
    return;
  }
  const int which = int(state.range(0));
  std::vector<double> oursMs, beforeMs;
  for (auto _ : state) {
    double b = 0, o = 0;
    if (oursMs.size() % 2) {
      o = RunMs(ours, which);
      b = RunMs(before, which);
    } else {
      b = RunMs(before, which);
      o = RunMs(ours, which);
    }
    if (b < 0 || o < 0) {
      state.SkipWithError("the script failed");
      return;
    }
    beforeMs.push_back(b);
    oursMs.push_back(o);
    state.SetIterationTime(o / 1000);
  }
  ReportMedians(state, oursMs, beforeMs);
}
BENCHMARK(BM_ScriptAllocations)
    ->ArgName("case")
    ->Arg(0)
    ->Arg(1)
    ->Arg(2)
    ->Arg(4)
    ->UseManualTime()
    ->Iterations(15)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ScriptAllocations)
    ->ArgName("case")
    ->Arg(3)
    ->UseManualTime()
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond);

// The same, each time as a run the user starts: the script compiled and linked anew, then run.
void BM_ScriptRuns(benchmark::State& state) {
  const int which = int(state.range(0));
  std::vector<double> oursMs, beforeMs;
  for (auto _ : state) {
    double ms[2];
    const bool oursFirst = oursMs.size() % 2;
    for (const bool hostHeap : {oursFirst, !oursFirst}) {
      const auto start = std::chrono::steady_clock::now();
      const Program program(hostHeap);
      const double run = program.main ? RunMs(program, which) : -1;
      ms[hostHeap] =
          std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
              .count();
      if (run < 0) {
        state.SkipWithError("the script failed");
        return;
      }
    }
    beforeMs.push_back(ms[0]);
    oursMs.push_back(ms[1]);
    state.SetIterationTime(ms[1] / 1000);
  }
  ReportMedians(state, oursMs, beforeMs);
}
BENCHMARK(BM_ScriptRuns)
    ->ArgName("case")
    ->Arg(0)
    ->Arg(1)
    ->Arg(2)
    ->Arg(4)
    ->UseManualTime()
    ->Iterations(15)
    ->Unit(benchmark::kMillisecond);

}  // namespace
