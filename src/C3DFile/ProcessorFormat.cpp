#include "C3DFile/ProcessorFormat.h"

#include <cmath>
#include <cstring>

namespace {

float FloatFromBits(uint32_t bits) {
  float f;
  memcpy(&f, &bits, 4);
  return f;
}

// A VAX F float has the IEEE layout once its words are swapped, but its exponent is biased by
// 129 and its mantissa lies in [0.5, 1): the value is the IEEE reading divided by 4. The value
// is rebuilt from its fields so that small exponents (where lowering the exponent bits by 2
// would borrow into the sign) and the largest ones (which IEEE reads as infinity) come out
// right. An exponent of 0 is zero (or the reserved operand, which holds no number).
float DecFloatFromBits(uint32_t bits) {
  const int exponent = int((bits >> 23) & 0xFF);
  if (exponent == 0) return 0.0f;
  const double mantissa = double((bits & 0x7FFFFF) | 0x800000);
  const double value = std::ldexp(mantissa, exponent - 129 - 23);
  return float((bits & 0x80000000u) ? -value : value);
}

}  // namespace

uint16_t ConvertWord(uint16_t word, int processor) {
  return processor == kProcessorSgi ? uint16_t((word >> 8) | (word << 8)) : word;
}

int32_t ConvertIntWords(uint16_t first, uint16_t second, int processor) {
  const uint32_t low = ConvertWord(first, processor);
  const uint32_t high = ConvertWord(second, processor);
  return int32_t((high << 16) | low);
}

float ConvertFloatWords(uint16_t first, uint16_t second, int processor) {
  const uint32_t b0 = first & 0xFF, b1 = first >> 8, b2 = second & 0xFF, b3 = second >> 8;
  switch (processor) {
    case kProcessorIntel:
      return FloatFromBits(b0 | (b1 << 8) | (b2 << 16) | (b3 << 24));
    case kProcessorDec:
      return DecFloatFromBits(b2 | (b3 << 8) | (b0 << 16) | (b1 << 24));
    case kProcessorSgi:
      return FloatFromBits(b3 | (b2 << 8) | (b1 << 16) | (b0 << 24));
    default:
      return 0.0f;
  }
}

float ConvertFloat(const char bytes[4], int processor) {
  const uint8_t* b = reinterpret_cast<const uint8_t*>(bytes);
  return ConvertFloatWords(uint16_t(b[0] | (b[1] << 8)), uint16_t(b[2] | (b[3] << 8)), processor);
}

void SplitFloat(float value, uint16_t* high, uint16_t* low) {
  uint32_t bits;
  memcpy(&bits, &value, 4);
  if (high) *high = uint16_t(bits >> 16);
  if (low) *low = uint16_t(bits & 0xFFFF);
}

float Real48ToFloat(const uint8_t bytes[6]) {
  if (bytes[0] == 0) return 0.0f;
  // 23 bits of mantissa: bytes 5 (low 7 bits), 4 and 3; bytes 1 and 2 are dropped.
  const uint32_t mantissa =
      (uint32_t(bytes[5] & 0x7F) << 16) | (uint32_t(bytes[4]) << 8) | bytes[3];
  // Built from the fields rather than as IEEE bits with exponent byte0 - 2, which would
  // underflow into the sign for the exponent bytes 1 and 2.
  const double value = std::ldexp(double(mantissa | 0x800000), int(bytes[0]) - 129 - 23);
  return float((bytes[5] & 0x80) ? -value : value);
}

void MakeHeaderLabel(char out[5], uint16_t first, uint16_t second) {
  out[0] = char(first & 0xFF);
  out[1] = char(first >> 8);
  out[2] = char(second & 0xFF);
  out[3] = char(second >> 8);
  out[4] = 0;
}
