// The curve's own operations: time lookups and the visible range, the value range, every edit
// with what it needs and the undo state it leaves on the bound view, copy and paste, gap filling
// and the published plot buffer.
#include <wx/clipbrd.h>
#include <wx/dataobj.h>

#include <cmath>
#include <limits>

#include "CurveTestSupport.h"
#include "plot/curves/AnalogCurves.h"
#include "plot/curves/MarkerCurve.h"
#include "plot/curves/XYCurve.h"
#include "plot/PlotGeometry.h"
#include "plot/wxPlotWindow.h"

using namespace curve_test;

namespace {

// Marker 0: x = 10 f + 1 at 100 Hz over 10 frames, plotted in the stored unit.
motionview_test::TrialRecipe LineSpec() {
  motionview_test::TrialRecipe recipe;
  recipe.sample = [](int, int f, int d) { return d == 0 ? 10.0 * f + 1 : 50.0; };
  return recipe;
}

TrialShape LineShape() {
  TrialShape shape;
  shape.frames = 10;
  shape.point = [](int, int f, int d) { return d == 0 ? 10.0 * f + 1 : 50.0; };
  return shape;
}

std::unique_ptr<MyMarkerCurve> LineCurve(shapeC3D* source, myGLCanvas* view = nullptr) {
  auto curve = std::make_unique<MyMarkerCurve>(source, 0, 0, 1, false, 0);
  curve->SetUnit(1);
  curve->SetCanvas(view);
  return curve;
}

TEST(CurveTime, TimesMapToTheNearestVisibleSample) {
  auto source = MakeSource(LineShape());
  auto curve = LineCurve(source.get());
  ASSERT_EQ(curve->GetCount(), 10);
  EXPECT_DOUBLE_EQ(curve->GetTimeStep(), 0.01);
  EXPECT_EQ(curve->GetYAtTime(0.014), 11);
  EXPECT_EQ(curve->GetYAtTime(0.015), 21);
  EXPECT_EQ(curve->GetYAtTime(0.2), 0);
  EXPECT_EQ(curve->GetYAtTime(-0.01), 0);
  EXPECT_EQ(curve->GetXAtTime(0.01), 0);  // a time curve has no X

  // The visible range keeps first < last inside the samples.
  curve->SetFirstIndex(3);
  curve->SetFirstIndex(9);
  curve->SetLastIndex(10);
  curve->SetLastIndex(2);
  EXPECT_EQ(curve->GetFirstIndex(), 3);
  EXPECT_EQ(curve->GetLastIndex(), 9);
  EXPECT_EQ(curve->GetYAtTime(0.02), 0);
  EXPECT_EQ(curve->GetYAtTime(0.03), 31);
  EXPECT_EQ(curve->GetY(2), 21);  // index access ignores the visible range
  EXPECT_EQ(curve->GetY(10), 0);

  // Without a time step no time names a sample, and no edit runs.
  curve->SetTimeStep(0);
  EXPECT_EQ(curve->GetYAtTime(0.05), 0);
  EditData on(true);
  EXPECT_FALSE(curve->MoveValueY(0.05, 0.5, true));
  curve->SetValue(7, 0.01, 0.05);
  curve->FillGap(0.01, 0.05);
  EXPECT_EQ(curve->GetY(5), 51);
}

TEST(CurveTime, RescaleAddsATenthOfTheSpanAndKeepsEmptyRangesFinite) {
  TrialShape shape = LineShape();
  shape.point = [](int p, int f, int d) {
    if (p == 1) return f < 5 ? 0.0 : 7.0;  // gaps, then a constant
    return d == 0 ? 10.0 * f + 1 : 50.0;
  };
  auto source = MakeSource(shape);
  auto line = LineCurve(source.get());
  EXPECT_DOUBLE_EQ(line->m_startY, 1 - 9);
  EXPECT_DOUBLE_EQ(line->m_endY, 91 + 9);
  EXPECT_EQ(line->GetLength(), 10);

  MyMarkerCurve gapped(source.get(), 1, 0, 1, false, 0);
  gapped.SetUnit(1);
  EXPECT_DOUBLE_EQ(gapped.m_startY, 6.5);  // one value: half a unit on each side
  EXPECT_DOUBLE_EQ(gapped.m_endY, 7.5);
  gapped.SetLastIndex(4);  // only gaps visible
  gapped.Rescale(false);
  EXPECT_EQ(gapped.m_startY, -1);
  EXPECT_EQ(gapped.m_endY, 1);
  gapped.Rescale(true);
  EXPECT_EQ(gapped.GetLastIndex(), 9);
  EXPECT_DOUBLE_EQ(gapped.m_endY, 7.5);
}

// A curve over given samples, and one that reads the same curve only sample by sample.
class ArrayCurve : public MyCurve {
 public:
  ArrayCurve(const std::vector<double>& y, bool zeroIsGap) : MyCurve(wxString()) {
    m_zeroIsGap = zeroIsGap;
    AllocateSamples(static_cast<int>(y.size()), false);
    std::copy(y.begin(), y.end(), m_y.begin());
    m_rate = 100;
    Rescale(true);
  }
};
class SampleBySample : public wxPlotCurve {
 public:
  explicit SampleBySample(wxPlotCurve& c) : wxPlotCurve(0, c.m_startY, c.m_endY), of(c) {}
  double GetY(int i) override { return of.GetY(i); }
  wxPlotCurve& of;
};

TEST(CurveRange, DenseSamplesGiveTheRangeAndGroupsOfOnePlainPass) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  std::vector<double> y;
  unsigned state = 7;
  for (int i = 0; i < 1003; ++i) {
    state = state * 1664525u + 1013904223u;
    const double v = (state >> 8) / double(1u << 24) * 20 - 10;
    y.push_back(i % 97 == 5 ? nan : i % 89 == 3 ? -inf : i % 83 == 1 ? 0.0 : i % 79 == 2 ? -0.0 : v);
  }
  y[0] = 0;  // a gap at the start
  for (bool gap : {false, true}) {
    for (int last : {1002, 1001, 1000, 999, 3}) {
      ArrayCurve curve(y, gap);
      curve.SetLastIndex(last);
      curve.SetFirstIndex(1);
      curve.Rescale(false);
      // The range by one plain pass over the finite samples (and not the gaps).
      double low = 1e308, high = -1e308;
      bool found = false;
      for (int i = 1; i <= last; ++i) {
        if (!std::isfinite(y[i]) || (gap && y[i] == 0)) continue;
        low = std::min(low, y[i]);
        high = std::max(high, y[i]);
        found = true;
      }
      const double margin = low == high ? 0.5 : (high - low) / 10;
      EXPECT_DOUBLE_EQ(curve.m_startY, found ? low - margin : -1) << gap << " " << last;
      EXPECT_DOUBLE_EQ(curve.m_endY, found ? high + margin : 1) << gap << " " << last;

      // Decimated groups read in place match those read sample by sample, NaN and all, and
      // up to runs past the last sample.
      curve.SetLastIndex(1002);
      SampleBySample plain(curve);
      for (int n : {6, 7, 8, 13, 64}) {
        for (int i0 : {0, 1, 5}) {
          for (int i1 : {last, 1002, 1010}) {
            EXPECT_EQ(PlotDecimatedPoints(curve, i0, i1, n, 0.37, 300),
                      PlotDecimatedPoints(plain, i0, i1, n, 0.37, 300))
                << n << " " << i0 << " " << i1;
          }
        }
      }
    }
  }
}

TEST(CurveEditing, EachEditNeedsItsConditionsAndPushesItsUndoLabel) {
  ViewWithTrial view(LineSpec());
  ASSERT_TRUE(view.Loaded());
  auto curve = LineCurve(view.Trial(), view.View());
  const int initial = view.UndoCount();
  {
    EditData off(false);
    EXPECT_FALSE(curve->AddOffsetY(0.1, false));
    EXPECT_FALSE(curve->MoveValueY(0.02, 0.1, false));
    EXPECT_EQ(view.UndoCount(), initial);
  }
  EditData on(true);
  EXPECT_FALSE(curve->AddOffsetY(0, false));
  EXPECT_FALSE(curve->AddOffsetX(0.1, false));       // no X samples
  EXPECT_FALSE(curve->MoveValueY(0.5, 0.1, false));  // outside the samples
  EXPECT_EQ(view.UndoCount(), initial);

  struct Step {
    const char* label;
    std::function<void()> edit;
  };
  const double values[3] = {1, 2, 3};
  const Step steps[] = {
      {"Add Offset Y", [&] { EXPECT_TRUE(curve->AddOffsetY(0.1, false)); }},
      {"Set Value Y", [&] { EXPECT_TRUE(curve->MoveValueY(0.02, 0.1, false)); }},
      {"Set Value", [&] { curve->SetValue(5, 0.01, 0.02); }},
      {"Clear data", [&] { curve->SetValue(0, 0.01, 0.02); }},
      {"Fill data", [&] { curve->FillGap(0.01, 0.02); }},
      {"Paste data", [&] { EXPECT_TRUE(curve->PasteData(3, values, true, false)); }},
      {"Cut data", [&] { EXPECT_TRUE(curve->CopyRange(true)); }},
  };
  int count = initial;
  for (const Step& step : steps) {
    SCOPED_TRACE(step.label);
    step.edit();
    EXPECT_EQ(view.UndoCount(), ++count);
    EXPECT_EQ(view.UndoLabel(), step.label);
  }
  // No undo state: a drag's later steps, a paste without undo, a fill from time 0.
  EXPECT_TRUE(curve->MoveValueY(0.02, 0.1, true));
  EXPECT_TRUE(curve->PasteData(3, values, false, false));
  curve->FillGap(0, 0.05);
  curve->FillGap(-1, 0.05);
  EXPECT_EQ(view.UndoCount(), count);
}

TEST(CurveEditing, AnUndoOfTheViewRestoresTheTrialAnEditChanged) {
  ViewWithTrial view(LineSpec());
  ASSERT_TRUE(view.Loaded());
  auto curve = LineCurve(view.Trial(), view.View());
  EditData on(true);
  ASSERT_TRUE(curve->MoveValueY(0.04, 0.5, false));
  EXPECT_NE(view.Trial()->data->points->Get(0, 4), 41);
  EXPECT_TRUE(view.Trial()->IsModified());
  ASSERT_TRUE(view.View()->Undo());
  EXPECT_FLOAT_EQ(view.Trial()->data->points->Get(0, 4), 41);
}

TEST(CurveEditing, SetValueNeverSetsTheLastVisibleSample) {
  auto source = MakeSource(LineShape());
  auto curve = LineCurve(source.get());
  curve->SetValue(3, -1, -1);  // the unset selection: the whole visible range
  for (int i = 0; i < 9; ++i) EXPECT_EQ(curve->GetY(i), 3) << i;
  EXPECT_EQ(curve->GetY(9), 91);
  curve->SetValue(8, 0.05, 0.02);  // either order
  EXPECT_EQ(curve->GetY(1), 3);
  for (int i = 2; i <= 5; ++i) EXPECT_EQ(curve->GetY(i), 8) << i;
  EXPECT_EQ(curve->GetY(6), 3);
  // Edit data is off: the trial keeps its samples.
  EXPECT_EQ(source->data->points->Get(0, 3), 31);
}

TEST(CurveEditing, FillGapRebuildsTheSelectionFromTheVisibleSamples) {
  auto source = MakeSource(LineShape());
  auto curve = LineCurve(source.get());
  curve->SetValue(0, 0.03, 0.04);  // a gap of two samples
  curve->FillGap(0.03, 0.04);
  for (int i = 0; i < 10; ++i) EXPECT_NEAR(curve->GetY(i), 10.0 * i + 1, 1e-9) << i;

  // Indexed from the first visible sample, the selection clamped to it.
  curve->SetFirstIndex(2);
  curve->SetValue(0, 0.05, 0.05);
  curve->FillGap(0.01, 0.06);  // clears 2..6 of the visible 2..9, refilled from 7 and 8 alone
  EXPECT_EQ(curve->GetY(1), 11);
  EXPECT_EQ(curve->GetY(7), 71);
  EXPECT_EQ(curve->GetY(8), 81);
  EXPECT_EQ(curve->GetY(9), 91);
  for (int i = 2; i <= 6; ++i) EXPECT_EQ(curve->GetY(i), 0) << i;  // no valid sample before
}

TEST(CurveEditing, PasteAtTheCursorStopsAtTheLastVisibleSample) {
  ViewWithTrial view(LineSpec());
  ASSERT_TRUE(view.Loaded());
  auto* plot = new wxPlotWindow(view.View()->GetParent(), false);
  auto curve = LineCurve(view.Trial(), view.View());
  curve->SetPlotWindow(plot);
  std::vector<double> values(10);
  for (int i = 0; i < 10; ++i) values[i] = 1000 + i;
  plot->SetCursorTime(0.06);  // three samples before the last
  ASSERT_TRUE(curve->PasteData(10, values.data(), false, true));
  EXPECT_EQ(curve->GetY(5), 51);
  for (int i = 6; i <= 9; ++i) EXPECT_EQ(curve->GetY(i), 1000 + i - 6) << i;
  // A cursor on the first or the last visible sample pastes from the first.
  plot->SetCursorTime(0.09);
  ASSERT_TRUE(curve->PasteData(2, values.data(), false, true));
  EXPECT_EQ(curve->GetY(0), 1000);
  EXPECT_EQ(curve->GetY(1), 1001);
  EXPECT_EQ(curve->GetY(9), 1003);
  EXPECT_FALSE(curve->PasteData(0, values.data(), false, false));
}

TEST(CurveEditing, EditsOfCurvesThatDoNotWriteBackStayInTheCurve) {
  ViewWithTrial view(LineSpec());
  ASSERT_TRUE(view.Loaded());
  MyMarkerCurve velocity(view.Trial(), 0, 0, 1, false, 1);
  MyEmgCurve emg(view.Trial(), 0, 1);  // no analog data: no samples
  velocity.SetCanvas(view.View());
  EXPECT_EQ(emg.GetCount(), 0);
  EXPECT_FALSE(velocity.IsEditable());
  EditData on(true);
  EXPECT_FALSE(velocity.AddOffsetY(0.5, false));
  velocity.SetValue(4, 0.02, 0.04);
  EXPECT_EQ(velocity.GetY(3), 4);
  EXPECT_EQ(view.UndoLabel(), "Set Value");
  EXPECT_EQ(view.Trial()->data->points->Get(0, 3), 31);
  EXPECT_FALSE(view.Trial()->IsModified());

  // An EMG channel of a trial with analog data, edited likewise.
  TrialShape shape;
  shape.channels = 1;
  auto source = MakeSource(shape);
  MyEmgCurve channel(source.get(), 0, 1);
  channel.SetCanvas(view.View());
  channel.SetValue(0, 0.01, 0.02);
  EXPECT_EQ(channel.GetY(2), 0);
  EXPECT_EQ(view.UndoLabel(), "Clear data");
  EXPECT_EQ(source->data->analog->Get(0, 2), 1);
  EXPECT_FALSE(source->IsModified());
}

TEST(CurveEditing, CopyPutsOneValuePerLineOnTheClipboard) {
  TrialShape shape;
  shape.frames = 3;
  const double samples[3] = {0.5, 1e-05, 2};
  shape.point = [&](int, int f, int) { return samples[f]; };
  auto source = MakeSource(shape);
  MyXYCurve curve(source.get(), 0, 0, 0, 1, 1, 0);  // double precision samples
  EXPECT_FALSE(curve.HasClipboardData());
  ASSERT_TRUE(curve.CopyRange(false));
  ASSERT_TRUE(curve.HasClipboardData());
  int count = 0;
  const double* copied = curve.GetClipboardData(&count);
  ASSERT_EQ(count, 3);
  EXPECT_EQ(copied[1], 1e-05);
  ASSERT_TRUE(wxTheClipboard->Open());
  wxTextDataObject text;
  EXPECT_TRUE(wxTheClipboard->GetData(text));
  wxTheClipboard->Close();
  EXPECT_EQ(text.GetText(), "0.5\n1e-05\n2\n");
  curve.FreeClipboardData();
  EXPECT_FALSE(curve.HasClipboardData());
  EXPECT_EQ(curve.GetClipboardData(&count), nullptr);
  EXPECT_EQ(count, 0);
}

TEST(CurveEditing, ThePublishedBufferCarriesTheViewsFrameRange) {
  PlotBufferRecorder recorder;
  auto source = MakeSource(LineShape());
  auto curve = LineCurve(source.get());
  curve->SetFirstIndex(2);
  curve->SetPlotBuffer();
  PlotBuffer& published = Published();
  ASSERT_EQ(published.calls, 1);
  EXPECT_FALSE(published.hadX);
  EXPECT_EQ(published.count, 10);
  EXPECT_EQ(published.y[4], 41);
  EXPECT_EQ(published.first, 2);
  EXPECT_EQ(published.last, 9);

  ViewWithTrial view(LineSpec());
  ASSERT_TRUE(view.Loaded());
  curve->SetCanvas(view.View());
  curve->SetPlotBuffer();
  EXPECT_EQ(published.calls, 2);
  EXPECT_EQ(published.first, 0);
  EXPECT_EQ(published.last, 9);

  MyMarkerCurve empty(source.get(), 5, 0, 1, false, 0);
  empty.SetPlotBuffer();
  EXPECT_EQ(published.calls, 2);
}

}  // namespace
