// Large blocks of memory given mappings of their own. The C library's allocator takes blocks of
// 128 KiB and more from the system one by one, but once such a block is freed it raises that
// size to the freed block's (up to 32 MiB): from then on a trial's matrices, per-marker arrays
// and data tree come from the heap, and when the trial's page closes they leave free room there
// that is never given back while anything allocated later sits above it (71 MB after a trial of
// 30,000 markers). With the size held, each such block goes back to the system when freed.
#pragma once

namespace platform {

// Holds the size from which blocks get their own mapping at 1 MiB for the rest of the process
// (once; later calls do nothing), and lets up to 64 MiB of free room stay at the heap's end
// between paints. A size the user gave the allocator through its environment stays.
void KeepLargeBlocksInOwnMappings();

// Gives the free pages inside the heap back to the system. A closed trial's many smaller blocks
// (its markers' records, its data tree, its names) leave free room between blocks that stay,
// which the trim at the heap's end never reaches: after a page of 30,000 markers, about 25 MB
// (the call takes about 4 ms then).
void GiveFreeHeapBack();

}  // namespace platform
