/*
 * Builds and reads the message that hands a file path to the running window, and does the timed
 * socket work around it. ParseHandOver undoes EncodeHandOver and keeps no state between calls, so
 * it must be given everything received so far, not just the newest bytes. Waiting goes through
 * WaitFor, which measures against a fixed deadline, so interrupted or repeated waits do not add
 * up.
 */
#include "app/desktop/HandOverMessage.h"

#include <errno.h>
#include <poll.h>
#include <sys/socket.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>

namespace {

// Clamped at zero because poll takes a negative timeout as waiting forever.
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
    // A hang-up or an error counts as ready too; the send or receive that follows then meets it.
    return p[0].revents != 0;
  }
}

}  // namespace

std::string EncodeHandOver(const std::string& path) {
  if (path.size() > kHandOverMaxPath) return std::string();
  std::string message(kHandOverMagic, 4);
  message += kHandOverOpen;
  const uint32_t n = uint32_t(path.size());
  // Most significant byte first: a path of 258 bytes gives 0, 0, 1, 2.
  for (int shift = 24; shift >= 0; shift -= 8) message += char((n >> shift) & 0xff);
  return message + path;
}

HandOverRead ParseHandOver(const std::string& bytes) {
  HandOverRead result;
  constexpr size_t kHead = 9;
  // A wrong magic or command is refused from its first byte on: junk is not read to its end.
  const size_t known = std::min(bytes.size(), size_t(5));
  // Compares only what has arrived: VD is still incomplete, VX is refused at once.
  if (std::memcmp(bytes.data(), kHandOverMagic, std::min(known, size_t(4))) != 0 ||
      (known == 5 && bytes[4] != kHandOverOpen)) {
    result.state = HandOverRead::State::Refused;
    result.reason = "it is not a hand-over message";
    return result;
  }
  if (bytes.size() < kHead) return result;
  // Without the unsigned step a byte of 0x80 or more could be sign-extended and spoil the length.
  const auto byte = [&](size_t i) { return uint32_t(static_cast<unsigned char>(bytes[i])); };
  const uint32_t size = byte(5) << 24 | byte(6) << 16 | byte(7) << 8 | byte(8);
  if (size > kHandOverMaxPath) {
    result.state = HandOverRead::State::Refused;
    result.reason = "its path of " + std::to_string(size) + " bytes is longer than " +
                    std::to_string(kHandOverMaxPath);
    return result;
  }
  if (bytes.size() < kHead + size) return result;
  result.state = HandOverRead::State::Complete;
  result.path = bytes.substr(kHead, size);
  return result;
}

bool SendBefore(int fd, const std::string& bytes, HandOverClock::time_point deadline) {
  size_t sent = 0;
  while (sent < bytes.size()) {
    // MSG_NOSIGNAL makes a closed peer an error here instead of a signal that ends the process.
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

bool SendHandOverByte(int fd, char byte) {
  return SendBefore(fd, std::string(1, byte),
                    HandOverClock::now() + std::chrono::milliseconds(200));
}

bool WaitReadable(int fd, HandOverClock::time_point deadline, int wakeFd) {
  return WaitFor(fd, POLLIN, deadline, wakeFd);
}

bool ConfirmedBeforeShut(int fd) {
  shutdown(fd, SHUT_RD);
  char confirm = 0;
  return recv(fd, &confirm, 1, MSG_DONTWAIT) == 1 && confirm == kHandOverConfirm;
}

std::string EscapedBytes(const std::string& bytes) {
  std::string text;
  for (const char c : bytes) {
    const unsigned char u = static_cast<unsigned char>(c);
    // The backslash is escaped as well, to \x5c, so a literal \x41 in a name cannot be mistaken
    // for an escaped byte.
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
