// The Calc properties page: the processing settings of the pipeline, shown and written back one
// value at a time. The new values take effect at the pipeline's next Apply.
#include <wx/propgrid/advprops.h>
#include <wx/propgrid/propgrid.h>
#include <wx/propgrid/props.h>

#include "app/frame/MyFrame.h"
#include "app/settings/PropertyValues.h"
#include "plot/commands/ProcessingSettings.h"
#include "app/settings/FittedSpinEditor.h"

namespace {

// Shows the processing settings as grid properties and writes each accepted edit straight into the
// same settings object. CreateCalcProperties reads CurrentProcessingSettings and names every
// property after the field it shows; OnCalcPropertyChanged matches that name to find the field to
// store into. These strings are the sole link between the two halves, so a name changed on one
// side alone leaves its setting unsaved, with no error.
const wxColour kCalcBackground(255, 255, 170);

// The texts get the values 0, 1, 2 and so on in list order, so the order is part of the stored
// setting: with "Euler", "Trapeze", "Simpson", an int_type of 2 selects "Simpson". A text inserted
// in the middle would shift the meaning of the values after it. The label is translated, but the
// name is not, as the change handler compares it.
wxEnumProperty* Choice(const char* label, const char* name,
                       std::initializer_list<const char*> texts, int value) {
  wxPGChoices choices;
  int index = 0;
  for (const char* text : texts) choices.Add(wxGetTranslation(text), index++);
  return ChoiceProperty(wxGetTranslation(label), name, choices, value);
}

wxPGProperty* Integer(const char* label, const char* name, int value) {
  return new wxIntProperty(wxGetTranslation(label), name, value);
}

wxPGProperty* Float(const char* label, const char* name, double value) {
  return new wxFloatProperty(wxGetTranslation(label), name, value);
}

wxPGProperty* Bool(const char* label, const char* name, bool value) {
  return new wxBoolProperty(wxGetTranslation(label), name, value);
}

}  // namespace

void MyFrame::CreateCalcProperties() {
  if (!m_calcGrid) return;
  wxPropertyGrid* grid = m_calcGrid;
  const ProcessingSettings& s = CurrentProcessingSettings();
  // Painting is held back until Thaw, so a return added between the two would leave the grid
  // frozen.
  grid->Freeze();
  grid->Clear();
  grid->Append(new wxPropertyCategory(_("Calc. Properties"), "Calc"));
  grid->Append(Choice("Differentiate", "diff_type",
                      {"Cubic spline", "Interpolate 5", "Interpolate 3", "Stirlin 5"},
                      s.diff_type));
  grid->Append(Integer("Diff ordrer", "diff_order", s.diff_order));
  grid->Append(Choice("Integrate", "int_type", {"Euler", "Trapeze", "Simpson"}, s.int_type));
  grid->Append(Integer("Integrate ordrer", "int_order", s.int_order));
  grid->Append(Choice("Filter type", "filter_type",
                      {"Moving average", "Butterworth", "Damped Butterworth"}, s.filter_type));
  grid->Append(Float("Cutt off frequency", "cutt_off", s.cutt_off));
  grid->Append(Float("Scale Factor", "scale", s.scale));
  grid->Append(Float("Offset", "offset", s.offset));
  grid->Append(Bool("Use Base Line", "base_line", s.base_line));
  grid->Append(Float("Max Gap (%)", "gap", s.gap));
  grid->Append(Bool("Apply to all curves", "all_curve", s.all_curve));
  grid->Append(Bool("Apply to all markers", "all_marker", s.all_marker));
  grid->Append(Bool("Apply to all analogs", "all_analog", s.all_analog));
  grid->Append(Bool("Apply to all force plates", "all_force", s.all_force));
  for (const char* name : {"diff_order", "int_order", "gap"})
    grid->SetPropertyEditor(name, FittedSpinEditor());
  grid->SetPropertyBackgroundColour("Calc", kCalcBackground);
  // Reaches just the properties already in the grid, so it has to follow the last Append.
  grid->SetPropertyAttributeAll(wxPG_BOOL_USE_CHECKBOX, true);
  grid->Thaw();
}

void MyFrame::OnCalcPropertyChanged(wxPropertyGridEvent& event) {
  wxPGProperty* property = event.GetProperty();
  if (!property) return;
  const wxString name = property->GetName().AfterLast('.');
  const wxVariant value = event.GetValue();
  ProcessingSettings& s = CurrentProcessingSettings();
  // Entry i here belongs to entry i of integerNames; a new integer setting needs a line in both
  // arrays at the same position. The flags below work the same way.
  int* const integers[] = {&s.diff_type, &s.diff_order, &s.int_type, &s.int_order, &s.filter_type};
  const char* const integerNames[] = {"diff_type", "diff_order", "int_type", "int_order",
                                      "filter_type"};
  for (size_t i = 0; i < std::size(integers); ++i)
    if (name == integerNames[i]) *integers[i] = static_cast<int>(value.GetLong());
  bool* const flags[] = {&s.base_line, &s.all_curve, &s.all_marker, &s.all_analog, &s.all_force};
  const char* const flagNames[] = {"base_line", "all_curve", "all_marker", "all_analog",
                                   "all_force"};
  for (size_t i = 0; i < std::size(flags); ++i)
    if (name == flagNames[i]) *flags[i] = value.GetBool();
  if (name == "scale") s.scale = value.GetDouble();
  if (name == "offset") s.offset = value.GetDouble();
  // A cut-off or longest gap must stay above 0: a refused value is taken back off the page at
  // once, so that the page never shows a value the pipeline does not use.
  for (double* positive : {&s.cutt_off, &s.gap}) {
    // The address tells which of the two fields this pass handles. If cutt_off holds 6 and 0 is
    // typed, the test below fails, 6 stays stored and the grid is set back to 6.
    if (name != (positive == &s.cutt_off ? "cutt_off" : "gap")) continue;
    if (value.GetDouble() > 0)
      *positive = value.GetDouble();
    else
      m_calcGrid->SetPropertyValue(property, *positive);
  }
}
