/*
 * Decides at start-up whether this process runs on or passes its file to a running one and ends.
 * KeepSingleInstance drives the steps: Claim finds the private folder and tries the lock, then
 * either Serve opens the socket or HandOver connects to it. Claim must come first, since it sets
 * the folder that both socket steps build their path from and the checker that Serve asks.
 */
#include "app/desktop/SingleInstance.h"

#include <wx/config.h>
#include <wx/intl.h>
#include <wx/log.h>
#include <wx/snglinst.h>
#include <wx/utils.h>

#include "app/desktop/stClient.h"
#include "app/desktop/stServer.h"
#include "platform/RuntimeFolder.h"

wxString SingleInstanceName() {
  return wxString::Format("Varodyn.Application-%s", wxGetUserId());
}

wxString BusyInstanceMessage() {
  return _(
      "Sorry, the existing instance may be too busy to respond.\nPlease close any open "
      "dialogs and retry.");
}

SingleInstance::SingleInstance(const wxString& name) : m_name(name) {}

SingleInstance::~SingleInstance() {
  m_server.reset();
  m_checker.reset();
}

wxString SingleInstance::LockPath() const {
  return m_folder.empty() ? wxString() : m_folder + "/" + m_name;
}

// The lock file takes the plain name; the socket needs a path of its own beside it.
wxString SingleInstance::SocketPath() const {
  return m_folder.empty() ? wxString() : m_folder + "/" + m_name + ".socket";
}

SingleInstance::Role SingleInstance::Claim() {
  std::string why;
  const std::string folder = platform::UserRuntimeFolder(&why);
  if (folder.empty()) {
    m_reason =
        wxString::Format(_("Unable to keep a single instance: no private run-time folder (%s)."),
                         wxString::FromUTF8(why));
    return Role::Unguarded;
  }
  // Set before the lock is tried: LockPath in the failure text below and SocketPath in HandOver
  // both build on it.
  m_folder = wxString::FromUTF8(folder);
  m_checker = std::make_unique<wxSingleInstanceChecker>();
  if (!m_checker->Create(m_name, m_folder)) {
    m_reason = wxString::Format(
        _("Unable to keep a single instance: the lock \"%s\" cannot be made."), LockPath());
    m_checker.reset();
    return Role::Unguarded;
  }
  return m_checker->IsAnotherRunning() ? Role::Other : Role::Running;
}

bool SingleInstance::Serve() {
  // Only the lock's holder gets past this: creating the server removes what is at the socket's
  // path, which could be the running window's socket.
  if (!m_checker || m_checker->IsAnotherRunning()) return false;
  m_server = std::make_unique<stServer>();
  if (!m_server->Create(SocketPath())) {
    wxLogError(_("Failed to create IPC Service."));
    m_server.reset();
    return false;
  }
  return true;
}

bool SingleInstance::HandOver(const std::string& path) {
  return !m_folder.empty() && HandOverFile(SocketPath(), path);
}

bool KeepSingleInstance(wxConfigBase* config, const std::string& input,
                        std::unique_ptr<SingleInstance>* instance,
                        const std::function<void()>& busyPrompt, wxString* unguarded) {
  // Both outputs are cleared first, so the early return for a switched-off setting leaves no
  // instance and no reason.
  instance->reset();
  unguarded->clear();
  bool oneInstance = true;
  config->Read("/File/one_instance", &oneInstance);
  if (!oneInstance) return true;
  auto claimed = std::make_unique<SingleInstance>();
  switch (claimed->Claim()) {
    case SingleInstance::Role::Unguarded:
      *unguarded = claimed->Reason();
      return true;
    case SingleInstance::Role::Other:
      if (!claimed->HandOver(input)) busyPrompt();
      return false;
    case SingleInstance::Role::Running:
      // The result is not needed: without a socket this window still holds the lock, and a later
      // launch fails to connect and calls its busyPrompt.
      claimed->Serve();
      *instance = std::move(claimed);
      return true;
  }
  return true;
}
