// What the machine can give: never more than its memory and swap, never more than a limit the
// process runs under leaves.
#include "platform/MemoryRoom.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <string>

namespace {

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

}  // namespace
