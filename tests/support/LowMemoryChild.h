// Tests of what a script does when the machine cannot give the memory it asks for, without
// asking the machine for it: the check runs in a child process whose address space may grow by
// a little only (RLIMIT_AS), so a larger request fails there as it would on a full machine.
#pragma once

#include <cstddef>
#include <functional>
#include <string>

// Runs check in such a child, which may grow by headroom bytes. Returns what check returned
// (empty when it passed), or why the child ended otherwise (a signal, an exception). The child
// never returns into the test program.
std::string InLowMemoryChild(const std::function<std::string()>& check,
                             std::size_t headroom = std::size_t(512) << 20);

// The bytes the program's allocations hold now: what is freed but kept by the allocator (or
// by a sanitizer's quarantine) does not count, so a check can tell what a run left behind.
std::size_t HeapInUse();
