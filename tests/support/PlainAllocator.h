// Included by the test programs that measure the C library's allocator or the pages of its
// blocks: a sanitizer's allocator keeps blocks by its own rules, so they are built without it.
#pragma once

#if defined(__SANITIZE_ADDRESS__)
static_assert(false, "built with AddressSanitizer's allocator");
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
static_assert(false, "built with AddressSanitizer's allocator");
#endif
#endif
