#include "platform/LargeBlocks.h"

#include <malloc.h>

#include <cstdlib>
#include <cstring>

namespace platform {

namespace {

// Below this, blocks freed and taken again at every paint stay in the heap, which hands them out
// again without asking the system for fresh pages.
constexpr int kOwnMapping = 1 << 20;

bool UserChoseTheSize() {
  if (std::getenv("MALLOC_MMAP_THRESHOLD_")) return true;
  const char* tunables = std::getenv("GLIBC_TUNABLES");
  return tunables && std::strstr(tunables, "glibc.malloc.mmap_threshold");
}

}  // namespace

void KeepLargeBlocksInOwnMappings() {
  static bool held = false;
  if (held) return;
  held = true;
  if (UserChoseTheSize()) return;
  mallopt(M_MMAP_THRESHOLD, kOwnMapping);
  // Free room at the heap's end goes back once it is twice that, the allocator's own rule.
  mallopt(M_TRIM_THRESHOLD, 2 * kOwnMapping);
}

void GiveFreeHeapBack() {
  malloc_trim(0);
}

}  // namespace platform
