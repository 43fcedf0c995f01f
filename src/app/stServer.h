// The single-instance server: the first instance listens on a private socket and accepts the
// connections of later instances that hand over the file they were started with.
#pragma once

#include <wx/ipc.h>

// One accepted hand-over connection; the IPC layer owns it until it disconnects (the default
// disconnect handler deletes it).
class stConnection : public wxConnection {};

class stServer : public wxServer {
 public:
  // Accepts the topic "Varodyn" (with case) unless a modal dialog is shown: no file is opened
  // behind an open dialog.
  wxConnectionBase* OnAcceptConnection(const wxString& topic) override;
};
