// Processors this process may use: the quota texts of the control groups, and the groups' files
// found from the process's own table, in a small tree made in a temporary folder.
#include <gtest/gtest.h>
#include <sched.h>
#include <stdlib.h>

#include <climits>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/UsableProcessors.h"

namespace {

namespace fs = std::filesystem;

// Quota divided by period rounds up to whole processors: 150000 / 100000 is 1.5 and gives 2, and 1
// / 1000000 still gives 1. The answer 0 means no limit, which is also what a zero, negative or
// malformed number gives, or one too large for 64 bits. A quotient beyond int is held at INT_MAX.
TEST(UsableProcessors, QuotaTexts) {
  struct Case {
    const char* quota;
    const char* period;
    int processors;
  };
  const Case cases[] = {
      {"300000", "100000", 3},
      {"300000", "100000\n", 3},
      {"150000", "100000", 2},
      {"50000", "100000", 1},
      {"100000", "100000", 1},
      {"1", "1000000", 1},
      {"max", "100000", 0},
      {"max", "", 0},
      {"", "", 0},
      {"-1", "100000", 0},
      {"0", "100000", 0},
      {"300000", "0", 0},
      {"3e5", "100000", 0},
      {"99999999999999999999", "100000", 0},
      {"9223372036854775807", "1", INT_MAX},
  };
  // Both readers must agree on each row; a period ending in a newline also checks that trailing
  // white space is accepted.
  for (const Case& c : cases) {
    const std::string cpuMax = std::string(c.quota) + " " + c.period;
    EXPECT_EQ(platform::ProcessorsOfCpuMax(cpuMax), c.processors) << cpuMax;
    EXPECT_EQ(platform::ProcessorsOfCfsQuota(c.quota, c.period), c.processors) << cpuMax;
  }
  // cpu.max holds two words on one line, nothing else.
  EXPECT_EQ(platform::ProcessorsOfCpuMax("300000 100000 7"), 0);
  EXPECT_EQ(platform::ProcessorsOfCpuMax("max"), 0);
  EXPECT_EQ(platform::ProcessorsOfCfsQuota("250000\n", "100000\n"), 3);
}

// Limit() passes the temporary folder as the root under which proc/self/cgroup and sys/fs/cgroup
// are looked up, so the groups of the machine running the test have no influence.
class CgroupTree : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/varodyn-cgroup-XXXXXX";
    // mkdtemp writes the chosen name into the array, so root_ can be set only after the call.
    ASSERT_NE(mkdtemp(pattern), nullptr);
    root_ = pattern;
  }
  void TearDown() override { fs::remove_all(root_); }
  // Writing a path again replaces its text. The unnamed stream closes at the end of its statement,
  // so the file is complete before Limit() reads it.
  void Write(const std::string& relative, const std::string& text) {
    const fs::path path = root_ / relative;
    fs::create_directories(path.parent_path());
    std::ofstream(path) << text;
  }
  int Limit() const { return platform::CgroupProcessorLimit(root_.string()); }

  fs::path root_;
};

TEST_F(CgroupTree, V2TakesTheTightestGroupOnTheWayUp) {
  Write("proc/self/cgroup", "0::/box/app\n");
  Write("sys/fs/cgroup/cpu.max", "max 100000\n");
  Write("sys/fs/cgroup/box/cpu.max", "400000 100000\n");
  Write("sys/fs/cgroup/box/app/cpu.max", "max 100000\n");
  // Only box sets a number, 400000 / 100000 = 4; "max" in the groups above and below it does not
  // loosen that.
  EXPECT_EQ(Limit(), 4);
  Write("sys/fs/cgroup/box/app/cpu.max", "250000 100000\n");
  EXPECT_EQ(Limit(), 3);
  Write("sys/fs/cgroup/cpu.max", "100000 100000\n");  // the namespace's root
  EXPECT_EQ(Limit(), 1);
}

TEST_F(CgroupTree, V2InsideItsOwnNamespace) {
  // A container sees its own group as the root, and no cpu.max there when unlimited.
  Write("proc/self/cgroup", "0::/\n");
  EXPECT_EQ(Limit(), 0);
  Write("sys/fs/cgroup/cpu.max", "300000 100000\n");
  EXPECT_EQ(Limit(), 3);
}

TEST_F(CgroupTree, V1CpuControllerOfAHybridMachine) {
  // The v1 group is found by the controller name cpu within the comma-separated list; cpuset is a
  // different controller. The folder under sys/fs/cgroup bears the whole list, cpu,cpuacct.
  Write("proc/self/cgroup", "4:memory:/limited\n3:cpuset:/\n2:cpu,cpuacct:/docker/abc\n0::/\n");
  Write("sys/fs/cgroup/cpu,cpuacct/cpu.cfs_quota_us", "-1\n");
  Write("sys/fs/cgroup/cpu,cpuacct/cpu.cfs_period_us", "100000\n");
  EXPECT_EQ(Limit(), 0);
  Write("sys/fs/cgroup/cpu,cpuacct/docker/abc/cpu.cfs_quota_us", "200000\n");
  Write("sys/fs/cgroup/cpu,cpuacct/docker/abc/cpu.cfs_period_us", "100000\n");
  EXPECT_EQ(Limit(), 2);
  // A memory limit is no processor limit.
  Write("sys/fs/cgroup/memory/limited/cpu.cfs_quota_us", "100000\n");
  Write("sys/fs/cgroup/memory/limited/cpu.cfs_period_us", "100000\n");
  // Reading the memory group by mistake would give 100000 / 100000 = 1.
  EXPECT_EQ(Limit(), 2);
}

TEST_F(CgroupTree, NoTableReadsTheRoots) {
  EXPECT_EQ(Limit(), 0);
  Write("sys/fs/cgroup/cpu/cpu.cfs_quota_us", "300000");
  Write("sys/fs/cgroup/cpu/cpu.cfs_period_us", "100000");
  EXPECT_EQ(Limit(), 3);
}

// The bad lines have no colons, lack the path field, or have a path without a leading slash.
// Following the relative one would give 1, so 5 shows that reading went on to the last line.
TEST_F(CgroupTree, DamagedTableLinesAreSkipped) {
  Write("proc/self/cgroup", "garbage\n7:cpu\n0::relative\n0::/ok\n");
  Write("sys/fs/cgroup/ok/cpu.max", "500000 100000");
  Write("sys/fs/cgroup/relative/cpu.max", "100000 100000");
  EXPECT_EQ(Limit(), 5);
}

TEST(UsableProcessors, FollowsTheAffinity) {
  cpu_set_t saved;
  ASSERT_EQ(sched_getaffinity(0, sizeof saved, &saved), 0);
  const int quota = platform::CgroupProcessorLimit();
  const int all = platform::UsableProcessors();
  EXPECT_GE(all, 1);
  EXPECT_LE(all, CPU_COUNT(&saved));
  // A quota of 0 means none was found, so it is no upper bound.
  if (quota > 0) {
    EXPECT_LE(all, quota);
  }
  // Down to the first processor allowed, then back.
  int first = 0;
  while (!CPU_ISSET(first, &saved)) ++first;
  cpu_set_t one;
  CPU_ZERO(&one);
  CPU_SET(first, &one);
  ASSERT_EQ(sched_setaffinity(0, sizeof one, &one), 0);
  // With several processors allowed, this holds only if the affinity is read again on each call.
  EXPECT_EQ(platform::UsableProcessors(), 1);
  // The mask outlives the test, so it must be put back or later tests in this process would stay
  // on one processor.
  ASSERT_EQ(sched_setaffinity(0, sizeof saved, &saved), 0);
  EXPECT_EQ(platform::UsableProcessors(), all);
}

}  // namespace
