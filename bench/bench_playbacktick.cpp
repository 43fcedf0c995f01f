// libs: app
// One tick of the playback timer on two canvases played together (play-all and sync-all), each
// with a plot page of 10 marker curves: both views step, their plots follow with their cursors,
// the time line repaints, then the menu rule runs as at the idle pass after the tick and the
// shown frame repaints what changed. Beside it the menu rule alone, on the frame and as the pure
// table. Reported as ticks (or rule runs) per second, against the 16 ms of a 60 Hz display. Run
// under xvfb-run.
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
#include "app/frame/MenuStateRule.h"
#include "app/MyApp.h"
#include "app/frame/MyFrame.h"
#include "platform/LargeBlocks.h"
#include "canvas/MotionView.h"

namespace {

constexpr int kMarkers = 100;
constexpr int kCurves = 10;

std::string WriteTrial(const std::string& folder, const char* name, int frames) {
  TDataFile trial(kMarkers, frames, 100, 0, 1, 3);
  for (int p = 0; p < kMarkers; ++p) {
    const std::string label = "M" + std::to_string(p);
    trial.SetPointInfo(label.c_str(), p, "mm", nullptr);
    for (int f = 0; f < frames; ++f)
      for (int d = 0; d < 3; ++d) trial.points->Set(p * 3 + d, f, 100.0 * p + 10.0 * d + f);
  }
  const std::string path = folder + "/" + name;
  return trial.SaveAs(path.c_str(), kTypeC3D) ? path : std::string();
}

// The frame with its two canvases and their plots, playing.
struct Scene {
  std::string home;
  MyFrame* frame = nullptr;
  wxLongLong now = 0;
  std::string error;

  Scene() {
    // The allocator's policy as the program sets it when it starts.
    platform::KeepLargeBlocksInOwnMappings();
    home = ScratchHome();
    if (home.empty() || !StartWx("bench_playbacktick")) {
      error = "no display or scratch folder: run under xvfb-run";
      return;
    }
    delete wxConfigBase::Set(new wxFileConfig("Varodyn", "Corvenna", home + "/config.ini",
                                              wxString(), wxCONFIG_USE_LOCAL_FILE));
    ApplicationInstallDir() = home + "/install";
    frame = new MyFrame(nullptr, "bench", wxPoint(0, 0), wxSize(1200, 900), wxDEFAULT_FRAME_STYLE);
    frame->Show();
    wxAuiNotebook* book = frame->GetViewsBook();
    // 10 s and 4 s at 100 Hz.
    for (auto [name, frames] : {std::pair{"walk.c3d", 1001}, {"run.c3d", 401}}) {
      const std::string path = WriteTrial(home, name, frames);
      auto* canvas = new myGLCanvas(book, wxID_ANY);
      canvas->SetMainFrame(frame);
      if (path.empty() || !canvas->LoadShapeAndMotion(path, 0)) {
        error = "a trial did not load";
        return;
      }
      book->AddPage(canvas, name, true);
      for (int m = 0; m < kCurves; ++m) canvas->SelectMarker(m + 1, true, false, wxString());
      frame->NewMarkerPlot(0, false);
    }
    if (book->GetPageCount() != 4) {
      error = "the plot pages were not made";
      return;
    }
    book->SetSelection(0);
    frame->m_use_rt = false;
    frame->m_play_all = frame->m_sync_all = true;
    frame->m_readClock = [this] { return now; };
    frame->StartPlayback(false);
    frame->wxFrame::Update();
  }
  ~Scene() {
    if (frame) {
      frame->m_playTimer.Stop();
      wxAuiNotebook* book = frame->GetViewsBook();
      for (size_t i = book->GetPageCount(); i-- > 0;) book->DeletePage(i);
      delete frame;
    }
    delete wxConfigBase::Set(nullptr);
    if (!home.empty()) std::filesystem::remove_all(home);
  }
};

void BM_PlaybackTickTwoCanvasesWithPlots(benchmark::State& state) {
  Scene scene;
  if (!scene.error.empty()) {
    state.SkipWithError(scene.error.c_str());
    return;
  }
  MyFrame* frame = scene.frame;
  wxTimerEvent tick(frame->m_playTimer);
  for (auto _ : state) {
    scene.now += 16;
    frame->ProcessWindowEvent(tick);
    frame->OnInternalIdle();  // a new idle pass: the rule runs at the first update event
    wxUpdateUIEvent update(kPlayTimerId);
    frame->ProcessWindowEvent(update);
    frame->wxFrame::Update();
  }
  state.counters["ticks/s"] =
      benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_PlaybackTickTwoCanvasesWithPlots)->Unit(benchmark::kMillisecond)->MinTime(2.0);

void BM_MenuRuleOnTheFrame(benchmark::State& state) {
  Scene scene;
  if (!scene.error.empty()) {
    state.SkipWithError(scene.error.c_str());
    return;
  }
  for (auto _ : state) scene.frame->UpdateMenuState();
  state.counters["runs/s"] =
      benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_MenuRuleOnTheFrame)->Unit(benchmark::kMicrosecond);

void BM_MenuRuleTable(benchmark::State& state) {
  MenuFacts facts;
  facts.canvasSelected = facts.currentCanvas = facts.motionData = facts.plotExists = true;
  for (auto _ : state) {
    facts.playing = !facts.playing;
    benchmark::DoNotOptimize(ComputeMenuState(facts));
  }
  state.counters["runs/s"] =
      benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_MenuRuleTable)->Unit(benchmark::kMicrosecond);

}  // namespace
