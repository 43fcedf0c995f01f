#include "platform/LargeBlocks.h"

#include <malloc.h>

#include <cstdlib>
#include <cstring>

namespace platform {

namespace {

// Below this, blocks freed and taken again at every paint stay in the heap, which hands them out
// again without asking the system for fresh pages.
constexpr int kOwnMapping = 1 << 20;
constexpr int kKeptFreeRoom = 64 << 20;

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
  // Free room at the heap's end goes back on its own only past kKeptFreeRoom: a big trial's
  // paint takes and frees several megabytes of the renderer's room below kOwnMapping a piece,
  // which would otherwise go back and come fresh again (its pages zeroed) at every frame. A
  // closed page gives it back (GiveFreeHeapBack).
  mallopt(M_TRIM_THRESHOLD, kKeptFreeRoom);
}

void GiveFreeHeapBack() {
  malloc_trim(0);
}

}  // namespace platform
