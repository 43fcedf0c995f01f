// The plot commands of the frame and the drop-down menus of the Plot toolbar: which page each
// command acts on, and which items each menu offers for the selection of the moment.
#include <wx/aui/auibar.h>
#include <wx/grid.h>
#include <wx/menu.h>

#include "FramePlotsSupport.h"
#include "app/frame/CommandIds.h"
#include "app/frame/PlotMenus.h"
#include "plot/SelectedValues.h"

namespace apptest {
namespace {

// Sends the frame's plot commands to real views and plots and checks which of them change, then
// checks the items of the toolbar menus. Command acts on the page selected in book, so a test
// chooses a page first or relies on the one just added. The menu tables need no window:
// NewPlotMenuItems, MultiPlotMenuItems and AddCurveMenuItems turn a PlotSelectionFacts into items,
// and Texts makes these comparable. The last test joins both halves, from a press on a toolbar
// arrow through the menu to the new plot page.
TEST_F(FramePlots, ZoomInActsOnTheSelectedPlotAndSharesItWithThePlotsOfItsView) {
  const std::string path = WriteTrial("zoom.c3d");
  myGLCanvas* canvas = AddCanvas(path);
  myGLCanvas* elsewhere = AddCanvas(WriteTrial("elsewhere.c3d"));
  MyPlotC3D* a = AddMarkerPlot(canvas, 0, path);
  MyPlotC3D* b = AddMarkerPlot(canvas, 1, path);
  MyPlotC3D* c = AddMarkerPlot(elsewhere, 1, scratch + "/elsewhere.c3d");

  // With a view as the selected page the command zooms no plot.
  book->SetSelection(book->GetPageIndex(canvas));
  Command(kIdZoomIn);
  EXPECT_DOUBLE_EQ(a->GetZoomX(), 1);

  // Sharing goes by view: a and b are plots of canvas and both go from 1 to 1.5, while c belongs
  // to elsewhere and stays at 1.
  wxPlotWindow::SameZoomX = true;
  book->SetSelection(book->GetPageIndex(a));
  Command(kIdZoomIn);
  EXPECT_DOUBLE_EQ(a->GetZoomX(), 1.5);
  EXPECT_DOUBLE_EQ(b->GetZoomX(), 1.5);
  EXPECT_DOUBLE_EQ(c->GetZoomX(), 1);
}

// A handle drag in a view reloads the plots of that view only.
TEST_F(FramePlots, MovedMarkersReloadThePlotsOfTheDraggedViewOnly) {
  class DraggedView : public myGLCanvas {
   public:
    using myGLCanvas::myGLCanvas;
    // Calls DragHandle directly with a handle set active, in place of a drag with the mouse.
    void DragOnce() {
      activeHandle = 0;
      DragHandle(1, 0);
    }
  };
  const std::string path = WriteTrial("moved.c3d");
  auto* dragged = new DraggedView(book, wxID_ANY, wxDefaultPosition, wxSize(160, 120));
  dragged->ShowButtons(false);
  dragged->SetMainFrame(frame);
  ASSERT_TRUE(dragged->LoadShapeAndMotion(path, 0));
  book->AddPage(dragged, "dragged", true);
  // Both views load the same file, so a difference between their plots comes from the drag and not
  // from the data.
  myGLCanvas* still = AddCanvas(path);
  MyPlotC3D* moving = AddMarkerPlot(dragged, 0, path);
  MyPlotC3D* kept = AddMarkerPlot(still, 0, path);
  // The same sample changed in both trials behind the plots' backs (millimetres, plotted in
  // metres).
  Trial(dragged)->data->points->Set(0, 0, 555);
  Trial(still)->data->points->Set(0, 0, 555);
  dragged->DragOnce();
  EXPECT_NEAR(moving->GetCurve(0)->GetY(0), 0.555, 1e-6);
  // Its trial was changed as well, so a reload would give 0.555 here too; the old value shows that
  // there was none.
  EXPECT_NEAR(kept->GetCurve(0)->GetY(0), TrialPoint(0, 0, 0) / 1000, 1e-6);
}

TEST_F(FramePlots, AddValueWithAViewSelectedStillRebuildsTheValuesGrid) {
  AddCanvas(WriteTrial("values.c3d"));
  // SelectedValues hands out a shared list by reference, so its content is put back at the end.
  const wxArrayString saved = SelectedValues();
  SelectedValues().Clear();
  SelectedValues().Add("1.5\t2.5");
  Command(kIdAddValue);
  // No plot is selected, so no value joins the list. The grid is still filled from the entry put
  // in above, split at the tab, with 2.5 in column 1.
  EXPECT_EQ(SelectedValues().size(), 1u);
  EXPECT_EQ(frame->GetValuesGrid()->GetCellValue(0, 1), "2.5");
  SelectedValues() = saved;
}

TEST_F(FramePlots, NextSourceStepsAMarkerPlotAndOnlyRewritesTheTextOfAnXYPlot) {
  const std::string path = WriteTrial("next.c3d");
  myGLCanvas* canvas = AddCanvas(path);
  MyPlotC3D* plot = AddMarkerPlot(canvas, 2, path);
  // The plot starts at marker 2: one step on gives P3, two steps back give P1.
  Command(kIdPlotNext);
  EXPECT_EQ(Labels(plot).front(), "P3.x");
  Command(kIdPlotPrevious);
  Command(kIdPlotPrevious);
  EXPECT_EQ(Labels(plot).front(), "P1.x");

  MyPlotC3D* xy = AddMarkerPlot(canvas, 0, path, true);
  const std::vector<std::string> before = Labels(xy);
  // Without this text a field that the command left alone could pass, if it already held the
  // cursor's text.
  frame->m_plotValuesText->SetValue("stale");
  Command(kIdPlotNext);
  EXPECT_EQ(Labels(xy), before);
  EXPECT_EQ(ValuesText(), xy->GetCursorText().utf8_string());
}

TEST_F(FramePlots, EmgCurvesJoinOnlyWhenNoPointIsSelected) {
  const std::string path = WriteTrial("emg.c3d", {}, 2);
  myGLCanvas* canvas = AddCanvas(path);
  MyPlotC3D* plot = AddMarkerPlot(canvas, 0, path);
  const wxDataViewItem point = AddItem(0, 1, path);
  const wxDataViewItem c1 = AddItem(2, 0, path), c2 = AddItem(2, 1, path);
  // One point among the channels is enough for nothing to be added: the plot keeps its 3 curves.
  // With the channels alone each adds one, 3 + 2 = 5, and the last has index 4.
  Select({point, c1, c2});
  Command(kIdAddEmgCurve);
  EXPECT_EQ(plot->GetCurveCount(), 3);
  Select({c1, c2});
  Command(kIdAddEmgCurve);
  ASSERT_EQ(plot->GetCurveCount(), 5);
  EXPECT_EQ(plot->GetCurve(4)->GetTypeName(), "emg");
}

// ---- The drop-down menus ----

struct MenuCase {
  const char* name;
  int tool;  // 6866, 6874 or 6888
  PlotSelectionFacts facts;
  std::vector<std::string> items;  // "-" a separator
};

std::vector<std::string> Texts(const PlotMenuItems& items) {
  std::vector<std::string> texts;
  for (const PlotMenuItem& item : items)
    texts.push_back(item.id == 0 ? "-" : item.label.utf8_string());
  return texts;
}

PlotSelectionFacts Markers(int n) {
  PlotSelectionFacts facts;
  facts.markers = n;
  return facts;
}

PlotSelectionFacts Tree(int points, int channels) {
  PlotSelectionFacts facts;
  facts.points = points;
  facts.channels = channels;
  return facts;
}

TEST(PlotDropDownMenus, ContentFollowsTheSelection) {
  // A joint counts only with its results: this one falls back to the menu for its 2 markers. The
  // same facts with jointResults set get the joint's own menu, and the markers no longer matter.
  PlotSelectionFacts jointWithoutResults = Markers(2);
  jointWithoutResults.joints = 1;
  jointWithoutResults.segmentKinematics = true;
  jointWithoutResults.jointName = "Knee";
  PlotSelectionFacts joint = jointWithoutResults;
  joint.jointResults = true;
  PlotSelectionFacts com;
  com.segments = 1;
  com.comAlone = true;
  com.segmentKinematics = true;
  com.segmentName = "CoM";
  // Starts as a copy of com, so comAlone has to be cleared along with the new count and name.
  PlotSelectionFacts twoSegments = com;
  twoSegments.segments = 2;
  twoSegments.comAlone = false;
  twoSegments.segmentName = "Foot - Thigh";
  PlotSelectionFacts threeSegments;  // a count above two is taken as none
  threeSegments.segments = 0;
  threeSegments.segmentKinematics = true;

  const std::vector<std::string> orders = {"Position", "Velocity", "Acceleration"};
  // In the marker menu 2 and 3 markers have items of their own, while 1 and 5 get the plain three.
  // In the multi and add menus EMG is offered for channels alone and goes once a point is selected
  // with them; Distance comes for 2 points in the add menu only.
  const MenuCase cases[] = {
      {"3 markers", 6866, Markers(3), {"Angle", "Angle velocity", "Angle acceleration"}},
      {"2 markers",
       6866,
       Markers(2),
       {"Distance", "Relative velocity", "Relative acceleration", "-", "Angle", "Angle velocity",
        "Angle acceleration"}},
      {"1 marker", 6866, Markers(1), orders},
      {"5 markers", 6866, Markers(5), orders},
      {"joint without results, 2 markers",
       6866,
       jointWithoutResults,
       {"Distance", "Relative velocity", "Relative acceleration", "-", "Angle", "Angle velocity",
        "Angle acceleration"}},
      {"joint",
       6866,
       joint,
       {"Position (Knee)", "Velocity (Knee)", "Acceleration (Knee)", "-", "Angular Position (Knee)",
        "Angular Velocity (Knee)", "Angular Acceleration (Knee)", "-", "Force (Knee)",
        "Torque (Knee)", "-", "Joint Power (Knee)", "Muscular Power (Knee)"}},
      {"the CoM alone",
       6866,
       com,
       {"Position (CoM)", "Velocity (CoM)", "Acceleration (CoM)", "-", "Force (CoM)", "-",
        "Linear Kinematic Energy (CoM)"}},
      {"two segments",
       6866,
       twoSegments,
       {"Relative Position (Foot - Thigh)", "Relative Velocity (Foot - Thigh)",
        "Relative Acceleration (Foot - Thigh)", "-", "Relative Angular Position (Foot - Thigh)",
        "Relative Angular Velocity (Foot - Thigh)",
        "Relative Angular Acceleration (Foot - Thigh)"}},
      {"3 segments", 6866, threeSegments, {}},
      {"nothing", 6866, PlotSelectionFacts(), {}},
      {"channels only, multi",
       6874,
       Tree(0, 2),
       {"Position", "Velocity", "Acceleration", "-", "EMG"}},
      {"channels only, add",
       6888,
       Tree(0, 1),
       {"Position", "Velocity", "Acceleration", "-", "EMG"}},
      {"a point and channels, multi", 6874, Tree(1, 2), orders},
      {"a point and channels, add", 6888, Tree(1, 2), orders},
      {"2 points, multi", 6874, Tree(2, 0), orders},
      {"2 points, add",
       6888,
       Tree(2, 0),
       {"Position", "Velocity", "Acceleration", "-", "Distance"}},
  };
  for (const MenuCase& c : cases) {
    SCOPED_TRACE(c.name);
    const PlotMenuItems items = c.tool == 6866   ? NewPlotMenuItems(c.facts)
                                : c.tool == 6874 ? MultiPlotMenuItems(c.facts)
                                                 : AddCurveMenuItems(c.facts);
    EXPECT_EQ(Texts(items), c.items);
  }
}

TEST(PlotDropDownMenus, ModelCommandsPlotTheirQuantity) {
  // Entry i belongs to command 6963 + i, so 6963 gives 3 and 6969 gives 0. The 27 entries are the
  // numbers 0 to 26, each once; 6962 and 6990 lie just outside the range and give -1.
  const int codes[] = {3,  4,  5,  9,  10, 11, 0,  1,  2,  6,  7,  8,  12, 13,
                       14, 15, 16, 17, 19, 21, 18, 20, 22, 23, 24, 25, 26};
  for (int i = 0; i < 27; ++i) EXPECT_EQ(ModelQuantityOfCommand(6963 + i), codes[i]) << i;
  EXPECT_EQ(ModelQuantityOfCommand(6962), -1);
  EXPECT_EQ(ModelQuantityOfCommand(6990), -1);
}

// The arrow of the marker-plot tool reads the view's selection, shows its menu under the tool,
// and the item chosen there makes the plot.
TEST_F(FramePlots, ArrowPressShowsTheMenuUnderTheToolAndItsChoiceMakesThePlot) {
  myGLCanvas* canvas = AddCanvas(WriteTrial("arrow.c3d"));
  // false starts a new selection and true adds to it. SelectMarker counts from 1 and the labels
  // from 0, so 1, 2 and 4 are P0, P1 and P3 in the title at the end.
  canvas->SelectMarker(1, false, false, wxString());
  canvas->SelectMarker(2, true, false, wxString());
  canvas->SelectMarker(4, true, false, wxString());
  std::vector<std::string> shown;
  bool sticky = false;
  wxPoint at;
  const PlotMenuPopup saved = PlotMenuPopupPrompt();
  // Stands in for the popup, which would wait for a user: it notes the items and the tool's state
  // while the menu would be open, then sends the first item's event. That event is handled before
  // the lambda returns, so the plot exists once the press has been processed.
  PlotMenuPopupPrompt() = [&](wxWindow* window, wxMenu* menu, const wxPoint& point) {
    for (wxMenuItem* item : menu->GetMenuItems())
      shown.push_back(item->IsSeparator() ? "-" : item->GetItemLabelText().utf8_string());
    sticky = frame->m_tbPlot->GetToolSticky(kIdNewMarkerPlot);
    at = point;
    wxCommandEvent chosen(wxEVT_MENU, menu->GetMenuItems()[0]->GetId());
    window->ProcessWindowEvent(chosen);
  };
  wxAuiToolBarEvent press(wxEVT_AUITOOLBAR_TOOL_DROPDOWN, kIdNewMarkerPlot);
  press.SetEventObject(frame->m_tbPlot);
  press.SetDropDownClicked(true);
  frame->ProcessWindowEvent(press);
  // The lambda refers to locals of this test, so it must not stay installed after the test.
  PlotMenuPopupPrompt() = saved;

  EXPECT_EQ(shown, (std::vector<std::string>{"Angle", "Angle velocity", "Angle acceleration"}));
  EXPECT_TRUE(sticky);
  EXPECT_FALSE(frame->m_tbPlot->GetToolSticky(kIdNewMarkerPlot));
  const wxRect tool = frame->m_tbPlot->GetToolRect(kIdNewMarkerPlot);
  // The point is in the frame's coordinates and the tool's rectangle in the toolbar's, so both are
  // turned into screen coordinates to be compared.
  EXPECT_EQ(frame->ClientToScreen(at),
            frame->m_tbPlot->ClientToScreen(wxPoint(tool.x, tool.GetBottom())));
  ASSERT_EQ(book->GetPageCount(), 2u);
  EXPECT_EQ(PlotPage(1)->GetTitle(), "Angle [P0-P1,P0-P3]");
}

}  // namespace
}  // namespace apptest
