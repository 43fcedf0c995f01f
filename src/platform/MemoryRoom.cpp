#include "platform/MemoryRoom.h"

#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>
#include <limits>

namespace platform {

namespace {

constexpr std::size_t kNeverLooked = std::size_t(16) << 20;

// The values in kB of the lines starting with each of the keys in a /proc file, read in one
// pass (the system makes the whole file up at every read); -1 for a key not found.
template <std::size_t N>
std::array<long long, N> ProcKilobytes(const char* file, const std::array<const char*, N>& keys) {
  std::array<long long, N> values;
  values.fill(-1);
  FILE* in = std::fopen(file, "r");
  if (!in) return values;
  char line[256];
  std::size_t left = N;
  while (left > 0 && std::fgets(line, sizeof line, in)) {
    for (std::size_t k = 0; k < N; ++k) {
      const size_t keyLength = std::strlen(keys[k]);
      if (std::strncmp(line, keys[k], keyLength) != 0) continue;
      if (std::sscanf(line + keyLength, "%lld", &values[k]) != 1) values[k] = -1;
      --left;
      break;
    }
  }
  std::fclose(in);
  return values;
}

std::size_t Bytes(long long kilobytes) {
  return kilobytes < 0 ? 0 : std::size_t(kilobytes) * 1024;
}

// The process's limit on a resource; the largest size without one.
std::size_t Limit(int resource) {
  rlimit limit{};
  if (getrlimit(resource, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY)
    return std::numeric_limits<std::size_t>::max();
  return std::size_t(limit.rlim_cur);
}

// The room the address-space and data limits leave above what the process holds of each (its
// status read once, and only where a limit is set); the largest size without either.
std::size_t RoomUnderLimits() {
  const std::size_t none = std::numeric_limits<std::size_t>::max();
  const std::size_t space = Limit(RLIMIT_AS), data = Limit(RLIMIT_DATA);
  if (space == none && data == none) return none;
  const auto held = ProcKilobytes<2>("/proc/self/status", {"VmSize:", "VmData:"});
  const auto room = [](std::size_t limit, long long heldKilobytes) {
    const std::size_t used = Bytes(heldKilobytes);
    return limit > used ? limit - used : 0;
  };
  return std::min(space == none ? none : room(space, held[0]),
                  data == none ? none : room(data, held[1]));
}

}  // namespace

std::size_t MemoryRoom() {
  const auto memory = ProcKilobytes<2>("/proc/meminfo", {"MemAvailable:", "SwapFree:"});
  std::size_t room;
  if (memory[0] >= 0) {
    room = Bytes(memory[0]) + Bytes(memory[1]);
  } else {
    const long pages = sysconf(_SC_PHYS_PAGES), pageSize = sysconf(_SC_PAGESIZE);
    room = pages > 0 && pageSize > 0 ? std::size_t(pages) * std::size_t(pageSize)
                                     : std::numeric_limits<std::size_t>::max();
  }
  return std::min(room, RoomUnderLimits());
}

bool MemoryCanHold(std::size_t bytes) {
  return bytes < kNeverLooked || bytes <= MemoryRoom();
}

}  // namespace platform
