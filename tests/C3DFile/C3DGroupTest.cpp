/*
 * Checks how a parameter turns raw file bytes into typed data for a given processor format, and
 * how a group keeps its parameters. The constructor reports no error: a shape or type it cannot
 * use leaves GetData null, so readers must test for that.
 */
#include <gtest/gtest.h>

#include <string>

#include <climits>
#include <cstring>

#include "C3DFile/C3DGroup.h"
#include "C3DFile/ProcessorFormat.h"

TEST(C3DParam, ScalarIntegerIsConvertedFromTheFileFormat) {
  const uchar one[1] = {1};
  const uint8_t sgi[2] = {0x01, 0x02};  // 0x0102 big-endian
  // Zero dimensions mean a scalar: the dims array is not counted and there is one element.
  TC3DParam p("USED", 2, one, 0, sgi, kProcessorSgi, false);
  EXPECT_EQ(p.elementCount, 1);
  EXPECT_EQ(p.dimCount, 0);
  ASSERT_NE(p.int16Data, nullptr);
  EXPECT_EQ(p.int16Data[0], 0x0102);
  EXPECT_EQ(p.GetData(), p.int16Data);

  // Without source bytes the storage is still allocated.
  TC3DParam scalar("RATE", 4, nullptr, 0, nullptr, kProcessorIntel, true);
  EXPECT_EQ(scalar.elementCount, 1);
  EXPECT_NE(scalar.floatData, nullptr);
  EXPECT_TRUE(scalar.locked);
}

TEST(C3DParam, FloatsAndCharacters) {
  const uchar dims2[2] = {2, 1};
  // The DEC word is 0x4080 with exponent 129, giving 0.5 * 2 = 1.0; read as IEEE, the same bits
  // would be 4.0.
  const uint8_t dec[8] = {0x80, 0x40, 0, 0, 0x00, 0x00, 0, 0};  // 1.0 and 0.0
  TC3DParam f("SCALE", 4, dims2, 2, dec, kProcessorDec, false);
  ASSERT_NE(f.floatData, nullptr);
  EXPECT_EQ(f.floatData[0], 1.0f);
  EXPECT_EQ(f.floatData[1], 0.0f);

  char text[96];
  memset(text, ' ', sizeof text);
  memcpy(text + 32, "Second", 6);
  const uchar dims[2] = {32, 3};
  TC3DParam c("LABELS", -1, dims, 2, text, kProcessorIntel, false);
  EXPECT_EQ(c.elementCount, 96);
  EXPECT_EQ(c.dims[0], 32);
  EXPECT_EQ(c.dims[1], 3);
  ASSERT_NE(c.charData, nullptr);
  EXPECT_EQ(memcmp(c.charData + 32, "Second", 6), 0);
  EXPECT_EQ(c.GetData(), c.charData);
}

TEST(C3DParam, UnsoundShapesOrTypesHoldNoData) {
  // Eight twos make just 256 elements, so only the number of dimensions can cause the refusal.
  const uchar dims[8] = {2, 2, 2, 2, 2, 2, 2, 2};
  TC3DParam unknown("X", 3, dims, 1, nullptr, kProcessorIntel, false);
  EXPECT_EQ(unknown.GetData(), nullptr);

  TC3DParam eight("X", 1, dims, 8, nullptr, kProcessorIntel, false);  // C3D allows seven
  EXPECT_EQ(eight.GetData(), nullptr);
  EXPECT_EQ(eight.elementCount, 0);

  const uchar huge[7] = {255, 255, 255, 255, 255, 255, 255};
  // The count is 64 bits wide, so 255^7 still fits.
  EXPECT_EQ(TC3DParam::CountElements(huge, 7), 70110209207109375LL);
  EXPECT_EQ(TC3DParam::CountElements(huge, 8), -1);
  TC3DParam big("X", 4, huge, 5, nullptr, kProcessorIntel, false);  // 255^5 > INT_MAX
  EXPECT_EQ(big.GetData(), nullptr);
  EXPECT_EQ(big.elementCount, 0);
}

TEST(C3DGroup, OwnsItsParametersBeyondNinetyFive) {
  TC3DGroup g(-3, "POINT", true);
  EXPECT_EQ(g.id, 3);
  EXPECT_TRUE(g.locked);
  EXPECT_STREQ(g.name, "POINT");
  const uchar one[1] = {1};
  // The last two additions exceed the limit and must return false.
  const int n = TC3DGroup::kMaxParams + 2;
  for (int i = 0; i < n; ++i) {
    char name[8];
    snprintf(name, sizeof name, "P%d", i);
    EXPECT_EQ(g.AddParam(new TC3DParam(name, 2, one, 0, nullptr, 1, false)),
              i < TC3DGroup::kMaxParams)
        << i;
  }
  EXPECT_EQ(g.paramCount, TC3DGroup::kMaxParams);
  EXPECT_STREQ(g.FindParam("p94")->name, "P94");
  EXPECT_STREQ(g.FindParam("P200")->name, "P200");
  EXPECT_EQ(g.FindParam(("P" + std::to_string(n - 1)).c_str()), nullptr);
}
