#include "app/desktop/stServer.h"

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>
#include <wx/app.h>
#include <wx/intl.h>
#include <wx/log.h>

#include <condition_variable>
#include <cstring>
#include <iostream>
#include <mutex>
#include <system_error>

#include "app/desktop/HandOverMessage.h"

// What the server shares with the calls it posts to the window's thread, which may run after
// the server is gone: alive is read and cleared on that thread only.
struct stServer::Shared {
  Receiver receiver;
  bool alive = true;
};

namespace {

// The window's answer to one hand-over, awaited by the server's thread. Once the server has
// told the launch that the window is busy, the answer is given up: a window that gets to it
// later takes nothing, so a launch told "busy" never has its file opened behind its back.
struct Answer {
  std::mutex mutex;
  std::condition_variable ready;
  int taken = -1;  // -1 until answered
  bool givenUp = false;
};

// How long the server's thread waits for the window's answer before it tells the launch that
// the window is busy. The window answers before it opens the file (TakeHandOver), so only a
// window held up by other work runs out of it.
constexpr std::chrono::milliseconds kAnswerWait{2000};

// Launches read at the same time. Each is gone within kHandOverDeadline, so only a flood of the
// user's own connections reaches this; the ones past it are dropped at once.
constexpr size_t kMaxHandOvers = 64;

}  // namespace

struct stServer::Handler {
  std::thread thread;
  std::atomic<bool> done{false};
};

stServer::stServer(Receiver receiver) : m_shared(std::make_shared<Shared>()) {
  m_shared->receiver = std::move(receiver);
}

stServer::~stServer() {
  m_shared->alive = false;
  m_stopping = true;
  if (m_thread.joinable()) {
    const char wake = 1;
    if (write(m_wake[1], &wake, 1) < 0) {
    }
    m_thread.join();
  }
  for (int fd : {m_listen, m_wake[0], m_wake[1]})
    if (fd >= 0) close(fd);
  if (!m_path.empty()) unlink(m_path.c_str());
}

bool stServer::Create(const wxString& socketPath) {
  const std::string path = socketPath.utf8_string();
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  if (path.empty() || path.size() >= sizeof address.sun_path || m_listen >= 0) return false;
  std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
  struct stat old;
  if (lstat(path.c_str(), &old) == 0 && !S_ISDIR(old.st_mode)) unlink(path.c_str());
  const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
  if (fd < 0) return false;
  if (bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
    close(fd);
    return false;
  }
  m_path = path;
  if (chmod(path.c_str(), 0600) != 0 || listen(fd, SOMAXCONN) != 0 || pipe2(m_wake, O_CLOEXEC) != 0) {
    close(fd);
    return false;
  }
  m_listen = fd;
  m_thread = std::thread([this] { Serve(); });
  return true;
}

void stServer::Serve() {
  while (!m_stopping) {
    if (!WaitReadable(m_listen, HandOverClock::now() + std::chrono::hours(24), m_wake[0]))
      continue;
    const int client = accept4(m_listen, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
    if (client < 0) continue;
    Start(client);
  }
  for (Handler& handler : m_handlers) handler.thread.join();
  m_handlers.clear();
}

void stServer::Start(int client) {
  m_handlers.remove_if([](Handler& handler) {
    if (!handler.done) return false;
    handler.thread.join();
    return true;
  });
  if (m_handlers.size() >= kMaxHandOvers) {
    close(client);
    Drop("more than " + std::to_string(kMaxHandOvers) + " launches were connected at once");
    return;
  }
  Handler& handler = m_handlers.emplace_back();
  try {
    handler.thread = std::thread([this, client, &handler] {
      Handle(client);
      close(client);
      handler.done = true;
    });
  } catch (const std::system_error&) {
    // No thread to spare: this launch is read here, as all were once.
    m_handlers.pop_back();
    Handle(client);
    close(client);
  }
}

void stServer::Handle(int client) {
  const auto deadline = HandOverClock::now() + kHandOverDeadline;
  // The folder is the user's own; the peer is checked all the same.
  ucred peer{};
  socklen_t size = sizeof peer;
  if (getsockopt(client, SOL_SOCKET, SO_PEERCRED, &peer, &size) != 0 || peer.uid != geteuid()) {
    Drop("it came from another user");
    return;
  }
  HandOverRead read = ReadHandOver(client, deadline, m_wake[0]);
  if (m_stopping) return;
  if (!read.ok) {
    Drop(read.reason);
    return;
  }
  bool taken = false;
  if (wxTheApp) {
    auto answer = std::make_shared<Answer>();
    std::shared_ptr<Shared> shared = m_shared;
    wxTheApp->CallAfter([shared, answer, path = std::move(read.path)] {
      // Held while the receiver decides (it only decides; the opening comes later), so that
      // the server either gets this answer or has given up before the receiver runs.
      std::lock_guard<std::mutex> lock(answer->mutex);
      if (answer->givenUp) return;
      answer->taken = shared->alive && shared->receiver(path) ? 1 : 0;
      answer->ready.notify_one();
    });
    std::unique_lock<std::mutex> lock(answer->mutex);
    const auto until = HandOverClock::now() + kAnswerWait;
    while (answer->taken < 0 && !m_stopping && HandOverClock::now() < until)
      answer->ready.wait_for(lock, std::chrono::milliseconds(50));
    if (answer->taken < 0) answer->givenUp = true;
    taken = answer->taken == 1;
  }
  const std::string reply(1, taken ? kHandOverTaken : kHandOverBusy);
  SendBefore(client, reply, HandOverClock::now() + std::chrono::milliseconds(200));
}

void stServer::Drop(const std::string& reason) {
  if (!wxTheApp) return;
  std::shared_ptr<Shared> shared = m_shared;
  // A line in the Log pane, not a message box: a box would be modal, and while it is open the
  // window refuses every hand-over, so a few stray connections would turn the next real launch
  // away.
  wxTheApp->CallAfter([shared, reason] {
    if (shared->alive)
      std::cout << wxString::Format(_("A hand-over from another launch was dropped: %s."),
                                    wxString::FromUTF8(reason))
                       .utf8_string()
                << std::endl;
  });
}
