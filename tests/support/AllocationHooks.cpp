/*
 * Replaces the global operator new and delete so that tests can make a chosen allocation fail or
 * place blocks against an inaccessible page. Each replaced new goes through Allocate, which first
 * applies the failure countdown, then tries a guarded mapping, and otherwise uses malloc. Each
 * delete goes through Release, which looks the pointer up in the guarded table before handing it
 * to free. The switches are process-wide atomics, while the table is protected by a mutex.
 */
#include "AllocationHooks.h"

#include <pthread.h>
#include <sys/mman.h>
#include <unistd.h>

#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <mutex>
#include <new>

namespace {

std::atomic<long> failCountdown{0};
std::atomic<bool> failed{false};
std::atomic<pthread_t> armedBy{};

std::atomic<std::size_t> guardFrom{0};  // 0: no guard
std::atomic<long> guardedCount{0};

// The guarded blocks alive: where the caller's memory starts, and the mapping around it.
struct Guarded {
  void* user = nullptr;
  void* base = nullptr;
  std::size_t length = 0;
};
constexpr int kMostGuarded = 256;
// A fixed array, because a growing container would call operator new and re-enter this code with
// the mutex held.
Guarded guarded[kMostGuarded];
std::atomic<int> guardedAlive{0};
std::mutex guardedMutex;  // constant-initialised: no allocation

std::size_t PageSize() {
  static const std::size_t size = std::size_t(sysconf(_SC_PAGESIZE));
  return size;
}

// size bytes ending 16-byte aligned at a page without access; null when none is left.
void* GuardedBlock(std::size_t size) {
  const std::size_t page = PageSize();
  // With 4096-byte pages, a size of 20 gives rounded 32, data 4096 and length 8192. The caller
  // gets base + 4064, and touching byte 32 of the block faults.
  const std::size_t rounded = (size + 15) / 16 * 16;
  const std::size_t data = (rounded + page - 1) / page * page;
  const std::size_t length = data + page;
  const std::lock_guard<std::mutex> lock(guardedMutex);
  int slot = 0;
  while (slot < kMostGuarded && guarded[slot].user) ++slot;
  if (slot == kMostGuarded) return nullptr;
  void* base = mmap(nullptr, length, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (base == MAP_FAILED) return nullptr;
  char* end = static_cast<char*>(base) + data;
  if (mprotect(end, page, PROT_NONE) != 0) {
    munmap(base, length);
    return nullptr;
  }
  guarded[slot] = {end - rounded, base, length};
  ++guardedAlive;
  ++guardedCount;
  return end - rounded;
}

// Unmaps p when it is a guarded block.
bool FreeGuarded(void* p) {
  // Spares ordinary deletes the lock and the table scan while no guarded block is alive.
  if (guardedAlive.load() == 0) return false;
  const std::lock_guard<std::mutex> lock(guardedMutex);
  for (Guarded& g : guarded) {
    if (g.user != p) continue;
    munmap(g.base, g.length);
    g = Guarded();
    --guardedAlive;
    return true;
  }
  return false;
}

void* Allocate(std::size_t size) {
  // The arming thread is tested before the decrement, so its own allocations don't count.
  // fetch_sub returns the old value: armed with 3, other threads see 3, 2, 1, and the third one
  // throws.
  if (failCountdown.load(std::memory_order_relaxed) > 0 &&
      !pthread_equal(pthread_self(), armedBy.load()) && failCountdown.fetch_sub(1) == 1) {
    failed = true;
    throw std::bad_alloc();
  }
  const std::size_t least = guardFrom.load(std::memory_order_relaxed);
  if (least > 0 && size >= least)
    if (void* p = GuardedBlock(size)) return p;
  // Also reached when the table is full or the mapping fails. Zero becomes 1 because malloc(0) may
  // return null, which would look like exhaustion.
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}

void Release(void* p) {
  if (p && !FreeGuarded(p)) std::free(p);
}

}  // namespace

namespace allocation_hooks {

void FailOnAnotherThread(long nth) {
  failed = false;
  armedBy = pthread_self();
  failCountdown = nth;
}

bool Disarm() {
  failCountdown = 0;
  // Reports whether the failure was thrown, and clears the flag.
  return failed.exchange(false);
}

GuardedAllocations::GuardedAllocations(std::size_t least) {
  // Zero would mean no guard, so it is raised to 1.
  guardFrom = least > 0 ? least : 1;
}

GuardedAllocations::~GuardedAllocations() {
  // Stops new guarding only; blocks still alive stay in the table until deleted.
  guardFrom = 0;
}

long GuardedAllocations::Count() {
  // A running total: releasing blocks doesn't lower it.
  return guardedCount.load();
}

}  // namespace allocation_hooks

// Under AddressSanitizer the sanitizer's own operator new is replaced too: the blocks come from
// its malloc, which it still checks.
void* operator new(std::size_t size) {
  return Allocate(size);
}
void* operator new[](std::size_t size) {
  return Allocate(size);
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
  // An injected failure also arrives here as an exception and becomes null.
  try {
    return Allocate(size);
  } catch (...) {
    return nullptr;
  }
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
  try {
    return Allocate(size);
  } catch (...) {
    return nullptr;
  }
}
void operator delete(void* p) noexcept {
  Release(p);
}
void operator delete[](void* p) noexcept {
  Release(p);
}
void operator delete(void* p, std::size_t) noexcept {
  Release(p);
}
void operator delete[](void* p, std::size_t) noexcept {
  Release(p);
}
void operator delete(void* p, const std::nothrow_t&) noexcept {
  Release(p);
}
void operator delete[](void* p, const std::nothrow_t&) noexcept {
  Release(p);
}
