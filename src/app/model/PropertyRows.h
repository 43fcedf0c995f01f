// A property page of the model grid written as a table: each row names its property, its label
// (translated when the page is built), its kind and value, and where it goes. The grid's own
// rule places a row: a category goes to the top level and becomes the current category, any
// other row goes into the current category, unless the row names the category it goes in.
// The change handler finds each edited row by its name, so the names are the page's contract.
#pragma once

#include <wx/colour.h>
#include <wx/propgrid/property.h>
#include <wx/string.h>

#include <initializer_list>
#include <utility>
#include <vector>

class wxPropertyGrid;

struct PropertyRow {
  enum class Kind { Category, Real, Switch, Choice, Colour, Text };

  Kind kind = Kind::Category;
  wxString name;
  wxString label;  // untranslated
  double real = 0;
  bool on = false;
  int choice = 0;  // a value that no entry carries shows no entry
  wxPGChoices choices;
  wxColour colour;
  wxString text;
  wxString in;        // empty: the current category; else appended in this category
  bool spin = false;  // edited with the spin control

  static PropertyRow Category(const wxString& name, const wxString& label);
  static PropertyRow Real(const wxString& name, const wxString& label, double value);
  static PropertyRow Switch(const wxString& name, const wxString& label, bool value);
  static PropertyRow Choice(const wxString& name, const wxString& label,
                            const wxPGChoices& choices, int value);
  static PropertyRow Colour(const wxString& name, const wxString& label, const wxColour& value);
  static PropertyRow Text(const wxString& name, const wxString& label, const wxString& value);
  // The same row appended in the named category.
  PropertyRow In(const wxString& category) &&;
  PropertyRow Spin() &&;

 private:
  static PropertyRow Blank(Kind kind, const wxString& name, const wxString& label);
};

using PropertyRows = std::vector<PropertyRow>;

// Appends the rows in order; a row naming a category the grid lacks goes to the current one.
void AppendRows(wxPropertyGrid* grid, const PropertyRows& rows);

// The look of one category of a built page: its background (applied to everything inside it)
// and whether it starts collapsed.
struct CategoryLook {
  const char* name;
  wxColour background;
  bool collapsed = false;
};
// Categories the page lacks are passed over.
void ApplyLooks(wxPropertyGrid* grid, std::initializer_list<CategoryLook> looks);

// Every page: frozen and emptied before it is built, every switch a check box once built, then
// painted once.
void BeginPage(wxPropertyGrid* grid);
void EndPage(wxPropertyGrid* grid);

// Choices from texts with their values; translated when asked.
wxPGChoices ValuedChoices(std::initializer_list<std::pair<const char*, int>> entries,
                          bool translate);
