// libs: app
// One playback tick of the main frame with ten plot pages open on a trial of 200 markers: the
// view's time moves one 60 Hz step and every plot page follows it with its cursor, then the
// shown frame repaints what changed. Reported as ticks per second (the time column is the time
// of one tick), against the 16 ms of a 60 Hz display. Run under xvfb-run.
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
#include "canvas/MotionView.h"

namespace {

constexpr int kMarkers = 200;
constexpr int kFrames = 2000;
constexpr int kPlots = 10;

std::string WriteTrial(const std::string& folder) {
  TDataFile trial(kMarkers, kFrames, 100, 0, 1, 3);
  for (int p = 0; p < kMarkers; ++p) {
    const std::string label = "M" + std::to_string(p);
    trial.SetPointInfo(label.c_str(), p, "mm", nullptr);
    for (int f = 0; f < kFrames; ++f)
      for (int d = 0; d < 3; ++d) trial.points->Set(p * 3 + d, f, 100.0 * p + 10.0 * d + f);
  }
  const std::string path = folder + "/walk.c3d";
  return trial.SaveAs(path.c_str(), kTypeC3D) ? path : std::string();
}

void BM_PlaybackTickWithTenPlots(benchmark::State& state) {
  // The allocator's policy as the program sets it when it starts.
  platform::KeepLargeBlocksInOwnMappings();
  const std::string home = ScratchHome();
  if (home.empty() || !StartWx("bench_plotframe")) {
    state.SkipWithError("no display or scratch folder: run under xvfb-run");
    return;
  }
  delete wxConfigBase::Set(new wxFileConfig("Varodyn", "Corvenna", home + "/config.ini", wxString(),
                                            wxCONFIG_USE_LOCAL_FILE));
  ApplicationInstallDir() = home + "/install";
  const std::string path = WriteTrial(home);
  auto* frame =
      new MyFrame(nullptr, "bench", wxPoint(0, 0), wxSize(1200, 900), wxDEFAULT_FRAME_STYLE);
  frame->Show();
  wxAuiNotebook* book = frame->GetViewsBook();
  auto* canvas = new myGLCanvas(book, wxID_ANY);
  canvas->SetMainFrame(frame);
  if (path.empty() || !canvas->LoadShapeAndMotion(path, 0)) {
    state.SkipWithError("the trial did not load");
    delete frame;
    return;
  }
  book->AddPage(canvas, "walk.c3d", true);
  for (int p = 0; p < kPlots; ++p) {
    book->SetSelection(0);
    canvas->SelectMarker(p + 1, false, false, wxString());
    frame->NewMarkerPlot(0, false);
  }
  if (book->GetPageCount() != kPlots + 1) {
    state.SkipWithError("the plot pages were not made");
    delete frame;
    return;
  }
  canvas->SetPlaying(true);
  frame->wxFrame::Update();

  const double step = 1.0 / 60;
  for (auto _ : state) {
    frame->AdvancePlayTime(step);
    frame->UpdatePlotCursors();
    frame->wxFrame::Update();
  }
  state.SetItemsProcessed(state.iterations());
  state.counters["ticks/s"] =
      benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
  for (size_t i = book->GetPageCount(); i-- > 1;) book->DeletePage(i);
  delete frame;
  delete wxConfigBase::Set(nullptr);
  std::filesystem::remove_all(home);
}
BENCHMARK(BM_PlaybackTickWithTenPlots)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace
