// libs: c3dfile
// C3D write and read speed, in MB/s of file:
// - a 96 MB and a 400 MB float trial read into the trial's matrices in a fresh process (a forked
//   child per read), in rounds that take turns with a plain read() loop over the same file
//   converting every sample into one fresh array of doubles, with the medians, their ratio and
//   the slowest round over the median;
// - five reads of the 96 MB trial into one trial in one process;
// - a small file (about 0.45 MB, with analog channels), a medium one (6.7 MB), every published
//   sample, a file of many analog channels (2.1 MB) and trials of 0.5 to 50 MB read in a fresh
//   process, 15 times each, with the median and the slowest read over the median, and the
//   generated ones again with the process's huge pages turned off;
// - with VARODYN_BENCH_MORE_C3D naming a folder, its C3D files read as the samples are
//   (BM_ReadMore/<file>, and beside the other build);
// - with VARODYN_BENCH_PAUSE_MS set, every read in a fresh process after that pause, as a user
//   opens one file after another, instead of back to back;
// - with VARODYN_BENCH_BESIDE naming another build of this program, each of those files read by
//   this build and by the other in turns, each read in a new process, with the ratio of the
//   medians (BM_Beside/...) and their geometric mean over the files (BM_BesideSummary);
//   and the 96 MB and 400 MB trials read by both builds and by the plain loop in rotation, each
//   build's median over the loop's beside the other's (BM_BesideLoop/...);
// - trials of 1,000, 20,000 and 65,535 points or channels: built, written and read;
// - a file of 60,000 labelled channels read in a fresh process, with the peak resident set.
// Minor page faults per read are reported as "faults".
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <malloc.h>
#include <spawn.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cmath>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <utility>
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
// 60 points and 32 channels at 10 samples per frame over 3,000 frames: 6.7 MB, matrices of 7 MB.
constexpr TrialShape kMedium{60, 3000, 32, 10};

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
const TrialFile& FileMedium() {
  static TrialFile file("medium", kMedium);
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
  double cpuSeconds = 0;  // the processor time of work, user and system: what the load leaves out
  long faults = 0;
  long startKiB = 0;  // resident set when work began
  long peakKiB = 0;   // highest resident set while work ran
};

double CpuSeconds() {
  timespec now;
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
  return double(now.tv_sec) + 1e-9 * double(now.tv_nsec);
}

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  const size_t n = v.size();
  return n == 0 ? 0.0 : n % 2 ? v[n / 2] : 0.5 * (v[n / 2 - 1] + v[n / 2]);
}

// The time, the minor page faults and the resident sets of work alone, in this process.
template <class Work>
Sample Measure(Work work) {
  std::ofstream("/proc/self/clear_refs") << "5";  // the peak starts again from here
  const long startKiB = StatusKiB("VmRSS");
  const long faults = MinorFaults();
  const double cpu = CpuSeconds();
  const auto start = std::chrono::steady_clock::now();
  const bool ok = work();
  const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
  return {ok ? elapsed.count() : -1, CpuSeconds() - cpu, MinorFaults() - faults, startKiB,
          StatusKiB("VmHWM")};
}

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
    const Sample s = Measure(work);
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

// Two measurements of one round taking turns at going first by the round's number, so that the
// two meet the same moments of the machine and neither always finds the memory the other just
// gave back.
template <class First, class Second>
void InTurns(size_t round, Sample& a, First measureA, Sample& b, Second measureB) {
  if (round % 2 == 0) {
    a = measureA();
    b = measureB();
  } else {
    b = measureB();
    a = measureA();
  }
}

// Three measurements of one round, the first of them moving on by one each round, so that over
// three rounds each goes first once and none always finds the memory the same other gave back.
template <class First, class Second, class Third>
void InRotation(size_t round, Sample& a, First measureA, Sample& b, Second measureB, Sample& c,
                Third measureC) {
  for (size_t k = 0; k < 3; ++k) {
    const size_t which = (round + k) % 3;
    if (which == 0)
      a = measureA();
    else if (which == 1)
      b = measureB();
    else
      c = measureC();
  }
}

// The pause before each read in a fresh process (VARODYN_BENCH_PAUSE_MS), none by default.
void PauseBeforeRead() {
  static const long ms = [] {
    const char* text = std::getenv("VARODYN_BENCH_PAUSE_MS");
    return text ? std::max(0L, atol(text)) : 0L;
  }();
  if (ms > 0) usleep(useconds_t(ms) * 1000);
}

// Also reports the median time and processor time of a run, the slowest run over the median,
// and the highest resident set of the runs, whole and above the child's start, in MiB.
template <class Work>
void RunFresh(benchmark::State& state, long long bytesPerRun, Work work) {
  long faults = 0;
  std::vector<double> times, cpu;
  Sample highest;
  for (auto _ : state) {
    PauseBeforeRead();
    const Sample s = InFreshProcess(work);
    if (s.seconds < 0) {
      state.SkipWithError("the read failed");
      return;
    }
    state.SetIterationTime(s.seconds);
    faults += s.faults;
    times.push_back(s.seconds);
    cpu.push_back(s.cpuSeconds);
    if (s.peakKiB > highest.peakKiB) highest = s;
  }
  state.SetBytesProcessed(state.iterations() * bytesPerRun);
  state.counters["faults"] = double(faults) / double(state.iterations());
  state.counters["median_ms"] = 1e3 * Median(times);
  state.counters["slowest_x"] = *std::max_element(times.begin(), times.end()) / Median(times);
  state.counters["cpu_s"] = Median(cpu);
  state.counters["peak_MB"] = double(highest.peakKiB) / 1024.0;
  state.counters["rise_MB"] = double(highest.peakKiB - highest.startKiB) / 1024.0;
}

bool ReadTrial(const char* path) {
  TC3DData t;
  if (!t.ReadC3D(path, true, true, false)) return false;
  benchmark::DoNotOptimize(t.points->GetData());
  return true;
}

// Set in the environment of a new process of this program (or of another build of it): the
// process reads that file once, before anything else it would do, writes the sample as one
// line of text to its standard output and ends.
constexpr const char* kReadOnce = "VARODYN_BENCH_READ_ONCE";

const bool kReadOnceDone = [] {
  const char* path = std::getenv(kReadOnce);
  if (!path) return false;
  const Sample s = Measure([path] { return ReadTrial(path); });
  char line[160];
  const int n = snprintf(line, sizeof line, "%.9g %.9g %ld %ld %ld\n", s.seconds, s.cpuSeconds,
                         s.faults, s.startKiB, s.peakKiB);
  _exit(n > 0 && write(STDOUT_FILENO, line, size_t(n)) == n ? 0 : 1);
}();

// A read of path in a new process of program, through kReadOnce, after the pause between
// reads; seconds below 0 when the program could not be run or the read failed.
Sample InNewProgram(const std::string& program, const std::string& path) {
  PauseBeforeRead();
  int fds[2];
  if (pipe(fds) != 0) return {};
  std::vector<std::string> texts;
  for (char** e = environ; *e; ++e)
    if (strncmp(*e, kReadOnce, strlen(kReadOnce)) != 0) texts.emplace_back(*e);
  texts.push_back(std::string(kReadOnce) + "=" + path);
  std::vector<char*> env;
  for (std::string& text : texts) env.push_back(text.data());
  env.push_back(nullptr);
  std::string name = program;
  char* argv[] = {name.data(), nullptr};
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
  posix_spawn_file_actions_addclose(&actions, fds[0]);
  pid_t pid = -1;
  const int failed = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv, env.data());
  posix_spawn_file_actions_destroy(&actions);
  close(fds[1]);
  Sample s;
  std::string line;
  char piece[256];
  for (ssize_t n; !failed && (n = read(fds[0], piece, sizeof piece)) > 0;)
    line.append(piece, size_t(n));
  close(fds[0]);
  int status = 1;
  if (!failed) waitpid(pid, &status, 0);
  if (failed || status != 0 ||
      sscanf(line.c_str(), "%lf %lf %ld %ld %ld", &s.seconds, &s.cpuSeconds, &s.faults, &s.startKiB,
             &s.peakKiB) != 5)
    s = {};
  return s;
}

// What any reader of a float file must do at least, written as a program would plainly write
// it: read() the file in 1 MiB pieces and convert every 4-byte sample into one array of
// doubles, the matrices' type, allocated with new and first touched by the conversion.
bool PlainReadLoop(const char* path) {
  const int fd = open(path, O_RDONLY);
  if (fd < 0) return false;
  struct stat st;
  if (fstat(fd, &st) != 0) {
    close(fd);
    return false;
  }
  const size_t total = size_t(st.st_size) / sizeof(float);
  const std::unique_ptr<double[]> out(new double[total]);
  std::vector<float> piece((1 << 20) / sizeof(float));
  size_t done = 0;
  for (;;) {
    const ssize_t n = read(fd, piece.data(), piece.size() * sizeof(float));
    if (n <= 0) break;
    const size_t count = std::min(size_t(n) / sizeof(float), total - done);
    for (size_t i = 0; i < count; ++i) out[done + i] = piece[i];
    done += count;
  }
  close(fd);
  benchmark::DoNotOptimize(out.get());
  return done == total;
}

const TrialFile& LargeFile(const benchmark::State& state) {
  return state.range(0) == 96 ? File96() : File400();
}

// One round per iteration: the trial read and the plain loop, each in a fresh process, in turns
// (InTurns). The iteration time is the trial read's.
void BM_ReadBesideLoop(benchmark::State& state) {
  const TrialFile& file = LargeFile(state);
  const char* path = file.Path();
  std::vector<double> reads, loops, readsCpu, loopsCpu;
  long faults = 0;
  for (auto _ : state) {
    Sample read, loop;
    InTurns(
        reads.size(), read, [path] { return InFreshProcess([path] { return ReadTrial(path); }); },
        loop, [path] { return InFreshProcess([path] { return PlainReadLoop(path); }); });
    if (read.seconds < 0 || loop.seconds < 0) {
      state.SkipWithError("the read failed");
      return;
    }
    state.SetIterationTime(read.seconds);
    reads.push_back(read.seconds);
    loops.push_back(loop.seconds);
    readsCpu.push_back(read.cpuSeconds);
    loopsCpu.push_back(loop.cpuSeconds);
    faults += read.faults;
  }
  const double read = Median(reads), loop = Median(loops);
  state.SetBytesProcessed(state.iterations() * file.Bytes());
  state.counters["faults"] = double(faults) / double(state.iterations());
  state.counters["read_s"] = read;
  state.counters["loop_s"] = loop;
  state.counters["read_x_loop"] = read / loop;
  state.counters["read_cpu_s"] = Median(readsCpu);
  state.counters["loop_cpu_s"] = Median(loopsCpu);
  state.counters["read_min_s"] = *std::min_element(reads.begin(), reads.end());
  state.counters["read_max_s"] = *std::max_element(reads.begin(), reads.end());
  state.counters["loop_min_s"] = *std::min_element(loops.begin(), loops.end());
  state.counters["loop_max_s"] = *std::max_element(loops.begin(), loops.end());
  state.counters["read_slowest_x"] = state.counters["read_max_s"] / read;
  state.counters["loop_slowest_x"] = state.counters["loop_max_s"] / loop;
}
BENCHMARK(BM_ReadBesideLoop)
    ->Arg(96)
    ->Arg(400)
    ->Iterations(15)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime();

// The large trial (range(0): 96 or 400 MB) read by this build and by the other
// (VARODYN_BENCH_BESIDE), each in a new process of its own, and by the plain loop in a fresh
// process, the three in rotation (InRotation), every one after the pause between reads; each
// build's median over the loop's is what the two are compared by, as the loop meets the same
// moments of the machine. A first round is not counted: its first read finds the memory that
// writing the file left, not what a read gave back. The iteration time is this build's read.
void BesideLoop(benchmark::State& state, const std::string& other) {
  const std::string path = LargeFile(state).Path();
  const std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
  const auto loop = [&path] {
    PauseBeforeRead();
    return InFreshProcess([&path] { return PlainReadLoop(path.c_str()); });
  };
  std::vector<double> mine, theirs, loops;
  Sample a, b, c;
  InRotation(
      0, a, [&] { return InNewProgram(self, path); }, b, [&] { return InNewProgram(other, path); },
      c, loop);
  for (auto _ : state) {
    InRotation(
        mine.size() + 1, a, [&] { return InNewProgram(self, path); }, b,
        [&] { return InNewProgram(other, path); }, c, loop);
    if (a.seconds < 0 || b.seconds < 0 || c.seconds < 0) {
      state.SkipWithError("a read failed");
      return;
    }
    state.SetIterationTime(a.seconds);
    mine.push_back(a.seconds);
    theirs.push_back(b.seconds);
    loops.push_back(c.seconds);
  }
  const double m = Median(mine), o = Median(theirs), l = Median(loops);
  state.SetBytesProcessed(state.iterations() * LargeFile(state).Bytes());
  state.counters["this_s"] = m;
  state.counters["other_s"] = o;
  state.counters["loop_s"] = l;
  state.counters["this_x_loop"] = m / l;
  state.counters["other_x_loop"] = o / l;
  state.counters["ratio"] = m / o;
  state.counters["this_slowest_x"] = *std::max_element(mine.begin(), mine.end()) / m;
  state.counters["other_slowest_x"] = *std::max_element(theirs.begin(), theirs.end()) / o;
  state.counters["loop_slowest_x"] = *std::max_element(loops.begin(), loops.end()) / l;
  state.counters["this_min_s"] = *std::min_element(mine.begin(), mine.end());
  state.counters["this_max_s"] = *std::max_element(mine.begin(), mine.end());
  state.counters["other_min_s"] = *std::min_element(theirs.begin(), theirs.end());
  state.counters["other_max_s"] = *std::max_element(theirs.begin(), theirs.end());
}

void BM_ReadFiveInOneProcess(benchmark::State& state) {
  const TrialFile& file = File96();
  RunFresh(state, 5 * file.Bytes(), [&file] {
    TC3DData t;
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

void BM_ReadMediumFresh(benchmark::State& state) {
  const TrialFile& file = FileMedium();
  RunFresh(state, file.Bytes(), [&file] { return ReadTrial(file.Path()); });
}
BENCHMARK(BM_ReadMediumFresh)->Unit(benchmark::kMicrosecond)->UseManualTime();

void BM_PlainLoopSmall(benchmark::State& state) {
  const TrialFile& file = FileSmall();
  RunFresh(state, file.Bytes(), [&file] { return PlainReadLoop(file.Path()); });
}
BENCHMARK(BM_PlainLoopSmall)->Unit(benchmark::kMicrosecond)->UseManualTime();

// The files read 15 times each in a fresh process: every published sample
// (BM_ReadSample/<folder>/<file>; none where the samples are not beside the source tree), then
// BM_ReadGenerated/<name>: a file of many analog channels and trials of 0.5 to 50 MB of the
// medium trial's shape, written once per run.
struct NamedShape {
  const char* name;
  TrialShape shape;
};
// 8 points and 128 channels at 10 samples a frame: 5,248 bytes a frame, 2.1 MB; the medium
// trial's shape is 2,240 bytes a frame.
const NamedShape kGenerated[] = {
    {"channels-2.1MB", {8, 400, 128, 10}}, {"trial-0.5MB", {60, 223, 32, 10}},
    {"trial-2MB", {60, 893, 32, 10}},      {"trial-5MB", {60, 2232, 32, 10}},
    {"trial-10MB", {60, 4464, 32, 10}},    {"trial-20MB", {60, 8929, 32, 10}},
    {"trial-50MB", {60, 22321, 32, 10}},
};

const TrialFile& GeneratedFile(size_t i) {
  static std::vector<std::unique_ptr<TrialFile>> files(std::size(kGenerated));
  if (!files[i]) files[i] = std::make_unique<TrialFile>(kGenerated[i].name, kGenerated[i].shape);
  return *files[i];
}

constexpr int kFreshReads = 15;

// The paths of the files above, each with its benchmark name after the prefix; the generated
// ones are written on the first call of path().
struct ReadFile {
  std::string name;
  std::function<std::string()> path;
  bool generated;
};

std::vector<ReadFile> FilesToRead() {
  namespace fs = std::filesystem;
  const fs::path root = fs::path(VARODYN_SHARED_DATA) / "c3d";
  std::error_code error;
  std::vector<fs::path> samples;
  for (fs::recursive_directory_iterator it(root, error), end; !error && it != end;
       it.increment(error)) {
    std::string extension = it->path().extension().string();
    for (char& c : extension) c = char(tolower(static_cast<unsigned char>(c)));
    if (extension == ".c3d" && it->is_regular_file()) samples.push_back(it->path());
  }
  std::sort(samples.begin(), samples.end());
  std::vector<ReadFile> files;
  for (const fs::path& file : samples)
    files.push_back({"Sample/" + file.lexically_relative(root).string(),
                     [path = file.string()] { return path; }, false});
  if (const char* more = std::getenv("VARODYN_BENCH_MORE_C3D")) {
    std::vector<fs::path> found;
    for (fs::directory_iterator it(more, error), end; !error && it != end; it.increment(error))
      if (it->path().extension() == ".c3d" && it->is_regular_file()) found.push_back(it->path());
    std::sort(found.begin(), found.end());
    for (const fs::path& file : found)
      files.push_back(
          {"More/" + file.filename().string(), [path = file.string()] { return path; }, false});
  }
  for (size_t i = 0; i < std::size(kGenerated); ++i)
    files.push_back({std::string("Generated/") + kGenerated[i].name,
                     [i] { return std::string(GeneratedFile(i).Path()); }, true});
  return files;
}

// This build's and the other's read of one file in turns, each in a new process, with the
// ratio of the medians (this over other) and the quartiles of the rounds' ratios, the spread
// one round of one file moves by. The medians are kept for BM_BesideSummary.
std::vector<std::pair<double, double>> besideMedians, besideCpuMedians;

void ReadBeside(benchmark::State& state, const std::string& other, const std::string& path) {
  const std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
  std::vector<double> mine, theirs, ratios, mineCpu, theirsCpu;
  for (auto _ : state) {
    Sample a, b;
    InTurns(
        mine.size(), a, [&] { return InNewProgram(self, path); }, b,
        [&] { return InNewProgram(other, path); });
    if (a.seconds < 0 || b.seconds < 0) {
      state.SkipWithError("a read failed");
      return;
    }
    state.SetIterationTime(a.seconds);
    mine.push_back(a.seconds);
    theirs.push_back(b.seconds);
    ratios.push_back(a.seconds / b.seconds);
    mineCpu.push_back(a.cpuSeconds);
    theirsCpu.push_back(b.cpuSeconds);
  }
  std::sort(ratios.begin(), ratios.end());
  const double m = Median(mine), o = Median(theirs);
  besideMedians.emplace_back(m, o);
  besideCpuMedians.emplace_back(Median(mineCpu), Median(theirsCpu));
  state.counters["this_ms"] = 1e3 * m;
  state.counters["other_ms"] = 1e3 * o;
  state.counters["ratio"] = m / o;
  state.counters["cpu_ratio"] = Median(mineCpu) / Median(theirsCpu);
  state.counters["round_q1"] = ratios[ratios.size() / 4];
  state.counters["round_q3"] = ratios[ratios.size() * 3 / 4];
  state.counters["this_slowest_x"] = *std::max_element(mine.begin(), mine.end()) / m;
  state.counters["other_slowest_x"] = *std::max_element(theirs.begin(), theirs.end()) / o;
}

double GeometricMeanRatio(const std::vector<std::pair<double, double>>& medians) {
  double logs = 0;
  for (const auto& [mine, theirs] : medians) logs += std::log(mine / theirs);
  return medians.empty() ? 0.0 : std::exp(logs / double(medians.size()));
}

const int kFilesRegistered = [] {
  const std::vector<ReadFile> files = FilesToRead();
  for (const ReadFile& file : files)
    benchmark::RegisterBenchmark(("BM_Read" + file.name).c_str(),
                                 [file](benchmark::State& state) {
                                   const std::string path = file.path();
                                   RunFresh(state, FileBytes(path),
                                            [&path] { return ReadTrial(path.c_str()); });
                                 })
        ->Unit(benchmark::kMicrosecond)
        ->Iterations(kFreshReads)
        ->UseManualTime();
  // The generated files again with the process's huge pages turned off, as where the system
  // gives none: the same reads in 4 KiB pages only (BM_ReadSmallPages/...).
  for (const ReadFile& file : files)
    if (file.generated)
      benchmark::RegisterBenchmark(("BM_ReadSmallPages/" + file.name).c_str(),
                                   [file](benchmark::State& state) {
                                     const std::string path = file.path();
                                     RunFresh(state, FileBytes(path), [&path] {
                                       prctl(PR_SET_THP_DISABLE, 1, 0, 0, 0);
                                       return ReadTrial(path.c_str());
                                     });
                                   })
          ->Unit(benchmark::kMicrosecond)
          ->Iterations(kFreshReads)
          ->UseManualTime();
  const char* other = std::getenv("VARODYN_BENCH_BESIDE");
  if (!other || !*other) return int(files.size());
  // The small and medium trials of the reads above as well.
  std::vector<ReadFile> beside = files;
  beside.push_back({"Generated/small", [] { return std::string(FileSmall().Path()); }, true});
  beside.push_back({"Generated/medium", [] { return std::string(FileMedium().Path()); }, true});
  for (const ReadFile& file : beside)
    benchmark::RegisterBenchmark(("BM_Beside/" + file.name).c_str(),
                                 [file, other = std::string(other)](benchmark::State& state) {
                                   ReadBeside(state, other, file.path());
                                 })
        ->Unit(benchmark::kMicrosecond)
        ->Iterations(kFreshReads)
        ->UseManualTime();
  // The large trials beside the other build and the plain loop.
  for (int mb : {96, 400})
    benchmark::RegisterBenchmark(
        "BM_BesideLoop",
        [other = std::string(other)](benchmark::State& state) { BesideLoop(state, other); })
        ->Arg(mb)
        ->Unit(benchmark::kMillisecond)
        ->Iterations(15)
        ->UseManualTime();
  benchmark::RegisterBenchmark("BM_BesideSummary", [](benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(besideMedians.size());
    state.counters["files"] = double(besideMedians.size());
    state.counters["geomean_ratio"] = GeometricMeanRatio(besideMedians);
    state.counters["geomean_cpu_ratio"] = GeometricMeanRatio(besideCpuMedians);
  })->Iterations(1);
  return int(files.size());
}();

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
