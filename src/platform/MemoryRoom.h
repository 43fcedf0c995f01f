// What the machine can give this process. The system grants far more memory than it has
// (overcommitment): a request beyond what it can give succeeds, and its pages, once written,
// bring the system's out-of-memory killer, which ends the program with its unsaved work. A
// request whose size a script chooses asks here first and fails at once instead.
#pragma once

#include <atomic>
#include <cstddef>
#include <mutex>
#include <string>
#include <utility>

namespace platform {

// The room left to this process and the requests weighed against it, from the system's files
// under a root folder: "" for the system's own (/proc, /sys/fs/cgroup); a test plants its own
// files under a folder of its choosing.
class MemoryGauge {
 public:
  // Requests below this size are summed, and weighed once their sum since the last look
  // reaches it: a look reads several of the system's files, too dear for every allocation.
  static constexpr std::size_t kStep = std::size_t(8) << 20;
  // What a look leaves to spare beside the request it grants: the requests summed until the
  // next look (less than a step) and what the process takes meanwhile unweighed.
  static constexpr std::size_t kSpare = std::size_t(16) << 20;
  static_assert(kStep < kSpare, "the next look comes before the spare room is taken");

  explicit MemoryGauge(std::string root = "") : root_(std::move(root)) {}
  MemoryGauge(const MemoryGauge&) = delete;
  MemoryGauge& operator=(const MemoryGauge&) = delete;

  // Reads the files under root from now on; the sum of unweighed requests starts anew.
  void SetRoot(const std::string& root);

  // The bytes this process could still be given, the least of:
  // - the memory the system has available now (its available memory and free swap; its
  //   physical memory where it does not tell);
  // - the room under the memory limit of the process's control group and of each group above
  //   it (what the group holds less the file cache it would give back first; no swap);
  // - the room left under the process's address-space and data limits where it has them.
  std::size_t Room() const;

  // Whether an allocation of bytes fits: a request of kStep or more is weighed at once, a
  // smaller one once the sum of the requests since the last look reaches kStep. A look grants
  // the request where it leaves kSpare in Room(), for the requests that follow it unweighed,
  // so the next look comes before they can take what was to spare. Cheap between looks (one
  // atomic addition); safe from any thread.
  bool CanHold(std::size_t bytes);

 private:
  mutable std::mutex rootLock_;
  std::string root_;
  std::atomic<std::size_t> unweighed_{0};
};

// The process's gauge (on the system's own files unless SetMemoryFilesRoot moved it).
std::size_t MemoryRoom();
// Whether an allocation of bytes fits (MemoryGauge::CanHold of the process's gauge).
bool MemoryCanHold(std::size_t bytes);
// The process's gauge reads the files under root from now on ("" for the system's own).
void SetMemoryFilesRoot(const std::string& root);

}  // namespace platform
