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

// The room a limit leaves above what the process holds of it; the largest size without one.
std::size_t RoomUnder(int resource, const char* heldKey) {
  rlimit limit{};
  if (getrlimit(resource, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY)
    return std::numeric_limits<std::size_t>::max();
  const std::size_t held = Bytes(ProcKilobytes<1>("/proc/self/status", {heldKey})[0]);
  return limit.rlim_cur > held ? std::size_t(limit.rlim_cur - held) : 0;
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
  room = std::min(room, RoomUnder(RLIMIT_AS, "VmSize:"));
  return std::min(room, RoomUnder(RLIMIT_DATA, "VmData:"));
}

bool MemoryCanHold(std::size_t bytes) {
  return bytes < kNeverLooked || bytes <= MemoryRoom();
}

}  // namespace platform
