#include "platform/MemoryRoom.h"

#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <limits>

namespace platform {

namespace {

constexpr std::size_t kNeverLooked = std::size_t(16) << 20;

// The value in kB of the line starting with key in a /proc file, or -1.
long long ProcKilobytes(const char* file, const char* key) {
  FILE* in = std::fopen(file, "r");
  if (!in) return -1;
  char line[256];
  long long value = -1;
  const size_t keyLength = std::strlen(key);
  while (std::fgets(line, sizeof line, in)) {
    if (std::strncmp(line, key, keyLength) != 0) continue;
    if (std::sscanf(line + keyLength, "%lld", &value) != 1) value = -1;
    break;
  }
  std::fclose(in);
  return value;
}

std::size_t Bytes(long long kilobytes) {
  return kilobytes < 0 ? 0 : std::size_t(kilobytes) * 1024;
}

// The room a limit leaves above what the process holds of it; the largest size without one.
std::size_t RoomUnder(int resource, const char* heldKey) {
  rlimit limit{};
  if (getrlimit(resource, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY)
    return std::numeric_limits<std::size_t>::max();
  const std::size_t held = Bytes(ProcKilobytes("/proc/self/status", heldKey));
  return limit.rlim_cur > held ? std::size_t(limit.rlim_cur - held) : 0;
}

}  // namespace

std::size_t MemoryRoom() {
  const long long available = ProcKilobytes("/proc/meminfo", "MemAvailable:");
  std::size_t room;
  if (available >= 0) {
    room = Bytes(available) + Bytes(ProcKilobytes("/proc/meminfo", "SwapFree:"));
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
