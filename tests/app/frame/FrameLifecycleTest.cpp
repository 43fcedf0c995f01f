// The main frame built and torn down: what the store holds while it runs and after, the order of
// both, the standard streams, the start-up layout, the status bar and the print data.
#include <wx/aui/auibook.h>
#include <wx/cmndata.h>
#include <wx/gauge.h>
#include <wx/propgrid/propgrid.h>
#include <wx/textctrl.h>

#include <iostream>
#include <sstream>

#include "AppTestSupport.h"
#include "platform/TempFolder.h"
#include "app/panes/MyStatusBar.h"
#include "host/HostData.h"
#include "interp/c/CExtensions.h"
#include "host/ScriptHost.h"

namespace apptest {
namespace {

TEST_F(FrameTest, EmptyStoreHoldsGeometryAndRecordedDefaultsUntilExitWritesTheRest) {
  MakeFrame();
  EXPECT_EQ(Stored("/MainFrame/x"), "50");
  EXPECT_EQ(Stored("/MainFrame/y"), "50");
  EXPECT_EQ(Stored("/MainFrame/w"), "200");
  EXPECT_EQ(Stored("/MainFrame/h"), "200");
  EXPECT_EQ(Stored("/MainFrame/IsMaximized"), "1");
  EXPECT_EQ(Stored("/File/Play_all"), "0");
  EXPECT_EQ(Stored("/File/use_rt"), "1");
  EXPECT_EQ(Stored("/Zelt/Load_extension"), "1");
  EXPECT_EQ(Stored("/MainFrame/File/use_codec_movie"), "1");
  // Keys read without a default appear only when the settings are written at exit.
  for (const char* key :
       {"/File/one_instance", "/File/render_type", "/MainFrame/plot/plot_draw_point",
        "/MainFrame/plot/plot_bk_color", "/MainFrame/drawing/font_size"})
    EXPECT_FALSE(Has(key)) << key;

  frame->Maximize(false);
  frame->Move(130, 70);
  frame->SetClientSize(900, 650);
  const wxPoint position = frame->GetPosition();
  const wxSize client = frame->GetClientSize();
  const bool maximized = frame->IsMaximized();
  DestroyFrame();

  EXPECT_EQ(Stored("/File/one_instance"), "1");
  EXPECT_EQ(Stored("/File/render_type"), "2");
  EXPECT_EQ(Stored("/MainFrame/plot/plot_draw_point"), "0");
  EXPECT_EQ(Stored("/MainFrame/plot/plot_bk_color"), "rgb(255, 255, 200)");
  EXPECT_EQ(Stored("/MainFrame/drawing/font_size"), "20");
  EXPECT_EQ(Stored("/MainFrame/x"), std::to_string(position.x));
  EXPECT_EQ(Stored("/MainFrame/y"), std::to_string(position.y));
  EXPECT_EQ(Stored("/MainFrame/w"), std::to_string(client.x));
  EXPECT_EQ(Stored("/MainFrame/h"), std::to_string(client.y));
  EXPECT_EQ(Stored("/MainFrame/IsMaximized"), maximized ? "1" : "0");
}

TEST_F(FrameTest, ConstructionStartsTheScriptHostAndLoadsSettingsBeforeThePropertyPages) {
  Store("plot/plot_draw_point", "1");
  Store("/File/Display_rate_id", "7");
  std::ostringstream terminal;
  std::streambuf* const console = std::cout.rdbuf(terminal.rdbuf());
  MakeFrame();
  std::cout.flush();
  // The frame gives the console back, not the test's stream, when it goes.
  frame->m_savedCout = console;
  // The menus come before the panes: the plug-in scan's lines, written while the menus were
  // built, wait for the Log page, which shows the standard output from then on, and never
  // reach the terminal the program was started from.
  EXPECT_EQ(terminal.str(), "");
  const wxString log = frame->m_logText->GetValue();
  for (const wxString& folder : frame->m_zeltPlugInDirs)
    EXPECT_TRUE(log.Contains("Loading PlugIns from " + folder + "\n")) << log;
  // The preferences page shows what was loaded.
  wxPGProperty* rate = frame->m_appGrid->GetPropertyByName("Display Rate");
  ASSERT_TRUE(rate);
  EXPECT_EQ(rate->GetValueAsString(), "60 fps");
  // The script host runs with the program folder and reaches this frame.
  EXPECT_EQ(GetScriptProgramFolder(), wxString(install));
  EXPECT_EQ(HostGetMainFrame(), static_cast<HostFrame*>(frame));

  // The Graph and Calc pages are filled while the frame is built.
  EXPECT_TRUE(frame->GetGraphGrid()->GetPropertyByName("DEFAULT_UNIT"));
  EXPECT_TRUE(frame->GetCalcGrid()->GetPropertyByName("gap"));
  EXPECT_EQ(frame->GetTitle(), "Varodyn 1.9");
  ASSERT_TRUE(GetPageSetupData());
  EXPECT_EQ(GetPageSetupData()->GetMarginTopLeft(), wxPoint(15, 15));
  EXPECT_EQ(GetPageSetupData()->GetMarginBottomRight(), wxPoint(15, 15));
}

// The settings and the geometry, then the streams, then the extensions, the temporary files
// last: each stand-in looks at what the steps before it left.
TEST_F(FrameTest, TeardownSavesSettingsAndGeometryThenStreamsThenExtensionsThenTemporaryFiles) {
  std::streambuf* const consoleOut = std::cout.rdbuf();
  std::streambuf* const consoleErr = std::cerr.rdbuf();
  MakeFrame();
  EXPECT_NE(std::cout.rdbuf(), consoleOut);
  std::cout << "to the log page" << std::flush;
  EXPECT_TRUE(frame->m_logText->GetValue().Contains("to the log page"));

  frame->Maximize(false);
  frame->Move(140, 60);
  const std::string x = std::to_string(frame->GetPosition().x);
  ASSERT_NE(x, "50");

  const wxString tempDir = platform::ProgramTempDir();
  ASSERT_FALSE(tempDir.empty());
  // A record in the C extension table (no library behind it) that the frame must release.
  ASSERT_EQ(AddCExtension(new CExtension("/nonexistent/none.so")), 0);
  DestroyFrame();

  EXPECT_EQ(Stored("/MainFrame/x"), x);
  EXPECT_TRUE(Has("/File/render_type"));
  EXPECT_TRUE(std::cout.rdbuf() == consoleOut && std::cerr.rdbuf() == consoleErr);
  EXPECT_EQ(GetCExtensionCount(), 0);
  EXPECT_FALSE(wxDirExists(tempDir));
  EXPECT_EQ(GetPrintData(), nullptr);
}

TEST_F(FrameTest, IconisedFrameLeavesTheSavedGeometry) {
  Store("x", "321");
  Store("w", "654");
  MakeFrame();
  frame->Iconize(true);
  for (int i = 0; i < 5 && !frame->IsIconized(); ++i) wxYield();
  if (!frame->IsIconized()) GTEST_SKIP() << "the display does not iconise windows";
  DestroyFrame();
  EXPECT_EQ(Stored("/MainFrame/x"), "321");
  EXPECT_EQ(Stored("/MainFrame/w"), "654");
}

TEST_F(FrameTest, StartupLayoutShowsTheFourPanesAndKeepsTheAllPanesLayoutSecond) {
  MakeFrame();
  wxAuiManager& aui = frame->GetAuiManager();
  ASSERT_EQ(frame->GetPerspectives().GetCount(), 2u);
  EXPECT_TRUE(aui.GetPane("file_settings").IsShown());
  EXPECT_EQ(aui.GetPane("file_settings").dock_direction, wxAUI_DOCK_RIGHT);
  EXPECT_TRUE(aui.GetPane("workspace_settings").IsShown());
  // Below the data settings, in the same dock.
  EXPECT_EQ(aui.GetPane("workspace_settings").dock_direction, wxAUI_DOCK_RIGHT);
  EXPECT_EQ(aui.GetPane("workspace_settings").dock_row, aui.GetPane("file_settings").dock_row);
  EXPECT_GT(aui.GetPane("workspace_settings").dock_pos, aui.GetPane("file_settings").dock_pos);
  EXPECT_TRUE(aui.GetPane("main_book").IsShown());
  EXPECT_TRUE(aui.GetPane("message_pane").IsShown());
  EXPECT_TRUE(aui.GetFlags() & wxAUI_MGR_TRANSPARENT_DRAG);
  // The start-up layout brings a hidden pane back.
  aui.GetPane("message_pane").Hide();
  ASSERT_TRUE(aui.LoadPerspective(frame->GetPerspectives()[0]));
  EXPECT_TRUE(aui.GetPane("message_pane").IsShown());
  EXPECT_EQ(frame->GetName(), "frame");
  EXPECT_EQ(frame->GetMinSize(), wxSize(800, 600));
}

TEST_F(FrameTest, StatusBarHasThreeSharedFieldsAFixedOneAndAHiddenGaugeInFieldTwo) {
  MakeFrame();
  MyStatusBar* bar = frame->GetMyStatusBar();
  ASSERT_TRUE(bar);
  EXPECT_EQ(frame->GetStatusBar(), bar);
  EXPECT_EQ(bar->GetName(), "statusBar");
  ASSERT_EQ(bar->GetFieldsCount(), 4);
  const int widths[] = {-1, -1, -1, 130};
  for (int i = 0; i < 4; ++i) EXPECT_EQ(bar->GetStatusWidth(i), widths[i]) << i;

  wxGauge* gauge = bar->GetGauge();
  EXPECT_EQ(gauge->GetId(), 300);
  EXPECT_EQ(gauge->GetName(), "gauge");
  EXPECT_EQ(gauge->GetRange(), 100);
  EXPECT_FALSE(gauge->IsShown());

  bar->SetSize(900, 24);
  bar->SendSizeEvent();
  wxRect field;
  ASSERT_TRUE(bar->GetFieldRect(2, field));
  field.Deflate(2);
  EXPECT_EQ(gauge->GetRect(), field);
}

// A bar of 1024 pixels with a trial's texts: the description shows whole, its rate at the end,
// the fixed field giving up its room while it is empty and keeping what its time needs.
TEST_F(FrameTest, StatusBarShowsTheTrialsDescriptionWholeOnANarrowBar) {
  MakeFrame();
  MyStatusBar* bar = frame->GetMyStatusBar();
  bar->SetSize(1024, 24);
  bar->SendSizeEvent();
  const wxString info = "Markers : 26 - Frames : 450 - duration :9.000 (s) - rate 50 (fps)";
  // The text stands 2 pixels inside its field on each side.
  const auto whole = [bar](int field) {
    const wxString text = bar->GetStatusText(field);
    wxRect rect;
    return text.empty() ||
           (bar->GetFieldRect(field, rect) && rect.width >= bar->GetTextExtent(text).x + 4);
  };
  const struct {
    const char* path;
    const char* time;
    bool pathWhole;
  } cases[] = {
      {"/work/shared/data/c3d/sample01/Eb015pi.c3d", "", true},
      {"/work/shared/data/c3d/sample01/Eb015pi.c3d", "4.300 (s)", true},
      {"/home/clinic/trials/gait-laboratory-2026/subject-07-session-3/Eb015pi.c3d", "", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path + std::string(" ") + c.time);
    bar->SetStatusText("window size 518x407", 0);
    bar->SetStatusText(c.path, 1);
    bar->SetStatusText(info, 2);
    bar->SetStatusText(c.time, 3);
    EXPECT_TRUE(whole(2));
    EXPECT_TRUE(whole(3));
    EXPECT_EQ(whole(1), c.pathWhole);
  }
}

}  // namespace
}  // namespace apptest
