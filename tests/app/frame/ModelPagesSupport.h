// The body-model pages of the model grid read back row by row: a row's label, value, parent
// category, background and check-box attribute, and a choice row's entries; trials with a body
// model (the three-segment leg of the trial-object suite) and trials with plates and channels.
#pragma once

#include <wx/propgrid/propgrid.h>

#include <string>
#include <vector>

#include "DataPanesSupport.h"
#include "ModelTrial.h"
#include "app/settings/PropertyValues.h"
#include "model/gl/C3DModel.h"

namespace apptest {

class ModelPages : public DataPanes {
 protected:
  wxPropertyGrid* Page() { return frame->m_modelGrid; }
  wxPGProperty* Row(const std::string& name) {
    return Page()->GetPropertyByName(wxString::FromUTF8(name));
  }
  bool Shows(const std::string& name) { return Row(name) != nullptr; }

  // Every row's name in order, categories included, each after its parent's name and "/"
  // (a top-level row after "/").
  std::vector<std::string> Layout() {
    std::vector<std::string> rows;
    for (wxPropertyGridIterator it = Page()->GetIterator(wxPG_ITERATE_ALL); !it.AtEnd(); ++it)
      rows.push_back(Parent((*it)->GetName().utf8_string()) + "/" +
                     (*it)->GetName().utf8_string());
    return rows;
  }
  std::string Parent(const std::string& name) {
    wxPGProperty* row = Row(name);
    if (!row) return "<missing>";
    wxPGProperty* parent = row->GetParent();
    return parent && !parent->IsRoot() ? parent->GetName().utf8_string() : std::string();
  }
  std::string Label(const std::string& name) {
    wxPGProperty* row = Row(name);
    return row ? row->GetLabel().utf8_string() : "<missing>";
  }
  // The value as shown; "<none>" for a choice that shows no entry.
  std::string Value(const std::string& name) {
    wxPGProperty* row = Row(name);
    if (!row) return "<missing>";
    if (row->IsValueUnspecified()) return "<none>";
    return row->GetValueAsString().utf8_string();
  }
  // The value a choice row holds; -99 when it shows no entry.
  long Choice(const std::string& name) {
    wxPGProperty* row = Row(name);
    if (!row || row->IsValueUnspecified()) return -99;
    return row->GetValue().GetLong();
  }
  // A choice row's entries as "text=value".
  std::vector<std::string> Entries(const std::string& name) {
    std::vector<std::string> entries;
    wxPGProperty* row = Row(name);
    if (!row) return {"<missing>"};
    const wxPGChoices& choices = row->GetChoices();
    for (unsigned i = 0; i < choices.GetCount(); ++i)
      entries.push_back(choices.GetLabel(i).utf8_string() + "=" +
                        std::to_string(choices.GetValue(i)));
    return entries;
  }
  // A shaded category keeps the grid's caption colour: the shade is on the rows inside it.
  wxColour Background(const std::string& name) {
    return Page()->GetPropertyBackgroundColour(wxString::FromUTF8(name));
  }
  // The grid's own colour for the row: categories have theirs.
  wxColour DefaultBackground(const std::string& name) {
    wxPGProperty* row = Row(name);
    return row && row->IsCategory() ? Page()->GetCaptionBackgroundColour()
                                    : Page()->GetCellBackgroundColour();
  }
  wxColour ColourValue(const std::string& name) { return ColourOf(Row(name)->GetValue()); }
  bool CheckBox(const std::string& name) {
    wxPGProperty* row = Row(name);
    return row && row->GetAttribute(wxPG_BOOL_USE_CHECKBOX).GetBool();
  }
  bool Collapsed(const std::string& name) {
    wxPGProperty* row = Row(name);
    return row && row->GetChildCount() > 0 && !row->IsExpanded();
  }

  // The leg trial (markers S0A .. S2C) with its model file leg.kv4 run, on a selected canvas.
  myGLCanvas* OpenLeg(const std::string& folder = "leg") {
    const std::string dir = scratch + "/" + folder;
    std::filesystem::create_directories(dir);
    EXPECT_TRUE(trial_test::WriteModelTrial(dir + "/leg.c3d"));
    trial_test::WriteModelFile(dir + "/leg.kv4");
    myGLCanvas* canvas = AddCanvas(dir + "/leg.c3d");
    EXPECT_TRUE(Motion(canvas)->RunModelFile(wxString::FromUTF8(dir + "/leg.kv4")));
    EXPECT_TRUE(Model(canvas));
    return canvas;
  }
  static C3DModel* Model(myGLCanvas* canvas) { return Motion(canvas)->GetModel(); }

  // The leg trial again, now with 2 plates on 13 channels C1 .. C13 whose last channel has no
  // label; the same model run on it.
  myGLCanvas* OpenLegWithPlates() {
    const std::string dir = scratch + "/plates";
    std::filesystem::create_directories(dir);
    {
      TDataFile trial(9, trial_test::kModelFrames, 100, 13, 2, 3);
      modelgl_test::MakeSegmentTrial(trial, 3, trial_test::kModelFrames);
      for (int c = 0; c < 13; ++c)
        trial.SetChannelInfo(("C" + std::to_string(c + 1)).c_str(), c, "N", "");
      EXPECT_TRUE(trial.SaveAs((dir + "/leg.c3d").c_str(), kTypeC3D));
    }
    trial_test::WriteModelFile(dir + "/leg.kv4");
    myGLCanvas* canvas = AddCanvas(dir + "/leg.c3d");
    TDataFile* trial = Trial(canvas);
    for (int p = 0; p < 2; ++p) {
      const int channels[6] = {6 * p + 1, 6 * p + 2, 6 * p + 3, 6 * p + 4, 6 * p + 5, 6 * p + 6};
      double corners[12] = {};
      EXPECT_TRUE(trial->AddPlate(2, channels, corners, nullptr));
    }
    EXPECT_TRUE(trial->analogLabels->Remove(12));
    EXPECT_TRUE(Motion(canvas)->RunModelFile(wxString::FromUTF8(dir + "/leg.kv4")));
    return canvas;
  }
};

}  // namespace apptest
