#include "app/desktop/HandOverMessage.h"

#include <errno.h>
#include <poll.h>
#include <sys/socket.h>

#include <cstdio>
#include <cstring>

namespace {

int MillisecondsTo(HandOverClock::time_point deadline) {
  const auto left =
      std::chrono::duration_cast<std::chrono::milliseconds>(deadline - HandOverClock::now());
  return left.count() > 0 ? int(left.count()) : 0;
}

// Waits for events on fd; false at the deadline or when wakeFd becomes readable.
bool WaitFor(int fd, short events, HandOverClock::time_point deadline, int wakeFd) {
  for (;;) {
    const int wait = MillisecondsTo(deadline);
    pollfd p[2] = {{fd, events, 0}, {wakeFd, POLLIN, 0}};
    const int n = poll(p, wakeFd >= 0 ? 2 : 1, wait);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    if (wakeFd >= 0 && (p[1].revents & POLLIN)) return false;
    return p[0].revents != 0;
  }
}

// Reads exactly size bytes into out; a reason when it could not.
bool ReadExactly(int fd, char* out, size_t size, HandOverClock::time_point deadline, int wakeFd,
                 std::string* reason) {
  size_t got = 0;
  while (got < size) {
    const ssize_t n = recv(fd, out + got, size - got, 0);
    if (n > 0) {
      got += size_t(n);
      continue;
    }
    if (n == 0) {
      *reason = "the launch closed the connection before the end of its message";
      return false;
    }
    if (errno == EINTR) continue;
    if (errno != EAGAIN && errno != EWOULDBLOCK) {
      *reason = std::string("the connection failed: ") + std::strerror(errno);
      return false;
    }
    if (!WaitFor(fd, POLLIN, deadline, wakeFd)) {
      *reason = "the message did not arrive within a second";
      return false;
    }
  }
  return true;
}

}  // namespace

std::string EncodeHandOver(const std::string& path) {
  if (path.size() > kHandOverMaxPath) return std::string();
  std::string message(kHandOverMagic, 4);
  message += kHandOverOpen;
  const uint32_t n = uint32_t(path.size());
  for (int shift = 24; shift >= 0; shift -= 8) message += char((n >> shift) & 0xff);
  return message + path;
}

HandOverRead ReadHandOver(int fd, HandOverClock::time_point deadline, int wakeFd) {
  HandOverRead result;
  unsigned char head[9];
  if (!ReadExactly(fd, reinterpret_cast<char*>(head), sizeof head, deadline, wakeFd,
                   &result.reason))
    return result;
  if (std::memcmp(head, kHandOverMagic, 4) != 0 || head[4] != kHandOverOpen) {
    result.reason = "it is not a hand-over message";
    return result;
  }
  const uint32_t size = uint32_t(head[5]) << 24 | uint32_t(head[6]) << 16 |
                        uint32_t(head[7]) << 8 | uint32_t(head[8]);
  if (size > kHandOverMaxPath) {
    result.reason = "its path of " + std::to_string(size) + " bytes is longer than " +
                    std::to_string(kHandOverMaxPath);
    return result;
  }
  std::string path(size, '\0');
  if (size > 0 && !ReadExactly(fd, &path[0], size, deadline, wakeFd, &result.reason))
    return result;
  result.ok = true;
  result.path = std::move(path);
  return result;
}

bool SendBefore(int fd, const std::string& bytes, HandOverClock::time_point deadline) {
  size_t sent = 0;
  while (sent < bytes.size()) {
    const ssize_t n = send(fd, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
    if (n > 0) {
      sent += size_t(n);
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK) && WaitFor(fd, POLLOUT, deadline, -1))
      continue;
    return false;
  }
  return true;
}

bool WaitReadable(int fd, HandOverClock::time_point deadline, int wakeFd) {
  return WaitFor(fd, POLLIN, deadline, wakeFd);
}

std::string EscapedBytes(const std::string& bytes) {
  std::string text;
  for (const char c : bytes) {
    const unsigned char u = static_cast<unsigned char>(c);
    if (u >= 0x20 && u < 0x7f && u != '\\') {
      text += c;
    } else {
      char hex[5];
      std::snprintf(hex, sizeof hex, "\\x%02x", u);
      text += hex;
    }
  }
  return text;
}
