// libs: plot
// Redrawing a dense time curve in a 1600-pixel plot, in milliseconds per redraw (Time column): the
// whole window copied with DrawAll at zoom 1 (every sample read, min/max decimated to the width),
// and a paint of the visible columns at zoom 50 (only the samples under those columns are read, so
// 10^7 samples cost what 10^6 do). Run under xvfb-run: the plot is a real window.
// Target: well under 16 ms per redraw for 10^6 samples.
#include <benchmark/benchmark.h>
#include <wx/app.h>
#include <wx/dcmemory.h>
#include <wx/frame.h>
#include <wx/init.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "plot/wxPlotArea.h"
#include "plot/wxPlotWindow.h"

#include "BenchWx.h"

namespace {

class SampleCurve : public wxPlotCurve {
 public:
  SampleCurve(int n, double rate) : wxPlotCurve(0, -150, 150), m_y(n) {
    for (int i = 0; i < n; ++i)
      m_y[i] = 100 * std::sin(2 * M_PI * i / rate) + 30 * std::sin(2 * M_PI * 37 * i / rate);
    m_length = n;
    m_lastIndex = n - 1;
    SetTimeStep(1.0 / rate);
  }
  double GetY(int i) override { return i >= 0 && i < m_length ? m_y[i] : 0; }

 private:
  std::vector<double> m_y;
};

// A frame with a plot whose area is about 1600 x 400 pixels and one curve of n samples.
struct Plot {
  explicit Plot(int n) {
    frame = new wxFrame(nullptr, wxID_ANY, "bench");
    plot = new wxPlotWindow(frame, false, wxID_ANY, wxPoint(0, 0), wxSize(1662, 460),
                            wxHSCROLL | wxPLOT_X_AXIS | wxPLOT_Y_AXIS);
    plot->SetSize(wxSize(1662, 460));
    plot->Layout();
    const double rate = 1000;
    plot->SetDuration(n / rate);
    plot->AddCurve(new SampleCurve(n, rate));
    plot->SetCursorTime(n / rate / 2);
  }
  ~Plot() {
    plot->DeleteCurve(plot->GetCurve(0));
    delete frame;
  }
  wxFrame* frame;
  wxPlotWindow* plot;
};

void BM_DrawAllZoom1(benchmark::State& state) {
  if (!StartWx("bench_plot")) {
    state.SkipWithError("no display: run under xvfb-run");
    return;
  }
  Plot p(static_cast<int>(state.range(0)));
  wxBitmap bitmap(p.plot->GetClientSize());
  wxMemoryDC dc(bitmap);
  for (auto _ : state) p.plot->DrawAll(dc, true);
  state.counters["area_px"] = p.plot->GetPlotArea()->GetClientSize().x;
}

void BM_PaintColumnsZoom50(benchmark::State& state) {
  if (!StartWx("bench_plot")) {
    state.SkipWithError("no display: run under xvfb-run");
    return;
  }
  Plot p(static_cast<int>(state.range(0)));
  p.plot->SetZoomX(50);
  p.plot->Scroll(p.plot->GetPlotArea()->GetClientSize().x * 25 / 30, 0);  // the middle
  wxPlotArea* area = p.plot->GetPlotArea();
  const int w = area->GetClientSize().x, h = area->GetClientSize().y;
  wxBitmap bitmap(w, h);
  wxMemoryDC dc(bitmap);
  const int viewX = p.plot->GetViewX();
  dc.SetDeviceOrigin(-viewX, 0);
  for (auto _ : state) area->DrawColumns(dc, viewX, w);
  state.counters["view_x"] = viewX;
}

}  // namespace

BENCHMARK(BM_DrawAllZoom1)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PaintColumnsZoom50)->Arg(1000000)->Arg(10000000)->Unit(benchmark::kMillisecond);
