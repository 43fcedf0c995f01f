// The Graph properties page: what it shows with and without a plot page and a current curve,
// and what each change does to the plot, its curve and the class-wide options.
#include <wx/propgrid/advprops.h>

#include "PlotSidePagesSupport.h"
#include "plot/PlotSettings.h"

namespace apptest {
namespace {

using GraphProperties = PlotSidePages;

// Compared as a whole vector, so both the names and their order on the page matter: a property
// added, removed or moved there has to be changed here too.
const std::vector<std::string> kGlobal = {
    "Graph Properties",      "locked_cursor",        "plot_use_same_xZoom", "plot_use_same_yZoom",
    "plot_show_point",       "plot_show_grid_x",     "plot_show_grid_y",    "plot_norm",
    "plot_draw_event_label", "plot_draw_event_time", "plot_draw_poly_fast", "DEFAULT_UNIT",
    "Copy_Properties",       "plot_header",          "plot_copy_time",      "plot_copy_events"};
// Expected straight after kGlobal, and only when there is a plot to take the colours from.
const std::vector<std::string> kColours = {
    "Colours",           "bk_color",        "axis_color",  "event_color",   "left_event_color",
    "right_event_color", "gen_event_color", "label_color", "invalid_color", "graph_title"};

// The first list is taken by value, so appending to it leaves the shared constants untouched and
// calls can be nested.
std::vector<std::string> Join(std::vector<std::string> a, const std::vector<std::string>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

TEST_F(GraphProperties, WithoutPlotOnlyTheGlobalOptionsAsCheckBoxes) {
  // These are class-wide statics, so the test sets the values it goes on to read instead of
  // relying on the defaults.
  wxPlotWindow::ShowPoints = true;
  wxPlotWindow::DefaultUnit = 100;
  frame->ShowGraphProperties(nullptr);
  EXPECT_EQ(Names(Graph()), kGlobal);
  EXPECT_TRUE(Graph()->GetPropertyValue("plot_show_point").GetBool());
  // The unit is stored as a factor per metre and shown by name: 100 reads "cm", 1000 "mm" and 1
  // "m".
  EXPECT_EQ(Graph()->GetPropertyValueAsString("DEFAULT_UNIT"), "cm");
  EXPECT_EQ(Graph()->GetPropertyByName("locked_cursor")->GetLabel(), "Locked cursor");
  EXPECT_TRUE(Graph()->GetPropertyByName("plot_header")->GetAttribute("UseCheckbox").GetBool());
  EXPECT_EQ(Graph()->GetPropertyBackgroundColour("plot_norm"), wxColour(255, 255, 200));
  EXPECT_EQ(Graph()->GetPropertyBackgroundColour("plot_copy_time"), wxColour(255, 255, 170));
}

TEST_F(GraphProperties, CurvePartAndUnitFollowTheCurrentCurve) {
  MyPlotC3D* plot = AddPlot("analog");
  ASSERT_EQ(plot->GetCurrentCurve()->GetTypeName(), "analog");
  // No plot is passed, yet the colour and curve parts are expected: the page finds the open plot
  // by itself.
  frame->ShowGraphProperties(nullptr);
  const std::vector<std::string> curve = {"Curve", "curve_label", "startY", "endY",
                                          "curve_colour2"};
  // An analog curve gets no UNIT line; the marker curve below adds one at the end.
  EXPECT_EQ(Names(Graph()), Join(Join(kGlobal, kColours), curve));
  EXPECT_EQ(Graph()->GetPropertyBackgroundColour("bk_color"), wxColour(255, 255, 200));
  EXPECT_EQ(Graph()->GetPropertyBackgroundColour("endY"), wxColour(255, 255, 170));

  wxPlotCurve* marker = nullptr;
  // There is no break, so the last marker curve wins; any of them would do.
  for (int i = 0; i < plot->GetCurveCount(); ++i)
    if (plot->GetCurve(i)->GetTypeName() == "marker") marker = plot->GetCurve(i);
  ASSERT_TRUE(marker);
  // The field is set directly, not through SetUnit, because only the name shown for the unit
  // matters here.
  marker->m_unit = 1000;
  plot->SetCurrentCurve(marker);
  frame->ShowGraphProperties(plot);
  EXPECT_EQ(Names(Graph()), Join(Join(Join(kGlobal, kColours), curve), {"UNIT"}));
  EXPECT_EQ(Graph()->GetPropertyValueAsString("UNIT"), "mm");
  EXPECT_EQ(Graph()->GetPropertyValueAsString("curve_label"), marker->GetLabel());
}

TEST_F(GraphProperties, ChangesReachThePlotTheCurveAndTheClassWideOptions) {
  MyPlotC3D* plot = AddPlot("marker");
  wxPlotCurve* curve = plot->GetCurrentCurve();
  ASSERT_TRUE(curve);
  frame->ShowGraphProperties(nullptr);
  wxPropertyGrid* grid = Graph();

  EXPECT_TRUE(grid->ChangePropertyValue("graph_title", wxString("Knee")));
  EXPECT_EQ(plot->GetTitle(), "Knee");
  EXPECT_EQ(grid->GetPropertyValueAsString("graph_title"), "Knee");

  // The end lies below the start afterwards (50 to -5), and the values are neither swapped nor
  // clamped.
  EXPECT_TRUE(grid->ChangePropertyValue("startY", 50.0));
  EXPECT_TRUE(grid->ChangePropertyValue("endY", -5.0));  // stored as entered
  EXPECT_EQ(curve->m_startY, 50.0);
  EXPECT_EQ(curve->m_endY, -5.0);

  EXPECT_TRUE(grid->ChangePropertyValue("bk_color", WXVARIANT(wxColour(10, 20, 30))));
  EXPECT_EQ(plot->GetPlotBackgroundColour(), wxColour(10, 20, 30));
  // Unlike the background, which is read back from this plot, the event colour is read from the
  // colours shared by the class.
  EXPECT_TRUE(grid->ChangePropertyValue("left_event_color", WXVARIANT(wxColour(1, 2, 3))));
  EXPECT_EQ(PlotClassColours().leftEvent, wxColour(1, 2, 3));

  // Each option starts at the opposite value, so the check cannot pass on one left over from
  // before.
  wxPlotWindow::ShowPoints = false;
  EXPECT_TRUE(grid->ChangePropertyValue("plot_show_point", true));
  EXPECT_TRUE(wxPlotWindow::ShowPoints);
  PlotProgramOptions().copyEvents = false;
  EXPECT_TRUE(grid->ChangePropertyValue("plot_copy_events", true));
  EXPECT_TRUE(PlotProgramOptions().copyEvents);

  // The unit reloads the samples in it.
  curve->SetUnit(1);
  // Read at unit 1 as the reference: a sample of 0.5 must become 500 at unit 1000. A zero sample
  // would pass whether or not it was scaled, hence the assertion.
  const double before = curve->GetY(3);
  ASSERT_NE(before, 0.0);
  EXPECT_TRUE(grid->ChangePropertyValue("UNIT", 1000L));
  EXPECT_EQ(curve->GetUnit(), 1000);
  EXPECT_NEAR(curve->GetY(3), before * 1000, 1e-4);
}

TEST_F(GraphProperties, CurveColourAndDefaultUnitReachTheNextCurve) {
  MyPlotC3D* plot = AddPlot("marker");
  frame->ShowGraphProperties(nullptr);
  // Both the normal and the selected pen must take the colour, or the curve would change colour
  // when selected.
  EXPECT_TRUE(Graph()->ChangePropertyValue("curve_colour2", WXVARIANT(wxColour(200, 0, 100))));
  EXPECT_EQ(plot->GetCurrentCurve()->m_pen.GetColour(), wxColour(200, 0, 100));
  EXPECT_EQ(plot->GetCurrentCurve()->m_penSelected.GetColour(), wxColour(200, 0, 100));
  EXPECT_TRUE(Graph()->ChangePropertyValue("DEFAULT_UNIT", 1000L));
  EXPECT_EQ(wxPlotWindow::DefaultUnit, 1000);

  // Built after the changes and given neither colour nor unit by the test, so both must come from
  // what was chosen on the page.
  wxPlotCurve next(0, 0, 1);
  EXPECT_EQ(next.m_pen.GetColour(), wxColour(200, 0, 100));
  EXPECT_EQ(next.GetUnit(), 1000);
}

TEST_F(GraphProperties, WithoutPlotPageAChangeIsDroppedAndTakenBackOffThePage) {
  // Both start values differ from the ones entered below, which makes a dropped change
  // distinguishable from an applied one.
  wxPlotWindow::ShowPoints = false;
  wxPlotWindow::DefaultUnit = 1;
  frame->ShowGraphProperties(nullptr);
  // The grid itself accepts the entry and returns true, so the return value does not tell whether
  // the option was changed.
  EXPECT_TRUE(Graph()->ChangePropertyValue("plot_show_point", true));
  EXPECT_TRUE(Graph()->ChangePropertyValue("DEFAULT_UNIT", 1000L));
  EXPECT_FALSE(wxPlotWindow::ShowPoints);
  EXPECT_EQ(wxPlotWindow::DefaultUnit, 1);
  // The page must show the old values again, or it would disagree with the options still in force.
  EXPECT_FALSE(Graph()->GetPropertyValue("plot_show_point").GetBool());
  EXPECT_EQ(Graph()->GetPropertyValueAsString("DEFAULT_UNIT"), "m");
}

}  // namespace
}  // namespace apptest
