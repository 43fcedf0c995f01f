// libs: trialshape
// The trial scene object on a large trial: 200 markers x 20,000 frames (100 links, a settings
// file beside it). Load with its full rebuild, a full rebuild on its own (outside a load, so
// with the temporary settings file), and PushUndo + Undo (a C3D snapshot written and read
// back). Reported as frames per second of the trial.
#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <wx/init.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "shape/trial/ShapeC3D.h"

namespace {

constexpr int kMarkers = 200;
constexpr int kFrames = 20000;

// The trial's folder, made once and removed at exit.
class BenchTrial {
 public:
  BenchTrial() {
    std::string pattern =
        (std::filesystem::temp_directory_path() / "varodyn-bench-XXXXXX").string();
    folder_ = mkdtemp(&pattern[0]) ? pattern : std::string();
    path_ = folder_ + "/walk.c3d";
    TDataFile trial(kMarkers, kFrames, 100, 0, 0, 3);
    for (int p = 0; p < kMarkers; ++p)
      for (int f = 0; f < kFrames; ++f)
        for (int d = 0; d < 3; ++d) trial.points->Set(p * 3 + d, f, 100.0 * p + 0.1 * f + d + 1);
    ok_ = trial.SaveAs(path_.c_str(), kTypeC3D);
    std::string links;
    for (int p = 1; p < kMarkers; p += 2)
      links += (links.empty() ? "" : ",") + std::to_string(p) + "-" + std::to_string(p + 1);
    std::ofstream(folder_ + "/walk.dfn") << "[DFN]\r\n#S:" << links << "\r\n";
    // The settings file, as the object writes it.
    shapeC3D shape;
    ok_ = ok_ && shape.Load(path_);
    shape.SaveDisplaySettings();
  }
  ~BenchTrial() {
    std::error_code ec;
    std::filesystem::remove_all(folder_, ec);
  }
  const std::string& Path() const { return path_; }
  bool Ok() const { return ok_; }

 private:
  std::string folder_, path_;
  bool ok_ = false;
};

const BenchTrial& Trial() {
  static wxInitializer toolkit;
  static BenchTrial trial;
  return trial;
}

void BM_LoadAndRebuild(benchmark::State& state) {
  const BenchTrial& trial = Trial();
  if (!trial.Ok()) return state.SkipWithError("the trial could not be written");
  for (auto _ : state) {
    shapeC3D shape;
    if (!shape.Load(trial.Path())) return state.SkipWithError("load failed");
  }
  state.counters["frames/s"] =
      benchmark::Counter(double(kFrames) * state.iterations(), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_LoadAndRebuild)->Unit(benchmark::kMillisecond);

void BM_FullRebuild(benchmark::State& state) {
  const BenchTrial& trial = Trial();
  if (!trial.Ok()) return state.SkipWithError("the trial could not be written");
  shapeC3D shape;
  if (!shape.Load(trial.Path())) return state.SkipWithError("load failed");
  for (auto _ : state) shape.Rebuild(true);
  state.counters["frames/s"] =
      benchmark::Counter(double(kFrames) * state.iterations(), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_FullRebuild)->Unit(benchmark::kMillisecond);

void BM_PushUndoAndUndo(benchmark::State& state) {
  const BenchTrial& trial = Trial();
  if (!trial.Ok()) return state.SkipWithError("the trial could not be written");
  shapeC3D shape;
  if (!shape.Load(trial.Path())) return state.SkipWithError("load failed");
  for (auto _ : state) {
    if (!shape.PushUndo("edit") || !shape.Undo()) return state.SkipWithError("undo failed");
  }
  state.counters["frames/s"] =
      benchmark::Counter(double(kFrames) * state.iterations(), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_PushUndoAndUndo)->Unit(benchmark::kMillisecond);

}  // namespace
