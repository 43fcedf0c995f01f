#include "platform/MemoryRoom.h"

#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <vector>

namespace platform {

namespace {

constexpr std::size_t kNone = std::numeric_limits<std::size_t>::max();

// The text of one of the system's small files, read in one pass (the system makes a /proc file
// up at every read) into a buffer on the stack, up to its size less one, and ended with a NUL;
// false where it cannot be opened. No stream: a look comes amid a script's allocations, and a
// stream's buffer (4 KiB, beyond the C library's small blocks) would have that library merge
// every small block freed before it, a third of the time of a flood of kept blocks. The files
// read hold their keys in their first 4 KiB.
template <std::size_t Size>
struct FileText {
  char text[Size];
  bool Read(const std::string& file) {
    text[0] = '\0';
    const int in = open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (in < 0) return false;
    std::size_t used = 0;
    while (used < sizeof text - 1) {
      const ssize_t n = read(in, text + used, sizeof text - 1 - used);
      if (n > 0)
        used += std::size_t(n);
      else if (n == 0 || errno != EINTR)
        break;
    }
    close(in);
    text[used] = '\0';
    return true;
  }
};

// The numbers after each of the keys that start lines of a file; -1 for a key not found.
template <std::size_t N>
std::array<long long, N> KeyedNumbers(const std::string& file,
                                      const std::array<const char*, N>& keys) {
  std::array<long long, N> values;
  values.fill(-1);
  FileText<4096> in;
  if (!in.Read(file)) return values;
  std::size_t left = N;
  for (const char* line = in.text; left > 0 && *line;) {
    for (std::size_t k = 0; k < N; ++k) {
      const size_t keyLength = std::strlen(keys[k]);
      if (values[k] >= 0 || std::strncmp(line, keys[k], keyLength) != 0) continue;
      if (std::sscanf(line + keyLength, "%lld", &values[k]) != 1) values[k] = -1;
      --left;
      break;
    }
    const char* end = std::strchr(line, '\n');
    line = end ? end + 1 : line + std::strlen(line);
  }
  return values;
}

std::size_t Bytes(long long kilobytes) {
  return kilobytes < 0 ? 0 : std::size_t(kilobytes) * 1024;
}

// The number a one-line file starts with; -1 where it holds none ("max", no file) or one too
// large to be a limit (the older layout's "no limit" is the largest multiple of a page).
long long FileNumber(const std::string& file) {
  FileText<64> in;
  if (!in.Read(file) || !std::isdigit(static_cast<unsigned char>(in.text[0]))) return -1;
  const unsigned long long value = std::strtoull(in.text, nullptr, 10);
  return value >= (1ULL << 62) ? -1 : static_cast<long long>(value);
}

std::size_t MachineRoom(const std::string& root) {
  const auto memory =
      KeyedNumbers<3>(root + "/proc/meminfo", {"MemAvailable:", "SwapFree:", "MemTotal:"});
  if (memory[0] >= 0) return Bytes(memory[0]) + Bytes(memory[1]);
  if (memory[2] >= 0) return Bytes(memory[2]) + Bytes(memory[1]);
  const long pages = sysconf(_SC_PHYS_PAGES), pageSize = sysconf(_SC_PAGESIZE);
  return pages > 0 && pageSize > 0 ? std::size_t(pages) * std::size_t(pageSize) : kNone;
}

// The files of one layout of control groups: the unified one, and the memory controller's own
// tree of the older layout (which systems that mount both still use for memory).
struct GroupFiles {
  const char* tree;   // under the root folder
  const char* limit;  // a number of bytes, or "max" for none
  const char* used;
  const char* cache;  // memory.stat's line of the file cache given back first
};
constexpr GroupFiles kUnified{"/sys/fs/cgroup", "memory.max", "memory.current", "inactive_file "};
constexpr GroupFiles kMemoryTree{"/sys/fs/cgroup/memory", "memory.limit_in_bytes",
                                 "memory.usage_in_bytes", "total_inactive_file "};

// The room under the limit of one group's folder; kNone without a limit.
std::size_t GroupRoom(const std::string& folder, const GroupFiles& files) {
  const long long limit = FileNumber(folder + "/" + files.limit);
  if (limit < 0) return kNone;
  const long long used = std::max(FileNumber(folder + "/" + files.used), 0LL);
  const long long cache =
      std::max(KeyedNumbers<1>(folder + "/memory.stat", {files.cache})[0], 0LL);
  const long long held = std::max(used - cache, 0LL);
  return limit > held ? std::size_t(limit - held) : 0;
}

// The tightest room of a group and the groups above it, up to the top of its tree (which, in a
// container, is the container's own group). A path that climbs ("..", a group outside the
// process's view) is not followed: only the top is looked at.
std::size_t TreeRoom(const std::string& root, const GroupFiles& files, const std::string& path) {
  std::vector<std::string> parts;
  for (std::size_t at = 0; at < path.size();) {
    const std::size_t end = std::min(path.find('/', at), path.size());
    const std::string part = path.substr(at, end - at);
    if (part == "..") {
      parts.clear();
      break;
    }
    if (!part.empty() && part != ".") parts.push_back(part);
    at = end + 1;
  }
  std::string folder = root + files.tree;
  std::size_t room = GroupRoom(folder, files);
  for (const std::string& part : parts) {
    folder += "/" + part;
    room = std::min(room, GroupRoom(folder, files));
  }
  return room;
}

// The room the process's control groups leave, from its lines in /proc/self/cgroup
// ("0::<path>" in the unified layout, "<n>:memory[,...]:<path>" for the memory tree).
std::size_t GroupsRoom(const std::string& root) {
  FileText<4096> in;
  if (!in.Read(root + "/proc/self/cgroup")) return kNone;
  std::size_t room = kNone;
  for (const char* text = in.text; *text;) {
    const char* end = std::strchr(text, '\n');
    std::string line(text, end ? end : text + std::strlen(text));
    text = end ? end + 1 : text + line.size();
    while (!line.empty() && line.back() == '\r') line.pop_back();
    const std::size_t first = line.find(':');
    const std::size_t second = first == std::string::npos ? first : line.find(':', first + 1);
    if (second == std::string::npos) continue;
    const std::string controllers = "," + line.substr(first + 1, second - first - 1) + ",";
    const std::string path = line.substr(second + 1);
    if (line.compare(0, first, "0") == 0 && controllers == ",,")
      room = std::min(room, TreeRoom(root, kUnified, path));
    else if (controllers.find(",memory,") != std::string::npos)
      room = std::min(room, TreeRoom(root, kMemoryTree, path));
  }
  return room;
}

// The process's limit on a resource; kNone without one.
std::size_t Limit(int resource) {
  rlimit limit{};
  if (getrlimit(resource, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY) return kNone;
  return std::size_t(limit.rlim_cur);
}

// The room the address-space and data limits leave above what the process holds of each (its
// status read once, and only where a limit is set); kNone without either.
std::size_t RoomUnderLimits(const std::string& root) {
  const std::size_t space = Limit(RLIMIT_AS), data = Limit(RLIMIT_DATA);
  if (space == kNone && data == kNone) return kNone;
  const auto held = KeyedNumbers<2>(root + "/proc/self/status", {"VmSize:", "VmData:"});
  const auto room = [](std::size_t limit, long long heldKilobytes) {
    const std::size_t used = Bytes(heldKilobytes);
    return limit > used ? limit - used : 0;
  };
  return std::min(space == kNone ? kNone : room(space, held[0]),
                  data == kNone ? kNone : room(data, held[1]));
}

MemoryGauge& ProcessGauge() {
  static MemoryGauge* gauge = new MemoryGauge;  // never destroyed: used until the very end
  return *gauge;
}

}  // namespace

void MemoryGauge::SetRoot(const std::string& root) {
  {
    std::lock_guard<std::mutex> lock(rootLock_);
    root_ = root;
  }
  unweighed_.store(0, std::memory_order_relaxed);
}

std::size_t MemoryGauge::Room() const {
  std::string root;
  {
    std::lock_guard<std::mutex> lock(rootLock_);
    root = root_;
  }
  return std::min({MachineRoom(root), GroupsRoom(root), RoomUnderLimits(root)});
}

bool MemoryGauge::CanHold(std::size_t bytes) {
  if (bytes < kStep) {
    const std::size_t before = unweighed_.fetch_add(bytes, std::memory_order_relaxed);
    if (before + bytes < kStep) return true;
  }
  unweighed_.store(0, std::memory_order_relaxed);
  const std::size_t room = Room();
  return room >= kSpare && bytes <= room - kSpare;
}

std::size_t MemoryRoom() { return ProcessGauge().Room(); }

bool MemoryCanHold(std::size_t bytes) { return ProcessGauge().CanHold(bytes); }

void SetMemoryFilesRoot(const std::string& root) { ProcessGauge().SetRoot(root); }

}  // namespace platform
