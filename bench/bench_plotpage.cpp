// libs: plotpage
// The motion plot page on a trial of 64 analog channels of 10^5 samples each: a multi-plot of
// every channel from its constructor to its first full paint (800 x 400), and the reload of
// that page (samples copied again from the trial, then painted), and a repaint alone. Run under
// xvfb-run; the target is under 0.5 s for the first two.
#include <benchmark/benchmark.h>
#include <wx/app.h>
#include <wx/dcmemory.h>
#include <wx/frame.h>
#include <wx/init.h>

#include <cmath>
#include <cstdio>

#include "C3DFile/DataFile.h"
#include "canvas/MotionView.h"
#include "plot/page/MyPlotC3D.h"
#include "plot/wxPlotArea.h"
#include "shape/trial/ShapeC3D.h"

#include "BenchView.h"
#include "BenchWx.h"

namespace {

constexpr int kChannels = 64;
constexpr int kFrames = 1000;
constexpr int kSamplesPerFrame = 100;  // 10^5 samples per channel at 10 kHz

shapeC3D* MakeTrial() {
  auto* trial = new shapeC3D;
  auto* data = new TDataFile(1, kFrames, 100, kChannels, kSamplesPerFrame, 3);
  trial->data = data;
  for (int c = 0; c < kChannels; ++c) {
    char label[16];
    std::snprintf(label, sizeof label, "EMG%d", c + 1);
    data->SetChannelInfo(label, c, "V", nullptr);
    for (int i = 0; i < data->analog->cols; ++i)
      data->analog->Set(c, i, std::sin(0.001 * i * (c + 1)) + 0.1 * std::sin(0.37 * i));
  }
  trial->LoadDataFile("bench.c3d");
  return trial;
}

struct Window {
  wxFrame* frame = nullptr;
  BenchView* view = nullptr;
  Window() {
    frame = new wxFrame(nullptr, wxID_ANY, "bench");
    view = new BenchView(frame);
    view->ShowButtons(false);
    view->Adopt(MakeTrial());
  }
  ~Window() { delete frame; }
};

wxArrayInt AllChannels() {
  wxArrayInt channels;
  for (int c = 1; c <= kChannels; ++c) channels.Add(c);
  return channels;
}

void Paint(MyPlotC3D* page) {
  wxBitmap bitmap(page->GetClientSize());
  wxMemoryDC dc(bitmap);
  page->DrawAll(dc, true);
}

// A page of every channel, 800 x 400; a loaded page for the benchmarks that reuse one.
MyPlotC3D* MakePage(Window& window) {
  wxArrayString files;
  for (int c = 0; c < kChannels; ++c) files.Add(wxString());
  auto* page = new MyPlotC3D(window.frame, window.view, wxArrayInt(), AllChannels(),
                             wxArrayString(), files, 0);
  page->SetSize(800, 400);
  return page;
}

void BM_MultiPlotToFirstPaint(benchmark::State& state) {
  if (!StartWx("bench_plotpage")) {
    state.SkipWithError("no display: run under xvfb-run");
    return;
  }
  Window window;
  for (auto _ : state) {
    MyPlotC3D* page = MakePage(window);
    Paint(page);
    state.PauseTiming();
    delete page;
    state.ResumeTiming();
  }
  state.counters["samples/s"] = benchmark::Counter(double(kChannels) * kFrames * kSamplesPerFrame,
                                                   benchmark::Counter::kIsIterationInvariantRate);
}

void BM_ReloadCurves(benchmark::State& state) {
  if (!StartWx("bench_plotpage")) {
    state.SkipWithError("no display: run under xvfb-run");
    return;
  }
  Window window;
  MyPlotC3D* page = MakePage(window);
  for (auto _ : state) {
    page->ReloadCurves();
    Paint(page);
  }
  state.counters["samples/s"] = benchmark::Counter(double(kChannels) * kFrames * kSamplesPerFrame,
                                                   benchmark::Counter::kIsIterationInvariantRate);
  delete page;
}

// A repaint of the page as it stands, curves loaded.
void BM_Repaint(benchmark::State& state) {
  if (!StartWx("bench_plotpage")) {
    state.SkipWithError("no display: run under xvfb-run");
    return;
  }
  Window window;
  MyPlotC3D* page = MakePage(window);
  for (auto _ : state) Paint(page);
  // Pieces of the min/max polylines that later curves paint over, not sent to the toolkit.
  state.counters["left_out"] = page->GetPlotArea()->GetPiecesLeftOut();
  delete page;
}

}  // namespace

BENCHMARK(BM_MultiPlotToFirstPaint)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ReloadCurves)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Repaint)->Unit(benchmark::kMillisecond)->UseRealTime();

