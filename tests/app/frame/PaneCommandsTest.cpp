// The View menu's pane toggles with their check marks, the message pane's show and hide
// commands, a pane's own close button, full screen, and the status bar's gauge.
#include <wx/aui/framemanager.h>
#include <wx/gauge.h>
#include <wx/menu.h>

#include <algorithm>
#include <regex>

#include "AppTestSupport.h"
#include "app/frame/CommandIds.h"
#include "app/panes/MyStatusBar.h"

namespace apptest {
namespace {

class PaneCommands : public FrameWithBookTest {
 protected:
  void Command(int id) {
    wxCommandEvent event(wxEVT_MENU, id);
    event.SetEventObject(frame);
    frame->ProcessWindowEvent(event);
  }
  bool Shown(const char* pane) { return frame->GetAuiManager().GetPane(pane).IsShown(); }
  bool Checked(int id) { return frame->GetMenuBar()->FindItem(id)->IsChecked(); }
  // The docking layout as its panes and dock sizes, in an order of their own: the manager lists
  // the docks in the order it last built them. A pane hidden takes the size it had as its best
  // size, to come back at it: the dock sizes, not the best sizes, say how large the panes are.
  std::vector<std::string> Layout() {
    std::vector<std::string> parts =
        Strings(wxSplit(frame->GetAuiManager().SavePerspective(), '|'));
    const std::regex bestSize("bestw=-?[0-9]+;besth=-?[0-9]+;");
    for (std::string& part : parts) part = std::regex_replace(part, bestSize, "");
    std::sort(parts.begin(), parts.end());
    return parts;
  }
};

TEST_F(PaneCommands, ToggleTwiceGivesTheLayoutBackAndTheCheckFollows) {
  const std::pair<int, const char*> toggles[] = {{kIdShowWorkspacePane, "workspace_settings"},
                                                 {kIdShowSettingsPane, "file_settings"},
                                                 {kIdShowMessagePane, "message_pane"}};
  for (const auto& [id, pane] : toggles) {
    SCOPED_TRACE(pane);
    frame->UpdateMenuState();
    ASSERT_TRUE(Shown(pane));
    ASSERT_TRUE(Checked(id));
    const std::vector<std::string> layout = Layout();
    Command(id);
    EXPECT_FALSE(Shown(pane));
    EXPECT_FALSE(Checked(id));
    EXPECT_NE(Layout(), layout);
    Command(id);
    EXPECT_TRUE(Shown(pane));
    EXPECT_TRUE(Checked(id));
    EXPECT_EQ(Layout(), layout);
  }
}

// 6904 hides the message pane only when shown, 6902 shows it only when hidden.
TEST_F(PaneCommands, MessagePaneShowAndHideCommands) {
  for (int twice = 0; twice < 2; ++twice) {
    Command(kIdHideMessages);
    EXPECT_FALSE(Shown("message_pane"));
  }
  for (int twice = 0; twice < 2; ++twice) {
    Command(kIdShowMessages);
    EXPECT_TRUE(Shown("message_pane"));
  }
  for (int id : {6902, 6904}) EXPECT_EQ(frame->GetMenuBar()->FindItem(id), nullptr) << id;
}

// The close button as the docking manager handles it: the frame hears of it first, the manager
// closes the pane afterwards, and the check mark follows once that is done.
TEST_F(PaneCommands, ClosingAPaneByItsButtonClearsItsCheck) {
  wxAuiManager& manager = frame->GetAuiManager();
  frame->UpdateMenuState();
  ASSERT_TRUE(Checked(kIdShowSettingsPane));
  wxAuiPaneInfo& pane = manager.GetPane("file_settings");
  wxAuiManagerEvent close(wxEVT_AUI_PANE_CLOSE);
  close.SetManager(&manager);
  close.SetPane(&pane);
  frame->ProcessWindowEvent(close);
  ASSERT_FALSE(close.GetVeto());
  manager.ClosePane(pane);
  manager.Update();
  wxTheApp->ProcessPendingEvents();
  EXPECT_FALSE(Checked(kIdShowSettingsPane));
}

TEST_F(PaneCommands, FullScreenToggles) {
  ASSERT_FALSE(frame->IsFullScreen());
  Command(kIdFullScreen);
  EXPECT_TRUE(frame->IsFullScreen());
  EXPECT_TRUE(frame->GetMenuBar());
  Command(kIdFullScreen);
  EXPECT_FALSE(frame->IsFullScreen());
}

TEST_F(PaneCommands, GaugeStaysInsideFieldTwoAfterEveryResize) {
  MyStatusBar* bar = frame->GetMyStatusBar();
  ASSERT_TRUE(bar);
  for (int width : {900, 500, 1200}) {
    SCOPED_TRACE(width);
    bar->SetSize(wxSize(width, 30));
    wxRect field;
    ASSERT_TRUE(bar->GetFieldRect(MyStatusBar::kGaugeField, field));
    ASSERT_GT(field.width, 4);
    EXPECT_EQ(bar->GetGauge()->GetRect(),
              wxRect(field.x + 2, field.y + 2, field.width - 4, field.height - 4));
  }
}

// A text set while the bar has no room yet (a trial opened at start-up, before the window manager
// has sized the window) asks the toolkit to redraw no rectangle of negative size, which it
// refuses on the standard error ("Invalid rectangle passed"); the text shows once the bar has
// its size.
TEST_F(PaneCommands, AStatusTextBeforeTheBarIsSizedRedrawsNoInvalidRectangle) {
  frame->Show();
  MyStatusBar* bar = frame->GetMyStatusBar();
  ASSERT_TRUE(bar);
  bar->SetSize(wxSize(1, 1));
  testing::internal::CaptureStderr();
  for (int field = 0; field < 3; ++field) bar->SetStatusText("Markers : 26", field);
  const std::string said = testing::internal::GetCapturedStderr();
  EXPECT_EQ(said.find("Invalid rectangle"), std::string::npos) << said;
  bar->SetSize(wxSize(900, 30));
  wxYield();
  EXPECT_EQ(bar->GetStatusText(1), "Markers : 26");
}

}  // namespace
}  // namespace apptest
