// libs: c3dfile
// Reading a delimited text table of about 50 MB as point data: the table reader runs twice
// (once to size the matrix, once to fill it). Throughput is the file size per read, in MB/s.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "C3DFile/DataFile.h"

namespace {

// 60 tab-separated coordinates per line, a gap now and then, written to a private file in
// /tmp. Returns its path and size.
std::string MakeTable(long long* size) {
  char path[] = "/tmp/bench-texttable-XXXXXX";
  const int fd = mkstemp(path);
  if (fd < 0) return std::string();
  FILE* f = fdopen(fd, "wb");
  std::string line;
  char number[32];
  long long written = 0;
  for (int frame = 0; written < 50LL * 1000 * 1000; ++frame) {
    line.clear();
    for (int c = 0; c < 60; ++c) {
      if (c) line += '\t';
      if ((frame + c) % 97 == 0) continue;  // an empty field: a missing sample
      snprintf(number, sizeof number, "%.3f", (c + 1) * 10.0 + frame * 0.125);
      line += number;
    }
    line += "\r\n";
    fwrite(line.data(), 1, line.size(), f);
    written += static_cast<long long>(line.size());
  }
  fclose(f);
  *size = written;
  return path;
}

void BM_ReadTextFile(benchmark::State& state) {
  long long size = 0;
  const std::string path = MakeTable(&size);
  if (path.empty()) {
    state.SkipWithError("cannot create the table in /tmp");
    return;
  }
  for (auto _ : state) {
    TDataFile file;
    if (!file.ReadTextFile(path.c_str(), true)) state.SkipWithError("read failed");
    benchmark::DoNotOptimize(file.points->data);
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * size);
  unlink(path.c_str());
}
BENCHMARK(BM_ReadTextFile)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace
