// ZELT_ADDRESS_SANITIZER is 1 in builds with AddressSanitizer, whichever compiler made them (GCC
// defines __SANITIZE_ADDRESS__, clang answers __has_feature): the engine's own pools step aside
// there, so that a use after release is caught on the heap.
#pragma once

#if defined(__SANITIZE_ADDRESS__)
#define ZELT_ADDRESS_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define ZELT_ADDRESS_SANITIZER 1
#endif
#endif
#ifndef ZELT_ADDRESS_SANITIZER
#define ZELT_ADDRESS_SANITIZER 0
#endif
