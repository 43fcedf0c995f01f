// libs: interp_js host
// Typed vectors of the JavaScript host: a get/set loop in script, sort, the conversions in and
// out of the host, a run without a file (a state set up and torn down), and the Vd road: a
// trial column read as a vector, scaled and written back (10^5 and 10^6 frames).
//
// Measured (Release, shared 8-core virtual machine at load 20): the Vd road takes 8.0 ms on a
// 10^6-frame column and 0.90 ms on 10^5 frames (8.9x), about 150 M frames/s.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "C3DFile/DataFile.h"
#include "host/HostData.h"
#include "interp/js/JSRunner.h"
#include "interp/js/JSVector.h"

namespace {

std::vector<double> RandomValues(int n) {
  std::mt19937 random(7);
  std::uniform_real_distribution<double> uniform(-1000, 1000);
  std::vector<double> values(n);
  for (double& x : values) x = uniform(random);
  return values;
}

void BM_ScriptGetSet(benchmark::State& state) {
  const int n = int(state.range(0));
  char path[] = "/tmp/varodyn-bench-XXXXXX.js";
  const int fd = mkstemps(path, 3);
  if (fd < 0) return state.SkipWithError("no temporary file");
  close(fd);
  std::ofstream(path) << "var n = " << n << ";\nvar v = new Float64Vector(n);\n"
                      << "for (var i = 0; i < n; i++) v.set(i, v.get(i) + i);\n";
  for (auto _ : state)
    if (!RunJSScript(path, true, nullptr, nullptr, nullptr, nullptr))
      state.SkipWithError("run failed");
  std::remove(path);
  state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_ScriptGetSet)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);

void BM_Sort(benchmark::State& state) {
  const int n = int(state.range(0));
  const std::vector<double> values = RandomValues(n);
  js_State* J = OpenJSHostState(nullptr, "bench");
  for (auto _ : state) {
    state.PauseTiming();
    MakeJSVector(J, values.data(), n, kJSFloat64);
    js_setglobal(J, "v");
    state.ResumeTiming();
    js_dostring(J, "v.sort();");
  }
  CloseJSHostState(J);
  state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_Sort)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);

void BM_MakeVector(benchmark::State& state) {
  const int n = int(state.range(0));
  const std::vector<double> values = RandomValues(n);
  js_State* J = OpenJSHostState(nullptr, "bench");
  for (auto _ : state) {
    MakeJSVector(J, values.data(), n, kJSInt32);
    js_pop(J, 1);
    js_gc(J, 0);
  }
  CloseJSHostState(J);
  state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_MakeVector)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);

// From a vector (copy) and from an Array of numbers (element by element).
void BM_NumberArray(benchmark::State& state) {
  const int n = int(state.range(0));
  const bool fromArray = state.range(1) != 0;
  const std::vector<double> values = RandomValues(n);
  js_State* J = OpenJSHostState(nullptr, "bench");
  if (fromArray) {
    js_newarray(J);
    for (int i = 0; i < n; ++i) {
      js_pushnumber(J, values[i]);
      js_setindex(J, -2, i);
    }
  } else {
    MakeJSVector(J, values.data(), n, kJSFloat64);
  }
  for (auto _ : state) {
    int count = 0;
    double* copy = GetJSNumberArray(J, -1, &count);
    benchmark::DoNotOptimize(copy);
    delete[] copy;
  }
  CloseJSHostState(J);
  state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_NumberArray)
    ->Args({100000, 0})
    ->Args({1000000, 0})
    ->Args({100000, 1})
    ->Args({1000000, 1})
    ->Unit(benchmark::kMillisecond);

void BM_EmptyRun(benchmark::State& state) {
  for (auto _ : state) RunJSScript(nullptr, true, nullptr, nullptr, nullptr, nullptr);
}
BENCHMARK(BM_EmptyRun)->Unit(benchmark::kMicrosecond);

void BM_VdColumnRoad(benchmark::State& state) {
  const int n = int(state.range(0));
  TDataFile trial(2, n, 100.0f, 0, 1, 3);
  HostSetCurrentData(&trial);
  js_State* J = OpenJSHostState(nullptr, "bench");
  for (auto _ : state) {
    if (js_dostring(J, "var v = Vd.GetKineDataBuffer64(1, 2); v.scale(2);"
                       "Vd.PutKineDataBuffer64(1, 2, v); v = null;"))
      state.SkipWithError("script failed");
    js_gc(J, 0);
  }
  CloseJSHostState(J);
  HostResetCurrentData();
  state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_VdColumnRoad)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);

}  // namespace
