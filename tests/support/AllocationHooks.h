// Allocations through operator new that a test makes fail or fault: a program linked with this
// library allocates through malloc as usual, but for what a test arms here.
#pragma once

#include <cstddef>

namespace allocation_hooks {

// The nth allocation from now (1: the next one) made on a thread other than the caller's throws
// std::bad_alloc, once. Threads other than the caller's are those a call under test starts to
// share its work; the caller's own thread may call into libraries (the GL driver's shader
// compiler) that do not expect an allocation to fail.
void FailOnAnotherThread(long nth);
// Whether the armed failure happened; disarms it either way.
bool Disarm();

// While one lives, every allocation of at least least bytes ends where a page that no access
// may touch begins: a write past its end faults at once, even from code built without the
// sanitizer (the video converter of FFmpeg, say). The pages are given back when the memory is.
class GuardedAllocations {
 public:
  explicit GuardedAllocations(std::size_t least);
  ~GuardedAllocations();
  GuardedAllocations(const GuardedAllocations&) = delete;
  GuardedAllocations& operator=(const GuardedAllocations&) = delete;
  // How many allocations were guarded so far.
  static long Count();
};

}  // namespace allocation_hooks
