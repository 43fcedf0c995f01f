// A property page's edits as one table: each row edits a property as the user does (validated,
// stored and announced to the frame) and reads back the setting it must reach.
#pragma once

#include <gtest/gtest.h>
#include <wx/propgrid/propgrid.h>

#include <functional>
#include <string>
#include <vector>

namespace apptest {

struct PropertyEdit {
  const char* name;
  wxVariant value;
  std::function<std::string()> setting;
  std::string expected;
};

// The rows in order, each after before() (when given) has run.
inline void ApplyEdits(wxPropertyGrid* grid, const std::vector<PropertyEdit>& rows,
                       const std::function<void()>& before = {}) {
  for (const PropertyEdit& row : rows) {
    if (before) before();
    if (!grid->GetPropertyByName(row.name)) {
      ADD_FAILURE() << "no property " << row.name;
      continue;
    }
    grid->ChangePropertyValue(row.name, row.value);
    EXPECT_EQ(row.setting(), row.expected) << row.name;
  }
}

// The names of the grid's categories, in order.
inline std::vector<std::string> CategoryNames(wxPropertyGrid* grid) {
  std::vector<std::string> names;
  for (wxPropertyGridIterator it = grid->GetIterator(wxPG_ITERATE_CATEGORIES); !it.AtEnd(); ++it)
    names.push_back((*it)->GetName().utf8_string());
  return names;
}

}  // namespace apptest
