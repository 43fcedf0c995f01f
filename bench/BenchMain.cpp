// The benchmark programs' main: the standard output carries the report alone. What the code
// under measurement prints there (the loader's "Loading <file>", a script's output) goes to the
// standard error instead, so that a report asked for as JSON (--benchmark_format=json) parses.
#include <benchmark/benchmark.h>
#include <ext/stdio_filebuf.h>
#include <unistd.h>

#include <cstdio>
#include <iostream>
#include <memory>

int main(int argc, char** argv) {
  std::cout.flush();
  std::fflush(stdout);
  // The report keeps the standard output's file; the descriptor 1 becomes the standard error's.
  const int report = dup(STDOUT_FILENO);
  if (report < 0 || dup2(STDERR_FILENO, STDOUT_FILENO) < 0) {
    std::perror("bench: cannot set the standard output apart for the report");
    return 1;
  }
  __gnu_cxx::stdio_filebuf<char> reportBuffer(report, std::ios::out);
  std::ostream reportStream(&reportBuffer);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  std::unique_ptr<benchmark::BenchmarkReporter> display(benchmark::CreateDefaultDisplayReporter());
  display->SetOutputStream(&reportStream);
  benchmark::RunSpecifiedBenchmarks(display.get());
  benchmark::Shutdown();
  reportStream.flush();
  return 0;
}
