// The single-instance server: the first instance listens on a private socket and accepts the
// connections of later instances that hand over the file they were started with.
#pragma once

#include <wx/ipc.h>

// One hand-over connection; the IPC layer owns an accepted one until it disconnects (the default
// disconnect handler deletes it).
class stConnection : public wxConnection {
 public:
  // The running window's side (stConnection.cpp): the path (UTF-8 up to the first zero byte,
  // never past size) is opened in the main window, which comes forward first. Always true.
  bool OnExecute(const wxString& topic, const void* data, size_t size, wxIPCFormat format) override;
};

class stServer : public wxServer {
 public:
  // Accepts the topic "Varodyn" (with case) unless a modal dialog is shown: no file is opened
  // behind an open dialog.
  wxConnectionBase* OnAcceptConnection(const wxString& topic) override;
};
