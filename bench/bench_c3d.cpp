// libs: c3dfile
// C3D write and read speed, in MB/s of file:
// - a 96 MB and a 400 MB float trial read in a fresh process (a forked child per read), beside
//   the bound "fread + float-to-double into fresh memory" measured the same way;
// - five reads of the 96 MB trial into one trial in one process;
// - a small file (about 0.45 MB, with analog channels) read in a fresh process;
// - trials of 1,000, 20,000 and 65,535 points or channels: built, written and read;
// - a file of 60,000 labelled channels read in a fresh process, with the peak resident set.
// Minor page faults per read are reported as "faults".
#include <benchmark/benchmark.h>
#include <malloc.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "C3DFile/C3DData.h"

namespace {

// Registered first, so that it runs while this process has held no trial: its children inherit
// this process's heap, and the peak they report is meant to be the read's alone.
void BM_ReadManyChannelsFresh(benchmark::State& state);
BENCHMARK(BM_ReadManyChannelsFresh)
    ->Arg(60000)
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime();

struct TrialShape {
  int points;
  int frames;
  int channels;
  int samples;
};

// 200 points and 64 channels at 10 samples per frame: 5,760 bytes per frame.
constexpr TrialShape k96MB{200, 16667, 64, 10};
constexpr TrialShape k400MB{200, 69445, 64, 10};
constexpr TrialShape kSmall{40, 350, 16, 10};

std::string BenchPath(const char* name) {
  return "/tmp/varodyn-bench-" + std::to_string(getpid()) + "-" + name + ".c3d";
}

void FillTrial(TC3DData& t, const TrialShape& s) {
  t.dimension = 4;
  t.pointRate = 100.0f;
  t.analogRate = 100.0f * float(s.samples);
  t.points = new Matrix2D(s.points * 4, s.frames);
  double* p = t.points->GetData();
  for (int i = 0; i < t.points->size; ++i) p[i] = (i % 4 == 3) ? 0.5 : double(i % 9973) * 0.1;
  t.SetDefaultPointLabels(s.points);
  if (s.channels > 0) {
    t.analog = new Matrix2D(s.channels, s.frames * s.samples);
    double* a = t.analog->GetData();
    for (int i = 0; i < t.analog->size; ++i) a[i] = double(i % 4096) - 2048.0;
    t.SetDefaultChannelLabels(s.channels);
  }
}

long long FileBytes(const std::string& path) {
  FILE* f = fopen(path.c_str(), "rb");
  if (!f) return 0;
  fseeko(f, 0, SEEK_END);
  const long long n = ftello(f);
  fclose(f);
  return n;
}

// A trial file written once per run and removed at exit.
class TrialFile {
 public:
  TrialFile(const char* name, const TrialShape& shape) : path_(BenchPath(name)) {
    TC3DData t;
    FillTrial(t, shape);
    t.WriteC3D(path_.c_str(), "bench", "bench", nullptr, true);
    bytes_ = FileBytes(path_);
  }
  ~TrialFile() { remove(path_.c_str()); }
  const char* Path() const { return path_.c_str(); }
  long long Bytes() const { return bytes_; }

 private:
  std::string path_;
  long long bytes_ = 0;
};

const TrialFile& File96() {
  static TrialFile file("96", k96MB);
  return file;
}
const TrialFile& File400() {
  static TrialFile file("400", k400MB);
  return file;
}
const TrialFile& FileSmall() {
  static TrialFile file("small", kSmall);
  return file;
}

long MinorFaults() {
  struct rusage usage;
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_minflt;
}

// A "Vm...:  N kB" line of /proc/self/status, in KiB; 0 when absent.
long StatusKiB(const char* field) {
  std::ifstream status("/proc/self/status");
  const std::string prefix = std::string(field) + ":";
  for (std::string line; std::getline(status, line);)
    if (line.compare(0, prefix.size(), prefix) == 0) return atol(line.c_str() + prefix.size());
  return 0;
}

struct Sample {
  double seconds = -1;
  long faults = 0;
  long startKiB = 0;  // resident set when work began
  long peakKiB = 0;   // highest resident set while work ran
};

// Runs work in a forked child, so that every byte it allocates is new to the process, and
// returns the time, the minor page faults and the resident sets of work alone.
template <class Work>
Sample InFreshProcess(Work work) {
  int fds[2];
  if (pipe(fds) != 0) return {};
  const pid_t pid = fork();
  if (pid == 0) {
    close(fds[0]);
    malloc_trim(0);  // memory the parent freed is not the child's to reuse unfaulted
    std::ofstream("/proc/self/clear_refs") << "5";  // the peak starts again from here
    const long startKiB = StatusKiB("VmRSS");
    const long faults = MinorFaults();
    const auto start = std::chrono::steady_clock::now();
    const bool ok = work();
    const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
    Sample s{ok ? elapsed.count() : -1, MinorFaults() - faults, startKiB, StatusKiB("VmHWM")};
    if (write(fds[1], &s, sizeof s) != ssize_t(sizeof s)) _exit(1);
    _exit(0);
  }
  close(fds[1]);
  Sample s;
  if (pid < 0 || read(fds[0], &s, sizeof s) != ssize_t(sizeof s)) s = {};
  close(fds[0]);
  if (pid > 0) waitpid(pid, nullptr, 0);
  return s;
}

// Also reports the highest resident set of the runs, whole and above the child's start, in MiB.
template <class Work>
void RunFresh(benchmark::State& state, long long bytesPerRun, Work work) {
  long faults = 0;
  Sample highest;
  for (auto _ : state) {
    const Sample s = InFreshProcess(work);
    if (s.seconds < 0) {
      state.SkipWithError("the read failed");
      return;
    }
    state.SetIterationTime(s.seconds);
    faults += s.faults;
    if (s.peakKiB > highest.peakKiB) highest = s;
  }
  state.SetBytesProcessed(state.iterations() * bytesPerRun);
  state.counters["faults"] = double(faults) / double(state.iterations());
  state.counters["peak_MB"] = double(highest.peakKiB) / 1024.0;
  state.counters["rise_MB"] = double(highest.peakKiB - highest.startKiB) / 1024.0;
}

bool ReadTrial(const char* path) {
  TC3DData t;
  t.verbose = false;
  const bool ok = t.ReadC3D(path, true, true, false);
  benchmark::DoNotOptimize(t.points->GetData());
  return ok;
}

// What any reader of a float file must do at least: read the file and widen every float to a
// double in memory the process has not used before.
bool ReadAndWiden(const char* path) {
  FILE* f = fopen(path, "rb");
  if (!f) return false;
  std::vector<float> buffer((1 << 20) / sizeof(float));
  fseeko(f, 0, SEEK_END);
  const size_t total = size_t(ftello(f)) / sizeof(float);
  rewind(f);
  double* out = static_cast<double*>(malloc(total * sizeof(double)));
  size_t done = 0;
  while (done < total) {
    const size_t n = fread(buffer.data(), sizeof(float), buffer.size(), f);
    if (n == 0) break;
    for (size_t i = 0; i < n; ++i) out[done + i] = buffer[i];
    done += n;
  }
  fclose(f);
  benchmark::DoNotOptimize(out);
  free(out);
  return done == total;
}

const TrialFile& LargeFile(const benchmark::State& state) {
  return state.range(0) == 96 ? File96() : File400();
}

void BM_ReadFresh(benchmark::State& state) {
  const TrialFile& file = LargeFile(state);
  RunFresh(state, file.Bytes(), [&file] { return ReadTrial(file.Path()); });
}
BENCHMARK(BM_ReadFresh)->Arg(96)->Arg(400)->Unit(benchmark::kMillisecond)->UseManualTime();

void BM_FreadWidenBound(benchmark::State& state) {
  const TrialFile& file = LargeFile(state);
  RunFresh(state, file.Bytes(), [&file] { return ReadAndWiden(file.Path()); });
}
BENCHMARK(BM_FreadWidenBound)->Arg(96)->Arg(400)->Unit(benchmark::kMillisecond)->UseManualTime();

void BM_ReadFiveInOneProcess(benchmark::State& state) {
  const TrialFile& file = File96();
  RunFresh(state, 5 * file.Bytes(), [&file] {
    TC3DData t;
    t.verbose = false;
    bool ok = true;
    for (int i = 0; i < 5; ++i) ok = t.ReadC3D(file.Path(), true, true, false) && ok;
    return ok;
  });
}
BENCHMARK(BM_ReadFiveInOneProcess)->Unit(benchmark::kMillisecond)->UseManualTime();

void BM_ReadSmallFresh(benchmark::State& state) {
  const TrialFile& file = FileSmall();
  RunFresh(state, file.Bytes(), [&file] { return ReadTrial(file.Path()); });
}
BENCHMARK(BM_ReadSmallFresh)->Unit(benchmark::kMicrosecond)->UseManualTime();

void BM_FreadWidenSmallBound(benchmark::State& state) {
  const TrialFile& file = FileSmall();
  RunFresh(state, file.Bytes(), [&file] { return ReadAndWiden(file.Path()); });
}
BENCHMARK(BM_FreadWidenSmallBound)->Unit(benchmark::kMicrosecond)->UseManualTime();

// ---- Many labels: range(0) is 0 for points, 1 for analog channels; range(1) the count ----

constexpr int kLabelFrames = 10;

// A trial whose every point (or channel) is named, with unit and description, as an importer
// or an editor would set them one by one.
void BuildLabelledTrial(TC3DData& t, bool channels, int count) {
  t.dimension = 4;
  t.pointRate = 100.0f;
  char label[64], description[64];
  if (channels) {
    t.analogRate = 100.0f;
    t.points = new Matrix2D(4, kLabelFrames);
    t.SetDefaultPointLabels(1);
    t.analog = new Matrix2D(count, kLabelFrames);
    t.SetDefaultChannelLabels(count);
    for (int c = 0; c < count; ++c) {
      snprintf(label, sizeof label, "EMG%05d", c);
      snprintf(description, sizeof description, "muscle %d", c);
      t.SetChannelInfo(label, c, "V", description);
    }
  } else {
    t.points = new Matrix2D(4 * count, kLabelFrames);
    t.SetDefaultPointLabels(count);
    for (int p = 0; p < count; ++p) {
      snprintf(label, sizeof label, "M%05d", p);
      snprintf(description, sizeof description, "marker %d", p);
      t.SetPointInfo(label, p, "mm", description);
    }
  }
}

void LabelArgs(benchmark::internal::Benchmark* b) {
  for (int kind : {0, 1})
    for (int count : {1000, 20000, 65535}) b->Args({kind, count});
  b->Unit(benchmark::kMillisecond)->UseRealTime();
}

void ReportFaults(benchmark::State& state, long since) {
  state.counters["faults"] = double(MinorFaults() - since) / double(state.iterations());
}

void BM_LabelsBuild(benchmark::State& state) {
  const long faults = MinorFaults();
  for (auto _ : state) {
    TC3DData t;
    BuildLabelledTrial(t, state.range(0) == 1, int(state.range(1)));
    benchmark::DoNotOptimize(t.pointLabels);
  }
  ReportFaults(state, faults);
}
BENCHMARK(BM_LabelsBuild)->Apply(LabelArgs);

void BM_LabelsWrite(benchmark::State& state) {
  TC3DData t;
  BuildLabelledTrial(t, state.range(0) == 1, int(state.range(1)));
  const std::string path = BenchPath("labels-w");
  const long faults = MinorFaults();
  for (auto _ : state)
    if (!t.WriteC3D(path.c_str(), "bench", "bench", nullptr, true))
      state.SkipWithError(t.GetErrorText());
  ReportFaults(state, faults);
  state.SetBytesProcessed(state.iterations() * FileBytes(path));
  remove(path.c_str());
}
BENCHMARK(BM_LabelsWrite)->Apply(LabelArgs);

void BM_LabelsRead(benchmark::State& state) {
  const std::string path = BenchPath("labels-r");
  {
    TC3DData t;
    BuildLabelledTrial(t, state.range(0) == 1, int(state.range(1)));
    t.WriteC3D(path.c_str(), "bench", "bench", nullptr, true);
  }
  const long faults = MinorFaults();
  for (auto _ : state)
    if (!ReadTrial(path.c_str())) state.SkipWithError("the read failed");
  ReportFaults(state, faults);
  state.SetBytesProcessed(state.iterations() * FileBytes(path));
  remove(path.c_str());
}
BENCHMARK(BM_LabelsRead)->Apply(LabelArgs);

// 60,000 labelled channels with units and descriptions, read in a fresh process: the time, the
// peak resident set beside the file's size, and that peak over the size ("peak_x_file").
void BM_ReadManyChannelsFresh(benchmark::State& state) {
  const int count = int(state.range(0));
  const std::string path = BenchPath("channels");
  // Written in a child too, so that the reading children start from a process that never held
  // the trial.
  const Sample written = InFreshProcess([&path, count] {
    TC3DData t;
    BuildLabelledTrial(t, true, count);
    return t.WriteC3D(path.c_str(), "bench", "bench", nullptr, true);
  });
  if (written.seconds < 0) {
    state.SkipWithError("the write failed");
    return;
  }
  const long long bytes = FileBytes(path);
  RunFresh(state, bytes, [&path] { return ReadTrial(path.c_str()); });
  state.counters["file_MB"] = double(bytes) / 1048576.0;
  if (state.counters.count("peak_MB"))
    state.counters["peak_x_file"] = state.counters["peak_MB"] / state.counters["file_MB"];
  remove(path.c_str());
}
void BM_WriteC3D(benchmark::State& state) {
  TC3DData t;
  FillTrial(t, k96MB);
  const std::string path = BenchPath("write");
  for (auto _ : state) {
    if (!t.WriteC3D(path.c_str(), "bench", "bench", nullptr, true))
      state.SkipWithError(t.GetErrorText());
  }
  state.SetBytesProcessed(state.iterations() * FileBytes(path));
  remove(path.c_str());
}
BENCHMARK(BM_WriteC3D)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
