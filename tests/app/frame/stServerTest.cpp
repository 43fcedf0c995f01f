// The single-instance server's accept rule, on a socket in the test's private folder.
#include <wx/dialog.h>

#include "AppTestSupport.h"
#include "app/desktop/stServer.h"

namespace apptest {
namespace {

// A connection the IPC layer never attached to a socket: marked closed so that deleting it
// sends nothing.
void Discard(wxConnectionBase* connection) {
  if (!connection) return;
  connection->SetConnected(false);
  delete connection;
}

TEST(SingleInstanceServer, AcceptsTheProgramsTopicUnlessAModalDialogIsShown) {
  stServer server;
  ASSERT_TRUE(server.Create(TestHome() + "/runtime/varodyn-server-test"));
  wxConnectionBase* accepted = server.OnAcceptConnection("Varodyn");
  EXPECT_NE(dynamic_cast<stConnection*>(accepted), nullptr);
  Discard(accepted);
  EXPECT_EQ(server.OnAcceptConnection("varodyn"), nullptr);

  wxDialog dialog(nullptr, wxID_ANY, "modal");
  bool refused = false;
  dialog.CallAfter([&] {
    wxConnectionBase* during = server.OnAcceptConnection("Varodyn");
    refused = during == nullptr;
    Discard(during);
    dialog.EndModal(wxID_OK);
  });
  dialog.ShowModal();
  EXPECT_TRUE(refused);
  accepted = server.OnAcceptConnection("Varodyn");
  EXPECT_NE(accepted, nullptr);
  Discard(accepted);
}

}  // namespace
}  // namespace apptest
