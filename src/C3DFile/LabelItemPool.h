// Storage of label items. A trial of tens of thousands of points or channels holds several
// lists of ~1 KiB items; taken one by one from the general heap, they cost a page fault every
// four items and a slow path of the allocator for blocks of that size. The pool carves them
// from 2 MiB slabs advised for huge pages and hands a slab back once none of its items lives.
#pragma once
#include <cstddef>

namespace label_pool {

// A block of size bytes (the size of an item; any other size goes to the general heap).
void* Allocate(size_t size);
// Gives back a block from Allocate of the same size.
void Release(void* block, size_t size);

}  // namespace label_pool
