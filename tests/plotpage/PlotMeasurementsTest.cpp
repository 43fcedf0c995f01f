// The page's picked values and cursor texts: names, fields and the forms of the numbers, with
// every expected text written out here.
#include "MeasureSupport.h"

#include <gtest/gtest.h>

#include <clocale>

#include "PlotPageSupport.h"
#include "plot/SelectedValues.h"

using namespace plotpage_test;

namespace {

class PlotMeasurements : public PageFixture {
 protected:
  void SetUp() override {
    PageFixture::SetUp();
    SelectedValues().Clear();
    walk = Open("walk 01.c3d");
    ASSERT_NE(walk, nullptr);
    page = MarkerPlot(Items({}), 0, false, false);  // no curve at all
    xyPage = MarkerPlot(Items({}), 0, true, false);
  }
  void TearDown() override {
    SelectedValues().Clear();
    PageFixture::TearDown();
  }
  // Samples i / 8 at 100 Hz, 200 of them, labelled "R knee", from the trial "walk 01".
  FixedCurve* Knee(MyPlotC3D* onPage) {
    std::vector<double> y(200);
    for (int i = 0; i < 200; ++i) y[i] = i / 8.0;
    auto* curve = new FixedCurve("R knee", y, 100);
    curve->SetSource(walk);
    onPage->AddCurve(curve);
    return curve;
  }
  static std::vector<std::string> Lines() {
    std::vector<std::string> lines;
    for (const wxString& line : SelectedValues()) lines.push_back(line.utf8_string());
    return lines;
  }

  shapeC3D* walk = nullptr;
  MyPlotC3D* page = nullptr;
  MyPlotC3D* xyPage = nullptr;
};

TEST_F(PlotMeasurements, PickedValuesCollectOnTheLastLineUntilANewLineStarts) {
  FixedCurve* knee = Knee(page);
  page->SetCursorTime(1.23);  // sample 123
  page->AddValue(knee);
  EXPECT_EQ(Lines(), std::vector<std::string>{"walk_01.R_knee\t1.230\t15.375"});
  page->SetCursorTime(0.5);
  page->AddValue(knee);
  EXPECT_EQ(Lines(),
            std::vector<std::string>{"walk_01.R_knee\t1.230\t15.375\twalk_01.R_knee\t0.500\t6.25"});
  page->NewValueLine(knee);
  page->SetCursorTime(0.014);  // rounds to sample 1
  page->AddValue(knee);
  EXPECT_EQ(Lines(),
            (std::vector<std::string>{"walk_01.R_knee\t1.230\t15.375\twalk_01.R_knee\t0.500\t6.25",
                                      "walk_01.R_knee\t0.014\t0.125"}));

  // An XY curve gives time, X and Y.
  auto* xy = new FixedCurve("[XY] a b", {1, 2, 3}, 100, {0.25, 1e-7, 4});
  xy->SetSource(walk);
  xyPage->AddCurve(xy);
  page->NewValueLine(knee);
  xyPage->SetCursorTime(0.01);
  xyPage->AddValue(xy);
  EXPECT_EQ(Lines().back(), "walk_01.[XY]_a_b\t0.010\t1e-07\t2");
}

TEST_F(PlotMeasurements, ACursorOutsideTheVisibleRangeOnlyStartsTheFirstLine) {
  FixedCurve* knee = Knee(page);
  knee->SetFirstIndex(10);
  knee->SetLastIndex(20);
  for (double t : {0.09, 0.21, -1.0}) {
    SCOPED_TRACE(t);
    SelectedValues().Clear();
    page->SetCursorTime(t);
    page->AddValue(knee);
    EXPECT_EQ(Lines(), std::vector<std::string>{""});
    page->AddValue(knee);  // a list with lines is left as it is
    EXPECT_EQ(Lines(), std::vector<std::string>{""});
  }
  // No source (the placeholder's case) or no curve: nothing at all.
  SelectedValues().Clear();
  knee->SetSource(nullptr);
  page->SetCursorTime(0.15);
  page->AddValue(knee);
  page->AddValue(nullptr);
  EXPECT_TRUE(Lines().empty());
}

TEST_F(PlotMeasurements, CursorTextsShowTheViewsTimeAndTheValueByTheCurvesSpan) {
  view->currentTime = 0.05;
  EXPECT_EQ(page->GetCursorText(), "");  // no current curve
  page->AddPlaceholder();
  EXPECT_EQ(page->GetCursorText(), "0.050 (s)");
  page->RemovePlaceholders();

  auto* curve = new FixedCurve("L", std::vector<double>(10, 0.0), 100);
  page->AddCurve(curve);
  page->SetCurrentCurve(curve);
  auto* unlabelled = new FixedCurve("", std::vector<double>(10, 0.0), 100);
  page->AddCurve(unlabelled);
  struct Case {
    double value, span;
    const char* current;
    const char* other;
  };
  const Case cases[] = {
      {2.5, 1, "[L] 0.050 (s)  2.500", "0.050 (s)  2.500"},
      {0.00012345, 0.005, "[L] 0.050 (s)  0.00012345", "0.050 (s)  0.00012345"},
      {0.00012345, 0.01, "[L] 0.050 (s)  0.000", "0.050 (s)  0.000"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.current);
    for (FixedCurve* k : {curve, unlabelled}) {
      k->m_startY = 0;
      k->m_endY = -c.span;  // the span's sign does not count
      const_cast<double*>(k->GetYData())[5] = c.value;
    }
    EXPECT_EQ(page->GetCursorText(), c.current);
    EXPECT_EQ(page->GetCursorText(), c.current);  // rebuilt, not appended
    EXPECT_EQ(page->GetCurveCursorText(unlabelled), c.other);
    EXPECT_EQ(page->GetCurveCursorText(unlabelled), c.other);
    EXPECT_EQ(page->GetCurveCursorText(curve), c.current);
  }
  EXPECT_EQ(page->GetCurveCursorText(nullptr), "");

  // XY: up to a span of 0.01 the value in "%g" form, X always with three decimals.
  auto* xy = new FixedCurve("[XY] a b", std::vector<double>(10, 0.00012345), 100,
                            std::vector<double>(10, 1.5));
  xyPage->AddCurve(xy);
  xy->m_startY = 0;
  xy->m_endY = 0.01;
  EXPECT_EQ(xyPage->GetCursorText(), "[[XY] a b] 0.050 (s) 1.500 0.00012345");
  xy->m_endY = 0.0101;
  EXPECT_EQ(xyPage->GetCursorText(), "[[XY] a b] 0.050 (s) 1.500 0.000");
}

TEST_F(PlotMeasurements, NumbersKeepTheirDotUnderALocaleWithADecimalComma) {
  const std::string previous = setlocale(LC_NUMERIC, nullptr);
  if (!setlocale(LC_NUMERIC, "de_DE.utf8")) GTEST_SKIP() << "no de_DE.utf8 locale here";
  FixedCurve* knee = Knee(page);
  view->currentTime = 0.05;
  page->SetCursorTime(1.23);
  page->AddValue(knee);
  const wxString text = page->GetCursorText();
  setlocale(LC_NUMERIC, previous.c_str());
  EXPECT_EQ(Lines(), std::vector<std::string>{"walk_01.R_knee\t1.230\t15.375"});
  EXPECT_EQ(text, "[R knee] 0.050 (s)  0.625");
}

}  // namespace
