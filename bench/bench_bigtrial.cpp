// libs: app
// A trial of 30,000 unlabelled markers (10 frames, a few MB) opened in the main frame as the
// user opens it (OpenFile: reading, the 3D page, the data tree), one repaint of its view, and
// the page closed again; the same for a trial of 30,000 labelled analog channels and 10 markers.
// The first trial's markers stand on a diagonal line, many of them on the same point; the
// distinct case places 30,000 markers on a 3D grid of the same extent, every one apart, as a
// capture volume full of markers would be.
// Run under xvfb-run; the process size before, after opening and after closing is printed in MB.
#include <benchmark/benchmark.h>
#include <wx/aui/auibook.h>
#include <wx/config.h>
#include <wx/fileconf.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "BenchHome.h"
#include "BenchWx.h"
#include "C3DFile/DataFile.h"
#include "app/MyApp.h"
#include "app/StandIns.h"
#include "app/frame/MyFrame.h"
#include "canvas/MotionView.h"

namespace {

constexpr int kMarkers = 30000;
constexpr int kChannels = 30000;
constexpr int kFrames = 10;

enum class Layout { kLine, kGrid };

// The line's 30,000 markers stand on 2,871 distinct points along the diagonal of a box of
// about 2,940 units; the grid's (40 x 30 x 25) fill that box, each on its own point.
double Coordinate(Layout layout, int p, int f, int d) {
  if (layout == Layout::kLine) return 10.0 * (p % 173) + 50.0 * d + f + 7.0 * (p / 173);
  const int along[3] = {p % 40, p / 40 % 30, p / 1200};
  const double spacing[3] = {2940.0 / 39, 2940.0 / 29, 2940.0 / 24};
  return spacing[d] * along[d] + f;
}

std::string WriteTrial(const std::string& folder, int markers, int channels, Layout layout) {
  TDataFile trial(markers, kFrames, 100, channels, 1, 3);
  for (int p = 0; p < markers; ++p)
    for (int f = 0; f < kFrames; ++f)
      for (int d = 0; d < 3; ++d) trial.points->Set(p * 3 + d, f, Coordinate(layout, p, f, d));
  for (int c = 0; c < channels; ++c)
    trial.SetChannelInfo(("A" + std::to_string(c + 1)).c_str(), c, "V", nullptr);
  const std::string path = folder + "/big.c3d";
  return trial.SaveAs(path.c_str(), kTypeC3D) ? path : std::string();
}

// Resident size of this process in MB.
double ResidentMB() {
  std::ifstream statm("/proc/self/statm");
  long pages = 0, resident = 0;
  statm >> pages >> resident;
  return resident * (4096.0 / (1 << 20));
}

double Seconds(std::chrono::steady_clock::time_point since) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

void BM_OpenBigTrial(benchmark::State& state, int markers, int channels, Layout layout) {
  const std::string home = ScratchHome();
  if (home.empty() || !StartWx("bench_bigtrial")) {
    state.SkipWithError("no display or scratch folder: run under xvfb-run");
    return;
  }
  delete wxConfigBase::Set(new wxFileConfig("Varodyn", "Corvenna", home + "/config.ini",
                                            wxString(), wxCONFIG_USE_LOCAL_FILE));
  ApplicationInstallDir() = home + "/install";
  const std::string path = WriteTrial(home, markers, channels, layout);
  auto* frame =
      new MyFrame(nullptr, "bench", wxPoint(0, 0), wxSize(1200, 900), wxDEFAULT_FRAME_STYLE);
  frame->Show();
  wxTheApp->Yield(true);
  double open = 0, paint = 0, before = 0, opened = 0, closed = 0;
  for (auto _ : state) {
    before = ResidentMB();
    auto start = std::chrono::steady_clock::now();
    if (path.empty() || !frame->OpenFile(path, 0)) {
      state.SkipWithError("the trial did not open");
      break;
    }
    frame->wxFrame::Update();
    open = Seconds(start);
    opened = ResidentMB();
    myGLCanvas* canvas = frame->GetCurrentCanvas();
    start = std::chrono::steady_clock::now();
    if (canvas) {
      canvas->Redraw();
      glFinish();
    }
    paint = Seconds(start);
    if (canvas) {  // as the page's close button does
      frame->CloseViewsOf(canvas);
      canvas->ClearScene();
      frame->ResetPanesIfNoCanvas(1);
      frame->GetViewsBook()->DeletePage(frame->GetViewsBook()->GetPageIndex(canvas));
    }
    wxTheApp->Yield(true);
    StandInCalls().calls.Clear();
    closed = ResidentMB();
  }
  state.counters["open_s"] = open;
  state.counters["repaint_ms"] = paint * 1000;
  state.counters["MB_before"] = before;
  state.counters["MB_open"] = opened;
  state.counters["MB_closed"] = closed;
  delete frame;
  delete wxConfigBase::Set(nullptr);
  std::filesystem::remove_all(home);
}
BENCHMARK_CAPTURE(BM_OpenBigTrial, markers, kMarkers, 0, Layout::kLine)
    ->Iterations(2)
    ->Unit(benchmark::kSecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(BM_OpenBigTrial, distinct_markers, kMarkers, 0, Layout::kGrid)
    ->Iterations(2)
    ->Unit(benchmark::kSecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(BM_OpenBigTrial, channels, 10, kChannels, Layout::kLine)
    ->Iterations(2)
    ->Unit(benchmark::kSecond)
    ->UseRealTime();

}  // namespace
