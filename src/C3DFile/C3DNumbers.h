// Decoding of C3D integers and floats in the three processor conventions of the format, inline
// for the frame loops (one call per sample). Intel is little-endian IEEE, SGI/MIPS big-endian
// IEEE, and DEC stores VAX F floats: two little-endian words with the sign-and-exponent word
// first, worth a quarter of the IEEE value of the swapped bits.
#pragma once
#include <cstdint>

#include "platform/ByteOrder.h"

namespace c3d {

enum Processor : int { kIntel = 1, kDec = 2, kMips = 3 };

inline bool IsKnownProcessor(int processor) {
  return processor >= kIntel && processor <= kMips;
}

inline platform::ByteOrder IntegerOrder(int processor) {
  return processor == kMips ? platform::ByteOrder::Big : platform::ByteOrder::Little;
}

inline uint16_t DecodeU16(const uint8_t* p, int processor) {
  return platform::LoadU16(p, IntegerOrder(processor));
}
inline int16_t DecodeI16(const uint8_t* p, int processor) {
  return int16_t(DecodeU16(p, processor));
}

inline float DecodeF32(const uint8_t* p, int processor) {
  switch (processor) {
    case kIntel:
      return platform::LoadF32(p, platform::ByteOrder::Little);
    case kMips:
      return platform::LoadF32(p, platform::ByteOrder::Big);
    case kDec: {
      const uint32_t bits =
          uint32_t(p[2]) | (uint32_t(p[3]) << 8) | (uint32_t(p[0]) << 16) | (uint32_t(p[1]) << 24);
      // A VAX exponent field of 0 is zero whatever the mantissa holds.
      if ((bits & 0x7F800000u) == 0) return 0.0f;
      float f;
      memcpy(&f, &bits, 4);
      return f * 0.25f;
    }
    default:
      return 0.0f;
  }
}

// Writers always produce the Intel convention.
inline void EncodeU16(uint8_t* p, uint16_t v) {
  platform::StoreU16(p, v, platform::ByteOrder::Little);
}
inline void EncodeF32(uint8_t* p, float v) {
  platform::StoreF32(p, v, platform::ByteOrder::Little);
}

}  // namespace c3d
