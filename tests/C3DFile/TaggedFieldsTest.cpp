// Tagged binary fields and the text-to-number conversion of the track readers.
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>

#include "C3DFile/formats/TaggedFields.h"
#include "TrackFixture.h"

namespace {

using track_test::Bytes;
using track_test::ScratchFolder;

TEST(FromString, ReadsLikeAStreamWithADot) {
  const struct {
    const char* text;
    double asDouble;
    int asInt;
  } cases[] = {
      {" 12.75xyz", 12.75, 12}, {"-3e2", -300, -3}, {"+.5", 0.5, 0}, {"abc", 0, 0}, {"nan", 0, 0},
      {"-inf", 0, 0},           {"0x10", 0, 0},
  };
  for (const auto& c : cases) {
    double d = 99;
    int i = 99;
    FromString(std::string(c.text), d);
    FromString(std::string(c.text), i);
    EXPECT_EQ(d, c.asDouble) << c.text;
    EXPECT_EQ(i, c.asInt) << c.text;
  }
  // White space only leaves the value alone; integers keep to their type's range.
  double unchanged = 7;
  FromString(std::string(" \t"), unchanged);
  EXPECT_EQ(unchanged, 7);
  uint16_t range = 0;
  FromString(std::string("70000"), range);
  EXPECT_EQ(range, 65535);
  FromString(std::string("-5"), range);
  EXPECT_EQ(range, 0);
}

TEST(TaggedFields, FieldsAndTheirSizes) {
  Bytes b;
  b.Word(0x0101).Word(1).Int(0x00020003);                       // int field
  b.Word(0x0108).Word(2).Raw(std::string("\0ab\0\0c\0\0", 8));  // string of 2 units
  b.Word(0x0104).Word(1).Word(7).Word(8);  // short array of one unit: two words
  b.Word(0x0109).Word(0xFFFF);             // negative count
  ScratchFolder dir;
  std::unique_ptr<FILE, int (*)(FILE*)> f(fopen(dir.Write("f.bin", b.Text()).c_str(), "rb"),
                                          fclose);
  ASSERT_TRUE(f);
  int value = 0;
  EXPECT_EQ(ReadIntTag(value, f.get(), 0x0102), 0);  // another tag: only the tag word is used
  EXPECT_EQ(ftell(f.get()), 2);
  fseek(f.get(), 0, SEEK_SET);
  EXPECT_EQ(ReadIntTag(value, f.get(), 0x0101), 2);
  EXPECT_EQ(value, 0x20003);
  std::string text;
  EXPECT_EQ(ReadStringTag(text, f.get(), 0x0108), 3);
  EXPECT_EQ(text, std::string("ab\0\0c", 5));  // NULs removed at both ends only
  std::vector<uint16_t> words;
  EXPECT_EQ(ReadShortArrayTag(words, f.get(), 0x0104), 2);
  EXPECT_EQ(words, (std::vector<uint16_t>{7, 8}));
  std::vector<uint8_t> bytes;
  EXPECT_EQ(ReadByteArrayTag(bytes, f.get(), 0x0109), 0);
  fseek(f.get(), 0, SEEK_SET);
  EXPECT_EQ(ReadFixedString(f.get(), 100).size(), b.Size());  // cut at the end of the file
}

}  // namespace
