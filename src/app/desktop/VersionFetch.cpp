/*
 * Fetches a short text with one plain HTTP/1.0 request over a non-blocking socket and parses
 * version numbers. FetchVersionText turns its time allowance into one fixed end point and passes
 * it through Connect, SendAll and ReadAnswer, so a slow step leaves less time for the next. Each
 * of them tries its call first and waits in poll only when the socket is not ready.
 */
#include "app/desktop/VersionFetch.h"

#include <errno.h>
#include <fcntl.h>
#include <netdb.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <memory>

namespace {

using Clock = std::chrono::steady_clock;

constexpr size_t kMaxHeader = 2048;

// Never negative, because poll takes a negative timeout as waiting without end. Less than a
// millisecond left counts as 0.
int Left(Clock::time_point deadline) {
  const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
  return ms.count() > 0 ? int(ms.count()) : 0;
}

bool Wait(int fd, short events, Clock::time_point deadline) {
  for (;;) {
    pollfd p{fd, events, 0};
    const int n = poll(&p, 1, Left(deadline));
    // A signal restarts the wait with the time still left, so repeated signals cannot extend it.
    if (n < 0 && errno == EINTR) continue;
    // An error or hang-up on the socket also counts as ready; the caller's next call on it finds
    // out which.
    return n > 0;
  }
}

// A connected non-blocking socket to one of the host's addresses, or -1.
int Connect(const std::string& host, unsigned short port, Clock::time_point deadline) {
  addrinfo hints{};
  hints.ai_family = AF_UNSPEC;
  hints.ai_socktype = SOCK_STREAM;
  addrinfo* found = nullptr;
  if (host.empty() ||
      getaddrinfo(host.c_str(), std::to_string(port).c_str(), &hints, &found) != 0)
    return -1;
  std::unique_ptr<addrinfo, void (*)(addrinfo*)> list(found, freeaddrinfo);
  for (addrinfo* a = found; a; a = a->ai_next) {
    const int fd = socket(a->ai_family, a->ai_socktype | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0) continue;
    if (connect(fd, a->ai_addr, a->ai_addrlen) == 0) return fd;
    int error = errno;
    if (error == EINPROGRESS && Wait(fd, POLLOUT, deadline)) {
      socklen_t size = sizeof error;
      // Writable only means that the attempt has ended; SO_ERROR tells whether it succeeded, with
      // 0 for connected.
      if (getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &size) == 0 && error == 0) return fd;
    }
    close(fd);
    // The addresses share one deadline: a refused one leaves time for the next, one that used it
    // up ends the search.
    if (Left(deadline) == 0) break;
  }
  return -1;
}

bool SendAll(int fd, const std::string& bytes, Clock::time_point deadline) {
  size_t sent = 0;
  while (sent < bytes.size()) {
    // MSG_NOSIGNAL turns a connection closed by the server into an error here instead of a
    // SIGPIPE, which would end the program by default.
    const ssize_t n = send(fd, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
    if (n > 0) {
      sent += size_t(n);
    } else if (n < 0 && errno == EINTR) {
    } else if (n < 0 && errno == EAGAIN && Wait(fd, POLLOUT, deadline)) {
    } else {
      return false;
    }
  }
  return true;
}

// The answer's body when the whole answer is a 200 with a bounded header and body.
bool ReadAnswer(int fd, Clock::time_point deadline, std::string* body) {
  std::string received;
  size_t headerEnd = std::string::npos;
  char buffer[512];
  for (;;) {
    // The one byte beyond the allowed size tells a full body from one too long: with a 100-byte
    // header, 164 bytes followed by the end are accepted, while a 165th reaches the limit and
    // fails.
    const size_t limit = headerEnd == std::string::npos ? kMaxHeader + kVersionMaxBody + 1
                                                        : headerEnd + kVersionMaxBody + 1;
    if (received.size() >= limit) return false;
    const ssize_t n = recv(fd, buffer, std::min(sizeof buffer, limit - received.size()), 0);
    // The end of the connection marks the end of the body, as the request asks for a close; a
    // Content-Length is not looked at.
    if (n == 0) break;
    if (n < 0) {
      if (errno == EINTR) continue;
      if (errno == EAGAIN && Wait(fd, POLLIN, deadline)) continue;
      return false;
    }
    received.append(buffer, size_t(n));
    if (headerEnd == std::string::npos) {
      const size_t end = received.find("\r\n\r\n");
      if (end != std::string::npos)
        headerEnd = end + 4;
      else if (received.size() > kMaxHeader)
        return false;
    }
  }
  if (headerEnd == std::string::npos) return false;
  // "HTTP/1.0 200 ..." or "HTTP/1.1 200 ...".
  if (received.compare(0, 5, "HTTP/") != 0) return false;
  const size_t space = received.find(' ');
  // The blank after 200 is part of the match, so a longer number starting with 200 does not pass.
  if (space == std::string::npos || space > headerEnd || received.compare(space + 1, 4, "200 ") != 0)
    return false;
  *body = received.substr(headerEnd);
  return body->size() <= kVersionMaxBody;
}

}  // namespace

VersionFetch FetchVersionText(const std::string& host, unsigned short port,
                              std::chrono::milliseconds deadline) {
  const auto until = Clock::now() + deadline;
  VersionFetch result;
  // The name goes into the request line's header: nothing but a host name's characters.
  if (host.find_first_not_of("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789.-") !=
      std::string::npos)
    return result;
  const int fd = Connect(host, port, until);
  if (fd < 0) return result;
  // From here on a failure means connected but without a usable answer, which the caller reports
  // differently from no connection.
  result.outcome = VersionFetch::kNoAnswer;
  const std::string request = "GET /varodyn/version.txt HTTP/1.0\r\nHost: " + host +
                              "\r\nConnection: close\r\n\r\n";
  if (SendAll(fd, request, until) && ReadAnswer(fd, until, &result.body))
    result.outcome = VersionFetch::kAnswered;
  else
    result.body.clear();
  close(fd);
  return result;
}

bool ReadVersionNumber(const std::string& text, double* value, std::string* trimmed) {
  const size_t first = text.find_first_not_of(" \t\r\n");
  const size_t last = text.find_last_not_of(" \t\r\n");
  const std::string t = first == std::string::npos ? "" : text.substr(first, last - first + 1);
  // Set before the checks, so that after a false result the caller can still tell a blank text
  // (empty) from one that is no number.
  if (trimmed) *trimmed = t;
  const size_t point = t.find('.');
  const std::string whole = t.substr(0, point);
  // Without a point, "1" merely passes the digit check and is never added to the value. "2." gives
  // an empty part and is refused.
  const std::string part = point == std::string::npos ? "1" : t.substr(point + 1);
  auto digits = [](const std::string& s) {
    // Four digits at most also keep atoi below well within an int.
    return !s.empty() && s.size() <= 4 && s.find_first_not_of("0123456789") == std::string::npos;
  };
  if (!digits(whole) || !digits(part)) return false;
  // Digits only: the value does not depend on the locale's decimal mark.
  *value = std::atoi(whole.c_str());
  // The part is read as a decimal fraction: "2.05" gives 2, then 0 * 0.1, then 5 * 0.01. Trailing
  // zeros therefore change nothing, and "1.50" equals "1.5".
  if (point != std::string::npos) {
    double scale = 1;
    for (char c : part) {
      scale /= 10;
      *value += (c - '0') * scale;
    }
  }
  return true;
}
