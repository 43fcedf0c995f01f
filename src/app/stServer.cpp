/*
 * Answers connection requests from later instances: returning nullptr refuses one, and an accepted
 * one gets a new stConnection.
 */
#include "app/stServer.h"

#include <wx/dialog.h>
#include <wx/toplevel.h>

wxConnectionBase* stServer::OnAcceptConnection(const wxString& topic) {
  if (topic != "Varodyn") return nullptr;
  for (wxWindow* window : wxTopLevelWindows) {
    auto* dialog = wxDynamicCast(window, wxDialog);
    if (dialog && dialog->IsModal()) return nullptr;
  }
  return new stConnection;
}
