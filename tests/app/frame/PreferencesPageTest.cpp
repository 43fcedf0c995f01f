// The preferences page: what it shows of the loaded settings, and each edit, made as the user
// makes it, reaching the setting behind it (and the canvases, the title, the time line or the
// configuration where the setting goes there at once).
#include <wx/propgrid/propgrid.h>

#include <functional>

#include "PropertyEditTable.h"
#include "TrialCanvasSupport.h"
#include "app/panes/CTimeLine.h"
#include "app/desktop/FileAssociations.h"
#include "app/settings/FrameSettings.h"
#include "canvas/ViewSettings.h"
#include "shape/TrialSettings.h"

namespace apptest {
namespace {

// Fixture that reaches the page through the frame's property grid by property name, so a test
// reads the text shown and edits as the user would. The names are lookup keys and must match the
// page's own spelling exactly, as in "BVH_ICNH".
class PreferencesPage : public TrialCanvasTest {
 protected:
  wxPropertyGrid* Grid() { return frame->m_appGrid; }
  // A name the grid does not have gives "<missing>" instead of a failure, so a test can also
  // assert that a property is absent.
  std::string Value(const char* name) {
    wxPGProperty* property = Grid()->GetPropertyByName(name);
    return property ? property->GetValueAsString().utf8_string() : "<missing>";
  }
  // ChangePropertyValue validates the value and sends the grid's change event, which a plain
  // SetPropertyValue would not, so the code behind the page runs. The ASSERT leaves only this
  // helper: after an unknown name the calling test goes on.
  void Edit(const char* name, const wxVariant& value) {
    ASSERT_TRUE(Grid()->GetPropertyByName(name)) << name;
    Grid()->ChangePropertyValue(name, value);
  }
  std::vector<std::string> Categories() { return CategoryNames(Grid()); }
};

// The overloads turn each setting into text so that one table can compare them all: a bool gives
// "1" or "0", and a double uses %g, so 2.5 reads "2.5" without trailing zeros.
std::string Text(bool on) {
  return on ? "1" : "0";
}
std::string Text(int value) {
  return std::to_string(value);
}
std::string Text(double value) {
  return wxString::Format("%g", value).utf8_string();
}

// One table of every edit: the setting it reaches, read back after the edit. Refused values are
// rows too: the setting keeps what the row before stored.
TEST_F(PreferencesPage, EachEditReachesItsSetting) {
  // Two canvases, so that a setting meant for all of them is seen to reach the one not selected as
  // well.
  myGLCanvas* a = AddCanvas("a.c3d", 20, 100);
  myGLCanvas* b = AddCanvas("b.c3d", 20, 100);
  AddPlot(a);
  book->SetSelection(book->GetPageIndex(a));
  // Held by reference: the rows below read it after their edits, and a copy would keep the old
  // values.
  TrialSettings& trial = CurrentTrialSettings();
  const wxString folder = wxString::FromUTF8(scratch);
  // The frame's value followed by that of each canvas: after choosing 7 the text is "777", and a
  // canvas left out would show its old digit. Fields other than m_render_size are compared with
  // the image type.
  auto renders = [&](int FrameSettings::*field) {
    return Text(frame->*field) +
           (field == &FrameSettings::m_render_size
                ? Text(a->GetRenderSizePreset()) + Text(b->GetRenderSizePreset())
                : Text(a->GetRenderImageType()) + Text(b->GetRenderImageType()));
  };
  // The order of the rows matters: BVH_SCALE is first set to 2.5, then 0 and -4 are tried and must
  // both leave 2.5. Choices are given as long, the type wxPropertyGrid uses for their values.
  const std::vector<PropertyEdit> rows = {
      {"Open file in a new Tab", false, [&] { return Text(frame->m_open_new_tab); }, "0"},
      {"Run_model", false, [&] { return Text(trial.modelAutoLoad); }, "0"},
      {"Update_model", true, [&] { return Text(frame->m_auto_run_model); }, "1"},
      {"link_model", false, [&] { return Text(frame->m_auto_link_model); }, "0"},
      {"Use_Edit_Data", true,
       [&] { return Text(EditData()) + " " + frame->GetTitle().utf8_string(); }, "1 Varedit 1.9"},
      {"file_association", false, [&] { return Stored("/environment/check_associations"); }, "0"},
      {"one_instance", false, [&] { return Text(PendingProgramOptions().oneInstance); }, "0"},
      {"draw_event", false, [&] { return Text(frame->m_timeLine->GetDrawEvent()); }, "0"},
      {"draw_event_name", false, [&] { return Text(frame->m_timeLine->GetDrawEventName()); }, "0"},
      {"time_display", 2L,
       [&] {
         // Choice 2 gives "211": display type 2 on the time line and percent mode 1 on both
         // canvases.
         return Text(frame->m_timeLine->GetDisplayType()) + Text(a->GetPercentMode()) +
                Text(b->GetPercentMode());
       },
       "211"},
      {"Show Frame Code", true, [&] { return Text(GetTimecodeDisplay()); }, "1"},
      {"use_internal_player", false, [&] { return Text(frame->m_use_internal_player); }, "0"},
      {"Display Rate", 7L, [&] { return Text(GetTimecodeRateIndex()); }, "7"},
      {"Render Size", 7L, [&] { return renders(&FrameSettings::m_render_size); }, "777"},
      {"Render dir", folder,
       [&] {
         return (frame->m_renderDir + "|" + a->GetRenderFolder() + "|" + b->GetRenderFolder())
             .utf8_string();
       },
       scratch + "|" + scratch + "|" + scratch},
      {"VIDEO_FORMAT", 13L, [&] { return Text(frame->m_video_format); }, "13"},
      {"Render type", 1L, [&] { return renders(&FrameSettings::m_render_type); }, "111"},
      {"m_edit_movie", true, [&] { return Text(frame->m_edit_movie); }, "1"},
      {"m_use_input_codec", false, [&] { return Text(frame->m_use_codec_movie); }, "0"},
      {"EXPORT_VIDEO_FORMAT", 5L, [&] { return Text(frame->m_export_video_format); }, "5"},
      {"BVH_ICNH", false, [&] { return Text(PendingProgramOptions().bvhInchUnit); }, "0"},
      {"BVH_SCALE", 2.5, [&] { return Text(trial.bvhScale); }, "2.5"},
      {"BVH_SCALE", 0.0, [&] { return Text(trial.bvhScale); }, "2.5"},
      {"BVH_SCALE", -4.0, [&] { return Text(trial.bvhScale); }, "2.5"},
  };
  ApplyEdits(Grid(), rows);
  // The file_association row read the stored entry; this checks that the getter gives the same
  // answer.
  EXPECT_FALSE(GetCheckAssociations());
}

TEST_F(PreferencesPage, ChoicesReadAsTheUserSeesThem) {
  // Read before any edit, so this is the format the page starts with.
  EXPECT_EQ(Value("VIDEO_FORMAT"), "Uncompressed YUV (.avi)");
  Edit("Render Size", 7L);
  EXPECT_EQ(Value("Render Size"), "HD  (1920x1080)");
  Edit("Display Rate", 7L);
  EXPECT_EQ(Value("Display Rate"), "60 fps");
  Edit("EXPORT_VIDEO_FORMAT", 4L);
  EXPECT_EQ(Value("EXPORT_VIDEO_FORMAT"), "MPGEG 2 (.avi)");
  EXPECT_EQ(Value("Render type"), "jpeg");
  EXPECT_EQ(Categories(), (std::vector<std::string>{"File", "Time_Bar", "Saving", "video_export",
                                                    "BVH Import parameters"}));
  // A canvas opened afterwards takes the frame's render settings.
  const std::string path = scratch + "/c.c3d";
  TDataFile trial(3, 20, 100, 0, 1, 3);
  ASSERT_TRUE(trial.SaveAs(path.c_str(), kTypeC3D));
  ASSERT_TRUE(frame->OpenFile(wxString::FromUTF8(path), 0));
  // No canvas was added before the edit to 7, so the new one can only have it from the frame.
  EXPECT_EQ(frame->GetSelectedCanvas()->GetRenderSizePreset(), 7);
}

TEST_F(PreferencesPage, NoTimeBarWithoutTheTimeLine) {
  CTimeLine* timeLine = frame->m_timeLine;
  frame->m_timeLine = nullptr;
  // The page is built again because its properties are chosen while it is created. The pointer is
  // put back right after, before the checks, so the frame has its time line again for the rest of
  // its life.
  frame->CreatePreferences();
  frame->m_timeLine = timeLine;
  EXPECT_EQ(Value("draw_event"), "<missing>");
  EXPECT_EQ(Value("Show Frame Code"), "<missing>");
  // The whole Time_Bar category goes, not just its properties, and the others keep their order.
  EXPECT_EQ(Categories(),
            (std::vector<std::string>{"File", "Saving", "video_export", "BVH Import parameters"}));
}

// A stored video format the table has not shows its first entry and is that entry from then on.
class StoredFormats : public FrameTest {};

TEST_F(StoredFormats, OutsideTheTableAreTheFirstFormat) {
  // Stored before MakeFrame, since the frame takes its settings as it is made. One value lies past
  // the end of the table (13 is still accepted in the edits above) and one before its start.
  Store("video/m_video_format", "14");
  Store("video/m_export_video_format", "-1");
  MakeFrame();
  for (const char* name : {"VIDEO_FORMAT", "EXPORT_VIDEO_FORMAT"})
    EXPECT_EQ(frame->m_appGrid->GetPropertyByName(name)->GetValueAsString(),
              "Uncompressed YUV (.avi)")
        << name;
  // The settings themselves must be 0 too: a page that only displayed the first entry would leave
  // 14 and -1 in the frame.
  EXPECT_EQ(frame->m_video_format, 0);
  EXPECT_EQ(frame->m_export_video_format, 0);
}

}  // namespace
}  // namespace apptest
