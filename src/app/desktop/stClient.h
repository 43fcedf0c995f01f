// The hand-over client of a later launch: one connection to the running window's socket, one
// Execute of the file's path, then the connection closes.
#pragma once

#include <wx/ipc.h>

class stClient : public wxClient {
 public:
  stClient() = default;
  // Deletes the connection it made, which disconnects it.
  ~stClient() override;
  wxConnectionBase* OnMakeConnection() override;

 private:
  wxConnectionBase* m_connection = nullptr;
};

// Sends path (UTF-8, with its terminating zero byte, as UTF-8 text) to the server listening on
// socketPath under the topic "Varodyn". False when no connection was made: the server refused it
// (a modal dialog is open there) or did not answer. Logs nothing.
bool HandOverFile(const wxString& socketPath, const wxString& path);
