// What the page leaves on the system clipboard: the statistics of a curve (with their message)
// and the table of all curves, read back in this process. These tests read the clipboard that
// every window on the display shares, so they run alone (see CMakeLists.txt).
#include "MeasureSupport.h"

#include <gtest/gtest.h>
#include <wx/clipbrd.h>
#include <wx/dataobj.h>

#include "PlotPageSupport.h"
#include "plot/ClipboardText.h"
#include "plot/curves/MarkerCurve.h"

using namespace plotpage_test;

namespace {

// Runs the statistics, table copy and curve swap of plot pages and compares the clipboard's text
// with literals. SetUp creates a plain and an XY page without curves and puts "before" on the
// clipboard, so finding that word again shows that nothing was written. Curves are FixedCurve
// objects with given samples, and expected message boxes are answered and recorded by
// AnswerMessage. The copy options outlive a test, so SetUp saves them and TearDown puts them back.
constexpr long kInformation = wxOK | wxICON_INFORMATION;

class PlotClipboard : public PageFixture {
 protected:
  void SetUp() override {
    PageFixture::SetUp();
    savedOptions = PlotProgramOptions();
    page = MarkerPlot(Items({}), 0, false, false);  // no curve at all
    xyPage = MarkerPlot(Items({}), 0, true, false);
    ASSERT_TRUE(PutTextOnClipboard("before"));
  }
  void TearDown() override {
    PlotProgramOptions() = savedOptions;
    PageFixture::TearDown();
  }
  // Opens and closes the clipboard itself, so a test must not call it while holding the clipboard
  // open. Failures come back as text in parentheses, which makes the comparison fail and show the
  // reason.
  static std::string Clipboard() {
    wxTextDataObject text;
    if (!wxTheClipboard->Open()) return "(not opened)";
    const bool read = wxTheClipboard->GetData(text);
    wxTheClipboard->Close();
    return read ? text.GetText().utf8_string() : "(no text)";
  }
  // Returns the curve it was given, so a test can build, add and keep it in one line; the page's
  // DeleteCurve ends the use of that pointer.
  FixedCurve* Add(MyPlotC3D* onPage, FixedCurve* curve) {
    onPage->AddCurve(curve);
    return curve;
  }
  void Options(bool header, bool time, bool events) {
    PlotProgramOptions().copyHeader = header;
    PlotProgramOptions().copyTime = time;
    PlotProgramOptions().copyEvents = events;
  }

  MyPlotC3D* page = nullptr;
  MyPlotC3D* xyPage = nullptr;
  PlotOptions savedOptions;
};

TEST_F(PlotClipboard, StatisticsOfTheVisibleSamplesGoToAMessageAndTheClipboard) {
  struct Case {
    std::vector<double> y;
    double rate;
    bool zeroIsGap;
    const char* message;
    const char* numbers;
  };
  // First case: the squared deviations from 2.5 add up to 5, and 5 / 3 gives 1.667; the median of
  // four samples is the mean of the middle two, (2 + 3) / 2.
  const Case cases[] = {
      {{1, 2, 3, 4},
       1,
       false,
       "MeanY : 2.500,\tSDY : 1.291,\tVarY : 1.667\n"
       "MinY : 1.000,\tMaxY : 4.000,\tMedY : 2.500\n"
       "Mean slope : 1.000,\tMin slope : 1.000,\tMax slope : 1.000\n",
       "2.500\t1.291\t1.667\n1.000\t4.000\t2.500\n1.000\t1.000\t1.000\n"},
      // Three samples: the variance divides by 2; slopes over a step of 0.5 s.
      {{2, 4, 9},
       2,
       false,
       "MeanY : 5.000,\tSDY : 3.606,\tVarY : 13.000\n"
       "MinY : 2.000,\tMaxY : 9.000,\tMedY : 4.000\n"
       "Mean slope : 7.000,\tMin slope : 4.000,\tMax slope : 10.000\n",
       "5.000\t3.606\t13.000\n2.000\t9.000\t4.000\n7.000\t4.000\t10.000\n"},
      // The zero of a marker curve's gap counts as a value.
      {{3, 0, 3, 6},
       1,
       true,
       "MeanY : 3.000,\tSDY : 2.449,\tVarY : 6.000\n"
       "MinY : 0.000,\tMaxY : 6.000,\tMedY : 3.000\n"
       "Mean slope : 1.000,\tMin slope : -3.000,\tMax slope : 3.000\n",
       "3.000\t2.449\t6.000\n0.000\t6.000\t3.000\n1.000\t-3.000\t3.000\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.numbers);
    auto* curve = Add(page, new FixedCurve("L", c.y, c.rate, {}, c.zeroIsGap));
    ShownMessage shown;
    wxTEST_DIALOG(page->ShowStatistics(curve), AnswerMessage(wxOK, shown));
    EXPECT_EQ(shown.message, c.message);
    EXPECT_EQ(shown.caption, "Information");
    // Masked, because the dialog may carry other style bits as well.
    EXPECT_EQ(shown.style & kInformation, kInformation);
    EXPECT_EQ(Clipboard(), c.numbers);
    // Leaves the page without curves for the next case.
    page->DeleteCurve(curve);
  }
}

TEST_F(PlotClipboard, StatisticsOfTwoSamplesOrOfThePlaceholderShowNothing) {
  auto* two = Add(page, new FixedCurve("L", {1, 2, 3, 4, 5}, 1));
  // Five samples, but only indices 1 and 2 are visible: the visible count decides, not the curve's
  // length.
  two->SetFirstIndex(1);
  two->SetLastIndex(2);
  {
    PageDialogHook noDialog;  // any dialog fails the test
    page->ShowStatistics(two);
    page->ShowStatistics(nullptr);
    page->RemovePlaceholders();
    page->DeleteCurve(two);
    page->AddPlaceholder();
    page->ShowStatistics(page->GetCurve(0));
  }
  EXPECT_EQ(Clipboard(), "before");
}

TEST_F(PlotClipboard, AnXYPageAddsTheXLines) {
  // The X values deviate from 27.5 by squares adding up to 875, and 875 / 3 gives 291.667. The
  // slopes stay per second, 1.000 at 1 Hz, although X grows by 10 or 20 per sample, and X gets no
  // slope line.
  auto* curve = Add(xyPage, new FixedCurve("[XY] a b", {1, 2, 3, 4}, 1, {10, 20, 30, 50}));
  ShownMessage shown;
  wxTEST_DIALOG(xyPage->ShowStatistics(curve), AnswerMessage(wxOK, shown));
  EXPECT_EQ(shown.message,
            "MeanY : 2.500,\tSDY : 1.291,\tVarY : 1.667\n"
            "MinY : 1.000,\tMaxY : 4.000,\tMedY : 2.500\n"
            "Mean slope : 1.000,\tMin slope : 1.000,\tMax slope : 1.000\n"
            "MeanX : 27.500,\tSDX : 17.078,\tVarX : 291.667\n"
            "MinX : 10.000,\tMaxX : 50.000,\tMedX : 25.000\n");
  EXPECT_EQ(Clipboard(),
            "2.500\t1.291\t1.667\n1.000\t4.000\t2.500\n1.000\t1.000\t1.000\n"
            "27.500\t17.078\t291.667\n10.000\t50.000\t25.000\n");
}

TEST_F(PlotClipboard, WhenTheClipboardCannotBeOpenedTheMessageStillShows) {
  auto* curve = Add(page, new FixedCurve("L", {1, 2, 3, 4}, 1));
  ASSERT_TRUE(wxTheClipboard->Open());  // held open: the page cannot open it again
  ShownMessage shown;
  wxTEST_DIALOG(page->ShowStatistics(curve), AnswerMessage(wxOK, shown));
  page->CopyToClipboard();
  // Must come before the check below, which opens the clipboard again to read it.
  wxTheClipboard->Close();
  EXPECT_EQ(shown.shown, 1);
  EXPECT_EQ(Clipboard(), "before");
}

TEST_F(PlotClipboard, TheTableFollowsTheCopyOptions) {
  struct Case {
    const char* name;
    bool header, time, events;
    std::vector<std::pair<std::vector<double>, double>> curves;  // samples, rate
    std::vector<int> firstIndex;
    const char* table;
  };
  // Rows pair the curves by position in their visible ranges, not by time. With one rate, the time
  // column follows the first curve: starting at index 1 it reads 0.01, next to the second curve's
  // sample 0. With rates 100 and 50, each curve has its own column starting at 0, so the second
  // curve's index 1 (value 8) stands at 0 and value 9 at 0.02. A curve that has run out leaves a
  // blank as its value. The rate appears in the header only when times are off.
  const Case cases[] = {
      {"header only",
       true,
       false,
       false,
       {{{1, 2, 3}, 100}, {{0.5, 1e-05, 7}, 100}},
       {0, 0},
       "L1(100.0 Hz)\tL2(100.0 Hz)\n1\t0.5\n2\t1e-05\n3\t7"},
      {"no header",
       false,
       false,
       false,
       {{{1, 2, 3}, 100}, {{0.5, 1e-05, 7}, 100}},
       {0, 0},
       "1\t0.5\n2\t1e-05\n3\t7"},
      {"a shorter curve",
       true,
       false,
       false,
       {{{1, 2, 3}, 100}, {{4, 5}, 120}},
       {0, 0},
       "L1(100.0 Hz)\tL2(120.0 Hz)\n1\t4\n2\t5\n3\t "},
      {"one time column for one rate",
       true,
       true,
       false,
       {{{1, 2, 3, 4}, 100}, {{5, 6, 7}, 100}},
       {1, 0},
       "Time (s)\tL1\tL2\n0.01\t2\t5\n0.02\t3\t6\n0.03\t4\t7"},
      {"relative times for other rates",
       true,
       true,
       false,
       {{{1, 2, 3}, 100}, {{7, 8, 9}, 50}},
       {0, 1},
       "Time (s)\tL1\tTime (s)\tL2\n0\t1\t0\t8\n0.01\t2\t0.02\t9\n0.02\t3\t\t "},
      {"events",
       true,
       false,
       true,
       {{{1, 2, 3}, 100}},
       {0},
       "L1(100.0 Hz)\tEvents\n1\t \n2\t HS\n3\t "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new page for each case keeps curves and event marks from piling up, and leaves the
    // fixture's page empty for the check after the loop.
    MyPlotC3D* table = MarkerPlot(Items({}), 0, false, false);
    for (size_t j = 0; j < c.curves.size(); ++j) {
      auto* curve = Add(table, new FixedCurve(wxString::Format("L%zu", j + 1), c.curves[j].first,
                                              c.curves[j].second));
      curve->SetFirstIndex(c.firstIndex[j]);
    }
    // The unlabelled mark leaves only a blank in its row. Of the two marks at position 1, the
    // table shows just the one added first, HS, in the second row.
    table->AddEventMark("", 0, "First Frame");
    table->AddEventMark("HS", 1, "Left");
    table->AddEventMark("TO", 1, "Left");
    Options(c.header, c.time, c.events);
    table->CopyToClipboard();
    EXPECT_EQ(Clipboard(), c.table);
  }
  // Events asked for on a page without event marks: no events column.
  Options(true, false, true);
  Add(page, new FixedCurve("L1", {1, 2}, 100));
  page->CopyToClipboard();
  EXPECT_EQ(Clipboard(), "L1(100.0 Hz)\n1\n2");
  // No curve: the clipboard keeps its text.
  ASSERT_TRUE(PutTextOnClipboard("kept"));
  MarkerPlot(Items({}), 0, false, false)->CopyToClipboard();
  EXPECT_EQ(Clipboard(), "kept");
}

TEST_F(PlotClipboard, ASwapTakesWhatEachRangeHoldsAndLeavesTheLastCopyOnTheClipboard) {
  // The lengths differ on purpose: two values can move each way, so A becomes 4, 5 and keeps its
  // own 3, while B becomes 1, 2.
  auto* a = Add(page, new FixedCurve("A", {1, 2, 3}, 100));
  auto* b = Add(page, new FixedCurve("B", {4, 5}, 100));
  ASSERT_TRUE(page->SwapCurves());
  EXPECT_EQ(std::vector<double>(a->GetYData(), a->GetYData() + 3), (std::vector<double>{4, 5, 3}));
  EXPECT_EQ(std::vector<double>(b->GetYData(), b->GetYData() + 2), (std::vector<double>{1, 2}));
  EXPECT_FALSE(a->HasClipboardData());
  // The swap passes samples through the system clipboard as text, one per line; B's old values are
  // the last ones copied, and they replace "before".
  EXPECT_EQ(Clipboard(), "4\n5\n");
}

}  // namespace
