/*
 * Combines two limits on this process: the processors its affinity mask allows and the processor
 * time its control groups grant. CgroupProcessorLimit reads the process's groups, walks from each
 * one up to its mount and keeps the tightest quota found; UsableProcessors then bounds the
 * affinity count by it. Throughout the quota code 0 means "no limit", so unreadable files and
 * malformed texts drop out of the comparison without error handling of their own.
 */
#include "platform/UsableProcessors.h"

#include <sched.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <thread>
#include <vector>

namespace platform {

namespace {

// A positive whole number that makes up the whole of text (spaces around it aside); 0 otherwise.
int64_t PositiveNumber(const std::string& text) {
  std::istringstream in(text);
  std::string word, rest;
  if (!(in >> word) || in >> rest) return 0;
  // strtoll sets errno on overflow but never clears it, so an older error would otherwise reject a
  // good number. A word such as "max" leaves end at its start and gives 0.
  errno = 0;
  char* end = nullptr;
  const long long value = std::strtoll(word.c_str(), &end, 10);
  if (errno != 0 || *end != '\0' || end == word.c_str() || value <= 0) return 0;
  return value;
}

// Rounds up: 250000 over 100000 gives 2 and a remainder, so 3. Testing the remainder avoids the
// overflow that adding period - 1 to a huge quota could cause.
int WholeProcessors(int64_t quota, int64_t period) {
  if (quota <= 0 || period <= 0) return 0;
  const int64_t count = quota / period + (quota % period != 0 ? 1 : 0);
  return static_cast<int>(std::min<int64_t>(count, INT_MAX));
}

// The first line of a file; empty when it cannot be read.
std::string FirstLine(const std::string& path) {
  std::ifstream in(path);
  std::string line;
  std::getline(in, line);
  return line;
}

// The smaller of two limits, 0 meaning none.
int Tighter(int a, int b) {
  if (a == 0) return b;
  if (b == 0) return a;
  return std::min(a, b);
}

// The tightest limit of the group at base + group and of every group above it up to base.
template <class Limit>
int LimitUpFrom(const std::string& base, std::string group, const Limit& limitOf) {
  while (!group.empty() && group.back() == '/') group.pop_back();
  int limit = 0;
  // For group "/a/b" this asks base/a/b, base/a and then base itself, where the group is empty and
  // the loop ends. The group must be empty or start with '/', or rfind would find nothing to erase
  // from; the caller skips other groups.
  for (;;) {
    limit = Tighter(limit, limitOf(base + group));
    if (group.empty()) return limit;
    group.erase(group.rfind('/'));
  }
}

int CgroupV2Limit(const std::string& folder) {
  return ProcessorsOfCpuMax(FirstLine(folder + "/cpu.max"));
}

int CgroupV1Limit(const std::string& folder) {
  return ProcessorsOfCfsQuota(FirstLine(folder + "/cpu.cfs_quota_us"),
                              FirstLine(folder + "/cpu.cfs_period_us"));
}

// Compares whole names of the comma-separated list, so "cpuset" or "cpuacct" alone does not count
// as "cpu".
bool HasCpuController(const std::string& controllers) {
  std::istringstream in(controllers);
  std::string name;
  while (std::getline(in, name, ','))
    if (name == "cpu") return true;
  return false;
}

int AffinityProcessors() {
  cpu_set_t set;
  CPU_ZERO(&set);
  // The call fails when the kernel's mask is larger than the fixed set, which is what leads to the
  // larger one below.
  if (sched_getaffinity(0, sizeof set, &set) == 0 && CPU_COUNT(&set) > 0) return CPU_COUNT(&set);
  // More processors than a fixed set holds: ask with a set of the machine's size.
  const int machine = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
  // hardware_concurrency may answer 0 or less than the kernel's mask needs, hence the floor of
  // four fixed sets.
  const int size = std::max(machine, 4 * CPU_SETSIZE);
  cpu_set_t* large = CPU_ALLOC(size);
  int count = 0;
  if (large) {
    const size_t bytes = CPU_ALLOC_SIZE(size);
    CPU_ZERO_S(bytes, large);
    if (sched_getaffinity(0, bytes, large) == 0) count = CPU_COUNT_S(bytes, large);
    CPU_FREE(large);
  }
  // Without a readable mask the machine's own count stands in, which is at least 1.
  return count > 0 ? count : machine;
}

}  // namespace

int ProcessorsOfCpuMax(const std::string& text) {
  std::istringstream in(text);
  std::string quota, period, rest;
  // Exactly two words are accepted. A quota of "max" passes here and becomes 0, no limit, in
  // PositiveNumber.
  if (!(in >> quota >> period) || in >> rest) return 0;
  return WholeProcessors(PositiveNumber(quota), PositiveNumber(period));
}

int ProcessorsOfCfsQuota(const std::string& quota, const std::string& period) {
  return WholeProcessors(PositiveNumber(quota), PositiveNumber(period));
}

int CgroupProcessorLimit(const std::string& root) {
  std::string prefix = root;
  // An empty root becomes "/", and the paths below can be appended without a further separator.
  if (prefix.empty() || prefix.back() != '/') prefix += '/';
  const std::string v2 = prefix + "sys/fs/cgroup";
  const std::vector<std::string> v1 = {prefix + "sys/fs/cgroup/cpu",
                                       prefix + "sys/fs/cgroup/cpu,cpuacct",
                                       prefix + "sys/fs/cgroup/cpuacct,cpu"};
  // Lines "hierarchy:controllers:group"; the unified hierarchy's line is "0::group".
  std::ifstream groups(prefix + "proc/self/cgroup");
  std::string line;
  int limit = 0;
  bool listed = false;
  while (std::getline(groups, line)) {
    const size_t first = line.find(':');
    // A missing first colon is handed on as npos, so the one test below covers both colons.
    const size_t second = first == std::string::npos ? first : line.find(':', first + 1);
    if (second == std::string::npos) continue;
    const std::string hierarchy = line.substr(0, first);
    const std::string controllers = line.substr(first + 1, second - first - 1);
    const std::string group = line.substr(second + 1);
    if (group.empty() || group[0] != '/') continue;
    if (hierarchy == "0" && controllers.empty()) {
      listed = true;
      limit = Tighter(limit, LimitUpFrom(v2, group, CgroupV2Limit));
    } else if (HasCpuController(controllers)) {
      listed = true;
      // The controller may be mounted under one of several names; a folder that does not exist
      // reads as empty text and adds no limit.
      for (const std::string& mount : v1)
        limit = Tighter(limit, LimitUpFrom(mount, group, CgroupV1Limit));
    }
  }
  // The flag decides, not limit == 0: a listed group without a quota also leaves 0, and its walk
  // has already asked the roots.
  if (!listed) {  // no process table: the groups' roots, as a container shows them
    limit = CgroupV2Limit(v2);
    for (const std::string& mount : v1) limit = Tighter(limit, CgroupV1Limit(mount));
  }
  return limit;
}

int UsableProcessors() {
  static const int quota = CgroupProcessorLimit();
  const int affinity = AffinityProcessors();
  // An affinity of 8 with a quota of 3 gives 3; with a quota of 0 it stays 8.
  return std::max(1, Tighter(affinity, quota));
}

}  // namespace platform
