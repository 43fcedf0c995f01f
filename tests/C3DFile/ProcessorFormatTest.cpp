/*
 * Checks the conversions from stored bytes to numbers, for the three processor conventions and for
 * six-byte reals. Expected values are literals or exact powers of two, so the comparisons need no
 * tolerance. Floats take two routes, as a pair of 16-bit words and as raw bytes, and both must
 * agree. The tests share no state.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "C3DFile/ProcessorFormat.h"

namespace {

// The first stored byte becomes the low half on any host: Word(0x34, 0x12) is 0x1234.
uint16_t Word(uint8_t lo, uint8_t hi) {
  return uint16_t(lo | (hi << 8));
}

float FromBytes(const uint8_t b[4], int processor) {
  return ConvertFloatWords(Word(b[0], b[1]), Word(b[2], b[3]), processor);
}

}  // namespace

TEST(ProcessorFormat, FloatsInTheThreeConventions) {
  // Expected values are written out by hand from each format's definition.
  struct Case {
    // The last row's 7 is none of the three named processors and must give 0.
    int processor;
    uint8_t bytes[4];
    float value;
  };
  const Case cases[] = {
      {kProcessorIntel, {0x00, 0x00, 0x80, 0x3F}, 1.0f},
      {kProcessorSgi, {0x3F, 0x80, 0x00, 0x00}, 1.0f},
      {kProcessorDec, {0x80, 0x40, 0x00, 0x00}, 1.0f},
      {kProcessorIntel, {0x00, 0x00, 0x80, 0xBD}, -0.0625f},
      {kProcessorSgi, {0xC2, 0xF6, 0xE9, 0x79}, -123.456f},
      {kProcessorDec, {0xF6, 0xC3, 0x79, 0xE9}, -123.456f},  // 0.9645 * 2^7: exponent 7 + 128
      {kProcessorDec, {0x00, 0x00, 0x00, 0x00}, 0.0f},
      {kProcessorDec, {0x40, 0x00, 0x00, 0x00}, 0.0f},  // exponent 0, mantissa bits set
      {kProcessorDec, {0x00, 0x80, 0x00, 0x00}, 0.0f},  // exponent 0 with the sign bit
      // Exponent 1, mantissa 0.5: 0.5 * 2^(1 - 128), below the normal range of a float.
      {kProcessorDec, {0x80, 0x00, 0x00, 0x00}, std::ldexp(1.0f, -128)},
      // Exponent 255, mantissa 0.5: 2^126, which an IEEE reading of the bits calls infinite.
      {kProcessorDec, {0x80, 0x7F, 0x00, 0x00}, std::ldexp(1.0f, 126)},
      {7, {0x00, 0x00, 0x80, 0x3F}, 0.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "processor " << c.processor << " value " << c.value);
    const float fromWords = FromBytes(c.bytes, c.processor);
    EXPECT_EQ(fromWords, c.value);
    // EXPECT_EQ takes -0.0 and 0.0 as equal, so the sign of a zero result needs its own check.
    EXPECT_FALSE(std::signbit(fromWords) && c.value == 0.0f);
    EXPECT_EQ(ConvertFloat(reinterpret_cast<const char*>(c.bytes), c.processor), c.value);
  }
}

TEST(ProcessorFormat, Integers) {
  EXPECT_EQ(ConvertWord(Word(0x34, 0x12), kProcessorDec), 0x1234);
  EXPECT_EQ(ConvertWord(Word(0x34, 0x12), kProcessorIntel), 0x1234);
  EXPECT_EQ(ConvertWord(Word(0x12, 0x34), kProcessorSgi), 0x1234);
  // The word is 0xFEFF; swapping its bytes gives 0xFFFE, which is -2 once read as signed.
  EXPECT_EQ(int16_t(ConvertWord(Word(0xFF, 0xFE), kProcessorSgi)), -2);

  // The first word is the low half here too; for SGI only the bytes within each word are swapped.
  EXPECT_EQ(ConvertIntWords(Word(0x00, 0x01), Word(0x00, 0x00), kProcessorSgi), 1);
  EXPECT_EQ(ConvertIntWords(Word(0x01, 0x00), Word(0x00, 0x00), kProcessorIntel), 1);
  EXPECT_EQ(ConvertIntWords(Word(0x01, 0x00), Word(0x02, 0x00), kProcessorDec), 0x20001);
  EXPECT_EQ(ConvertIntWords(Word(0xFF, 0xFF), Word(0xFF, 0xFF), kProcessorIntel), -1);
}

TEST(ProcessorFormat, SplitFloatAndHeaderLabel) {
  // low starts at 1 so that the check for 0 shows it was written.
  uint16_t high = 0, low = 1;
  SplitFloat(-0.0625f, &high, &low);
  EXPECT_EQ(high, 0xBD80);
  EXPECT_EQ(low, 0x0000);
  // Written low then high, the words read back as the same Intel float.
  SplitFloat(3.25f, &high, &low);
  EXPECT_EQ(ConvertFloatWords(low, high, kProcessorIntel), 3.25f);

  // Four characters and the terminating null.
  char label[5];
  MakeHeaderLabel(label, Word('R', 'H'), Word('S', ' '));
  EXPECT_STREQ(label, "RHS ");
}

// Byte 0 is the exponent with a bias of 129, and 0 there means zero whatever follows. The top bit
// of byte 5 is the sign: 0x82 with 0x80 gives -(2^1) = -2.
TEST(ProcessorFormat, Real48) {
  struct Case {
    uint8_t bytes[6];
    float value;
  };
  const Case cases[] = {
      {{0x81, 0, 0, 0, 0, 0x00}, 1.0f},
      {{0x82, 0, 0, 0, 0, 0x80}, -2.0f},
      {{0x00, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}, 0.0f},
      {{0x84, 0, 0, 0, 0, 0x20}, 10.0f},                   // 1.25 * 2^3
      {{0x80, 0xFF, 0xFF, 0x00, 0x00, 0x40}, 0.75f},       // bytes 1 and 2 are dropped
      {{0x01, 0, 0, 0, 0, 0x00}, std::ldexp(1.0f, -128)},  // below the normal float range
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    EXPECT_EQ(Real48ToFloat(c.bytes), c.value);
  }
}
