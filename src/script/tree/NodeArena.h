// Storage of the expression tree: a script of ten thousand lines makes tens of thousands of
// nodes and child arrays, which the compiler builds one after the other and the tree's end
// releases all together. They are laid out one after the other in blocks of their own, so that
// walking the tree reads memory in order and releasing it costs no search of the heap: a block
// goes back to the heap when its last node is released (the block a thread is filling is
// filled again from its start). Past a block's first 64 KiB its pages are asked of the kernel
// 64 KiB at a time, as the nodes reach them, instead of one page fault each. A tree is built and released on one thread. Builds with
// AddressSanitizer use the heap directly, so that a use after release is still caught.
#pragma once

#include <cstddef>

#include "script/ZeltExport.h"

namespace node_arena {

// The class-specific operator new and delete of the nodes, and the child arrays, call these;
// size is what was asked for (a sized delete gives it back). Take throws std::bad_alloc when
// the machine has no memory left.
ZELT_API void* Take(size_t size);
ZELT_API void Give(void* p, size_t size);

}  // namespace node_arena
