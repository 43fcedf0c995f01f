// Deleting the current curve (the Delete key and its question), other keys passed to the view,
// and swapping the samples of two curves or two markers under one undo state of the view.
#include "MeasureSupport.h"

#include <gtest/gtest.h>

#include "PlotPageSupport.h"
#include "plot/curves/AnalogCurves.h"
#include "plot/curves/MarkerCurve.h"
#include "shape/TrialSettings.h"

using namespace plotpage_test;

namespace {

constexpr long kQuestion = wxYES_NO | wxICON_QUESTION;

// Edit-data mode for the life of the object.
class EditData {
 public:
  explicit EditData(bool on) : previous_(CurrentTrialSettings().useEditData) {
    CurrentTrialSettings().useEditData = on;
  }
  ~EditData() { CurrentTrialSettings().useEditData = previous_; }

 private:
  bool previous_;
};

class CurveDeleteSwap : public PageFixture {
 protected:
  // Main trial: 3 points (mm) over 20 frames at 100 Hz, one channel of 40 samples at 200 Hz.
  void SetUp() override {
    PageFixture::SetUp();
    PageTrial recipe;
    recipe.channels = 1;
    main = Open("main.c3d", recipe);
    ASSERT_NE(main, nullptr);
    frame->Bind(PLOT_CURVE_SELECTED, [this](wxPlotEvent&) { ++selectedEvents; });
  }
  static wxKeyEvent Key(int code) {
    wxKeyEvent event(wxEVT_CHAR);
    event.m_keyCode = code;
    return event;
  }
  // A marker coordinate of the main trial shown in unit, bound to the view.
  MyMarkerCurve* Marker(int point, int unit) {
    auto* curve = new MyMarkerCurve(main, point, 0, 1000, false, 0);
    curve->SetUnit(unit);
    curve->SetCanvas(view);
    return curve;
  }
  MyAnalogCurve* Channel() {
    auto* curve = new MyAnalogCurve(main, 0, 1, 0);
    curve->SetCanvas(view);
    return curve;
  }
  // The stored value of a point coordinate (the trial may be replaced by an undo).
  float Stored(int point, int component, int frame) {
    auto* trial = dynamic_cast<shapeC3D*>(view->GetMainShape())->data;
    return trial->points->Get(point * trial->GetDimension() + component, frame);
  }
  float StoredChannel(int sample) {
    return dynamic_cast<shapeC3D*>(view->GetMainShape())->data->analog->Get(0, sample);
  }

  shapeC3D* main = nullptr;
  int selectedEvents = 0;
};

TEST_F(CurveDeleteSwap, DeleteAsksAndTheSecondRemainingCurveBecomesCurrent) {
  MyPlotC3D* page = MultiPlot(Items({0}), Items({}), 0);  // P0.x, P0.y, P0.z
  page->SetCurrentCurve(page->GetCurve(0));
  selectedEvents = 0;
  ShownMessage shown;
  wxKeyEvent del = Key(127);
  wxTEST_DIALOG(page->OnKey(del), AnswerMessage(wxNO, shown));
  EXPECT_EQ(shown.message, "Delete current curve : P0.x");
  EXPECT_EQ(shown.caption, "Delete");
  EXPECT_EQ(shown.style & kQuestion, kQuestion);
  EXPECT_EQ(Labels(page), (std::vector<std::string>{"P0.x", "P0.y", "P0.z"}));
  EXPECT_EQ(selectedEvents, 0);

  wxTEST_DIALOG(page->OnKey(del), AnswerMessage(wxYES, shown));
  EXPECT_EQ(Labels(page), (std::vector<std::string>{"P0.y", "P0.z"}));
  EXPECT_EQ(page->GetCurrentCurve(), page->GetCurve(1));
  EXPECT_EQ(selectedEvents, 1);
  EXPECT_EQ(view->GetUndoCount(), 0);  // a deletion cannot be undone

  // The last curve: the page is left empty, with no current curve.
  MyPlotC3D* single = MultiPlot(Items({}), Items({1}), 0);
  ASSERT_EQ(single->GetCurveCount(), 1);
  wxTEST_DIALOG(single->DeleteCurrentCurve(), AnswerMessage(wxYES, shown));
  EXPECT_EQ(shown.message, "Delete current curve : C1");
  EXPECT_EQ(single->GetCurveCount(), 0);
  EXPECT_EQ(single->GetCurrentCurve(), nullptr);
  {
    PageDialogHook noDialog;  // no current curve: no question
    single->OnKey(del);
  }
}

TEST_F(CurveDeleteSwap, OtherKeysGoToTheView) {
  MyPlotC3D* page = MultiPlot(Items({0}), Items({}), 0);
  frame->received.clear();
  wxKeyEvent space = Key(WXK_SPACE);
  page->OnKey(space);  // the view's play key
  EXPECT_EQ(frame->received.front(), kCommandPlay);
  EXPECT_EQ(page->GetCurveCount(), 3);
}

TEST_F(CurveDeleteSwap, TwoCurvesOfAnyKindOrSixMarkerCurvesCanBeSwapped) {
  MyPlotC3D* page = MultiPlot(Items({0, 1}), Items({}), 0);
  EXPECT_TRUE(page->CanSwapCurves());
  page->DeleteCurve(page->GetCurve(5));
  EXPECT_FALSE(page->CanSwapCurves());
  page->AddCurve(Channel());
  EXPECT_FALSE(page->CanSwapCurves());  // six, one of them analog
  // Another count swaps nothing and pushes nothing.
  MyPlotC3D* three = MultiPlot(Items({0}), Items({}), 0);
  EXPECT_FALSE(three->CanSwapCurves());
  EXPECT_FALSE(three->SwapCurves());
  EXPECT_EQ(view->GetUndoCount(), 0);

  MyPlotC3D* two = MultiPlot(Items({}), Items({}), 0);  // the placeholder
  two->AddCurve(Channel());
  EXPECT_TRUE(two->CanSwapCurves());
  // The placeholder has nothing to give: nothing moves, but the undo state is there.
  EXPECT_TRUE(two->SwapCurves());
  EXPECT_EQ(view->GetUndoLabel(), "Swap Curves");
  EXPECT_DOUBLE_EQ(static_cast<MyCurve*>(two->GetCurve(1))->GetY(3), 1.5);
}

TEST_F(CurveDeleteSwap, SwappingMarkersExchangesTheirTrialValuesUntilUndone) {
  EditData edit(true);
  MyPlotC3D* page = MultiPlot(Items({0, 1}), Items({}), 0);
  ASSERT_TRUE(page->SwapCurves());
  EXPECT_EQ(view->GetUndoLabel(), "Swap Markers");
  EXPECT_EQ(Labels(page),
            (std::vector<std::string>{"P0.x", "P0.y", "P0.z", "P1.x", "P1.y", "P1.z"}));
  for (int f : {0, 7, 19}) {
    for (int d = 0; d < 3; ++d) {
      EXPECT_FLOAT_EQ(Stored(0, d, f), PointValue(1, f, d));
      EXPECT_FLOAT_EQ(Stored(1, d, f), PointValue(0, f, d));
      EXPECT_FLOAT_EQ(Stored(2, d, f), PointValue(2, f, d));
    }
  }
  ASSERT_TRUE(view->Undo());
  for (int f : {0, 7, 19})
    for (int p = 0; p < 3; ++p)
      for (int d = 0; d < 3; ++d) EXPECT_FLOAT_EQ(Stored(p, d, f), PointValue(p, f, d));
}

TEST_F(CurveDeleteSwap, ASwapMovesTrialValuesAcrossUnitsAndKinds) {
  EditData edit(true);
  MyPlotC3D* page = MarkerPlot(Items({}), 0, false, false);  // no curve
  MyMarkerCurve* metres = Marker(0, 1);
  MyMarkerCurve* millimetres = Marker(1, 1000);
  page->AddCurve(metres);
  page->AddCurve(millimetres);
  ASSERT_TRUE(page->SwapCurves());
  EXPECT_EQ(view->GetUndoLabel(), "Swap Curves");
  for (int f : {0, 7, 19}) {
    EXPECT_FLOAT_EQ(Stored(0, 0, f), PointValue(1, f, 0));
    EXPECT_FLOAT_EQ(Stored(1, 0, f), PointValue(0, f, 0));
    EXPECT_NEAR(metres->GetY(f), PointValue(1, f, 0) / 1000, 1e-6);
    EXPECT_NEAR(millimetres->GetY(f), PointValue(0, f, 0), 1e-3);
  }
  ASSERT_TRUE(view->Undo());
  metres->Reload();  // curves keep their samples until they are loaded again

  // A marker in metres and a channel of twice its length: the channel takes the marker's 20
  // stored values and keeps its other 20; the marker takes the channel's first 20.
  page->DeleteCurve(millimetres);
  MyAnalogCurve* channel = Channel();
  page->AddCurve(channel);
  ASSERT_EQ(channel->GetCount(), 40);
  ASSERT_TRUE(page->SwapCurves());
  for (int f : {1, 7, 19}) EXPECT_FLOAT_EQ(Stored(0, 0, f), ChannelValue(0, f));
  for (int i : {0, 7, 19}) EXPECT_FLOAT_EQ(StoredChannel(i), PointValue(0, i, 0));
  for (int i : {20, 39}) EXPECT_FLOAT_EQ(StoredChannel(i), ChannelValue(0, i));
  ASSERT_TRUE(view->Undo());
  EXPECT_FLOAT_EQ(Stored(0, 0, 7), PointValue(0, 7, 0));
  EXPECT_FLOAT_EQ(StoredChannel(7), ChannelValue(0, 7));
}

}  // namespace
