// The plot window's layout, colours, curve list and title.
#include <wx/sizer.h>
#include <wx/stattext.h>

#include "PlotTestSupport.h"
#include "plot/PlotSettings.h"
#include "plot/wxPlotAxisAreas.h"

namespace {

using PlotWindow = PlotFixture;

// Each row of the table rebuilds the window with one style and checks both directions: a strip
// that was asked for exists with its name and fixed thickness, and one that was not asked for is a
// null pointer, so the geometry is only read behind c.x and c.y.
TEST_F(PlotWindow, StyleBitsAskForTheAxisStrips) {
  const struct {
    long style;
    bool x, y;
  } cases[] = {{0, false, false},
               {wxPLOT_X_AXIS, true, false},
               {wxPLOT_Y_AXIS, false, true},
               {wxPLOT_X_AXIS | wxPLOT_Y_AXIS, true, true}};
  static_assert(wxPLOT_X_AXIS == 4 && wxPLOT_Y_AXIS == 8, "style bits 4 and 8");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.style);
    // SetUp has already made a window, and Make overwrites frame and plot without freeing them, so
    // the old pair must go first.
    Destroy();
    Make(false, c.style);
    EXPECT_EQ(plot->GetPlotArea()->GetName(), "plotarea");
    EXPECT_EQ(plot->GetXAxisArea() != nullptr, c.x);
    EXPECT_EQ(plot->GetYAxisArea() != nullptr, c.y);
    if (c.x) {
      EXPECT_EQ(plot->GetXAxisArea()->GetName(), "plotxaxisarea");
      EXPECT_EQ(plot->GetXAxisArea()->GetSize().y, 40);
      // The strip lies under the area and spans its width.
      EXPECT_EQ(plot->GetXAxisArea()->GetPosition().x, plot->GetPlotArea()->GetPosition().x);
      // GetBottom is the last row inside the rectangle, y + height - 1. An area at y 0 with height
      // 360 ends at row 359, and a strip starting at 360 passes.
      EXPECT_GE(plot->GetXAxisArea()->GetPosition().y, plot->GetPlotArea()->GetRect().GetBottom());
    }
    if (c.y) {
      EXPECT_EQ(plot->GetYAxisArea()->GetName(), "plotyaxisarea");
      EXPECT_EQ(plot->GetYAxisArea()->GetSize().x, 60);
      EXPECT_LT(plot->GetYAxisArea()->GetPosition().x, plot->GetPlotArea()->GetPosition().x);
    }
    // The area fills what the strips leave.
    EXPECT_GT(plot->GetPlotArea()->GetSize().x, 600);
    // Of the 800 x 400 that Make asks for, the strips take 60 columns and 40 rows, leaving at most
    // 740 x 360. The bounds are loose so that borders and gaps do not matter.
    EXPECT_GT(plot->GetPlotArea()->GetSize().y, 250);
  }
}

TEST_F(PlotWindow, ColoursSetOnOneWindowStartTheNext) {
  // A copy, not a reference: the setters below also change the class-wide colours that the next
  // window starts with. Without the restore at the end, later tests in this process would not find
  // the default colours. Only EXPECT checks are used in between, so a failed one still reaches the
  // restore.
  const PlotColours saved = PlotClassColours();
  EXPECT_EQ(plot->GetPlotBackgroundColour(), wxColour(255, 255, 200));
  EXPECT_EQ(plot->GetInvalidColour(), wxColour(196, 196, 196));
  EXPECT_EQ(plot->GetEventColour(), wxColour(128, 128, 128));

  plot->SetPlotBackgroundColour(wxColour(10, 20, 30));
  plot->SetAxisColour(wxColour(1, 2, 3));
  plot->SetLabelColour(wxColour(4, 5, 6));
  plot->SetInvalidColour(wxColour(7, 8, 9));
  plot->SetEventColour(wxColour(11, 12, 13));
  EXPECT_EQ(plot->GetPlotArea()->GetBackgroundColour(), wxColour(10, 20, 30));
  EXPECT_EQ(plot->GetXAxisArea()->GetBackgroundColour(), wxColour(10, 20, 30));

  // The frame is the parent and deletes this window along with itself in Destroy.
  wxPlotWindow* next = new wxPlotWindow(frame, false);
  EXPECT_EQ(next->GetPlotBackgroundColour(), wxColour(10, 20, 30));
  EXPECT_EQ(next->GetAxisColour(), wxColour(1, 2, 3));
  EXPECT_EQ(next->GetLabelColour(), wxColour(4, 5, 6));
  EXPECT_EQ(next->GetInvalidColour(), wxColour(7, 8, 9));
  EXPECT_EQ(next->GetEventColour(), wxColour(11, 12, 13));

  next->SetPlotBackgroundColour(*wxWHITE);
  EXPECT_EQ(plot->GetPlotBackgroundColour(), wxColour(10, 20, 30));  // open windows keep theirs
  PlotClassColours() = saved;
}

TEST_F(PlotWindow, FirstCurveBecomesCurrentWithoutAnEvent) {
  int selected = 0;
  // Bound on the parent frame, so this counts the selection events that travel up from the plot
  // window.
  frame->Bind(PLOT_CURVE_SELECTED, [&](wxPlotEvent&) { ++selected; });
  EXPECT_EQ(plot->GetCurrentCurve(), nullptr);
  TestCurve* a = Add({1, 2, 3});
  EXPECT_EQ(plot->GetCurrentCurve(), a);
  EXPECT_EQ(a->GetPlotWindow(), plot);
  EXPECT_EQ(a->plotBufferCalls, 1);
  TestCurve* b = Add({1, 2});
  EXPECT_EQ(plot->GetCurrentCurve(), a);
  EXPECT_EQ(b->plotBufferCalls, 0);
  EXPECT_EQ(a->plotBufferCalls, 2);  // the current curve publishes its samples again
  EXPECT_EQ(selected, 0);
  EXPECT_EQ(plot->GetCurve(1), b);
  // With two curves the valid indexes are 0 and 1; one past the end and a negative index both give
  // null.
  EXPECT_EQ(plot->GetCurve(2), nullptr);
  EXPECT_EQ(plot->GetCurve(-1), nullptr);
}

TEST_F(PlotWindow, DeletingTheCurrentCurveMakesTheFirstRemainingCurrent) {
  int selected = 0;
  frame->Bind(PLOT_CURVE_SELECTED, [&](wxPlotEvent&) { ++selected; });
  TestCurve* a = Add({1}, 0, 10, "a");
  TestCurve* b = Add({1}, 0, 10, "b");
  TestCurve* c = Add({1}, 0, 10, "c");
  // The middle curve is chosen so that the first remaining curve, a, differs from the one that
  // followed it, c.
  plot->SetCurrentCurve(b);
  EXPECT_EQ(selected, 1);
  plot->DeleteCurve(b);
  EXPECT_EQ(plot->GetCurrentCurve(), a);
  EXPECT_EQ(plot->GetCurveCount(), 2);

  plot->SetCurrentCurve(c);
  plot->DeleteCurve(c);
  EXPECT_EQ(plot->GetCurrentCurve(), a);
  EXPECT_EQ(selected, 2);  // only the explicit SetCurrentCurve calls sent an event

  // Lives on the stack, so DeleteCurve must look a curve up in its list before it frees anything.
  TestCurve stranger({1});
  plot->DeleteCurve(&stranger);  // not listed: ignored, not deleted
  plot->DeleteCurve(nullptr);
  EXPECT_EQ(plot->GetCurveCount(), 1);
  plot->DeleteCurve(a);
  EXPECT_EQ(plot->GetCurrentCurve(), nullptr);
  EXPECT_EQ(plot->GetCurveCount(), 0);
}

TEST_F(PlotWindow, FindCurveMatchesWholeLabelsAndNeverAnEmptyOne) {
  // An unlabelled curve is listed on purpose: the search for an empty label has a candidate and
  // must still return null.
  Add({1}, 0, 10, "");
  TestCurve* knee = Add({1}, 0, 10, "Knee");
  Add({1}, 0, 10, "Knee");
  EXPECT_EQ(plot->FindCurve(""), nullptr);
  EXPECT_EQ(plot->FindCurve("Knee"), knee);  // the first in list order
  EXPECT_EQ(plot->FindCurve("knee"), nullptr);
  EXPECT_EQ(plot->FindCurve("Kne"), nullptr);
}

// A page that removes its curves while being torn down, as the motion plot page does.
class TearingDownPlot : public wxPlotWindow {
 public:
  // The results go into the caller's vector because they are read after the window is gone.
  TearingDownPlot(wxWindow* parent, std::vector<wxPlotCurve*>& currents)
      : wxPlotWindow(parent, false), m_currents(currents) {}
  ~TearingDownPlot() override {
    // Must be set before the loop. Otherwise each deletion of the current curve would make the
    // first remaining one current, and the list would hold two curves before the final null.
    m_destroying = true;
    while (GetCurveCount() > 0) {
      DeleteCurve(GetCurve(0));
      m_currents.push_back(GetCurrentCurve());
    }
  }

 private:
  std::vector<wxPlotCurve*>& m_currents;
};

TEST_F(PlotWindow, WhileDestroyingDeleteCurvePicksNoNewCurrent) {
  std::vector<wxPlotCurve*> currents;
  auto* page = new TearingDownPlot(frame, currents);
  for (int i = 0; i < 3; ++i) page->AddCurve(new TestCurve({1, 2}));
  delete page;
  EXPECT_EQ(currents, std::vector<wxPlotCurve*>(3, nullptr));
}

// The first item of the window's sizer is the column. It holds two items when there is a title row
// above the plot, and one otherwise, which gives null here. The size_t casts are needed because a
// plain 0 would also match the GetItem overloads taking pointers.
wxSizer* TitleRowOf(wxPlotWindow* plot) {
  wxSizer* column = plot->GetSizer()->GetItem(size_t(0))->GetSizer();
  return column->GetItemCount() == 2 ? column->GetItem(size_t(0))->GetSizer() : nullptr;
}

// Each label is followed by a blank, the last one too: "A" and "B" give "A B ".
TEST_F(PlotWindow, TitleFromCurvesEndsWithABlank) {
  Add({1}, 0, 10, "A");
  Add({1}, 0, 10, "B");
  plot->UpdateTitleFromCurves();
  EXPECT_EQ(plot->GetTitle(), "A B ");
  ASSERT_NE(plot->GetTitleControl(), nullptr);
  EXPECT_EQ(plot->GetTitleControl()->GetLabel(), "A B ");
}

TEST_F(PlotWindow, EmptyCurveLabelsKeepTheOldTitleControl) {
  plot->SetTitle("Old");
  wxStaticText* old = plot->GetTitleControl();
  Add({1}, 0, 10, "");
  plot->UpdateTitleFromCurves();
  // Comparing pointers shows that the control was kept, not replaced by one with the same text.
  EXPECT_EQ(plot->GetTitleControl(), old);
  EXPECT_EQ(old->GetLabel(), "Old");
  EXPECT_EQ(plot->GetTitle(), "Old");
}

TEST_F(PlotWindow, TitleIsOneStaticTextAtTheTopOfTheColumn) {
  wxFont font(wxFontInfo(17).Bold());
  plot->SetTitleAndStyle("Knee angle", font, wxColour(200, 0, 0));
  plot->SetTitle("Knee angle");  // a second layout replaces the first
  wxStaticText* title = plot->GetTitleControl();
  ASSERT_NE(title, nullptr);
  EXPECT_EQ(title->GetName(), "staticText");
  // The second SetTitle passed only a text, so size, weight and colour must have been kept from
  // SetTitleAndStyle.
  EXPECT_EQ(title->GetFont().GetPointSize(), 17);
  EXPECT_EQ(title->GetFont().GetWeight(), wxFONTWEIGHT_BOLD);
  EXPECT_EQ(title->GetForegroundColour(), wxColour(200, 0, 0));
  wxSizer* row = TitleRowOf(plot);
  ASSERT_NE(row, nullptr);
  ASSERT_EQ(row->GetItemCount(), 1u);
  EXPECT_EQ(row->GetItem(size_t(0))->GetWindow(), title);
  int texts = 0;
  // Counts children of the window, not sizer items, so a first control that was taken out of the
  // layout but not destroyed would make this 2.
  for (wxWindow* child : plot->GetChildren()) texts += child->GetName() == "staticText";
  EXPECT_EQ(texts, 1);
  EXPECT_LT(title->GetPosition().y, plot->GetPlotArea()->GetPosition().y);

  plot->SetTitle("");
  EXPECT_EQ(plot->GetTitleControl(), nullptr);
  EXPECT_EQ(TitleRowOf(plot), nullptr);
  EXPECT_EQ(wxWindow::FindWindowByName("staticText", plot), nullptr);
}

// A size change must not rebuild the title: a new control asks the toolkit for another layout,
// which sends another size event, without end while the window is shown.
TEST_F(PlotWindow, ResizingKeepsTheTitleControl) {
  plot->SetTitle("Knee angle");
  wxStaticText* title = plot->GetTitleControl();
  ASSERT_NE(title, nullptr);
  plot->SetSize(plot->GetSize() + wxSize(40, 30));
  // The event is also built and processed by hand, so the size handler has run by the time
  // ProcessWindowEvent returns, whatever the toolkit does with the resize of a hidden window.
  wxSizeEvent size(plot->GetSize(), plot->GetId());
  size.SetEventObject(plot);
  plot->ProcessWindowEvent(size);
  EXPECT_EQ(plot->GetTitleControl(), title);
  EXPECT_EQ(title->GetLabel(), "Knee angle");
}

TEST_F(PlotWindow, SelectionAndEventMarksStartEmpty) {
  EXPECT_EQ(plot->GetSelectionStart(), -1);
  EXPECT_EQ(plot->GetSelectionEnd(), -1);
  // Time 0 is a valid selection start, which is why -1 stands for no selection.
  plot->SetSelectionStart(0);
  EXPECT_EQ(plot->GetSelectionStart(), 0);
  plot->SetSelectionEnd(2.5);
  EXPECT_EQ(plot->GetSelectionEnd(), 2.5);
  EXPECT_EQ(plot->GetTimeDisplay(), kPlotTimeSeconds);
  EXPECT_EQ(plot->GetEventTimeStep(), 1.0);
  EXPECT_EQ(plot->GetDuration(), 0);
  EXPECT_EQ(plot->GetZoomX(), 1.0);
  plot->AddEventMark("Foot Strike", 12, "Left");
  plot->AddEventMark("Foot Off", 40, "General");
  // Labels, frames and contexts are parallel lists sharing one index. ASSERT stops the test before
  // the lines below index lists that are too short.
  ASSERT_EQ(plot->GetEventCount(), 2);
  EXPECT_EQ(plot->GetEventLabels()[1], "Foot Off");
  EXPECT_EQ(plot->GetEventFrames()[0], 12);
  EXPECT_EQ(plot->GetEventContexts()[0], "Left");
}

// No fixture is needed: the lookup goes by class name in wx's run-time class table, without a
// window.
TEST(PlotWindowClass, HasClassInformationForDynamicCreation) {
  for (const char* name : {"wxPlotWindow", "wxPlotArea", "wxPlotXAxisArea", "wxPlotYAxisArea"}) {
    const wxClassInfo* info = wxClassInfo::FindClass(name);
    ASSERT_NE(info, nullptr) << name;
    EXPECT_TRUE(info->IsDynamic()) << name;
  }
  ASSERT_NE(wxClassInfo::FindClass("wxPlotCurve"), nullptr);
  // The curve class is registered but cannot be created by name, unlike the four window classes
  // above.
  EXPECT_FALSE(wxClassInfo::FindClass("wxPlotCurve")->IsDynamic());
}

}  // namespace
