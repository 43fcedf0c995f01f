// Large blocks freed go back to the system even when smaller blocks taken after them stay, and
// even after the allocator's own rule would have moved such blocks into the heap.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <vector>

#include "PlainAllocator.h"
#include "platform/LargeBlocks.h"

namespace {

double ResidentMiB() {
  std::ifstream statm("/proc/self/statm");
  long pages = 0, resident = 0;
  statm >> pages >> resident;
  return resident * (4096.0 / (1 << 20));
}

TEST(LargeBlocks, FreedBlocksGoBackWithSmallerOnesAboveThem) {
  if (std::getenv("GLIBC_TUNABLES") || std::getenv("MALLOC_MMAP_THRESHOLD_"))
    GTEST_SKIP() << "the allocator is set from the environment";
  // A large block freed first: by the allocator's own rule, blocks up to its size would now
  // come from the heap.
  constexpr size_t kMiB = 1 << 20;
  char* first = static_cast<char*>(std::malloc(24 * kMiB));
  ASSERT_NE(first, nullptr);
  std::memset(first, 1, 24 * kMiB);
  std::free(first);

  platform::KeepLargeBlocksInOwnMappings();
  std::vector<char*> blocks;
  for (int n = 0; n < 8; ++n) {
    blocks.push_back(static_cast<char*>(std::malloc(2 * kMiB)));
    ASSERT_NE(blocks.back(), nullptr);
    std::memset(blocks.back(), 2, 2 * kMiB);
  }
  char* above = static_cast<char*>(std::malloc(64));
  ASSERT_NE(above, nullptr);
  std::memset(above, 3, 64);
  const double held = ResidentMiB();
  for (char* block : blocks) std::free(block);
  EXPECT_LT(ResidentMiB(), held - 12);
  std::free(above);
}

}  // namespace
