// Storage of the scalar values (Nil, Bool, Number, Real): arithmetic, calls and assignments
// create and release them by the million, so released ones are kept on a free list of equal
// slots and handed out again instead of going back to the heap each time. Each thread keeps its
// own list. Builds with AddressSanitizer use the heap directly, so that a use after release is
// still caught.
#pragma once

#include <cstddef>

#include "script/ZeltExport.h"

namespace scalar_slots {

// Every scalar value class fits in one slot.
constexpr size_t kSlotSize = 48;

// The class-specific operator new and delete of the scalar classes call these.
ZELT_API void* Take(size_t size);
ZELT_API void Give(void* p, size_t size);

}  // namespace scalar_slots
