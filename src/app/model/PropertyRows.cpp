/*
 * Turns tables of PropertyRow values into the properties of a wxPropertyGrid page. The factory
 * functions fill only the value field that belongs to their kind, and AppendRows later reads that
 * same field through MakeProperty. A page is built in a fixed order: BeginPage, one or more
 * AppendRows, ApplyLooks, EndPage. The later steps work on properties already in the grid, so they
 * have no effect on rows appended after them.
 */
#include "app/model/PropertyRows.h"

#include <wx/intl.h>
#include <wx/propgrid/advprops.h>
#include <wx/propgrid/propgrid.h>
#include <wx/propgrid/props.h>

#include <cmath>

#include "app/settings/PropertyValues.h"
#include "app/settings/FittedSpinEditor.h"

PropertyRow PropertyRow::Blank(Kind kind, const wxString& name, const wxString& label) {
  // The value fields keep their defaults from the struct; each factory then sets the one its kind
  // uses.
  PropertyRow row;
  row.kind = kind;
  row.name = name;
  row.label = label;
  return row;
}

PropertyRow PropertyRow::Category(const wxString& name, const wxString& label) {
  PropertyRow row = Blank(Kind::Category, name, label);
  return row;
}

PropertyRow PropertyRow::Real(const wxString& name, const wxString& label, double value) {
  PropertyRow row = Blank(Kind::Real, name, label);
  row.real = value;
  return row;
}

PropertyRow PropertyRow::Switch(const wxString& name, const wxString& label, bool value) {
  PropertyRow row = Blank(Kind::Switch, name, label);
  row.on = value;
  return row;
}

PropertyRow PropertyRow::Choice(const wxString& name, const wxString& label,
                                const wxPGChoices& choices, int value) {
  PropertyRow row = Blank(Kind::Choice, name, label);
  row.choices = choices;
  row.choice = value;
  return row;
}

PropertyRow PropertyRow::Colour(const wxString& name, const wxString& label,
                                const wxColour& value) {
  PropertyRow row = Blank(Kind::Colour, name, label);
  row.colour = value;
  return row;
}

PropertyRow PropertyRow::Text(const wxString& name, const wxString& label, const wxString& value) {
  PropertyRow row = Blank(Kind::Text, name, label);
  row.text = value;
  return row;
}

PropertyRow PropertyRow::In(const wxString& category) && {
  in = category;
  // In and Spin work on a temporary and hand it on by move, so they can be chained after a
  // factory: Real(...).In("contact").Spin().
  return std::move(*this);
}

PropertyRow PropertyRow::Spin() && {
  spin = true;
  return std::move(*this);
}

namespace {

wxPGProperty* MakeProperty(const PropertyRow& row) {
  // Only the label is translated. The name stays as written, so lookups by name work in every
  // language.
  const wxString label = wxGetTranslation(row.label);
  switch (row.kind) {
    case PropertyRow::Kind::Category:
      return new wxPropertyCategory(label, row.name);
    case PropertyRow::Kind::Real:
      return new wxFloatProperty(label, row.name, row.real);
    case PropertyRow::Kind::Switch:
      return new wxBoolProperty(label, row.name, row.on);
    case PropertyRow::Kind::Choice:
      return ChoiceProperty(label, row.name, row.choices, row.choice);
    case PropertyRow::Kind::Colour:
      return new wxColourProperty(label, row.name, row.colour);
    case PropertyRow::Kind::Text:
      return new wxStringProperty(label, row.name, row.text);
  }
  // Each enumerator returns above; this is reached only by a kind outside the enumeration.
  return nullptr;
}

}  // namespace

void AppendRows(wxPropertyGrid* grid, const PropertyRows& rows) {
  for (const PropertyRow& row : rows) {
    // Looked up while appending, so a row may name a category that stands earlier in the same
    // table, but not one that comes later.
    wxPGProperty* parent = row.in.empty() ? nullptr : grid->GetPropertyByName(row.in);
    wxPGProperty* property = MakeProperty(row);
    // The grid owns the property from here on, and the steps below use the pointer it returns.
    property = parent ? grid->AppendIn(parent, property) : grid->Append(property);
    // A value that is not known shows as a blank field, not as "nan" or "inf".
    if (row.kind == PropertyRow::Kind::Real && !std::isfinite(row.real))
      property->SetValueToUnspecified();
    if (row.spin) grid->SetPropertyEditor(property, FittedSpinEditor());
  }
}

void ApplyLooks(wxPropertyGrid* grid, std::initializer_list<CategoryLook> looks) {
  for (const CategoryLook& look : looks) {
    wxPGProperty* category = grid->GetPropertyByName(look.name);
    if (!category) continue;
    grid->SetPropertyBackgroundColour(category, look.background);
    if (look.collapsed) grid->Collapse(category);
  }
}

void BeginPage(wxPropertyGrid* grid) {
  // Frozen before clearing, so the empty grid is not painted. Freezes are counted, so each
  // BeginPage needs its EndPage or the grid stays frozen.
  grid->Freeze();
  grid->Clear();
}

void EndPage(wxPropertyGrid* grid) {
  // Reaches the properties present at this moment, which is why it waits until the page is filled.
  grid->SetPropertyAttributeAll(wxPG_BOOL_USE_CHECKBOX, true);
  grid->Thaw();
}

wxPGChoices ValuedChoices(std::initializer_list<std::pair<const char*, int>> entries,
                          bool translate) {
  wxPGChoices choices;
  // Each entry carries its own value, so the values may have gaps or start below zero.
  for (const auto& [text, value] : entries)
    choices.Add(translate ? wxGetTranslation(text) : wxString(text), value);
  return choices;
}
