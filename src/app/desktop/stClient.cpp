#include "app/desktop/stClient.h"

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>

#include "app/desktop/HandOverMessage.h"

bool HandOverFile(const wxString& socketPath, const std::string& path) {
  const std::string where = socketPath.utf8_string();
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  if (where.empty() || where.size() >= sizeof address.sun_path) return false;
  std::memcpy(address.sun_path, where.c_str(), where.size() + 1);
  const std::string message = EncodeHandOver(path);
  if (message.empty()) return false;
  const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
  if (fd < 0) return false;
  // Other launches connected at the same time are read beside this one and do not delay it.
  const auto deadline = HandOverClock::now() + kHandOverAnswerDeadline;
  char answer = 0;
  // The confirmation decides: sent, the window opens the file (whenever it reads it); not sent
  // (no answer in time, or busy), it drops the hand-over when the connection ends. A window that
  // has dropped it already has shut its reading side: the confirmation then fails to send.
  const bool taken = connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
                     SendBefore(fd, message, deadline) && WaitReadable(fd, deadline, -1) &&
                     recv(fd, &answer, 1, 0) == 1 && answer == kHandOverTaken &&
                     SendHandOverByte(fd, kHandOverConfirm);
  close(fd);
  return taken;
}
