// libs: app
// The main frame's data tree on a large trial: 500 markers, 128 analog channels (six of them on
// a force plate) and 64 events. Rebuilding the tree (after every data change) and putting the
// canvas's marker selection into it (every frame update) with 1, 50 or all 500 markers
// selected. Run under xvfb-run.
#include <benchmark/benchmark.h>
#include <wx/aui/auibook.h>
#include <wx/config.h>
#include <wx/fileconf.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "BenchHome.h"
#include "BenchWx.h"
#include "C3DFile/DataFile.h"
#include "app/MyApp.h"
#include "app/frame/MyFrame.h"
#include "platform/LargeBlocks.h"
#include "app/StandIns.h"
#include "canvas/MotionView.h"
#include "shape/trial/ShapeC3D.h"

namespace {

constexpr int kMarkers = 500;
constexpr int kChannels = 128;
constexpr int kEvents = 64;
constexpr int kFrames = 200;

std::string WriteTrial(const std::string& folder) {
  TDataFile trial(kMarkers, kFrames, 100, kChannels, 10, 3);
  for (int p = 0; p < kMarkers; ++p) {
    const std::string label = "M" + std::to_string(p);
    trial.SetPointInfo(label.c_str(), p, "mm", nullptr);
    for (int f = 0; f < kFrames; ++f)
      for (int d = 0; d < 3; ++d) trial.points->Set(p * 3 + d, f, 100.0 * p + 10.0 * d + f);
  }
  for (int c = 0; c < kChannels; ++c)
    trial.SetChannelInfo(("A" + std::to_string(c)).c_str(), c, "V", nullptr);
  const int plate[6] = {1, 2, 3, 4, 5, 6};
  const double corners[12] = {0, 0, 0, 500, 0, 0, 500, 400, 0, 0, 400, 0};
  trial.AddPlate(2, plate, corners, nullptr);
  for (int e = 0; e < kEvents; ++e)
    trial.AddExtendedEvent(e * 3, ("E" + std::to_string(e)).c_str(), e % 3, e % 3, true);
  const std::string path = folder + "/large.c3d";
  return trial.SaveAs(path.c_str(), kTypeC3D) ? path : std::string();
}

// A shown frame with one canvas page of the large trial; null (and the state skipped) when
// there is no display.
struct Bench {
  std::string home;
  MyFrame* frame = nullptr;
  myGLCanvas* canvas = nullptr;

  explicit Bench(benchmark::State& state) {
    // The allocator's policy as the program sets it when it starts.
    platform::KeepLargeBlocksInOwnMappings();
    home = ScratchHome();
    if (home.empty() || !StartWx("bench_datatree")) {
      state.SkipWithError("no display or scratch folder: run under xvfb-run");
      return;
    }
    delete wxConfigBase::Set(new wxFileConfig("Varodyn", "Corvenna", home + "/config.ini",
                                              wxString(), wxCONFIG_USE_LOCAL_FILE));
    ApplicationInstallDir() = home + "/install";
    const std::string path = WriteTrial(home);
    frame = new MyFrame(nullptr, "bench", wxPoint(0, 0), wxSize(1200, 900), wxDEFAULT_FRAME_STYLE);
    frame->Show();
    canvas = new myGLCanvas(frame->GetViewsBook(), wxID_ANY);
    canvas->SetMainFrame(frame);
    if (path.empty() || !canvas->LoadShapeAndMotion(path, 0)) {
      state.SkipWithError("the trial did not load");
      return;
    }
    frame->GetViewsBook()->AddPage(canvas, "large.c3d", true);
    frame->m_treeCanvas = nullptr;
    frame->UpdateDataTree(canvas, -1);
    frame->wxFrame::Update();
  }
  ~Bench() {
    delete frame;
    delete wxConfigBase::Set(nullptr);
    if (!home.empty()) std::filesystem::remove_all(home);
  }
  bool Ready() const { return frame && canvas && canvas->GetMainShape(); }
};

void BM_UpdateDataTree(benchmark::State& state) {
  Bench bench(state);
  if (!bench.Ready()) return;
  for (auto _ : state) {
    bench.frame->m_treeCanvas = nullptr;
    bench.frame->UpdateDataTree(bench.canvas, -1);
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_UpdateDataTree)->Unit(benchmark::kMillisecond)->MinTime(2.0);

void BM_UpdateTreeSelection(benchmark::State& state) {
  Bench bench(state);
  if (!bench.Ready()) return;
  auto* trial = dynamic_cast<shapeC3D*>(bench.canvas->GetMainShape());
  const int selected = static_cast<int>(state.range(0));
  for (int m = 0; m < selected; ++m) trial->Select(m + 1, kMarkers - m, false);
  for (auto _ : state) {
    bench.frame->UpdateTreeSelection(-1);
    StandInCalls().calls.Clear();  // the model page's stand-in notes each call
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_UpdateTreeSelection)
    ->Arg(1)
    ->Arg(50)
    ->Arg(kMarkers)
    ->Unit(benchmark::kMillisecond)
    ->MinTime(2.0);

}  // namespace
