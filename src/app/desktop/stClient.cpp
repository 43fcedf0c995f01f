#include "app/desktop/stClient.h"

#include <wx/log.h>

#include "app/desktop/stServer.h"

stClient::~stClient() {
  delete m_connection;
}

wxConnectionBase* stClient::OnMakeConnection() {
  m_connection = new stConnection;
  return m_connection;
}

bool HandOverFile(const wxString& socketPath, const wxString& path) {
  // A socket path always holds a '/': the toolkit would take a bare name for a TCP port.
  if (!socketPath.Contains("/")) return false;
  wxLogNull quiet;
  stClient client;
  wxConnectionBase* connection = client.MakeConnection("localhost", socketPath, "Varodyn");
  if (!connection) return false;
  const wxScopedCharBuffer text = path.utf8_str();
  connection->Execute(text.data(), text.length() + 1, wxIPC_UTF8TEXT);
  return true;
}
