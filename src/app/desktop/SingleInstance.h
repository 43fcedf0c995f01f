// One running window per user: the first launch takes a lock and listens on a socket, both in the
// user's private run-time folder; a later launch finds the lock, hands its file to the running
// window over that socket and ends. Nothing is ever reachable over the network, and nothing is
// made outside a folder that only this user can enter.
#pragma once

#include <wx/string.h>

#include <functional>
#include <memory>
#include <string>

class stServer;
class wxConfigBase;
class wxSingleInstanceChecker;

// "Varodyn.Application-" followed by the user's login: the name of the lock and of the socket.
wxString SingleInstanceName();

// "Sorry, the existing instance may be too busy to respond.\nPlease close any open dialogs and
// retry." (translated).
wxString BusyInstanceMessage();

class SingleInstance {
 public:
  enum class Role {
    Running,   // this process holds the lock
    Other,     // another process holds it
    Unguarded  // no private folder or no lock: this process runs on its own (see Reason)
  };

  explicit SingleInstance(const wxString& name = SingleInstanceName());
  // The server goes first, then the lock: while the lock is held no later launch can take the
  // socket's place, so the server's removal of its socket never removes another one's.
  ~SingleInstance();
  SingleInstance(const SingleInstance&) = delete;
  SingleInstance& operator=(const SingleInstance&) = delete;

  // Finds the private folder and asks the lock, before any server is made (making one deletes
  // whatever is at the socket's path).
  Role Claim();
  // For the lock's holder: listens for hand-overs. False, with "Failed to create IPC Service."
  // logged, when the socket cannot be made; the program runs on without it.
  bool Serve();
  // For a later launch: hands path (its bytes, normally UTF-8; empty: only bring the window
  // forward) to the running window. True exactly when that window will open it; false when it
  // refused or did not answer in time, and then it never opens it.
  bool HandOver(const std::string& path);

  // Why Claim left this process unguarded (one line), empty otherwise.
  const wxString& Reason() const { return m_reason; }
  // Empty until Claim found the private folder.
  wxString LockPath() const;
  wxString SocketPath() const;
  bool Serving() const { return static_cast<bool>(m_server); }

 private:
  wxString m_name;
  wxString m_folder;
  wxString m_reason;
  std::unique_ptr<wxSingleInstanceChecker> m_checker;
  std::unique_ptr<stServer> m_server;
};

// The start-up step: when "/File/one_instance" (read without writing a default; on when
// missing) is on, claims the single instance. Returns false when this process must end: its file
// (input: its name's bytes, empty for none) went to the running window, or that window refused it, in which case
// busyPrompt was called. Otherwise true, with *instance holding the lock and server of this
// window, or null when the setting is off or no private folder exists; in that last case
// *unguarded gets the reason, which the caller shows in its log once its window exists (a plain
// ssh or container session has no run-time folder, and that is no cause for a dialog).
bool KeepSingleInstance(wxConfigBase* config, const std::string& input,
                        std::unique_ptr<SingleInstance>* instance,
                        const std::function<void()>& busyPrompt, wxString* unguarded);
