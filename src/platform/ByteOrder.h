// Fixed-width reads and writes of binary fields in a stated byte order. Binary file records
// are never read by casting structs: `long` is 64-bit here and the files were written on
// 16- and 32-bit machines of both byte orders. The Append forms add a field to the end of a
// byte string, for files built in memory and written in one piece.
#pragma once
#include <cstdint>
#include <cstring>
#include <string>

namespace platform {

enum class ByteOrder { Little, Big };

inline uint16_t LoadU16(const void* p, ByteOrder order) {
  const uint8_t* b = static_cast<const uint8_t*>(p);
  return order == ByteOrder::Little ? uint16_t(b[0] | (b[1] << 8)) : uint16_t((b[0] << 8) | b[1]);
}
inline int16_t LoadI16(const void* p, ByteOrder order) {
  return int16_t(LoadU16(p, order));
}
inline uint32_t LoadU32(const void* p, ByteOrder order) {
  const uint8_t* b = static_cast<const uint8_t*>(p);
  if (order == ByteOrder::Little)
    return uint32_t(b[0]) | (uint32_t(b[1]) << 8) | (uint32_t(b[2]) << 16) | (uint32_t(b[3]) << 24);
  return uint32_t(b[3]) | (uint32_t(b[2]) << 8) | (uint32_t(b[1]) << 16) | (uint32_t(b[0]) << 24);
}
inline int32_t LoadI32(const void* p, ByteOrder order) {
  return int32_t(LoadU32(p, order));
}
inline float LoadF32(const void* p, ByteOrder order) {
  const uint32_t bits = LoadU32(p, order);
  float f;
  memcpy(&f, &bits, 4);
  return f;
}
inline double LoadF64(const void* p, ByteOrder order) {
  const uint8_t* b = static_cast<const uint8_t*>(p);
  uint64_t bits = 0;
  for (int i = 0; i < 8; ++i)
    bits |= uint64_t(b[order == ByteOrder::Little ? i : 7 - i]) << (8 * i);
  double d;
  memcpy(&d, &bits, 8);
  return d;
}

inline void StoreU16(void* p, uint16_t v, ByteOrder order) {
  uint8_t* b = static_cast<uint8_t*>(p);
  if (order == ByteOrder::Little) {
    b[0] = uint8_t(v);
    b[1] = uint8_t(v >> 8);
  } else {
    b[0] = uint8_t(v >> 8);
    b[1] = uint8_t(v);
  }
}
inline void StoreI16(void* p, int16_t v, ByteOrder order) {
  StoreU16(p, uint16_t(v), order);
}
inline void StoreU32(void* p, uint32_t v, ByteOrder order) {
  uint8_t* b = static_cast<uint8_t*>(p);
  for (int i = 0; i < 4; ++i) b[order == ByteOrder::Little ? i : 3 - i] = uint8_t(v >> (8 * i));
}
inline void StoreI32(void* p, int32_t v, ByteOrder order) {
  StoreU32(p, uint32_t(v), order);
}
inline void StoreF32(void* p, float v, ByteOrder order) {
  uint32_t bits;
  memcpy(&bits, &v, 4);
  StoreU32(p, bits, order);
}
inline void StoreF64(void* p, double v, ByteOrder order) {
  uint64_t bits;
  memcpy(&bits, &v, 8);
  uint8_t* b = static_cast<uint8_t*>(p);
  for (int i = 0; i < 8; ++i) b[order == ByteOrder::Little ? i : 7 - i] = uint8_t(bits >> (8 * i));
}

inline void AppendI32(std::string& out, int32_t v, ByteOrder order) {
  char b[4];
  StoreI32(b, v, order);
  out.append(b, 4);
}
inline void AppendF32(std::string& out, float v, ByteOrder order) {
  char b[4];
  StoreF32(b, v, order);
  out.append(b, 4);
}

}  // namespace platform
