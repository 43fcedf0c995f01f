// The Calc properties page: the fourteen settings with their labels, choices and editors, and
// each change written into the processing settings (a refused one taken back off the page).
#include <wx/propgrid/advprops.h>

#include "PlotSidePagesSupport.h"
#include "plot/commands/ProcessingSettings.h"
#include "app/settings/FittedSpinEditor.h"

namespace apptest {
namespace {

// Checks that the Calc page and the program-wide processing settings stay in step in both
// directions. The tests write settings before building the page and read them back from its grid,
// then change grid values and look in the settings. The page takes its values when it is built, so
// a direct write shows only after the next CreateCalcProperties. The fixture keeps a copy of the
// settings from before each test and puts it back afterwards.
class CalcProperties : public PlotSidePages {
 protected:
  void TearDown() override {
    // The settings outlive the fixture and OptionsSnapshot does not cover them, so without this a
    // value such as diff_type 7 would reach later tests.
    CurrentProcessingSettings() = saved;
    PlotSidePages::TearDown();
  }
  // Copied while the fixture is constructed, which gtest does anew for each test before SetUp
  // runs.
  ProcessingSettings saved = CurrentProcessingSettings();
};

TEST_F(CalcProperties, ShowsTheSettingsWithTheirLabelsChoicesAndEditors) {
  CurrentProcessingSettings().filter_type = 2;
  CurrentProcessingSettings().cutt_off = 6.5;
  frame->CreateCalcProperties();
  wxPropertyGrid* grid = Calc();
  // Order counts here: the Calc heading comes first, then the fourteen settings.
  EXPECT_EQ(Names(grid), (std::vector<std::string>{"Calc", "diff_type", "diff_order", "int_type",
                                                   "int_order", "filter_type", "cutt_off", "scale",
                                                   "offset", "base_line", "gap", "all_curve",
                                                   "all_marker", "all_analog", "all_force"}));
  const std::pair<const char*, const char*> labels[] = {{"Calc", "Calc. Properties"},
                                                        {"diff_order", "Diff ordrer"},
                                                        {"int_order", "Integrate ordrer"},
                                                        {"cutt_off", "Cutt off frequency"},
                                                        {"gap", "Max Gap (%)"},
                                                        {"all_force", "Apply to all force plates"}};
  for (const auto& [name, label] : labels)
    EXPECT_EQ(grid->GetPropertyByName(name)->GetLabel(), label) << name;
  EXPECT_EQ(grid->GetPropertyValueAsString("filter_type"), "Damped Butterworth");
  EXPECT_EQ(grid->GetPropertyValue("cutt_off").GetDouble(), 6.5);
  wxPGChoices diff = grid->GetPropertyByName("diff_type")->GetChoices();
  // An assertion that stops the test, because index 3 below is valid only with four choices.
  ASSERT_EQ(diff.GetCount(), 4u);
  EXPECT_EQ(diff.GetLabel(3), "Stirlin 5");
  EXPECT_EQ(grid->GetPropertyByName("int_type")->GetChoices().GetLabel(1), "Trapeze");
  for (const char* name : {"diff_order", "int_order", "gap"})
    EXPECT_EQ(grid->GetPropertyByName(name)->GetEditorClass(), FittedSpinEditor()) << name;
  EXPECT_EQ(grid->GetPropertyByName("scale")->GetEditorClass(), wxPGEditor_TextCtrl);
  for (const char* name : {"diff_type", "all_force"})
    EXPECT_EQ(grid->GetPropertyBackgroundColour(name), wxColour(255, 255, 170)) << name;
  EXPECT_TRUE(grid->GetPropertyByName("base_line")->GetAttribute("UseCheckbox").GetBool());
}

TEST_F(CalcProperties, ChangesAreStoredAndCutOffOrGapOfZeroIsRefused) {
  frame->CreateCalcProperties();
  wxPropertyGrid* grid = Calc();
  // A reference to the live settings, so each check below sees what the page has just stored.
  ProcessingSettings& s = CurrentProcessingSettings();
  s.cutt_off = 10;
  s.gap = 10;
  // ChangePropertyValue acts like an edit by the user: it validates and sends the change events,
  // which SetPropertyValue would not.
  EXPECT_TRUE(grid->ChangePropertyValue("filter_type", 2L));
  EXPECT_EQ(s.filter_type, 2);
  EXPECT_TRUE(grid->ChangePropertyValue("diff_order", 0L));  // stored unchecked
  EXPECT_EQ(s.diff_order, 0);
  EXPECT_TRUE(grid->ChangePropertyValue("offset", -2.5));
  EXPECT_EQ(s.offset, -2.5);
  EXPECT_TRUE(grid->ChangePropertyValue("all_marker", true));
  EXPECT_TRUE(s.all_marker);
  EXPECT_TRUE(grid->ChangePropertyValue("cutt_off", 4.0));
  EXPECT_EQ(s.cutt_off, 4.0);

  // Zero and a negative value are tried on both; the last accepted values, 4 for cutt_off and 10
  // for gap, must survive in the settings and on the page.
  for (const char* name : {"cutt_off", "gap"})
    for (double refused : {0.0, -3.0}) {
      SCOPED_TRACE(name);
      grid->ChangePropertyValue(name, refused);
    }
  EXPECT_EQ(s.cutt_off, 4.0);
  EXPECT_EQ(s.gap, 10.0);
  EXPECT_EQ(grid->GetPropertyValue("cutt_off").GetDouble(), 4.0);
  EXPECT_EQ(grid->GetPropertyValue("gap").GetDouble(), 10.0);
}

TEST_F(CalcProperties, RebuiltPageShowsTheCurrentSettings) {
  frame->CreateCalcProperties();
  EXPECT_TRUE(Calc()->ChangePropertyValue("scale", 3.0));
  // Written past the grid, unlike scale above, so the rebuilt page must pick up both kinds of
  // change.
  CurrentProcessingSettings().int_type = 2;
  frame->CreateCalcProperties();
  EXPECT_EQ(Calc()->GetPropertyValue("scale").GetDouble(), 3.0);
  EXPECT_EQ(Calc()->GetPropertyValueAsString("int_type"), "Simpson");
  CurrentProcessingSettings().diff_type = 7;  // no listed choice: none shown
  frame->CreateCalcProperties();
  EXPECT_TRUE(Calc()->GetPropertyByName("diff_type")->IsValueUnspecified());
}

}  // namespace
}  // namespace apptest
