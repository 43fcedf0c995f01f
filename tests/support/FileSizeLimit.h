// A full disk for the length of a scope, without mounting one: the process may not make any
// regular file longer than a few bytes (RLIMIT_FSIZE), so the kernel refuses writes past that
// with EFBIG as a full disk refuses them with ENOSPC. SIGXFSZ is ignored meanwhile so that the
// write fails instead of ending the process.
#pragma once

#include <signal.h>
#include <sys/resource.h>

class FileSizeLimit {
 public:
  explicit FileSizeLimit(rlim_t bytes = 16) {
    old_action_ = signal(SIGXFSZ, SIG_IGN);
    getrlimit(RLIMIT_FSIZE, &old_);
    rlimit limit = old_;
    limit.rlim_cur = bytes;
    setrlimit(RLIMIT_FSIZE, &limit);
  }
  ~FileSizeLimit() {
    setrlimit(RLIMIT_FSIZE, &old_);
    signal(SIGXFSZ, old_action_);
  }
  FileSizeLimit(const FileSizeLimit&) = delete;
  FileSizeLimit& operator=(const FileSizeLimit&) = delete;

  // What the system says of a write refused this way.
  static const char* Reason() { return "File too large"; }

 private:
  rlimit old_{};
  void (*old_action_)(int) = SIG_DFL;
};
