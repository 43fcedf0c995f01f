// What the machine can give this process. The system grants far more memory than it has
// (overcommitment): a request beyond what it can give succeeds, and its pages, once written,
// bring the system's out-of-memory killer, which ends the program with its unsaved work. A
// request whose size a script chooses asks here first and fails at once instead.
#pragma once

#include <cstddef>

namespace platform {

// The bytes this process could still be given: the memory the system has available now (its
// available memory and free swap; the physical memory where the system does not tell), and no
// more than the room left under the process's address-space and data limits where it has them.
std::size_t MemoryRoom();

// Whether an allocation of bytes fits in MemoryRoom(). Requests below 16 MiB, which no machine
// this program runs on lacks, are not looked at (the check reads the system's counts).
bool MemoryCanHold(std::size_t bytes);

}  // namespace platform
