// What the machine can give: never more than its available memory and free swap, never more
// than the limit of the process's control group or of one above it leaves, never more than a
// limit the process runs under leaves; and smaller requests weighed once their sum reaches a
// step.
#include "platform/MemoryRoom.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "PlantedSystemFiles.h"

namespace {

constexpr std::size_t kMiB = std::size_t(1) << 20;
constexpr std::size_t kGiB = std::size_t(1) << 30;

// The kB of a /proc/self/status line, or 0.
std::size_t StatusBytes(const char* key) {
  FILE* in = std::fopen("/proc/self/status", "r");
  char line[256];
  long long kb = 0;
  while (in && std::fgets(line, sizeof line, in))
    if (std::strncmp(line, key, std::strlen(key)) == 0)
      std::sscanf(line + std::strlen(key), "%lld", &kb);
  if (in) std::fclose(in);
  return std::size_t(kb) * 1024;
}

TEST(MemoryRoom, NoMoreThanTheMachineHas) {
  const std::size_t machine =
      std::size_t(sysconf(_SC_PHYS_PAGES)) * std::size_t(sysconf(_SC_PAGESIZE));
  std::size_t swap = 0;
  if (FILE* in = std::fopen("/proc/meminfo", "r")) {
    char line[256];
    long long kb = 0;
    while (std::fgets(line, sizeof line, in))
      if (std::sscanf(line, "SwapTotal: %lld", &kb) == 1) swap = std::size_t(kb) * 1024;
    std::fclose(in);
  }
  EXPECT_LE(platform::MemoryRoom(), machine + swap);
  EXPECT_FALSE(platform::MemoryCanHold(machine + swap + 1));
  EXPECT_TRUE(platform::MemoryCanHold(std::size_t(1) << 20));
}

// Under a data or address-space limit the room is what the limit leaves, in a child process of
// its own (the limits are the process's).
TEST(MemoryRoom, NoMoreThanALimitLeaves) {
  const struct {
    int resource;
    const char* held;
  } limits[] = {{RLIMIT_DATA, "VmData:"}, {RLIMIT_AS, "VmSize:"}};
  constexpr std::size_t kLeft = std::size_t(64) << 20;
  for (const auto& l : limits) {
    SCOPED_TRACE(l.held);
    std::fflush(nullptr);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      rlimit limit{};
      getrlimit(l.resource, &limit);
      limit.rlim_cur = StatusBytes(l.held) + kLeft;
      if (setrlimit(l.resource, &limit) != 0) _exit(2);
      const bool held = platform::MemoryRoom() <= kLeft && !platform::MemoryCanHold(2 * kLeft);
      _exit(held ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
  }
}

// The available memory and free swap count, not the machine's physical memory (most of
// which may be taken); the physical memory only where the system tells nothing else.
TEST(MemoryRoom, TheSystemsAvailableMemoryAndFreeSwap) {
  const struct {
    const char* name;
    std::string meminfo;
    std::size_t room;
  } cases[] = {
      {"available and free swap",
       "MemTotal: 16777216 kB\nMemFree: 524288 kB\nMemAvailable: 1048576 kB\n"
       "SwapTotal: 2097152 kB\nSwapFree: 262144 kB\n",
       kGiB + 256 * kMiB},
      {"no swap", "MemTotal: 16777216 kB\nMemAvailable: 3145728 kB\nSwapFree: 0 kB\n", 3 * kGiB},
      {"a kernel that does not tell what is available", "MemTotal: 2097152 kB\nMemFree: 1024 kB\n",
       2 * kGiB},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    PlantedSystemFiles files;
    files.Write("/proc/meminfo", c.meminfo);
    EXPECT_EQ(platform::MemoryGauge(files.root()).Room(), c.room);
  }
}

// Under a control group's memory limit (a desktop session's slice, a container) the room is
// what the tightest limit of the group and those above it leaves, less the file cache the group
// would give back first; the machine has 64 GiB available.
TEST(MemoryRoom, TheTightestLimitOfTheProcesssControlGroups) {
  using Files = std::vector<std::pair<std::string, std::string>>;
  const std::string slice = "/sys/fs/cgroup/user.slice", scope = slice + "/session-2.scope";
  const std::string older = "/sys/fs/cgroup/memory";
  const struct {
    const char* name;
    std::string groups;  // /proc/self/cgroup
    Files files;
    std::size_t room;
  } cases[] = {
      {"an ancestor's limit is the tightest", "0::/user.slice/session-2.scope\n",
       {{slice + "/memory.max", "12884901888\n"},
        {slice + "/memory.current", "11811160064\n"},
        {slice + "/memory.stat", "anon 1\nfile 1073741824\nactive_file 536870912\ninactive_file 536870912\n"},
        {scope + "/memory.max", "8589934592\n"},
        {scope + "/memory.current", "1073741824\n"}},
       kGiB + 512 * kMiB},
      {"the group's own limit is the tightest", "0::/user.slice/session-2.scope\n",
       {{"/sys/fs/cgroup/memory.max", "max\n"},
        {slice + "/memory.max", "12884901888\n"},
        {slice + "/memory.current", "1073741824\n"},
        {scope + "/memory.max", "2147483648\n"},
        {scope + "/memory.current", "1610612736\n"}},
       512 * kMiB},
      {"a container's own group at the top", "0::/\n",
       {{"/sys/fs/cgroup/memory.max", "3221225472\n"}, {"/sys/fs/cgroup/memory.current", "1073741824\n"}},
       2 * kGiB},
      {"a group path outside the container's view", "0::/system.slice/docker-1.scope\n",
       {{"/sys/fs/cgroup/memory.max", "3221225472\n"}, {"/sys/fs/cgroup/memory.current", "1073741824\n"}},
       2 * kGiB},
      {"a path that climbs is not followed", "0::/../../outside\n",
       {{"/sys/fs/cgroup/memory.max", "3221225472\n"},
        {"/sys/fs/cgroup/memory.current", "1073741824\n"},
        {"/sys/outside/memory.max", "1048576\n"},
        {"/outside/memory.max", "1048576\n"}},
       2 * kGiB},
      {"a group past its limit", "0::/user.slice\n",
       {{slice + "/memory.max", "1073741824\n"}, {slice + "/memory.current", "1100000000\n"}},
       0},
      {"the older layout's memory tree", "0::/\n4:memory:/jobs/one\n2:cpu,cpuacct:/\n",
       {{older + "/memory.limit_in_bytes", "9223372036854771712\n"},
        {older + "/jobs/one/memory.limit_in_bytes", "3221225472\n"},
        {older + "/jobs/one/memory.usage_in_bytes", "1342177280\n"},
        {older + "/jobs/one/memory.stat", "cache 1\ninactive_file 1\ntotal_inactive_file 268435456\n"}},
       2 * kGiB},
      {"no limit anywhere", "0::/user.slice\n",
       {{"/sys/fs/cgroup/memory.max", "max\n"}, {slice + "/memory.max", "max\n"},
        {slice + "/memory.current", "1073741824\n"}},
       64 * kGiB},
      {"a limit file that holds no number", "0::/user.slice\n", {{slice + "/memory.max", "none\n"}},
       64 * kGiB},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    PlantedSystemFiles files;
    files.WriteMemInfo(64 * kGiB);
    files.Write("/proc/self/cgroup", c.groups);
    for (const auto& [path, text] : c.files) files.Write(path, text);
    platform::MemoryGauge gauge(files.root());
    EXPECT_EQ(gauge.Room(), c.room);
    constexpr std::size_t kSpare = platform::MemoryGauge::kSpare;
    EXPECT_FALSE(gauge.CanHold(std::max(c.room, platform::MemoryGauge::kStep)));  // none to spare
    if (c.room >= 2 * kSpare) {
      EXPECT_TRUE(gauge.CanHold(c.room - kSpare));
      EXPECT_FALSE(gauge.CanHold(c.room - kSpare + 1));
    }
  }
  PlantedSystemFiles none;
  none.WriteMemInfo(64 * kGiB);
  EXPECT_EQ(platform::MemoryGauge(none.root()).Room(), 64 * kGiB) << "no /proc/self/cgroup";
}

// Requests below the step are summed and weighed together once their sum reaches it, so that
// many values just below it cannot take all the room unweighed; a larger one is weighed at
// once. A look grants what leaves 16 MiB to spare, more than the next step. The planted room
// does not shrink as the requests are granted.
TEST(MemoryRoom, SmallRequestsAreWeighedOnceTheirSumReachesAStep) {
  constexpr std::size_t kStep = platform::MemoryGauge::kStep;
  ASSERT_EQ(kStep, 8 * kMiB);
  PlantedSystemFiles files;
  files.WriteMemInfo(20 * kMiB);
  platform::MemoryGauge gauge(files.root());
  EXPECT_TRUE(gauge.CanHold(7 * kMiB));   // 7 MiB summed: not weighed
  EXPECT_FALSE(gauge.CanHold(7 * kMiB));  // 14 MiB summed: 16 MiB not to spare beside it
  EXPECT_TRUE(gauge.CanHold(4 * kMiB));   // the sum starts anew after a look
  EXPECT_TRUE(gauge.CanHold(4 * kMiB));   // 8 MiB summed: a look, with 16 MiB to spare
  EXPECT_FALSE(gauge.CanHold(kStep));     // weighed at once

  // Below a step of room, tiny requests are refused at the first look, which comes only once
  // they sum to a step.
  files.WriteMemInfo(8 * kMiB);
  gauge.SetRoot(files.root());
  std::size_t granted = 0;
  while (granted < 2 * kStep / 1024 && gauge.CanHold(1024)) ++granted;
  EXPECT_EQ(granted, kStep / 1024 - 1);

  // With room enough they are all granted, and so are requests summing far beyond the room.
  files.WriteMemInfo(40 * kMiB);
  gauge.SetRoot(files.root());
  for (int i = 0; i < 20; ++i) ASSERT_TRUE(gauge.CanHold(7 * kMiB)) << i;
  for (int i = 0; i < 100000; ++i) ASSERT_TRUE(gauge.CanHold(1000)) << i;
  EXPECT_TRUE(gauge.CanHold(24 * kMiB));
  EXPECT_FALSE(gauge.CanHold(25 * kMiB));
}

}  // namespace
