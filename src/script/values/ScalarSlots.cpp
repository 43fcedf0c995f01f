#include "script/values/ScalarSlots.h"

#include <new>

namespace scalar_slots {

#if defined(__SANITIZE_ADDRESS__)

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

struct FreeList {
  FreeSlot* head = nullptr;
  int kept = 0;
  ~FreeList() {
    while (head) {
      FreeSlot* next = head->next;
      ::operator delete(head);
      head = next;
    }
  }
};

thread_local FreeList freeList;

}  // namespace

void* Take(size_t size) {
  if (size > kSlotSize) return ::operator new(size);
  FreeList& list = freeList;
  if (FreeSlot* slot = list.head) {
    list.head = slot->next;
    --list.kept;
    return slot;
  }
  return ::operator new(kSlotSize);
}

void Give(void* p, size_t size) {
  if (!p) return;
  FreeList& list = freeList;
  if (size > kSlotSize || list.kept >= kMaxKept) {
    ::operator delete(p);
    return;
  }
  auto* slot = static_cast<FreeSlot*>(p);
  slot->next = list.head;
  list.head = slot;
  ++list.kept;
}

#endif

}  // namespace scalar_slots
