// libs: app
// The message pane: a megabyte of std::cout lines into the Log page through the program's
// line-buffered stream (the aim: well under a second), beside the toolkit's own text-control
// stream, which appends byte by byte (a 64 KiB sample of it: a megabyte takes seconds); and one
// paint of the time line (1600 x 100) over a 100 000-frame trial with 200 events. Run under
// xvfb-run.
#include <benchmark/benchmark.h>
#include <wx/dcmemory.h>
#include <wx/frame.h>
#include <wx/textctrl.h>

#include <cstdio>
#include <ostream>
#include <string>

#include "C3DFile/DataFile.h"
#include "app/panes/CTimeLine.h"
#include "app/panes/TextCtrlStreamBuf.h"
#include "canvas/MotionView.h"
#include "shape/trial/ShapeC3D.h"

#include "BenchView.h"
#include "BenchWx.h"

namespace {

struct LogPage {
  wxFrame* frame = new wxFrame(nullptr, wxID_ANY, "bench");
  wxTextCtrl* text = new wxTextCtrl(frame, wxID_ANY, wxString(), wxDefaultPosition, wxDefaultSize,
                                    wxTE_MULTILINE | wxTE_READONLY | wxTE_RICH);
  LogPage() {}
  ~LogPage() { delete frame; }
};

// Lines of 64 bytes, the newline included.
std::string Line(int i) {
  char line[80];
  std::snprintf(line, sizeof line, "line %06d of the log page, written through std::cout %8s\n", i,
                "");
  return line;
}

void WriteLines(benchmark::State& state, std::streambuf* buffer, wxTextCtrl* text, size_t bytes) {
  std::ostream out(buffer);
  const int lines = static_cast<int>(bytes / 64);
  for (auto _ : state) {
    for (int i = 0; i < lines; ++i) out << Line(i);
    out << std::flush;
    state.PauseTiming();
    text->Clear();
    state.ResumeTiming();
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * lines * 64);
}

void BM_LogLines(benchmark::State& state) {
  if (!StartWx("bench_messagepane")) return state.SkipWithError("no display: run under xvfb-run");
  LogPage page;
  TextCtrlStreamBuf buffer(page.text, nullptr);
  WriteLines(state, &buffer, page.text, state.range(0));
}

void BM_LogBytesToolkitStream(benchmark::State& state) {
  if (!StartWx("bench_messagepane")) return state.SkipWithError("no display: run under xvfb-run");
  LogPage page;
  WriteLines(state, page.text, page.text, 1 << 16);
}

void BM_TimeLinePaint(benchmark::State& state) {
  if (!StartWx("bench_messagepane")) return state.SkipWithError("no display: run under xvfb-run");
  constexpr int kFrames = 100000;
  auto* frame = new wxFrame(nullptr, wxID_ANY, "bench");
  auto* view = new BenchView(frame);
  view->ShowButtons(false);
  auto* trial = new shapeC3D;
  trial->data = new TDataFile(1, kFrames, 100, 0, 1, 3);
  const char* contexts[] = {"Left", "Right", "General"};
  for (int i = 0; i < 182; ++i)
    trial->data->AddExtendedEvent(i * 549, contexts[i % 3], i % 3, i % 4, true);
  const char* names[] = {"Left Foot Strike %d", "Right Foot Off %d", "Event %d"};
  for (int i = 0; i < 18; ++i) {
    char name[32];
    std::snprintf(name, sizeof name, names[i % 3], i);
    trial->data->AddEvent(i * 5500 + 7, name);
  }
  trial->LoadDataFile("bench.c3d");
  view->Adopt(trial);
  auto* line = new CTimeLine(frame, wxID_ANY, wxDefaultPosition, wxSize(1600, 100));
  line->SetCanvas(view);
  line->SetDrawEventName(state.range(0) != 0);
  line->SetDrawEvent(state.range(1) != 0);
  wxBitmap bitmap(1600, 100, 24);
  wxMemoryDC dc(bitmap);
  for (auto _ : state) line->Draw(dc, bitmap.GetSize());
  state.counters["paints/s"] = benchmark::Counter(1, benchmark::Counter::kIsIterationInvariantRate);
  delete frame;
}

}  // namespace

BENCHMARK(BM_LogLines)->Arg(1 << 18)->Arg(1 << 20)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LogBytesToolkitStream)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TimeLinePaint)
    ->Args({1, 1})
    ->Args({0, 1})
    ->Args({0, 0})
    ->Unit(benchmark::kMillisecond);
