// The frame's settings: one table of stored text and the effect it has once the frame is built,
// then a whole round trip through the store.
#include <wx/aui/auibook.h>

#include <clocale>
#include <functional>

#include "AppTestSupport.h"
#include "app/panes/CTimeLine.h"
#include "interp/c/CExtensions.h"

namespace apptest {
namespace {

namespace fs = std::filesystem;

// Each row pairs texts for the settings store with a check on the finished frame. The
// parameterised test writes the texts, builds the frame and then runs the check, in that order
// because settings are read while the frame is built. The plain tests further down drive the same
// cycle themselves and add the other half: destroying the frame writes the settings back. Many
// values live in program-wide settings objects rather than in the frame, so they outlast it.
struct SettingsCase {
  const char* name;
  std::vector<std::pair<const char*, const char*>> stored;  // key, text (relative: /MainFrame)
  // Takes the built frame, though many rows ignore it and read program-wide state such as
  // CameraSettings() instead.
  std::function<void(MyFrame*)> check;
};

// GoogleTest picks this overload up by argument type, so a failing row shows its name instead of a
// dump of its bytes.
void PrintTo(const SettingsCase& c, std::ostream* os) {
  *os << c.name;
}

// Builds the expected paths by the same pattern History stores: Files({0, 1}) gives
// /data/walk0.c3d and /data/walk1.c3d.
std::vector<std::string> Files(std::initializer_list<int> indexes) {
  std::vector<std::string> out;
  for (int i : indexes) out.push_back("/data/walk" + std::to_string(i) + ".c3d");
  return out;
}

// The number of entries written and the stored count text are separate, so that a row can make
// them disagree, as History(2, "many") does.
std::vector<std::pair<const char*, const char*>> History(int count, const char* countText) {
  static std::vector<std::string> keys, values;  // the texts outlive the table
  std::vector<std::pair<const char*, const char*>> out;
  // The returned pairs hold c_str() pointers into these vectors, and a reallocation could leave
  // them dangling. All calls share the vectors: the table's three calls add 12 + 2 + 2 = 16
  // entries, well under 64. Rows that push the total past 64 need a larger reserve.
  keys.reserve(64);
  values.reserve(64);
  out.emplace_back("/History/Count", countText);
  for (int i = 0; i < count; ++i) {
    keys.push_back("/History/File" + std::to_string(i));
    values.push_back("/data/walk" + std::to_string(i) + ".c3d");
    out.emplace_back(keys.back().c_str(), values.back().c_str());
  }
  return out;
}

// Inside this namespace the name hides the global FrameSettings type, which is why a later test
// has to write ::FrameSettings.
class FrameSettings : public FrameTest, public ::testing::WithParamInterface<SettingsCase> {};

TEST_P(FrameSettings, StoredTextHasItsEffect) {
  for (const auto& [key, text] : GetParam().stored) Store(key, text);
  MakeFrame();
  GetParam().check(frame);
}

// The rows are built during static initialisation. History can run that early because its vectors
// are function statics, constructed on the first call.
const SettingsCase kCases[] = {
    {"history of twelve keeps the last nine", History(12, "12"),
     [](MyFrame* f) {
       // Entries 0 to 11 are stored and nine are kept, so the first 12 - 9 = 3 drop out and the
       // list starts at walk3.
       EXPECT_EQ(Strings(f->GetFileHistory()), Files({3, 4, 5, 6, 7, 8, 9, 10, 11}));
     }},
    {"empty history entry skipped, later ones read",
     {{"/History/Count", "5"},
      {"/History/File0", "/data/walk0.c3d"},
      {"/History/File1", "/data/walk1.c3d"},
      {"/History/File2", "/data/walk2.c3d"},
      {"/History/File3", ""},
      {"/History/File4", "/data/walk4.c3d"}},
     [](MyFrame* f) {
       // The empty File3 neither ends the reading nor leaves a blank entry: File4 still follows
       // walk2.
       EXPECT_EQ(Strings(f->GetFileHistory()), Files({0, 1, 2, 4}));
     }},
    {"scripts stay out of the data history, not out of the script history",
     {{"/History/Count", "3"},
      {"/History/File0", "/data/walk0.c3d"},
      {"/History/File1", "/data/run.zlt"},
      {"/History/File2", "/data/lib.h"},
      {"/History_Script/Count", "1"},
      {"/History_Script/File0", "/data/run.zlt"}},
     [](MyFrame* f) {
       EXPECT_EQ(Strings(f->GetFileHistory()),
                 (std::vector<std::string>{"/data/walk0.c3d", "/data/lib.h"}));
       EXPECT_EQ(Strings(f->GetScriptHistory()), std::vector<std::string>{"/data/run.zlt"});
     }},
    // A damaged count stops at the stored entries instead of reading two billion missing keys.
    {"damaged history count", History(2, "2147483647"),
     [](MyFrame* f) {
       EXPECT_EQ(Strings(f->GetFileHistory()), Files({0, 1}));
     }},
    {"history count that is no number", History(2, "many"),
     [](MyFrame* f) { EXPECT_TRUE(f->GetFileHistory().IsEmpty()); }},
    {"zoom factor that is no number keeps its value",
     {{"camera/camera_zoom_factor", "abc"}},
     [](MyFrame*) { EXPECT_EQ(CameraSettings().zoomFactor, 250.0); }},
    {"camera doubles",
     {{"camera/camera_zoom_inc", "0.125"}, {"camera/camera_move", "64"}},
     [](MyFrame*) {
       // 0.125 and 64 are exact in binary, so comparing for equality is sound here.
       EXPECT_EQ(CameraSettings().zoomIncrement, 0.125);
       EXPECT_EQ(CameraSettings().moveFactor, 64.0);
     }},
    {"background colour as rgb text",
     {{"plot/plot_bk_color", "rgb(10, 20, 30)"}},
     [](MyFrame*) { EXPECT_EQ(PlotClassColours().background, wxColour(10, 20, 30)); }},
    {"background text that is no colour keeps the default",
     {{"plot/plot_bk_color", "sky"}},
     [](MyFrame*) { EXPECT_EQ(PlotClassColours().background, wxColour(255, 255, 200)); }},
    {"colour by name",
     {{"plot/plot_axis_color", "red"}},
     [](MyFrame*) { EXPECT_EQ(PlotClassColours().axis, wxColour(255, 0, 0)); }},
    {"display rate outside the table keeps its index",
     {{"/File/Display_rate_id", "9"}},
     [](MyFrame*) { EXPECT_EQ(GetTimecodeRateIndex(), 4); }},
    {"display rate in the table",
     {{"/File/Display_rate_id", "2"}},
     [](MyFrame*) { EXPECT_EQ(GetTimecodeRateIndex(), 2); }},
    {"extension loading off loads nothing but clears the tables",
     {{"/Zelt/Load_extension", "0"}},
     [](MyFrame* f) {
       EXPECT_FALSE(f->m_load_extension);
       EXPECT_EQ(GetCExtensionCount(), 0);
     }},
    {"edit-data mode names the window and reaches plots and trials",
     {{"File/Use_Edit_Data", "1"}},
     [](MyFrame* f) {
       EXPECT_EQ(f->GetTitle(), "Varedit 1.9");
       EXPECT_TRUE(PlotProgramOptions().useEditData);
       EXPECT_TRUE(CurrentTrialSettings().useEditData);
     }},
    {"integer flags and plain integers",
     {{"/File/Play_all", "1"},
      {"/File/Open_new_tag", "0"},
      {"/Zelt/Zoom", "3"},
      {"/Zelt/Format", "8"},
      {"/Zelt/Argument", "1"},
      {"/File/render_size", "2"},
      {"plot/plot_default_unit_idx", "0"},
      {"drawing/font_size", "oops"}},
     [](MyFrame* f) {
       EXPECT_TRUE(f->m_play_all);
       EXPECT_FALSE(f->m_open_new_tab);
       EXPECT_EQ(f->m_zoom, 3);
       EXPECT_EQ(GetScriptNumberFormat(), 8);
       EXPECT_TRUE(GetCheckArguments());
       EXPECT_EQ(f->m_render_size, 2);
       EXPECT_EQ(wxPlotWindow::DefaultUnit, 0);
       // "oops" is no number, so the size stays at 20 while the other rows' texts take effect.
       EXPECT_EQ(f->m_font_size, 20);
     }},
    {"force-plate colour components as floats",
     {{"drawing/force_plate_color_0", "0.25"}, {"drawing/reaction_scale", "300"}},
     [](MyFrame*) {
       EXPECT_EQ(CurrentTrialSettings().plateColour[0], 0.25f);
       // Each component has its own key. Only component 0 is stored, so component 1 keeps its
       // default; the f suffix matters, since 0.8 as a double differs from 0.8f.
       EXPECT_EQ(CurrentTrialSettings().plateColour[1], 0.8f);
       EXPECT_EQ(CurrentTrialSettings().reactionScale, 300.0f);
     }},
    {"cursor buttons off",
     {{"canvas/cursor_button", "0"}},
     [](MyFrame*) { EXPECT_FALSE(GetDefaultShowButtons()); }},
};

// ValuesIn copies the rows, but the copies still point at the same texts. The tests are numbered
// by position, so inserting a row shifts the numbers of those after it.
INSTANTIATE_TEST_SUITE_P(Table, FrameSettings, ::testing::ValuesIn(kCases));

TEST_F(FrameTest, ZoomFactorWithPointReadsUnderADecimalCommaLocale) {
  Store("camera/camera_zoom_factor", "1.5");
  // Copied into a string because a later setlocale call may overwrite the buffer it returns.
  const std::string previous = std::setlocale(LC_NUMERIC, nullptr);
  // A failed setlocale changes nothing, so the skip has no locale to restore. With a decimal comma
  // in force, a locale-bound parse of "1.5" would stop at the point and give 1.
  if (!std::setlocale(LC_NUMERIC, "de_DE.UTF-8")) GTEST_SKIP() << "no de_DE.UTF-8 locale";
  MakeFrame();
  // The locale belongs to the whole process, so it is put back for the tests that follow.
  std::setlocale(LC_NUMERIC, previous.c_str());
  EXPECT_EQ(CameraSettings().zoomFactor, 1.5);
}

TEST_F(FrameTest, DeletedRenderFolderFallsBackToTheUsersRenderFolder) {
  // This folder is never created, so the stored path names nothing on disk.
  Store("/File/render_path", wxString(scratch + "/gone"));
  MakeFrame();
  const wxString expected = frame->m_userDir + "/render";
  EXPECT_EQ(frame->m_renderDir, expected);
  EXPECT_TRUE(fs::is_directory(expected.utf8_string()));

  // The path is read while a frame is built, so the case of an existing folder needs a second
  // frame.
  DestroyFrame();
  fs::create_directories(scratch + "/renders");
  Store("/File/render_path", wxString(scratch + "/renders"));
  MakeFrame();
  EXPECT_EQ(frame->m_renderDir.utf8_string(), scratch + "/renders");
}

// The layout is stored with ":" for "=", so a ":" of its own comes back as "=".
TEST_F(FrameTest, LayoutCaptionWithColonComesBackWithEquals) {
  MakeFrame();
  wxString layout = frame->GetAuiManager().SavePerspective();
  // The frame goes before the edited layout is stored, because its exit writes the layout key too
  // and would replace the edit.
  DestroyFrame();
  // Replace returns the number of replacements. Zero would mean the caption was not found and the
  // rest of the test would prove nothing.
  ASSERT_TRUE(layout.Replace("caption=Message View;", "caption=Log:Errors;"));
  // Puts the text in its stored form: "caption=Log:Errors;" becomes "caption:Log:Errors;". Loading
  // turns both colons into "=", and the caption reads Log=Errors.
  layout.Replace("=", ":");
  Store("View/current_perspective", layout);
  MakeFrame();
  EXPECT_EQ(frame->GetAuiManager().GetPane("message_pane").caption, "Log=Errors");
}

// On an empty store the recorded keys are there as soon as the frame is built; at exit every
// saved key is, the histories with at most nine entries (a former run's entries past the count
// stay), and the layout with ":" for "=".
TEST_F(FrameTest, FirstRunRecordsDefaultsAndExitWritesEveryKey) {
  // Seeded just past the last index a nine-entry history uses, 8, to show that exit leaves such
  // keys alone.
  Store("/History/File9", "/old/9.c3d");
  Store("/History/File10", "/old/10.c3d");
  MakeFrame();
  ::FrameSettings keys;
  TimeLineSettings timeLineKeys;
  // The table is built over local settings objects; the test uses only each row's key, type and
  // flags.
  const std::vector<SettingRow> rows = SettingsTable(keys, &timeLineKeys);
  for (const SettingRow& row : rows) {
    if (!row.Loads() || !row.Recorded()) continue;
    EXPECT_TRUE(Has(row.key)) << row.key;
    // A Real setting is recorded with empty text: its key exists but holds no number yet.
    if (row.type == SettingType::Real) {
      EXPECT_EQ(Stored(row.key), "") << row.key;
    }
  }
  EXPECT_TRUE(Has("View/current_perspective"));
  for (int i = 0; i < 12; ++i) frame->AddFileHistory(wxString::Format("/data/walk%d.c3d", i), true);
  DestroyFrame();

  // Compares in both directions: a saved key must be present and a key that is not saved must be
  // absent.
  for (const SettingRow& row : rows) EXPECT_EQ(Has(row.key), row.Saves()) << row.key;
  EXPECT_EQ(Stored("/History/Count"), "9");
  // Twelve files went in and nine stay, oldest first: File0 holds walk3 and File8 holds walk11.
  EXPECT_EQ(Stored("/History/File0"), "/data/walk3.c3d");
  EXPECT_EQ(Stored("/History/File8"), "/data/walk11.c3d");
  EXPECT_EQ(Stored("/History/File9"), "/old/9.c3d");
  EXPECT_EQ(Stored("/History/File10"), "/old/10.c3d");
  EXPECT_EQ(Stored("/History_Script/Count"), "0");
  const std::string layout = Stored("View/current_perspective");
  EXPECT_NE(layout.find("name:main_book"), std::string::npos) << layout;
  EXPECT_EQ(layout.find('='), std::string::npos) << layout;
  EXPECT_EQ(Stored("/Application/Version"), "1.9");
  EXPECT_EQ(Stored("/Application/InstallDir"), install);
}

TEST_F(FrameTest, TimeLineTakesItsStoredValuesAndGivesThemBackAtExit) {
  Store("time_bar/draw_event", "0");
  Store("time_bar/display_type", "3");
  MakeFrame();
  ASSERT_TRUE(frame->m_timeLine);
  EXPECT_FALSE(frame->m_timeLine->GetDrawEvent());
  EXPECT_TRUE(frame->m_timeLine->GetDrawEventName());
  EXPECT_EQ(frame->m_timeLine->GetDisplayType(), 3);
  // Not recorded: the time line's own value stands until exit.
  EXPECT_FALSE(Has("time_bar/draw_event_name"));
  frame->m_timeLine->SetDrawEventName(false);
  frame->m_timeLine->SetDisplayType(0);
  DestroyFrame();
  // Loaded as 0 and never touched, so it is written back unchanged, while the two values set above
  // replace what was there.
  EXPECT_EQ(Stored("time_bar/draw_event"), "0");
  EXPECT_EQ(Stored("time_bar/draw_event_name"), "0");
  EXPECT_EQ(Stored("time_bar/display_type"), "0");
}

TEST_F(FrameTest, SavedSettingsComeBackInTheNextFrame) {
  MakeFrame();
  // The values set here differ from those restored between the two frames, so a setting that was
  // not saved or not loaded shows up.
  PlotClassColours().axis = wxColour(1, 2, 3);
  CameraSettings().zoomFactor = 321.5;
  CurrentTrialSettings().bvhScale = 2.5;
  wxPlotWindow::ShowGridX = true;
  PlotProgramOptions().copyTime = true;
  SetTimecodeRateIndex(6);
  frame->m_play_all = true;
  frame->m_font_size = 14;
  frame->m_media_backend = "gstreamer";
  frame->AddFileHistory("/data/a.c3d", false);
  frame->AddScriptHistory("/data/b.zlt");
  frame->GetAuiManager().GetPane("message_pane").Hide();
  // Hide only changes the pane's state; Update applies it to the window.
  frame->GetAuiManager().Update();
  DestroyFrame();

  // These settings outlive the frame. Without the reset the second half would pass on leftover
  // values even if nothing had been read from the store. The frame's own members need no reset,
  // since the next frame starts with new ones.
  PlotClassColours() = PlotColours();
  CameraSettings() = GLCameraSettings();
  CurrentTrialSettings() = TrialSettings();
  wxPlotWindow::ShowGridX = false;
  PlotProgramOptions() = PlotOptions();
  SetTimecodeRateIndex(4);

  MakeFrame();
  EXPECT_EQ(PlotClassColours().axis, wxColour(1, 2, 3));
  EXPECT_EQ(CameraSettings().zoomFactor, 321.5);
  EXPECT_EQ(CurrentTrialSettings().bvhScale, 2.5);
  EXPECT_TRUE(wxPlotWindow::ShowGridX);
  EXPECT_TRUE(PlotProgramOptions().copyTime);
  EXPECT_EQ(GetTimecodeRateIndex(), 6);
  EXPECT_TRUE(frame->m_play_all);
  EXPECT_EQ(frame->m_font_size, 14);
  EXPECT_EQ(frame->m_media_backend, "gstreamer");
  EXPECT_EQ(Strings(frame->GetFileHistory()), std::vector<std::string>{"/data/a.c3d"});
  EXPECT_EQ(Strings(frame->GetScriptHistory()), std::vector<std::string>{"/data/b.zlt"});
  EXPECT_FALSE(frame->GetAuiManager().GetPane("message_pane").IsShown());
}

}  // namespace
}  // namespace apptest
