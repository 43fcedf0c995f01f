#pragma once
// What a test program says when it cannot start on the test display. The test command runs a
// failed suite once more only when its output holds this line (tests/support/run-suites): a
// display that did not come up is not the suite's fault, anything else is.
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

// Whether a connection to the local X server of display ":N" is taken at its socket, tried as
// clients try it (the abstract name first, then the file), said in words: a refusal at that
// moment tells a server that was gone or full from a toolkit that failed for its own reasons.
inline std::string TestDisplaySocketState(const char* display) {
  if (!display || display[0] != ':') return "not a local display";
  const std::string number(display + 1, strcspn(display + 1, "."));
  const std::string path = "/tmp/.X11-unix/X" + number;
  std::string said;
  for (bool abstract : {true, false}) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const size_t at = abstract ? 1 : 0;
    memcpy(address.sun_path + at, path.c_str(), path.size());
    const socklen_t length = socklen_t(offsetof(sockaddr_un, sun_path) + at + path.size());
    const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
    const bool taken = fd >= 0 && connect(fd, reinterpret_cast<sockaddr*>(&address), length) == 0;
    const int error = errno;
    if (fd >= 0) close(fd);
    said += std::string(said.empty() ? "" : ", ") + (abstract ? "abstract socket " : "socket file ") +
            (taken ? "answers" : std::string("refuses (") + strerror(error) + ")");
  }
  return said;
}

inline int ReportNoTestDisplay() {
  const char* display = std::getenv("DISPLAY");
  std::fprintf(stderr,
               "varodyn-test: the test display could not be reached (DISPLAY \"%s\"): run the "
               "tests under scripts/test or xvfb-run\nvarodyn-test: now: %s\n",
               display ? display : "", TestDisplaySocketState(display).c_str());
  return 1;
}
