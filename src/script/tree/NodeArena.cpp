#include "script/tree/NodeArena.h"

#include <sys/mman.h>

#include <cstdint>
#include <cstdlib>
#include <new>

#include "script/AddressSanitizer.h"

namespace node_arena {

#if ZELT_ADDRESS_SANITIZER

void* Take(size_t size) {
  return ::operator new(size);
}
void Give(void* p, size_t) {
  ::operator delete(p);
}

#else

namespace {

// Aligned to its size, so that a node finds its block. Large enough that the heap maps each
// block on its own, whose release then costs no sorting of the heap's small free chunks.
constexpr size_t kBlockSize = size_t(1) << 20;
// The nodes hold pointers, numbers and standard containers only, none aligned beyond 8 bytes.
constexpr size_t kAlign = alignof(double);
static_assert(alignof(void*) <= kAlign && alignof(long long) <= kAlign, "nodes align to 8");
// The room the kernel is asked to fill with pages at once, as the nodes reach it.
constexpr size_t kWindow = size_t(64) << 10;
// Larger requests (a long block's child array) go to the heap.
constexpr size_t kLargest = kBlockSize / 8;

struct Block {
  size_t live = 0;       // nodes handed out and not released
  bool filling = true;   // a thread still hands out its room
};
constexpr size_t kFirst = (sizeof(Block) + kAlign - 1) / kAlign * kAlign;

size_t Rounded(size_t size) {
  return (size + kAlign - 1) / kAlign * kAlign;
}

Block* BlockOf(void* p) {
  return reinterpret_cast<Block*>(reinterpret_cast<uintptr_t>(p) & ~uintptr_t(kBlockSize - 1));
}

// The block this thread fills and where its free room starts. Plain thread-local data: an
// object with a destructor would be checked for construction on every access.
thread_local Block* filling = nullptr;
thread_local size_t used = 0;

// Gives the block this thread fills back when the thread ends, or leaves it to its last node.
struct FillingOwner {
  ~FillingOwner() {
    Block* block = filling;
    filling = nullptr;
    if (!block) return;
    block->filling = false;
    if (block->live == 0) std::free(block);
  }
};

void OwnFilling() {
  static thread_local FillingOwner owner;
}

Block* NewBlock() {
  void* room = std::aligned_alloc(kBlockSize, kBlockSize);
  if (!room) throw std::bad_alloc();
  return new (room) Block();
}

}  // namespace

void* Take(size_t size) {
  size = Rounded(size ? size : 1);
  if (size > kLargest) return ::operator new(size);
  if (!filling || used + size > kBlockSize) {
    Block* fresh = NewBlock();
    if (Block* full = filling) {
      full->filling = false;
      if (full->live == 0) std::free(full);
    } else {
      OwnFilling();
    }
    filling = fresh;
    used = kFirst;
  }
  void* p = reinterpret_cast<char*>(filling) + used;
  const size_t before = used;
  used += size;
  if ((before ^ used) & ~(kWindow - 1)) {
    // The nodes go on into the next window of the block: its pages are asked for at once
    // rather than one page fault each (where the kernel cannot, they fault as usual).
    char* const window = reinterpret_cast<char*>(filling) + (used & ~(kWindow - 1));
    if (window + kWindow <= reinterpret_cast<char*>(filling) + kBlockSize)
      madvise(window, kWindow, MADV_POPULATE_WRITE);
  }
  ++filling->live;
  return p;
}

void Give(void* p, size_t size) {
  if (!p) return;
  if (Rounded(size ? size : 1) > kLargest) {
    ::operator delete(p);
    return;
  }
  Block* block = BlockOf(p);
  if (--block->live != 0) return;
  if (!block->filling)
    std::free(block);
  else if (block == filling)
    used = kFirst;  // emptied: filled again from its start
}

#endif

}  // namespace node_arena
