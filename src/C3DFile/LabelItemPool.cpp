#include "C3DFile/LabelItemPool.h"

#include <sys/mman.h>

#include <cstdint>
#include <cstdlib>
#include <mutex>
#include <new>

#include "C3DFile/LabelList.h"

namespace label_pool {

namespace {

constexpr size_t kSlabBytes = size_t(2) << 20;  // one huge page
constexpr size_t kSlotBytes = (sizeof(TLabelItem) + 15) / 16 * 16;

struct FreeSlot {
  FreeSlot* next;
};

// The head of a slab; the slots follow it. Slabs are aligned on their size, so the slab of a
// slot is its address rounded down.
struct Slab {
  Slab* prev = nullptr;  // every slab is on one list, the pool's
  Slab* next = nullptr;
  FreeSlot* freeSlots = nullptr;
  size_t fresh = 0;  // slots never handed out so far begin at this index
  size_t live = 0;
};

constexpr size_t kFirstSlot = (sizeof(Slab) + 63) / 64 * 64;
constexpr size_t kSlotsPerSlab = (kSlabBytes - kFirstSlot) / kSlotBytes;

class Pool {
 public:
  void* Take() {
    std::lock_guard<std::mutex> lock(mutex_);
    Slab* slab = hint_ && HasRoom(hint_) ? hint_ : FindRoom();
    if (!slab) slab = NewSlab();
    hint_ = slab;
    ++slab->live;
    if (FreeSlot* slot = slab->freeSlots) {
      slab->freeSlots = slot->next;
      return slot;
    }
    return reinterpret_cast<char*>(slab) + kFirstSlot + kSlotBytes * slab->fresh++;
  }

  void Give(void* block) {
    std::lock_guard<std::mutex> lock(mutex_);
    Slab* slab = reinterpret_cast<Slab*>(uintptr_t(block) & ~uintptr_t(kSlabBytes - 1));
    FreeSlot* slot = static_cast<FreeSlot*>(block);
    slot->next = slab->freeSlots;
    slab->freeSlots = slot;
    --slab->live;
    hint_ = slab;
    // An empty slab goes back to the system, except the last one, which small lists reuse.
    if (slab->live == 0 && (slab->prev || slab->next)) {
      Unlink(slab);
      if (hint_ == slab) hint_ = nullptr;
      slab->~Slab();
      free(slab);
    }
  }

 private:
  static bool HasRoom(const Slab* slab) {
    return slab->freeSlots || slab->fresh < kSlotsPerSlab;
  }

  Slab* FindRoom() const {
    for (Slab* slab = slabs_; slab; slab = slab->next)
      if (HasRoom(slab)) return slab;
    return nullptr;
  }

  Slab* NewSlab() {
    void* memory = aligned_alloc(kSlabBytes, kSlabBytes);
    if (!memory) throw std::bad_alloc();
    madvise(memory, kSlabBytes, MADV_HUGEPAGE);  // advice only: 4 KiB pages serve as well
    Slab* slab = new (memory) Slab;
    slab->next = slabs_;
    if (slabs_) slabs_->prev = slab;
    slabs_ = slab;
    return slab;
  }

  void Unlink(Slab* slab) {
    if (slab->prev) slab->prev->next = slab->next;
    if (slab->next) slab->next->prev = slab->prev;
    if (slabs_ == slab) slabs_ = slab->next;
  }

  std::mutex mutex_;
  Slab* slabs_ = nullptr;
  Slab* hint_ = nullptr;  // the slab that served or received last
};

Pool& ThePool() {
  static Pool* pool = new Pool;  // never destroyed: items may outlive static destructors
  return *pool;
}

}  // namespace

void* Allocate(size_t size) {
  if (size != sizeof(TLabelItem)) return ::operator new(size);
  return ThePool().Take();
}

void Release(void* block, size_t size) {
  if (!block) return;
  if (size != sizeof(TLabelItem)) {
    ::operator delete(block);
    return;
  }
  ThePool().Give(block);
}

}  // namespace label_pool
