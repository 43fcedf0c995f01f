// The settings table on a bare store, without a window: a store made as start-up makes it, in a
// configuration folder of its own, and the file it writes read back as text.
#include <wx/fileconf.h>
#include <wx/stdpaths.h>

#include <clocale>
#include <fstream>
#include <map>
#include <memory>
#include <optional>
#include <sstream>

#include "AppTestSupport.h"
#include "app/desktop/Companion.h"
#include "app/settings/FrameSettings.h"
#include "host/ArgumentChecking.h"
#include "script/RunTimeError.h"

namespace apptest {
namespace {

namespace fs = std::filesystem;

std::string Show(const SettingValue& value) {
  struct {
    std::string operator()(int v) { return std::to_string(v); }
    std::string operator()(bool v) { return v ? "true" : "false"; }
    std::string operator()(const wxString& v) { return "\"" + v.utf8_string() + "\""; }
    std::string operator()(double v) { return wxString::FromCDouble(v, 17).utf8_string(); }
    std::string operator()(const wxColour& v) {
      return v.GetAsString(wxC2S_CSS_SYNTAX).utf8_string();
    }
  } show;
  return std::visit(show, value);
}

// A value of the row's type that differs from current; n makes each row's value its own.
SettingValue OtherValue(const SettingValue& current, int n) {
  struct {
    int n;
    SettingValue operator()(int v) { return v == 0 ? 3 : v - 1; }
    SettingValue operator()(bool v) { return !v; }
    SettingValue operator()(const wxString&) {
      return wxString::FromUTF8("/data/Gangbild Ü") + wxString::Format("%d.c3d", n);
    }
    // Few significant digits and exact in binary, so that "%g" and a float hold it.
    SettingValue operator()(double) { return 0.0625 + 0.125 * (n % 64); }
    SettingValue operator()(const wxColour&) { return wxColour(10 + n, 20, 30); }
  } other{n};
  return std::visit(other, current);
}

// A store made as start-up makes it: the user's file in $XDG_CONFIG_HOME, defaults recorded, the
// current path where the frame leaves it.
class SettingsStore : public ::testing::Test {
 protected:
  void SetUp() override {
    char templ[] = "/tmp/varodyn-store-XXXXXX";
    ASSERT_TRUE(mkdtemp(templ));
    scratch = templ;
    fs::create_directories(scratch + "/config");
    fs::create_directories(scratch + "/user");
    fs::create_directories(scratch + "/install");
    const char* previous = std::getenv("XDG_CONFIG_HOME");
    previousConfigHome = previous ? previous : "";
    setenv("XDG_CONFIG_HOME", (scratch + "/config").c_str(), 1);
    previousLayout = wxStandardPaths::Get().GetFileLayout();
    wxStandardPaths::Get().SetFileLayout(wxStandardPaths::FileLayout_XDG);
    OpenStore();
  }
  void TearDown() override {
    config.reset();
    wxStandardPaths::Get().SetFileLayout(previousLayout);
    setenv("XDG_CONFIG_HOME", previousConfigHome.c_str(), 1);
    std::error_code ignored;
    fs::remove_all(scratch, ignored);
  }

  void OpenStore() {
    config = std::make_unique<wxFileConfig>("Varodyn", "Corvenna", wxString(), wxString(),
                                            wxCONFIG_USE_LOCAL_FILE);
    config->SetRecordDefaults(true);
    config->SetPath("/MainFrame");
  }

  // Every entry of the store's file as "/group/key" -> text, read from the file itself.
  std::map<std::string, std::string> FileEntries() {
    config->Flush();
    std::ifstream in(scratch + "/config/Varodyn.conf");
    EXPECT_TRUE(in) << "no Varodyn.conf in the configuration folder";
    std::map<std::string, std::string> entries;
    std::string group, line;
    while (std::getline(in, line)) {
      if (!line.empty() && line.front() == '[')
        group = "/" + line.substr(1, line.find(']') - 1);
      else if (const size_t eq = line.find('='); eq != std::string::npos)
        entries[group + "/" + line.substr(0, eq)] = line.substr(eq + 1);
    }
    return entries;
  }

  // The row's key as a full path.
  static std::string Path(const SettingRow& row) {
    return (row.key.StartsWith("/") ? row.key : "/MainFrame/" + row.key).utf8_string();
  }

  FrameSettings NewFrame() {
    FrameSettings frame;
    frame.m_installDir = scratch + "/install";
    frame.m_userDir = scratch + "/user";
    ResetRenderDir(frame);
    return frame;
  }

  OptionsSnapshot options;
  std::string scratch;
  std::string previousConfigHome;
  wxStandardPaths::FileLayout previousLayout = wxStandardPaths::FileLayout_Classic;
  std::unique_ptr<wxFileConfig> config;
};

// Every row set to a value of its own, saved, and loaded into a fresh frame with the program's
// options back at their defaults: each loaded row gives its value back, a row that is only saved
// starts from its default again.
TEST_F(SettingsStore, EveryRowComesBackInAFreshFrame) {
  std::optional<OptionsSnapshot> defaults(std::in_place);
  FrameSettings frame = NewFrame();
  TimeLineSettings timeLine;
  fs::create_directories(scratch + "/renders");
  frame.m_renderDir = scratch + "/renders";
  std::vector<SettingValue> chosen, initial;
  {
    const std::vector<SettingRow> rows = SettingsTable(frame, &timeLine);
    for (size_t i = 0; i < rows.size(); ++i) {
      initial.push_back(rows[i].get());
      rows[i].set(OtherValue(initial.back(), static_cast<int>(i)));
      chosen.push_back(rows[i].get());
      ASSERT_NE(Show(chosen.back()), Show(initial.back())) << rows[i].key << " refused its value";
    }
  }
  SaveFrameSettings(config.get(), frame, &timeLine);
  config.reset();
  defaults.reset();

  OpenStore();
  FrameSettings fresh = NewFrame();
  TimeLineSettings freshLine;
  LoadFrameSettings(config.get(), fresh, &freshLine);
  const std::vector<SettingRow> rows = SettingsTable(fresh, &freshLine);
  ASSERT_EQ(rows.size(), chosen.size());
  for (size_t i = 0; i < rows.size(); ++i)
    EXPECT_EQ(Show(rows[i].get()), Show(rows[i].Loads() ? chosen[i] : initial[i])) << rows[i].key;
  EXPECT_EQ(fresh.m_renderDir.utf8_string(), scratch + "/renders");
  // The C stack size is saved for other programs, and every run starts at 512.
  EXPECT_EQ(FileEntries()["/Picoc/Stack_Size"], "511");
  EXPECT_EQ(fresh.m_cStackSize, 512);
}

// Loading an empty store records the defaults of the recorded rows (reals as empty text) and
// writes nothing else; saving then writes every saved row and the render folder, beside the
// description for other programs.
TEST_F(SettingsStore, FirstLoadRecordsItsDefaultsAndSavingWritesEveryKey) {
  FrameSettings frame = NewFrame();
  TimeLineSettings timeLine;
  LoadFrameSettings(config.get(), frame, &timeLine);
  const std::vector<SettingRow> rows = SettingsTable(frame, &timeLine);
  std::map<std::string, std::string> entries = FileEntries();
  for (const SettingRow& row : rows) {
    SCOPED_TRACE(row.key);
    const bool recorded = row.Loads() && row.Recorded();
    EXPECT_EQ(entries.count(Path(row)), recorded ? 1u : 0u);
    if (recorded && row.type == SettingType::Real) {
      EXPECT_EQ(entries[Path(row)], "");
    }
  }
  EXPECT_EQ(entries["/File/Play_all"], "0");
  EXPECT_EQ(entries["/MainFrame/File/use_codec_movie"], "1");
  EXPECT_EQ(entries["/User_Function/name"], "");

  SaveFrameSettings(config.get(), frame, &timeLine);
  WriteApplicationInfo(config.get(), frame);
  entries = FileEntries();
  for (const SettingRow& row : rows)
    EXPECT_EQ(entries.count(Path(row)), row.Saves() ? 1u : 0u) << row.key;
  EXPECT_EQ(entries["/MainFrame/camera/camera_default_lens"], "45");
  EXPECT_EQ(entries["/MainFrame/camera/camera_zoom_inc"], "0.05");
  EXPECT_EQ(entries["/MainFrame/drawing/force_plate_color_0"], "0.4");
  EXPECT_EQ(entries["/MainFrame/theme/use_dark_theme"], "0");
  EXPECT_EQ(entries["/File/render_path"], scratch + "/user/render");
  EXPECT_EQ(entries["/Application/InstallDir"], scratch + "/install");
  EXPECT_EQ(entries["/Application/UserDir"], scratch + "/user");
  EXPECT_EQ(entries["/Application/cpu"], "x64");
  EXPECT_EQ(entries["/Application/Version"], "1.9");
  EXPECT_EQ(entries["/Application/Companion"], "0");
  // Relative keys live under /MainFrame, a group apart from the absolute ones.
  EXPECT_EQ(entries.count("/File/Backend"), 0u);
  EXPECT_EQ(entries.count("/plot/plot_bk_color"), 0u);
}

TEST_F(SettingsStore, CompanionIsNotedWhenItLiesInTheInstallFolder) {
  std::ofstream(scratch + "/install/" + kCompanionProgram) << "#!/bin/sh\n";
  FrameSettings frame = NewFrame();
  WriteApplicationInfo(config.get(), frame);
  EXPECT_EQ(FileEntries()["/Application/Companion"], "1");
  EXPECT_TRUE(FileExistsIn(frame.m_installDir, kCompanionProgram));
  EXPECT_FALSE(FileExistsIn(frame.m_userDir, kCompanionProgram));
}

TEST_F(SettingsStore, TimeLineKeysOnlyWithATimeLine) {
  FrameSettings frame = NewFrame();
  SaveFrameSettings(config.get(), frame, nullptr);
  for (const auto& [key, text] : FileEntries())
    EXPECT_EQ(key.find("time_bar"), std::string::npos) << key;

  TimeLineSettings timeLine{false, true, 3};
  SaveFrameSettings(config.get(), frame, &timeLine);
  std::map<std::string, std::string> entries = FileEntries();
  EXPECT_EQ(entries["/MainFrame/time_bar/draw_event"], "0");
  EXPECT_EQ(entries["/MainFrame/time_bar/draw_event_name"], "1");
  EXPECT_EQ(entries["/MainFrame/time_bar/display_type"], "3");
}

// Numbers keep "." and colours their name or rgb form under a decimal-comma locale.
TEST_F(SettingsStore, StoredTextOfRealsAndColoursUnderADecimalComma) {
  const std::string previous = std::setlocale(LC_NUMERIC, nullptr);
  if (!std::setlocale(LC_NUMERIC, "de_DE.UTF-8")) GTEST_SKIP() << "no de_DE.UTF-8 locale";
  CameraSettings().zoomIncrement = 0.125;
  CameraSettings().zoomFactor = 1.5e-7;
  CurrentTrialSettings().bvhScale = 1234567;
  PlotClassColours().axis = wxColour(0, 0, 0);
  PlotClassColours().background = wxColour(10, 20, 30);
  PlotClassColours().curve = wxColour(255, 0, 0);
  FrameSettings frame = NewFrame();
  SaveFrameSettings(config.get(), frame, nullptr);
  std::setlocale(LC_NUMERIC, previous.c_str());

  std::map<std::string, std::string> entries = FileEntries();
  const std::pair<const char*, const char*> expected[] = {
      {"/MainFrame/camera/camera_zoom_inc", "0.125"},
      {"/MainFrame/camera/camera_zoom_factor", "1.5e-07"},
      {"/MainFrame/bvh/scale", "1.23457e+06"},
      {"/MainFrame/plot/plot_axis_color", "black"},
      {"/MainFrame/plot/plot_curve_color", "red"},
      {"/MainFrame/plot/plot_bk_color", "rgb(10, 20, 30)"},
      {"/MainFrame/plot/plot_event_color", "grey"},
      {"/MainFrame/plot/plot_invalid_color", "rgb(196, 196, 196)"},
  };
  for (const auto& [key, text] : expected) EXPECT_EQ(entries[key], text) << key;
}

// One stored text read into a row of each type: what a damaged or foreign text does.
struct LoadCase {
  const char* name;
  SettingValue initial;
  const char* stored;  // null: the key is missing
  SettingValue expected;
};

void PrintTo(const LoadCase& c, std::ostream* os) {
  *os << c.name;
}

class StoredText : public SettingsStore, public ::testing::WithParamInterface<LoadCase> {};

TEST_P(StoredText, LoadsAsItsTypeReadsIt) {
  const LoadCase& c = GetParam();
  SettingValue value = c.initial;
  const SettingType types[] = {SettingType::Integer, SettingType::Bool, SettingType::Text,
                               SettingType::Real, SettingType::Colour};
  const SettingRow row{"group/key", types[value.index()], kLoadSave, [&value] { return value; },
                       [&value](const SettingValue& v) { value = v; }};
  if (c.stored) config->Write(row.key, wxString(c.stored));
  LoadSettingRow(config.get(), row);
  EXPECT_EQ(Show(value), Show(c.expected));
}

const LoadCase kLoadCases[] = {
    {"integer", 4, "7", 7},
    {"integer that is no number", 4, "oops", 4},
    {"integer beyond 32 bits", 4, "99999999999", 4},
    {"negative integer", 4, "-2", -2},
    {"bool from any non-zero number", false, "5", true},
    {"bool zero", true, "0", false},
    {"text with separators", wxString("x"), "/a b/c=d:e.c3d", wxString("/a b/c=d:e.c3d")},
    {"real with a point", 250.0, "1.5", 1.5},
    {"real that is no number", 250.0, "abc", 250.0},
    {"real stored empty", 250.0, "", 250.0},
    {"real missing", 250.0, nullptr, 250.0},
    {"colour in rgb form", wxColour(255, 255, 200), "rgb(10, 20, 30)", wxColour(10, 20, 30)},
    {"colour by name", wxColour(255, 255, 200), "black", wxColour(0, 0, 0)},
    {"colour in hexadecimal form", wxColour(255, 255, 200), "#0A141E", wxColour(10, 20, 30)},
    {"text that is no colour", wxColour(255, 255, 200), "sky", wxColour(255, 255, 200)},
    {"colour stored empty", wxColour(255, 255, 200), "", wxColour(255, 255, 200)},
    {"colour missing", wxColour(255, 255, 200), nullptr, wxColour(255, 255, 200)},
};

INSTANTIATE_TEST_SUITE_P(Table, StoredText, ::testing::ValuesIn(kLoadCases));

// The history keeps at most nine entries; a former run's entries past the count stay unread.
TEST_F(SettingsStore, HistoryWritesAtMostNineAndLeavesOlderEntriesBeyondTheCount) {
  for (int i = 0; i < 12; ++i)
    config->Write(wxString::Format("/History/File%d", i), wxString::Format("/old/%d.c3d", i));
  wxArrayString paths;
  for (int i = 0; i < 12; ++i) paths.Add(wxString::Format("/data/walk%d.c3d", i));
  WriteHistory(config.get(), "/History", paths);
  std::map<std::string, std::string> entries = FileEntries();
  EXPECT_EQ(entries["/History/Count"], "9");
  EXPECT_EQ(entries["/History/File8"], "/data/walk8.c3d");
  EXPECT_EQ(entries["/History/File9"], "/old/9.c3d");
  EXPECT_EQ(entries["/History/File11"], "/old/11.c3d");
  EXPECT_EQ(ReadHistory(config.get(), "/History").GetCount(), 9u);
}

TEST(ScriptSettings, SettersReachTheEngineAtOnce) {
  OptionsSnapshot options;
  SetScriptNumberFormat(8);
  SetCheckArguments(true);
  SetCheckVariables(false);
  EXPECT_EQ(GetFormat(), 8);
  EXPECT_TRUE(GetHostCheckArguments());
  // The engine's user-error flag, cleared before every built-in call, no longer carries it.
  EXPECT_FALSE(GetUserError());
  EXPECT_FALSE(GetDebug());
  // What is saved is the choice, not what a script left in the engine's flags.
  SetDebug(true);
  EXPECT_FALSE(GetCheckVariables());
}

}  // namespace
}  // namespace apptest
