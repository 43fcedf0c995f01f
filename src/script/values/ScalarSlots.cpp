#include "script/values/ScalarSlots.h"

#include <new>

#include "script/AddressSanitizer.h"

namespace scalar_slots {

#if ZELT_ADDRESS_SANITIZER

void* Take(size_t size) {
  return ::operator new(size);
}
void Give(void* p, size_t) {
  ::operator delete(p);
}

#else

namespace {

struct FreeSlot {
  FreeSlot* next;
};

// At most this many released slots are kept; the rest go back to the heap.
constexpr int kMaxKept = 1 << 16;

// The list itself is plain thread-local data, read with one instruction; an object with a
// destructor would be checked for construction on every access.
thread_local FreeSlot* freeHead = nullptr;
thread_local int freeKept = 0;

// Gives the kept slots back to the heap when the thread ends.
struct FreeListOwner {
  ~FreeListOwner() {
    while (freeHead) {
      FreeSlot* next = freeHead->next;
      ::operator delete(freeHead);
      freeHead = next;
    }
    freeKept = 0;
  }
};

// Made the first time a thread takes a slot from the heap: a thread that never does keeps
// nothing to give back.
void OwnFreeList() {
  static thread_local FreeListOwner owner;
}

}  // namespace

void* Take(size_t size) {
  if (size > kSlotSize) return ::operator new(size);
  if (FreeSlot* slot = freeHead) {
    freeHead = slot->next;
    --freeKept;
    return slot;
  }
  OwnFreeList();
  return ::operator new(kSlotSize);
}

void Give(void* p, size_t size) {
  if (!p) return;
  if (size > kSlotSize || freeKept >= kMaxKept) {
    ::operator delete(p);
    return;
  }
  auto* slot = static_cast<FreeSlot*>(p);
  slot->next = freeHead;
  freeHead = slot;
  ++freeKept;
}

#endif

}  // namespace scalar_slots
