// libs: zelt
// Compile time of the script engine against the size of the source: a generated script of
// functions of ten lines each (the same functions as the interpreter comparison's compile test),
// 1, 4 and 20 MB, parsed and linked and then freed. Reported as source bytes per second, which
// stays about the same at every size when compile time is linear in the source.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <fstream>
#include <string>

#include "script/CalcPlus.h"

namespace {

// Writes a script of at least megabytes MB; returns its path.
std::string GeneratedScript(int megabytes, size_t& bytes) {
  const std::string path = std::string(P_tmpdir) + "/zelt_bench_compile_" +
                           std::to_string(megabytes) + ".zlt";
  std::ofstream out(path, std::ios::binary);
  std::string text;
  for (int k = 0; text.size() < size_t(megabytes) << 20; ++k) {
    const std::string n = std::to_string(k);
    text += "FUNCTION f" + n + "(a, b)\n  VAR c := a * " + std::to_string(k % 7 + 2) +
            " + b;\n  IF c > 10 THEN\n    c := c - 1;\n  END;\n  WHILE c > 100 DO\n"
            "    c := c / 2;\n  END;\n  RETURN c + a;\nEND;\n";
  }
  text += "PROCEDURE main()\n  PRINT 'ok', ENDL;\nEND;\n";
  out << text;
  bytes = text.size();
  return path;
}

void BM_CompileGenerated(benchmark::State& state) {
  size_t bytes = 0;
  const std::string path = GeneratedScript(int(state.range(0)), bytes);
  for (auto _ : state) {
    CalcPlus parser(path.c_str());  // Make: the compile and link a host runs before a start
    TErrorReport reports[4];
    int count = 0;
    if (parser.Make(reports, count, 4) != 0) state.SkipWithError("the script did not compile");
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(bytes));
  std::remove(path.c_str());
}
BENCHMARK(BM_CompileGenerated)->Arg(1)->Arg(4)->Arg(20)->Unit(benchmark::kMillisecond);

}  // namespace
