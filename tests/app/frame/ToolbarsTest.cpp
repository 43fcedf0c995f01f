// The nine toolbars: their panes, tools and controls, and where they dock by the screen's width.
#include <wx/aui/auibar.h>
#include <wx/dcclient.h>
#include <wx/dcmemory.h>
#include <wx/display.h>
#include <wx/slider.h>
#include <wx/textctrl.h>

#include <map>

#include "AppTestSupport.h"
#include "app/frame/CommandIds.h"
#include "app/frame/ToolbarLayout.h"

namespace apptest {
namespace {

// The bands, outermost first within each side: "top 10: tbFile tbEdit" ...
std::vector<std::string> Bands(const std::vector<ToolbarPlace>& places) {
  // The key is side then layer, and the descending order puts true before false, so the bottom
  // bands come out ahead of the top ones and layer 10 ahead of layer 2 and layer 1.
  std::map<std::pair<bool, int>, std::string, std::greater<>> bands;
  // Names join a band in the order the places are listed, so a test on the text also pins the
  // order of toolbars within a band. The space put before each name also separates the first one
  // from the colon, as in "top 1: tbScipt tbHelp".
  for (const ToolbarPlace& place : places)
    bands[{place.bottom, place.layer}] += std::string(" ") + place.name;
  std::vector<std::string> out;
  for (const auto& [key, names] : bands)
    out.push_back((key.first ? "bottom " : "top ") + std::to_string(key.second) + ":" + names);
  return out;
}

// The limit is inclusive: 1440 still gives the narrow layout and 1441 is the first wide one. Only
// tbModel and tbPlot change bands, from layer 2 up to layer 10, where they stand between tbEdit
// and tbGraph.
TEST(ToolbarLayout, NarrowScreensUpTo1440GetThreeTopBandsWiderOnesTwo) {
  EXPECT_EQ(Bands(ToolbarPlaces(1440)),
            (std::vector<std::string>{"bottom 10: tbPlay tbTime",
                                      "top 10: tbFile tbEdit tbGraph", "top 2: tbModel tbPlot",
                                      "top 1: tbScipt tbHelp"}));
  EXPECT_EQ(Bands(ToolbarPlaces(1441)),
            (std::vector<std::string>{"bottom 10: tbPlay tbTime",
                                      "top 10: tbFile tbEdit tbModel tbPlot tbGraph",
                                      "top 1: tbScipt tbHelp"}));
  // Widths far from the limit must give the same bands as the width right beside it on their side.
  EXPECT_EQ(Bands(ToolbarPlaces(800)), Bands(ToolbarPlaces(1440)));
  EXPECT_EQ(Bands(ToolbarPlaces(2560)), Bands(ToolbarPlaces(1441)));
}

// The time box grows by what its text lacks, the slider narrows by as much down to its least.
TEST(ToolbarLayout, TheTimeBoxTakesWhatItLacksFromTheSlider) {
  // Needed is the width the text asks for; box and slider are the widths before fitting, and
  // widths holds what must come back. In each row box and slider together keep their sum: 150 +
  // 341 is 491, and so are 230 + 261 and 341 + 150.
  struct Case {
    int needed, box, slider;
    TimeBarWidths widths;
  } const cases[] = {
      {120, 150, 341, {150, 341, true}},   // room enough: nothing moves, a box never narrows
      {230, 150, 341, {230, 261, true}},   // 80 more from the slider
      {500, 150, 341, {341, 150, false}},  // the slider at its least, the text still cut
      {200, 150, 150, {150, 150, false}},  // nothing left to give
  };
  for (const Case& c : cases) {
    // Traced for a needed width of 500: the box lacks 350, but a slider of 341 can give only 191
    // before it reaches 150. The box therefore ends at 150 + 191 = 341, and fits is false because
    // 341 is still short of 500.
    const TimeBarWidths w = FitTimeBox(c.needed, c.box, c.slider);
    // The needed width differs in every row, so printing it is enough to tell which row failed.
    EXPECT_EQ(w.box, c.widths.box) << c.needed;
    EXPECT_EQ(w.slider, c.widths.slider) << c.needed;
    EXPECT_EQ(w.fits, c.widths.fits) << c.needed;
  }
}

// One expected toolbar item. A separator or control row is checked only for its kind or its
// window, so its other fields are not compared; a picture left at wxDefaultSize means that the
// tool must have a picture of whatever size.
struct ToolRow {
  int id;  // 0: separator, -1: control
  // Must not be null, even for separators and controls, because the trace text in ExpectTools
  // appends it to a std::string before the kind of row is looked at.
  const char* label;
  const char* tooltip;
  wxSize picture = wxDefaultSize;
  bool dropDown = false;
};
const ToolRow kSep{0, "", ""};
const wxSize k16(16, 16), k16x15(16, 15), k20(20, 20), k20x18(20, 18);

// Compares a toolbar with its rows, item by item and in order. A failed ASSERT leaves only this
// helper, so the calling test goes on to its next toolbar.
void ExpectTools(wxAuiToolBar* bar, const std::vector<ToolRow>& rows, const char* name) {
  ASSERT_TRUE(bar) << name;
  // The docking manager hands the pane's gripper to the toolbar.
  EXPECT_EQ(bar->GetWindowStyleFlag() & ~wxBORDER_MASK,
            static_cast<long>(wxAUI_TB_OVERFLOW | wxAUI_TB_GRIPPER))
      << name;
  // The counts must agree before the loop, which uses the row index to fetch the item from the
  // toolbar and then dereferences it.
  ASSERT_EQ(bar->GetToolCount(), static_cast<int>(rows.size())) << name;
  for (size_t i = 0; i < rows.size(); ++i) {
    SCOPED_TRACE(std::string(name) + " tool " + std::to_string(i) + " " + rows[i].label);
    wxAuiToolBarItem* tool = bar->FindToolByIndex(i);
    const ToolRow& row = rows[i];
    if (row.id == 0) {
      EXPECT_EQ(tool->GetKind(), wxITEM_SEPARATOR);
      continue;
    }
    // Here it is enough that the item holds some window; which control it is gets checked by index
    // at the end of the panes test.
    if (row.id == -1) {
      EXPECT_NE(tool->GetWindow(), nullptr);
      continue;
    }
    EXPECT_EQ(tool->GetKind(), wxITEM_NORMAL);
    EXPECT_EQ(tool->GetId(), row.id);
    EXPECT_EQ(tool->GetLabel(), row.label);
    EXPECT_EQ(tool->GetShortHelp(), row.tooltip);
    EXPECT_EQ(tool->HasDropDown(), row.dropDown);
    const wxBitmapBundle& picture = tool->GetBitmapBundle();
    // Asserted because the size is read from the picture next; a tool without one ends the check
    // of this toolbar, and its later rows are not looked at.
    ASSERT_TRUE(picture.IsOk());
    if (row.picture != wxDefaultSize) {
      EXPECT_EQ(picture.GetDefaultSize(), row.picture);
    }
  }
}

// The columns of a picture holding pixels much darker than its background: the first and the
// last, or -1 -1 for none.
std::pair<int, int> InkedColumns(const wxImage& image, int margin) {
  // Both ends stay at -1 until a dark pixel is found, so callers can tell an empty picture by
  // testing first alone. The margin is left out on all four sides.
  std::pair<int, int> inked{-1, -1};
  for (int x = margin; x < image.GetWidth() - margin; ++x)
    for (int y = margin; y < image.GetHeight() - margin; ++y)
      if (image.GetRed(x, y) + image.GetGreen(x, y) + image.GetBlue(x, y) < 3 * 110) {
        // Dark means that the three channels sum to less than 330: a grey of 109 gives 327 and
        // counts, a grey of 110 gives 330 and does not. One such pixel settles the column, and
        // since x only rises, the last column to get here is the right end.
        if (inked.first < 0) inked.first = x;
        inked.second = x;
        break;
      }
  return inked;
}

// The speed box shows the widest speed whole: its text takes as many columns on the screen as
// the same text drawn alone in the box's font (a box too narrow scrolls or cuts it).
TEST_F(FrameTest, TheSpeedBoxShowsItsWidestTextWhole) {
  MakeFrame();
  // The test reads real pixels back from the window, so the frame has to be on the screen.
  frame->Show();
  wxTextCtrl* box = frame->m_speedText;
  const wxString widest = "16.00x ";
  box->SetValue(widest);
  // Brings the start of the text into view, so that any part that does not fit is missing at the
  // right end.
  box->SetInsertionPoint(0);
  // Lets the pending size and paint events run before the pixels are copied; Update then paints
  // whatever is still invalid.
  for (int i = 0; i < 20; ++i) wxYield();
  box->Update();
  const wxSize size = box->GetClientSize();
  wxBitmap shown(size);
  {
    wxClientDC screen(box);
    // The inner scope ends the memory DC, which releases the bitmap before ConvertToImage reads
    // it.
    wxMemoryDC copy(shown);
    copy.Blit(0, 0, size.x, size.y, &screen, 0, 0);
  }
  // Twice the width of the box, so that text too wide for the box can still be drawn whole for
  // comparison.
  wxBitmap alone(size.x * 2, size.y);
  {
    wxMemoryDC dc(alone);
    // A new bitmap has undefined content; without this clearing, leftover dark pixels could count
    // as ink.
    dc.SetBackground(*wxWHITE_BRUSH);
    dc.Clear();
    dc.SetFont(box->GetFont());
    dc.SetTextForeground(*wxBLACK);
    // The position need not match the one in the box, because only the distance between first and
    // last inked column is compared.
    dc.DrawText(widest, 10, 2);
  }
  // The margin of 3 keeps the edge of the box from counting as text; the bitmap drawn alone has no
  // edge and needs no margin.
  const std::pair<int, int> onScreen = InkedColumns(shown.ConvertToImage(), 3);
  const std::pair<int, int> drawn = InkedColumns(alone.ConvertToImage(), 0);
  // Needed because a picture without ink has a span of 0: if neither held any, the comparison
  // below would read 0 >= -1 and pass.
  ASSERT_GE(drawn.first, 0);
  ASSERT_GE(onScreen.first, 0) << "no text seen in the box";
  // Allows one column less than the text drawn alone: ink from 10 to 49 is a span of 39, so the
  // box must show at least 38. The message adds 1 to turn each span into a number of columns.
  EXPECT_GE(onScreen.second - onScreen.first, drawn.second - drawn.first - 1)
      << "the box shows " << onScreen.second - onScreen.first + 1 << " columns of "
      << drawn.second - drawn.first + 1;
}

TEST_F(FrameTest, ToolbarPanesCarryTheirToolsAndControlsInOrder) {
  MakeFrame();
  // The expected layout follows the display the test runs on, so one run covers either the narrow
  // or the wide one; the ToolbarLayout tests cover both.
  const int screenWidth = wxDisplay().GetGeometry().GetWidth();
  // Keyed by pane name exactly as ToolbarPlaces spells it, tbScipt included; a name not found here
  // makes bars.at throw.
  const std::map<std::string, std::pair<wxAuiToolBar*, std::string>> bars = {
      {"tbFile", {frame->m_tbFile, "File Toolbar"}},
      {"tbEdit", {frame->m_tbEdit, "Edit Toolbar"}},
      {"tbModel", {frame->m_tbModel, "Model Toolbar"}},
      {"tbPlot", {frame->m_tbPlot, "Plot Toolbar"}},
      {"tbGraph", {frame->m_tbGraph, "Graph Toolbar"}},
      {"tbScipt", {frame->m_tbScript, "Script Toolbar"}},
      {"tbHelp", {frame->m_tbHelp, "Help Toolbar"}},
      {"tbPlay", {frame->m_tbPlay, "Play Toolbar"}},
      {"tbTime", {frame->m_tbTime, "Time Toolbar"}}};
  std::vector<std::string> added;
  const wxAuiPaneInfoArray& panes = frame->GetAuiManager().GetAllPanes();
  // Collects every toolbar pane the manager holds, in its own order, including one that
  // ToolbarPlaces does not list.
  for (size_t i = 0; i < panes.GetCount(); ++i)
    if (panes[i].IsToolbar()) added.push_back(panes[i].name.utf8_string());
  std::vector<std::string> expected;
  for (const ToolbarPlace& place : ToolbarPlaces(screenWidth)) {
    SCOPED_TRACE(place.name);
    expected.push_back(place.name);
    const wxAuiPaneInfo& pane = frame->GetAuiManager().GetPane(place.name);
    // For an unknown name the manager returns a null pane rather than failing, so this has to be
    // settled before its fields are compared.
    ASSERT_TRUE(pane.IsOk());
    EXPECT_EQ(pane.window, bars.at(place.name).first);
    EXPECT_EQ(pane.caption, bars.at(place.name).second);
    EXPECT_FALSE(pane.IsResizable());
    EXPECT_FALSE(pane.IsLeftDockable());
    EXPECT_FALSE(pane.IsRightDockable());
    EXPECT_TRUE(pane.IsTopDockable());
    EXPECT_TRUE(pane.IsBottomDockable());
    EXPECT_TRUE(pane.IsShown());
    EXPECT_EQ(pane.dock_direction, place.bottom ? wxAUI_DOCK_BOTTOM : wxAUI_DOCK_TOP);
    EXPECT_EQ(pane.dock_layer, place.layer);
  }
  // Compares order as well as names, so a missing, extra or misplaced toolbar pane fails here.
  EXPECT_EQ(added, expected);

  ExpectTools(frame->m_tbFile,
              {{wxID_OPEN, "Open Motion File", "Open Motion File", k16},
               kSep,
               {wxID_SAVE, "Save", "Save", k16},
               {wxID_SAVEAS, "Save as...", "Save as...", k16x15},
               kSep,
               {wxID_ABOUT, "About", "About"}},
              "File");
  ExpectTools(frame->m_tbHelp,
              {{kIdMotionHelp, "Varodyn Help", "Open Motion Help File", k16},
               {kIdModelHelp, "Help on modelling ", "Open Model help File", k16},
               {kIdZeltHelp, "Zelt Help", "Open Zelt Help File", k16},
               kSep,
               {kIdHtmlHome, "Main page", "Goto to the main help page", k16},
               {kIdHtmlBack, "Previous Page", "Goto to the previous page", k16x15},
               {kIdHtmlForward, "Next Page", "Goto to the next page", k16x15}},
              "Help");
  ExpectTools(frame->m_tbPlay,
              {{kIdPlayBackward, "Play Backward", "Play Backward", k16},
               {kIdPlay, "Play animation forward", "Play animation forward", k16},
               {kIdStop, "Stop animation", "Stop animation", k16},
               kSep,
               {kIdFirstFrame, "First Frame", "First Frame", k16},
               {kIdLastFrame, "Last Frame", "Last Frame", k16},
               kSep,
               {kIdPreviousFrame, "Previous Frame", "Previous Frame", k16},
               {kIdNextFrame, "Next Frame", "Next Frame", k16}},
              "Play");
  ExpectTools(frame->m_tbEdit,
              {{kIdUndoChanges, "Undo changes", "Undo last changes", wxSize(22, 22)},
               kSep,
               {kIdSetFirstFrame, "Set First Frame", "Set First Frame", k16},
               {kIdSetLastFrame, "Set Last Frame", "Set Last Frame", k16},
               {kIdResetFirstLastFrame, "Reset First and LastFrame", "Reset first and last Frame"}},
              "Edit");
  // Fixes only the pattern of controls and separators: controls at 0, 1, 3 and 5, separators at 2
  // and 4. The checks by index further down rely on it.
  ExpectTools(frame->m_tbTime, {{-1, "", ""}, {-1, "", ""}, kSep, {-1, "", ""}, kSep, {-1, "", ""}},
              "Time");
  ExpectTools(
      frame->m_tbScript,
      {{kIdOpenScript, "Open script file", "Open script file", k16},
       {kIdSaveScript, "Save script file", "save current script file", k16},
       {kIdSaveScriptAs, "Save script file as...", "save current script file as...", k16x15},
       {kIdNewZeltScript, "New script file", "New script file", k16},
       kSep,
       {kIdCompileScript, "Compile script file", "Compile script file", k20},
       {kIdRunScript, "Run script file", "Run script file", k16}},
      "Script");
  // The first three tools carry a drop-down arrow and the others must not. Separators count as
  // items, which puts the closing control at index 10.
  ExpectTools(frame->m_tbPlot,
              {{kIdNewMarkerPlot, "New marker plot", "Create a new marker plot window", k16, true},
               {kIdNewMultiPlot, "New plot multi", "Create a new multi-plot window", k20x18, true},
               {kIdAddCurve, "Add curve to the current plot",
                "Add curve to the current plot window", k20x18, true},
               {kIdDeleteCurves, "Delete curve from the current plot",
                "Delete curve from the current plot window", k20x18},
               {kIdSelectPreviousCurve, "Select previous curve", "Select previous curve", k16},
               {kIdSelectNextCurve, "Select next curve", "Select next curve", k16},
               {kIdPlotPrevious, "Previous marker", "Plot previous marker position", k16x15},
               {kIdPlotNext, "Next plot", "Plot next marker position", k16x15},
               kSep,
               {kIdResetPlot, "Reset plot", "Reset Plot", wxSize(24, 24)},
               {-1, "", ""}},
              "Plot");
  ExpectTools(
      frame->m_tbGraph,
      {{kIdEnlarge, "Enlarge", "Enlarge", k20},
       {kIdShrink, "Shrink", "Shrink", k20},
       kSep,
       {kIdMoveUp, "Move Up", "Move Up", k20x18},
       {kIdMoveDown, "Move Down", "Move Down", k20x18},
       kSep,
       {kIdZoomIn, "Zoom In", "Zoom In", k20x18},
       {kIdZoomOut, "Zoom out", "Zoom out", k20x18},
       {kIdResetZoom, "Reset Zoom", "Reset Zoom", k20x18},
       kSep,
       {kIdAutoScale, "Auto scale", "Auto scale", wxSize(12, 22)},
       {kIdSameScale, "Same scale", "Same scale", k20x18},
       {kIdSameScaleAndOffset, "Same scales and offsets", "Same scales and offsets", wxSize(6, 22)},
       kSep,
       {kIdSimpleStats, "Simple stats", "Simple stats", k20x18},
       {kIdAddValue, "Add Value", "Add selected value to the cursor file", k20x18},
       {kIdNewValueLine, "New Line (cursor file)", "New Line (cursor file)", k20x18}},
      "Graph");
  ExpectTools(
      frame->m_tbModel,
      {{kIdAddSegment, "Create a body segment",
        "Create a body segment and add to the current model", k20},
       kSep,
       {kIdAddFirstJoint, "Create first joint",
        "Create the first joint (contact) and add to the current model", k20},
       {kIdAddJoint, "Create a joint",
        "Create joint between two segments and add to the current model", k20},
       {kIdAddLastJoint, "Create last joint", "Create the last and add to the current model", k20},
       {kIdAddNode, "Create Node", "Create node between joints and body", k20},
       kSep,
       {kIdLoadModel, "Open model", "Open and apply a biomechanical model", k20},
       {kIdSaveModel, "Save current model", "Save current model", k20},
       {kIdRunModel, "Run current model", "Run and update current model", k16}},
      "Model");

  // The Time toolbar's controls, in order, and the plot values at the end of the Plot toolbar.
  wxAuiToolBar* time = frame->m_tbTime;
  EXPECT_EQ(time->FindToolByIndex(0)->GetWindow(), frame->m_speedText);
  EXPECT_EQ(time->FindToolByIndex(1)->GetWindow(), frame->m_speedSlider);
  EXPECT_EQ(time->FindToolByIndex(3)->GetWindow(), frame->m_timeText);
  EXPECT_EQ(time->FindToolByIndex(3)->GetLabel(), "Time and frame code");
  EXPECT_EQ(time->FindToolByIndex(5)->GetWindow(), frame->m_timeSlider);
  EXPECT_EQ(frame->m_speedText->GetId(), kIdSpeedText);
  // The same format before a trial as after one and after every move of the speed slider.
  EXPECT_EQ(frame->m_speedText->GetValue(), "1.00x ");
  EXPECT_EQ(time->FindToolByIndex(1)->GetMinSize(), wxSize(100, 30));
  EXPECT_EQ(frame->m_speedText->GetToolTipText(), "Play back speed value");
  EXPECT_EQ(frame->m_speedSlider->GetId(), kIdSpeedSlider);
  // Position 4 on a slider from 1 to 8 is the start position that goes with the text "1.00x "
  // checked above.
  EXPECT_EQ(frame->m_speedSlider->GetValue(), 4);
  EXPECT_EQ(frame->m_speedSlider->GetMin(), 1);
  EXPECT_EQ(frame->m_speedSlider->GetMax(), 8);
  EXPECT_EQ(frame->m_speedSlider->GetToolTipText(), "Play back speed");
  EXPECT_EQ(frame->m_timeText->GetId(), kIdTimeText);
  EXPECT_EQ(time->FindToolByIndex(3)->GetMinSize().x, 150);
  EXPECT_FALSE(frame->m_timeText->IsEditable());
  EXPECT_EQ(frame->m_timeSlider->GetId(), kIdTimeSlider);
  EXPECT_EQ(frame->m_timeSlider->GetValue(), 0);
  EXPECT_EQ(frame->m_timeSlider->GetMax(), 100);
  // Sizes as asked for: a toolbar narrower than its content may squeeze what it shows.
  EXPECT_EQ(time->FindToolByIndex(5)->GetMinSize(), wxSize(screenWidth / 3, 30));
  EXPECT_EQ(frame->m_tbPlot->FindToolByIndex(10)->GetWindow(), frame->m_plotValuesText);
  EXPECT_EQ(frame->m_tbPlot->FindToolByIndex(10)->GetMinSize().x, 250);
  EXPECT_FALSE(frame->m_plotValuesText->IsEditable());
}

}  // namespace
}  // namespace apptest
