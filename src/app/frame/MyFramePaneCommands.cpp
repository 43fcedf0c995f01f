// The View menu's window commands: the docking panes shown and hidden (their check marks follow),
// full screen, and the menu state after a pane's own close button.
#include <wx/aui/framemanager.h>
#include <wx/menu.h>

#include "app/frame/CommandIds.h"
#include "app/frame/MyFrame.h"

namespace {

// A docked pane about to be hidden: the docking manager makes its dock anew when the pane comes
// back, as wide (or high) as the pane's best size, so that size becomes the one it has now.
void KeepDockedSize(wxAuiPaneInfo& pane) {
  if (pane.IsOk() && pane.IsShown() && pane.IsDocked() && !pane.rect.IsEmpty())
    pane.BestSize(pane.rect.GetSize());
}

}  // namespace

void MyFrame::TogglePane(const char* name, int command) {
  if (!m_auiManager.GetPane(name).IsOk()) return;
  const bool show = !m_auiManager.GetPane(name).IsShown();
  if (!show) KeepDockedSize(m_auiManager.GetPane(name));
  // Changes still pending are applied before a pane comes back, so that it returns where the
  // layout last had it.
  if (show) m_auiManager.Update();
  m_auiManager.GetPane(name).Show(show);
  m_auiManager.Update();
  if (wxMenuItem* item = m_menuBar ? m_menuBar->FindItem(command) : nullptr)
    if (item->IsCheckable()) item->Check(show);
}

void MyFrame::OnMenuToggleWorkspace(wxCommandEvent&) {
  TogglePane("workspace_settings", kIdShowWorkspacePane);
}

void MyFrame::OnMenuToggleSettings(wxCommandEvent&) {
  TogglePane("file_settings", kIdShowSettingsPane);
}

void MyFrame::OnMenuToggleMessages(wxCommandEvent&) {
  TogglePane("message_pane", kIdShowMessagePane);
}

void MyFrame::OnMenuShowMessages(wxCommandEvent&) {
  if (!m_auiManager.GetPane("message_pane").IsShown()) ShowMessagePane();
}

void MyFrame::OnMenuHideMessages(wxCommandEvent&) {
  wxAuiPaneInfo& pane = m_auiManager.GetPane("message_pane");
  if (!pane.IsOk() || !pane.IsShown()) return;
  KeepDockedSize(pane);
  pane.Hide();
  m_auiManager.Update();
}

// Without border and caption; the menu bar, toolbars and status bar stay.
void MyFrame::OnMenuFullScreen(wxCommandEvent&) {
  ShowFullScreen(!IsFullScreen(), wxFULLSCREEN_NOBORDER | wxFULLSCREEN_NOCAPTION);
}

// The manager hides the pane once this returns: the menu state is taken after that.
void MyFrame::OnPaneClose(wxAuiManagerEvent& event) {
  event.Skip();
  if (event.GetPane()) KeepDockedSize(*event.GetPane());
  CallAfter([this] { UpdateMenuState(); });
}
