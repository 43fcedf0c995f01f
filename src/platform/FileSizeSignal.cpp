/*
 * Gives SIGXFSZ an empty handler through sigaction.
 */
#include "platform/FileSizeSignal.h"

#include <signal.h>

namespace platform {

namespace {

void NothingToDo(int) {}

}  // namespace

void FailWritesPastFileSizeLimit() {
  struct sigaction action {};
  action.sa_handler = NothingToDo;
  sigemptyset(&action.sa_mask);
  // Restartable system calls that the signal interrupts resume rather than fail with EINTR.
  action.sa_flags = SA_RESTART;
  sigaction(SIGXFSZ, &action, nullptr);
}

}  // namespace platform
