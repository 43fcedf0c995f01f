#include "app/desktop/stServer.h"

#include <wx/dialog.h>
#include <wx/toplevel.h>

wxConnectionBase* stServer::OnAcceptConnection(const wxString& topic) {
  if (topic != "Varodyn") return nullptr;
  for (wxWindow* window : wxTopLevelWindows) {
    // dynamic_cast: the toolkit's cast macro converts the pointer before it checks the type.
    auto* dialog = dynamic_cast<wxDialog*>(window);
    if (dialog && dialog->IsModal()) return nullptr;
  }
  return new stConnection;
}
