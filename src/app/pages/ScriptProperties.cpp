// The settings pages of the script languages: the Zelt engine and extension loading (grid 448)
// and the C interpreter's stack (grid 452). Built once while the frame is made; an edit takes
// effect at once in the setting behind it. The Zelt engine's settings go through the stored
// script-settings record, which hands each value on to the engine, so what the page set is also
// what is saved at exit.
#include <wx/propgrid/advprops.h>
#include <wx/propgrid/propgrid.h>
#include <wx/propgrid/props.h>

#include <initializer_list>

#include "app/frame/MyFrame.h"
#include "app/settings/ScriptSettings.h"
#include "app/settings/FittedSpinEditor.h"

namespace {

const wxColour kScriptBackground(255, 255, 170);

// Freezes the grid, clears it and appends the category; the caller appends the properties, and
// Finish gives the spin editor to the integer ones, colours the page and thaws it.
void Start(wxPropertyGrid* grid, const char* label, const char* name) {
  grid->Freeze();
  grid->Clear();
  grid->Append(new wxPropertyCategory(wxGetTranslation(label), name));
}

void Finish(wxPropertyGrid* grid, const char* category, std::initializer_list<const char*> spins) {
  for (const char* name : spins) grid->SetPropertyEditor(name, FittedSpinEditor());
  // Set recursively, a category's colour reaches what is under it but not the category itself.
  grid->SetPropertyBackgroundColour(category, kScriptBackground);
  grid->GetPropertyByName(category)->SetBackgroundColour(kScriptBackground, 0);
  grid->SetPropertyAttributeAll(wxPG_BOOL_USE_CHECKBOX, true);
  grid->Thaw();
}

wxString ChangedName(const wxPropertyGridEvent& event) {
  const wxPGProperty* property = event.GetProperty();
  return property ? property->GetName().AfterLast('.') : wxString();
}

}  // namespace

void MyFrame::CreateScriptProperties() {
  wxPropertyGrid* grid = m_scriptGrid;
  if (!grid) return;
  Start(grid, "Zelt properties", "Zelt_PROP");
  grid->Append(new wxBoolProperty(_("Load extension"), "Load_extension", m_load_extension));
  grid->Append(new wxIntProperty(_("Format Number"), "Number_Format", GetScriptNumberFormat()));
  grid->Append(new wxBoolProperty(_("Check arguments"), "Check_Arguments", GetCheckArguments()));
  grid->Append(new wxBoolProperty(_("Check variables"), "Check_variables", GetCheckVariables()));
  Finish(grid, "Zelt_PROP", {"Number_Format"});
}

void MyFrame::CreateCScriptProperties() {
  wxPropertyGrid* grid = m_cScriptGrid;
  if (!grid) return;
  Start(grid, "C-Script properties", "C_PROP");
  grid->Append(new wxIntProperty(_("Stack size"), "c_stack_size", m_cStackSize));
  Finish(grid, "C_PROP", {"c_stack_size"});
}

void MyFrame::OnPropertyScriptChange(wxPropertyGridEvent& event) {
  const wxString name = ChangedName(event);
  const wxVariant value = event.GetValue();
  if (name == "Load_extension")
    m_load_extension = value.GetBool();
  else if (name == "Number_Format")
    SetScriptNumberFormat(static_cast<int>(value.GetLong()));
  else if (name == "Check_Arguments")
    SetCheckArguments(value.GetBool());
  else if (name == "Check_variables")
    SetCheckVariables(value.GetBool());
}

void MyFrame::OnPropertyCScriptChange(wxPropertyGridEvent& event) {
  if (ChangedName(event) == "c_stack_size")
    m_cStackSize = static_cast<int>(event.GetValue().GetLong());
}
