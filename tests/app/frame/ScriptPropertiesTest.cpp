// The settings pages of the script languages: what they show of the stored settings, and each
// edit taking effect at once (the Zelt engine's settings in the engine itself) and being what is
// saved at exit.
#include <wx/propgrid/advprops.h>
#include <wx/propgrid/propgrid.h>

#include "AppTestSupport.h"
#include "host/ArgumentChecking.h"
#include "script/RunTimeError.h"
#include "app/settings/FittedSpinEditor.h"

namespace apptest {
namespace {

// The walk takes in categories as well as settings, in grid order, so comparing the whole list
// also catches an extra, missing or moved entry.
std::vector<std::string> Names(wxPropertyGrid* grid) {
  std::vector<std::string> names;
  for (wxPropertyGridIterator it = grid->GetIterator(wxPG_ITERATE_ALL); !it.AtEnd(); ++it)
    names.push_back((*it)->GetName().utf8_string());
  return names;
}

using ScriptProperties = FrameTest;

TEST_F(ScriptProperties, ZeltPageShowsTheStoredSettings) {
  // The values have to be stored before MakeFrame, because the page is filled while the frame is
  // built.
  Store("/Zelt/Load_extension", "0");
  // Differs from the 5 the engine has when nothing is stored, so a page that showed only the
  // default would fail.
  Store("/Zelt/Format", "8");
  Store("/Zelt/Argument", "1");
  Store("/Zelt/Variable", "0");
  MakeFrame();
  wxPropertyGrid* grid = frame->m_scriptGrid;
  // The property names are not the stored keys: Format is shown as Number_Format, Argument as
  // Check_Arguments and Variable as Check_variables. Their uneven letter case matters, since edits
  // are matched by exact name.
  EXPECT_EQ(Names(grid), (std::vector<std::string>{"Zelt_PROP", "Load_extension", "Number_Format",
                                                   "Check_Arguments", "Check_variables"}));
  const std::pair<const char*, const char*> labels[] = {{"Zelt_PROP", "Zelt properties"},
                                                        {"Load_extension", "Load extension"},
                                                        {"Number_Format", "Format Number"},
                                                        {"Check_Arguments", "Check arguments"},
                                                        {"Check_variables", "Check variables"}};
  for (const auto& [name, label] : labels) {
    SCOPED_TRACE(name);
    EXPECT_EQ(grid->GetPropertyByName(name)->GetLabel(), label);
    EXPECT_EQ(grid->GetPropertyBackgroundColour(name), wxColour(255, 255, 170));
  }
  EXPECT_FALSE(grid->GetPropertyValue("Load_extension").GetBool());
  EXPECT_EQ(grid->GetPropertyValue("Number_Format").GetLong(), 8);
  EXPECT_TRUE(grid->GetPropertyValue("Check_Arguments").GetBool());
  EXPECT_FALSE(grid->GetPropertyValue("Check_variables").GetBool());
  EXPECT_EQ(grid->GetPropertyByName("Number_Format")->GetEditorClass(), FittedSpinEditor());
  EXPECT_TRUE(grid->GetPropertyByName("Check_Arguments")->GetAttribute("UseCheckbox").GetBool());
}

TEST_F(ScriptProperties, ZeltEditsReachTheEngineAtOnceAndAreSavedAtExit) {
  MakeFrame();
  wxPropertyGrid* grid = frame->m_scriptGrid;
  // Makes sure that the 3 set next is a real change.
  ASSERT_EQ(GetFormat(), 5);
  // ChangePropertyValue sends the grid's change event as a user's edit does; SetPropertyValue
  // would only alter the shown value and leave the engine untouched.
  EXPECT_TRUE(grid->ChangePropertyValue("Number_Format", 3L));
  EXPECT_EQ(GetFormat(), 3);
  EXPECT_TRUE(grid->ChangePropertyValue("Check_Arguments", true));
  EXPECT_TRUE(GetHostCheckArguments());
  EXPECT_TRUE(grid->ChangePropertyValue("Check_variables", false));
  // The variable check is the engine's debug flag.
  EXPECT_FALSE(GetDebug());
  EXPECT_TRUE(grid->ChangePropertyValue("Load_extension", false));
  // This setting is kept in the frame, not in the engine.
  EXPECT_FALSE(frame->m_load_extension);
  EXPECT_NE(Stored("/Zelt/Format"), "3");  // nothing is saved before the end

  // A name the page does not know, or known but in other letter case, changes nothing.
  grid->Append(new wxIntProperty("Format", "number_format", 9));
  grid->Append(new wxBoolProperty("Other", "Check_arguments", false));
  // The grid accepts edits to both added properties, hence true; what counts is that the format
  // stays 3 and the argument check stays on.
  EXPECT_TRUE(grid->ChangePropertyValue("number_format", 11L));
  EXPECT_TRUE(grid->ChangePropertyValue("Check_arguments", false));
  EXPECT_EQ(GetFormat(), 3);
  EXPECT_TRUE(GetCheckArguments());

  // The settings are written while the frame is closed, so the stored values can be compared only
  // after this. Switches are stored as 1 and 0.
  DestroyFrame();
  EXPECT_EQ(Stored("/Zelt/Format"), "3");
  EXPECT_EQ(Stored("/Zelt/Argument"), "1");
  EXPECT_EQ(Stored("/Zelt/Variable"), "0");
  EXPECT_EQ(Stored("/Zelt/Load_extension"), "0");
}

TEST_F(ScriptProperties, CStackSizeStartsAt512AndKeepsAnEditForTheInterpreter) {
  // A stored size that must not show up: the page below starts at 512 all the same.
  Store("/Picoc/Stack_Size", "2048");
  MakeFrame();
  wxPropertyGrid* grid = frame->m_cScriptGrid;
  EXPECT_EQ(Names(grid), (std::vector<std::string>{"C_PROP", "c_stack_size"}));
  EXPECT_EQ(grid->GetPropertyByName("C_PROP")->GetLabel(), "C-Script properties");
  EXPECT_EQ(grid->GetPropertyByName("c_stack_size")->GetLabel(), "Stack size");
  EXPECT_EQ(grid->GetPropertyByName("c_stack_size")->GetEditorClass(), FittedSpinEditor());
  for (const char* name : {"C_PROP", "c_stack_size"})
    EXPECT_EQ(grid->GetPropertyBackgroundColour(name), wxColour(255, 255, 170)) << name;
  EXPECT_EQ(grid->GetPropertyValue("c_stack_size").GetLong(), 512);

  // Kept as typed: the interpreter applies its 512 floor when it starts.
  EXPECT_TRUE(grid->ChangePropertyValue("c_stack_size", 100L));
  // 100 is below the floor, yet the frame keeps it unchanged, and it replaces the stored 2048 at
  // exit.
  EXPECT_EQ(frame->m_cStackSize, 100);
  DestroyFrame();
  EXPECT_EQ(Stored("/Picoc/Stack_Size"), "100");
  MakeFrame();
  // The saved 100 is not read back either; each new frame starts at 512 again.
  EXPECT_EQ(frame->m_cScriptGrid->GetPropertyValue("c_stack_size").GetLong(), 512);
}

}  // namespace
}  // namespace apptest
