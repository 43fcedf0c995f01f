// The byte forms of editor text: what counts as UTF-8, and the conversions that must refuse
// rather than write something else.
#include <gtest/gtest.h>

#include "host/editor/EditorText.h"

namespace {

using namespace editortext;

TEST(EditorText, Utf8IsRecognisedStrictly) {
  const std::pair<std::string, bool> cases[] = {
      {"plain", true},
      {"caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x98\x80", true},
      {std::string("a\0b", 3), true},
      {"caf\xE9", false},              // Latin-1
      {"\xC0\x80", false},             // overlong zero
      {"\xED\xA0\x80", false},         // surrogate
      {"\xF4\x90\x80\x80", false},     // past U+10FFFF
      {"\xE2\x82", false},             // cut short
      {"\x80", false},                 // continuation without a lead
  };
  for (const auto& [bytes, utf8] : cases) EXPECT_EQ(IsUtf8(bytes), utf8) << bytes;
}

TEST(EditorText, ConversionsRefuseWhatTheyCannotHold) {
  std::string out;
  Encoding encoding;
  EXPECT_EQ(DecodeFileText("caf\xE9", encoding), "caf\xC3\xA9");
  EXPECT_EQ(encoding, Encoding::Latin1);
  EXPECT_EQ(DecodeFileText("caf\xC3\xA9", encoding), "caf\xC3\xA9");
  EXPECT_EQ(encoding, Encoding::Utf8);
  ASSERT_TRUE(EncodeFileText("caf\xC3\xA9", Encoding::Latin1, out));
  EXPECT_EQ(out, "caf\xE9");
  EXPECT_FALSE(EncodeFileText("\xE2\x82\xAC", Encoding::Latin1, out));

  ASSERT_TRUE(Utf16LeToUtf8(std::string("a\0\x3D\xD8\x00\xDE", 6), out));  // a, U+1F600
  EXPECT_EQ(out, "a\xF0\x9F\x98\x80");
  EXPECT_FALSE(Utf16LeToUtf8(std::string("a\0b", 3), out));           // odd length
  EXPECT_FALSE(Utf16LeToUtf8(std::string("\x3D\xD8" "a\0", 4), out));  // lone high surrogate
  EXPECT_FALSE(Utf16LeToUtf8(std::string("\x00\xDE", 2), out));        // lone low surrogate
}

}  // namespace
