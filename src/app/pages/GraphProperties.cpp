// The Graph properties page: the plot widget's class-wide options, the copy options, and the
// colours, title and current curve of one plot page, every change applied at once.
#include <wx/propgrid/advprops.h>
#include <wx/propgrid/propgrid.h>
#include <wx/propgrid/props.h>

#include "app/frame/MyFrame.h"
#include "app/settings/PropertyValues.h"
#include "plot/PlotSettings.h"
#include "plot/page/MyPlotC3D.h"
#include "plot/wxPlotCurve.h"

namespace {

// Shows and edits plot settings of three scopes on one page: options shared by all plots, colours
// and title of one plot, and its current curve. Two tables tie each boolean option's name to the
// variable it controls, and both the page and the change handler use them. ShowGraphProperties
// builds the page from the live values; OnGraphPropertyChanged passes an edit to ApplyToPlot and
// redraws. Without a selected plot the options are still listed, but an edit of one is put back.
const wxColour kGraphBackground(255, 255, 200);
const wxColour kCopyBackground(255, 255, 170);

// The pointer leads to the live variable, so reading or writing through it needs no further code
// per option. The tables last until the program ends, so what they point to must last as long.
struct BoolOption {
  const char* name;
  const char* label;
  bool* value;
};

// The boolean options of "Graph Properties", in page order ("DEFAULT_UNIT" follows them).
const std::vector<BoolOption>& GraphOptions() {
  // Built on the first call, not at program start, so PlotProgramOptions is not needed during
  // static initialisation. A row added here is shown, looked up and stored without other changes.
  static const std::vector<BoolOption> options = {
      {"locked_cursor", "Locked cursor", &wxPlotWindow::CursorLocked},
      {"plot_use_same_xZoom", "Use same time scale", &wxPlotWindow::SameZoomX},
      {"plot_use_same_yZoom", "Use same data scale", &wxPlotWindow::SameZoomY},
      {"plot_show_point", "Show points", &wxPlotWindow::ShowPoints},
      {"plot_show_grid_x", "Show Grid X", &wxPlotWindow::ShowGridX},
      {"plot_show_grid_y", "Show Grid Y", &wxPlotWindow::ShowGridY},
      {"plot_norm", "Draw vector norm", &PlotProgramOptions().calcNorm},
      {"plot_draw_event_label", "Draw Event label", &wxPlotWindow::DrawEventLabels},
      {"plot_draw_event_time", "Draw Event Time", &wxPlotWindow::DrawEventTimes},
      {"plot_draw_poly_fast", "Use Fast Draw", &wxPlotWindow::FastPolyDraw},
  };
  return options;
}

const std::vector<BoolOption>& CopyOptions() {
  static const std::vector<BoolOption> options = {
      {"plot_header", "Use Header", &PlotProgramOptions().copyHeader},
      {"plot_copy_time", "Copy Time", &PlotProgramOptions().copyTime},
      {"plot_copy_events", "Copy Events", &PlotProgramOptions().copyEvents},
  };
  return options;
}

// Null means the name is not a boolean option. Both tables are searched and the first match wins,
// so a name must be unique across the two.
bool* FindOption(const wxString& name) {
  for (const auto* list : {&GraphOptions(), &CopyOptions()})
    for (const BoolOption& option : *list)
      if (name == option.name) return option.value;
  return nullptr;
}

void AppendOptions(wxPropertyGrid* grid, const std::vector<BoolOption>& options) {
  // The value is copied into the property here; a variable changed elsewhere shows up when the
  // page is next built.
  for (const BoolOption& option : options)
    grid->Append(new wxBoolProperty(wxGetTranslation(option.label), option.name, *option.value));
}

// Each choice carries the number of units in a metre, not its position: picking "cm" stores 100. A
// unit passed in should therefore be 1, 100 or 1000.
wxEnumProperty* UnitProperty(const wxString& label, const wxString& name, int unit) {
  wxPGChoices choices;
  choices.Add("m", 1);
  choices.Add("cm", 100);
  choices.Add("mm", 1000);
  return ChoiceProperty(label, name, choices, unit);
}

// Decides whether the page offers a unit for the curve; for other types the "UNIT" property is
// left out.
bool HasUnit(wxPlotCurve* curve) {
  const wxString type = curve->GetTypeName();
  return type == "marker" || type == "XYmarker" || type == "distance";
}

// The left, right and general event colours are read from the shared class colours, the other five
// from this plot. ApplyToPlot writes each to the same place, so the three shared ones are not tied
// to the plot on the page.
void AppendPlot(wxPropertyGrid* grid, MyPlotC3D* plot) {
  grid->Append(new wxPropertyCategory(_("Colours"), "Colours"));
  const PlotColours& shared = PlotClassColours();
  const std::pair<const char*, const char*> names[] = {{"bk_color", "Background Colour"},
                                                       {"axis_color", "Axis Colour"},
                                                       {"event_color", "Event Colour"},
                                                       {"left_event_color", "Left Event Colour"},
                                                       {"right_event_color", "Right Event Colour"},
                                                       {"gen_event_color", "Gen. Event Colour"},
                                                       {"label_color", "Label Colour"},
                                                       {"invalid_color", "Invalid Colour"}};
  // Must keep the order of names: entry i is the colour shown under name i. The loop runs to the
  // length of names, so a missing colour here would be read past the end.
  const wxColour colours[] = {plot->GetPlotBackgroundColour(),
                              plot->GetAxisColour(),
                              plot->GetEventColour(),
                              shared.leftEvent,
                              shared.rightEvent,
                              shared.generalEvent,
                              plot->GetLabelColour(),
                              plot->GetInvalidColour()};
  for (size_t i = 0; i < std::size(names); ++i)
    grid->Append(
        new wxColourProperty(wxGetTranslation(names[i].second), names[i].first, colours[i]));
  grid->SetPropertyBackgroundColour("Colours", kGraphBackground);
  grid->Append(new wxStringProperty(_("Title"), "graph_title", plot->GetTitle()));

  wxPlotCurve* curve = plot->GetCurrentCurve();
  // Without a current curve the page ends at the title, which is why the curve's properties come
  // last.
  if (!curve) return;
  grid->Append(new wxPropertyCategory(_("Curve"), "Curve"));
  grid->Append(new wxStringProperty(_("Label"), "curve_label", curve->GetLabel()));
  grid->Append(new wxFloatProperty(_("Start Y"), "startY", curve->m_startY));
  grid->Append(new wxFloatProperty(_("End Y"), "endY", curve->m_endY));
  grid->Append(new wxColourProperty(_("Curve Colour"), "curve_colour2", curve->m_pen.GetColour()));
  grid->SetPropertyBackgroundColour("Curve", kCopyBackground);
  if (HasUnit(curve)) grid->Append(UnitProperty(_("Unit"), "UNIT", curve->GetUnit()));
}

// A change to the plot, its current curve or the class-wide options; other names do nothing.
void ApplyToPlot(MyPlotC3D* plot, const wxString& name, const wxVariant& value) {
  PlotColours& shared = PlotClassColours();
  if (name == "bk_color") {
    plot->SetPlotBackgroundColour(ColourOf(value));
    plot->Refresh(true);
  } else if (name == "axis_color") {
    plot->SetAxisColour(ColourOf(value));
  } else if (name == "event_color") {
    plot->SetEventColour(ColourOf(value));
  } else if (name == "left_event_color") {
    shared.leftEvent = ColourOf(value);
  } else if (name == "right_event_color") {
    shared.rightEvent = ColourOf(value);
  } else if (name == "gen_event_color") {
    shared.generalEvent = ColourOf(value);
  } else if (name == "label_color") {
    plot->SetLabelColour(ColourOf(value));
  } else if (name == "invalid_color") {
    plot->SetInvalidColour(ColourOf(value));
  } else if (name == "graph_title") {
    plot->SetTitle(value.GetString());
  } else if (name == "DEFAULT_UNIT") {
    wxPlotWindow::DefaultUnit = static_cast<int>(value.GetLong());
  } else if (bool* option = FindOption(name)) {
    *option = value.GetBool();
  } else {
    // Whatever is left can only concern the curve. With no current curve the edit is dropped, as
    // is any name not tested below.
    wxPlotCurve* curve = plot->GetCurrentCurve();
    if (!curve) return;
    if (name == "curve_colour2") {
      const wxColour colour = ColourOf(value);
      curve->m_pen.SetColour(colour);
      // Both pens get the colour, so the curve does not change hue between its normal and selected
      // state. The shared curve colour follows as well.
      curve->m_penSelected.SetColour(colour);
      shared.curve = colour;
    } else if (name == "curve_label") {
      curve->SetLabel(value.GetString());
    } else if (name == "startY") {
      curve->m_startY = value.GetDouble();
    } else if (name == "endY") {
      curve->m_endY = value.GetDouble();
    } else if (name == "UNIT") {
      curve->SetUnit(static_cast<int>(value.GetLong()));
    }
  }
}

}  // namespace

void MyFrame::RefreshGraphProperties() {
  // Null stands for the selected plot, so this rebuilds the page for whichever one that is now.
  ShowGraphProperties(nullptr);
}

void MyFrame::ShowGraphProperties(MyPlotC3D* plot) {
  if (!m_graphGrid) return;
  wxPropertyGrid* grid = m_graphGrid;
  grid->Freeze();
  grid->Clear();
  grid->Append(new wxPropertyCategory(_("Graph Properties"), "Graph Properties"));
  AppendOptions(grid, GraphOptions());
  grid->Append(UnitProperty(_("Default Unit"), "DEFAULT_UNIT", wxPlotWindow::DefaultUnit));
  grid->Append(new wxPropertyCategory(_("Copy Properties"), "Copy_Properties"));
  AppendOptions(grid, CopyOptions());
  // A plot passed in takes precedence over the selection. If neither exists, the page holds the
  // shared graph and copy options alone.
  if (!plot) plot = GetSelectedPlot();
  if (plot) AppendPlot(grid, plot);
  grid->SetPropertyBackgroundColour("Graph Properties", kGraphBackground);
  grid->SetPropertyBackgroundColour("Copy_Properties", kCopyBackground);
  grid->SetPropertyAttributeAll(wxPG_BOOL_USE_CHECKBOX, true);
  grid->Thaw();
}

void MyFrame::OnGraphPropertyChanged(wxPropertyGridEvent& event) {
  wxPGProperty* property = event.GetProperty();
  if (!property) return;
  const wxString name = property->GetName().AfterLast('.');
  // An edit is applied to the plot selected at the moment it arrives.
  MyPlotC3D* plot = GetSelectedPlot();
  if (!plot) {
    // Nothing is stored without a plot page: the page goes back to the value in effect.
    if (bool* option = FindOption(name))
      m_graphGrid->SetPropertyValue(property, *option);
    else if (name == "DEFAULT_UNIT")
      m_graphGrid->SetPropertyValue(property, static_cast<long>(wxPlotWindow::DefaultUnit));
    // The title, colour and curve properties need no restoring here, because the page has them
    // just when it was built with a plot.
    return;
  }
  ApplyToPlot(plot, name, event.GetValue());
  // Runs after every kind of edit, so the branches in ApplyToPlot that merely store a value need
  // no redraw of their own.
  plot->RefreshAll();
}
