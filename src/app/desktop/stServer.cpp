#include "app/desktop/stServer.h"

#include <errno.h>
#include <fcntl.h>
#include <poll.h>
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
#include <vector>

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
struct WindowAnswer {
  std::mutex mutex;
  std::condition_variable ready;
  bool answered = false;
  HandOverTaking taking;  // empty: refused
  bool givenUp = false;
};

// How long the server's thread waits for the window's answer before it tells the launch that
// the window is busy. The window answers before it opens the file (TakeHandOver), so only a
// window held up by other work runs out of it.
constexpr std::chrono::milliseconds kAnswerWait{2000};

// Connections read at the same time. A real launch sends its message as soon as it is connected,
// so it is the newest of them: past this bound the oldest waiting connection is dropped to make
// room, and a launch gets through however many idle or slow connections are held open.
constexpr size_t kMaxWaiting = 128;
// Connections accepted before the waiting ones are read again, so that a flood of connections
// never keeps the server from reading the launch among them.
constexpr int kAcceptsPerRound = 32;
// Hand-overs waiting for the window's answer or for their launch's confirmation at once. Each
// is answered within kAnswerWait, and a launch confirms at once unless it is itself stopped; one
// that has not confirmed once it has given up itself is dropped, and its place freed.
constexpr size_t kMaxAnswering = 64;

}  // namespace

struct stServer::Handler {
  std::thread thread;
  std::atomic<bool> done{false};
};

// A connection accepted and not yet holding a whole message.
struct stServer::Waiting {
  int fd = -1;
  HandOverClock::time_point accepted;
  HandOverClock::time_point deadline;
  std::string bytes;
};

stServer::stServer(Receiver receiver, std::chrono::milliseconds confirmWithin)
    : m_shared(std::make_shared<Shared>()), m_confirmWithin(confirmWithin) {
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
  std::list<Waiting> waiting;  // oldest first, and so by deadline
  auto acceptAgain = HandOverClock::time_point();
  std::vector<pollfd> polled;
  while (!m_stopping) {
    const auto now = HandOverClock::now();
    const bool accepting = now >= acceptAgain;
    polled.assign({{m_wake[0], POLLIN, 0}, {m_listen, short(accepting ? POLLIN : 0), 0}});
    for (const Waiting& connection : waiting) polled.push_back({connection.fd, POLLIN, 0});
    auto until = now + std::chrono::hours(24);
    if (!waiting.empty()) until = std::min(until, waiting.front().deadline);
    if (!accepting) until = std::min(until, acceptAgain);
    const auto wait = std::chrono::duration_cast<std::chrono::milliseconds>(until - now).count();
    // One more millisecond than the time left: poll rounds down, and a deadline met early
    // would spin.
    if (poll(polled.data(), polled.size(), int(std::max<long long>(wait, 0) + 1)) < 0 &&
        errno != EINTR)
      break;
    if (m_stopping || (polled[0].revents & POLLIN)) break;

    auto at = polled.begin() + 2;
    for (auto connection = waiting.begin(); connection != waiting.end(); ++at) {
      if (at->revents != 0 && Read(&*connection))
        connection = waiting.erase(connection);
      else
        ++connection;
    }
    const auto late = HandOverClock::now();
    while (!waiting.empty() && waiting.front().deadline <= late) {
      close(waiting.front().fd);
      waiting.pop_front();
      Drop("the message did not arrive within a second");
    }
    // Out of file descriptors with no waiting connection to close (or refused otherwise), the
    // listening socket stays readable: it is left alone for a moment rather than polled in a loop.
    if (accepting && (polled[1].revents & POLLIN) && !Accept(&waiting))
      acceptAgain = HandOverClock::now() + std::chrono::milliseconds(100);
  }
  for (const Waiting& connection : waiting) close(connection.fd);
  for (Handler& handler : m_handlers) handler.thread.join();
  m_handlers.clear();
}

bool stServer::Accept(std::list<Waiting>* waiting) {
  for (int round = 0; round < kAcceptsPerRound && !m_stopping; ++round) {
    const int client = accept4(m_listen, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
    if (client < 0) {
      if (errno == EINTR || errno == ECONNABORTED) continue;
      // No descriptor left for it: the oldest waiting connection makes room.
      if ((errno == EMFILE || errno == ENFILE) && !waiting->empty()) {
        close(waiting->front().fd);
        waiting->pop_front();
        Drop("too many connections were open to take another");
        continue;
      }
      // None left to accept; any other refusal (no room, no memory) may last, and the socket
      // stays readable meanwhile.
      return errno == EAGAIN || errno == EWOULDBLOCK;
    }
    // The folder is the user's own; the peer is checked all the same.
    ucred peer{};
    socklen_t size = sizeof peer;
    if (getsockopt(client, SOL_SOCKET, SO_PEERCRED, &peer, &size) != 0 || peer.uid != geteuid()) {
      close(client);
      Drop("it came from another user");
      continue;
    }
    if (waiting->size() >= kMaxWaiting) {
      close(waiting->front().fd);
      waiting->pop_front();
      Drop("it was the oldest of " + std::to_string(kMaxWaiting) +
           " connections still waiting for their message");
    }
    const auto now = HandOverClock::now();
    waiting->push_back({client, now, now + kHandOverDeadline, std::string()});
    // A launch has mostly sent its message by the time it is accepted.
    if (Read(&waiting->back())) waiting->pop_back();
  }
  return true;
}

bool stServer::Read(Waiting* connection) {
  for (;;) {
    // Never more than the message can take: what follows a whole message is not read.
    const size_t room = kHandOverMaxMessage - connection->bytes.size();
    char buffer[4096];
    const ssize_t n = recv(connection->fd, buffer, std::min(room, sizeof buffer), 0);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return false;
    std::string reason;
    if (n < 0) {
      reason = std::string("the connection failed: ") + std::strerror(errno);
    } else {
      connection->bytes.append(buffer, size_t(n));
      HandOverRead read = ParseHandOver(connection->bytes);
      if (read.state == HandOverRead::State::Complete) {
        Start(connection->fd, std::move(read.path), connection->accepted + m_confirmWithin);
        return true;
      }
      if (read.state == HandOverRead::State::Refused)
        reason = read.reason;
      else if (n == 0)
        reason = "the launch closed the connection before the end of its message";
      else
        continue;
    }
    close(connection->fd);
    Drop(reason);
    return true;
  }
}

void stServer::Start(int client, std::string path, HandOverClock::time_point confirmBy) {
  m_handlers.remove_if([](Handler& handler) {
    if (!handler.done) return false;
    handler.thread.join();
    return true;
  });
  if (m_handlers.size() >= kMaxAnswering) {
    SendHandOverByte(client, kHandOverBusy);
    close(client);
    Drop("more than " + std::to_string(kMaxAnswering) +
         " launches waited for the window's answer at once");
    return;
  }
  Handler& handler = m_handlers.emplace_back();
  try {
    handler.thread = std::thread([this, client, &handler, path, confirmBy] {
      Answer(client, path, confirmBy);
      // Free before the launch sees its connection end: a launch that follows it finds its
      // place.
      handler.done = true;
      close(client);
    });
  } catch (const std::system_error&) {
    // No thread to spare: this launch is answered here, as all were once.
    m_handlers.pop_back();
    Answer(client, path, confirmBy);
    close(client);
  }
}

void stServer::Answer(int client, const std::string& path, HandOverClock::time_point confirmBy) {
  HandOverTaking taking;
  if (wxTheApp) {
    auto answer = std::make_shared<WindowAnswer>();
    std::shared_ptr<Shared> shared = m_shared;
    wxTheApp->CallAfter([shared, answer, path] {
      // Held while the receiver decides (it only decides; the opening comes later), so that
      // the server either gets this answer or has given up before the receiver runs.
      std::lock_guard<std::mutex> lock(answer->mutex);
      if (answer->givenUp) return;
      if (shared->alive) answer->taking = shared->receiver(path);
      answer->answered = true;
      answer->ready.notify_one();
    });
    std::unique_lock<std::mutex> lock(answer->mutex);
    const auto until = HandOverClock::now() + kAnswerWait;
    while (!answer->answered && !m_stopping && HandOverClock::now() < until)
      answer->ready.wait_for(lock, std::chrono::milliseconds(50));
    if (!answer->answered) answer->givenUp = true;
    taking = std::move(answer->taking);
  }
  const bool told = SendHandOverByte(client, taking ? kHandOverTaken : kHandOverBusy);
  if (!taking) return;
  if (!told || !Confirmed(client, confirmBy)) {
    if (!m_stopping) Drop("the launch gave up before it confirmed the window's answer");
    return;
  }
  std::shared_ptr<Shared> shared = m_shared;
  wxTheApp->CallAfter([shared, taking] {
    if (shared->alive) taking();
  });
}

bool stServer::Confirmed(int client, HandOverClock::time_point confirmBy) {
  char confirm = 0;
  while (!m_stopping) {
    const bool readable = WaitReadable(client, confirmBy, m_wake[0]);
    if (m_stopping) break;
    if (!readable && HandOverClock::now() < confirmBy) continue;
    if (!readable) return ConfirmedBeforeShut(client);
    const ssize_t n = recv(client, &confirm, 1, 0);
    if (n < 0 && (errno == EINTR || errno == EAGAIN || errno == EWOULDBLOCK)) continue;
    return n == 1 && confirm == kHandOverConfirm;
  }
  return false;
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
