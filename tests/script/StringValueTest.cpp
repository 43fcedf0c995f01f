#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

#include "ScriptTestSupport.h"
#include "script/values/Values.h"

using namespace zelt_test;

namespace {

class Strings : public EngineTest {};

std::string Bytes(const CString& s) {
  return std::string(static_cast<const char*>(s.data()), size_t(s.Length()));
}

}  // namespace

TEST_F(Strings, StorageModes) {
  const CString text("abc");
  EXPECT_EQ(text.Length(), 4);
  EXPECT_EQ(text.size(), 3);
  EXPECT_EQ(Bytes(text), std::string("abc\0", 4));

  const CString binary("a\0b", 3);
  EXPECT_EQ(binary.Length(), 3);
  EXPECT_EQ(binary.size(), 3);
  EXPECT_EQ(binary.IsTerminated(), 0);
  EXPECT_EQ(WrittenBytes([&](FILE* f) { binary.Write(f); }), "a");  // up to the first 0 byte
  EXPECT_EQ(WrittenBytes([&](FILE* f) { binary.Writeb(f, "INT32"); }), "a");
  EXPECT_EQ(Printed(binary), "a");

  for (const CString& empty : {CString(nullptr), CString("xyz", -2), CString()}) {
    EXPECT_EQ(empty.Length(), 1);
    EXPECT_EQ(empty.size(), 0);
    EXPECT_EQ(empty.empty(), 1);
  }
  const CString room(5);
  EXPECT_EQ(room.Length(), 5);
  EXPECT_EQ(room.size(), 4);
  EXPECT_EQ(Bytes(room), std::string(5, '\0'));

  CString copied(text);
  copied[0] = 'X';  // never shares the buffer
  EXPECT_STREQ(text, "abc");
  EXPECT_STREQ(copied, "Xbc");
}

TEST_F(Strings, AssignmentBetweenStrings) {
  CString target("ab");
  CType& asValue = target;
  CString longer("abcdef");
  asValue = longer;
  EXPECT_EQ(target.size(), 6);
  longer[0] = 'z';
  EXPECT_STREQ(target, "abcdef");  // its own buffer

  CString shortTarget("ab");
  const void* before = shortTarget.data();
  static_cast<CType&>(shortTarget) = CString("xy");
  EXPECT_STREQ(shortTarget, "xy");
  EXPECT_EQ(shortTarget.data(), before);  // copied in place

  // A String of another size brings its mode; of the same size only the characters.
  CString binary("pq", 2);
  static_cast<CType&>(target) = binary;
  EXPECT_EQ(target.IsTerminated(), 0);
  EXPECT_EQ(Bytes(target), "pq");
  static_cast<CType&>(shortTarget) = binary;
  EXPECT_EQ(shortTarget.IsTerminated(), 1);
  EXPECT_EQ(Bytes(shortTarget), std::string("pq\0", 3));

  EXPECT_EQ(StderrOf([&] { static_cast<CType&>(target) = CLong(1); }),
            "Run Time Error : Types or sizes of objects are not the same\n");
  EXPECT_EQ(Bytes(target), "pq");

  // Plain text keeps the mode flag as it is.
  binary = "hello";
  EXPECT_EQ(binary.Length(), 6);
  EXPECT_EQ(binary.IsTerminated(), 0);
  EXPECT_STREQ(binary, "hello");
  CString self("same");
  self = static_cast<const char*>(self);
  EXPECT_STREQ(self, "same");
  self = nullptr;
  EXPECT_EQ(self.Length(), 1);
}

TEST_F(Strings, IndexAndSearch) {
  CString text("abc");
  EXPECT_EQ(text[3], 0);  // the terminator is inside the range
  std::string errors = StderrOf([&] {
    char& spare = text[4];
    EXPECT_EQ(spare, 0);
    spare = 'q';
    EXPECT_EQ(text[-1], 0);  // the spare byte is cleared again
  });
  EXPECT_EQ(errors,
            "Run Time Error : Error in string index : 4\n"
            "Run Time Error : Error in string index : -1\n");
  EXPECT_STREQ(text, "abc");

  EXPECT_EQ(text.CharPos('c'), 2);
  EXPECT_EQ(text.CharPos('z'), -1);
  EXPECT_EQ(text == "abc", 1);
  EXPECT_EQ(text == "ab", 0);
  EXPECT_EQ(CString("a\0b", 3) == "a", 0);  // three characters against one

  text.clear();
  EXPECT_EQ(text.CharPos('a'), -1);
  EXPECT_EQ(text.size(), 0);  // never negative without a buffer
  EXPECT_EQ(text.empty(), 1);
  EXPECT_EQ(text.value(), 0.0);
  EXPECT_EQ(PrintStr(text), "");
  EXPECT_STREQ(text.s(nullptr), "");
  EXPECT_EQ(StderrOf([&] { text[0]; }), "Run Time Error : Error in string index : 0\n");
}

TEST_F(Strings, ComparisonAndValue) {
  EXPECT_EQ(CString("ab").compare(CString("abc")), -1);
  EXPECT_EQ(CString("ab").compare(CString("ab")), 0);
  EXPECT_LT(CString("ab").compare(CString("ac")), 0);
  EXPECT_EQ(CString("1").compare(CLong(1)), -1);
  EXPECT_FALSE(CString("abc") < CString("abd"));  // both read as 0
  EXPECT_TRUE(CString("2.5") < CString("10"));
  EXPECT_EQ(CString(" 2.5e1x").value(), 25.0);
}

TEST_F(Strings, TextForms) {
  CString text("hello");
  EXPECT_EQ(text.s(nullptr), static_cast<const char*>(text));  // its own buffer
  EXPECT_EQ(PrintStr(text, 4), "hel");
  EXPECT_EQ(PrintStr(text), "hello");

  // A binary String goes to the shared buffer with a terminator, cut to what it holds.
  const std::string big(700, 'b');
  CString binary(big.c_str(), int(big.size()));
  EXPECT_EQ(std::string(binary.s(nullptr)), std::string(kValueTextSize - 1, 'b'));
  char mine[1024];
  EXPECT_EQ(std::string(binary.s(mine)), big);
  EXPECT_STREQ(CString("xy", 2).s(nullptr), "xy");

  CString room("abcd");
  room.read("xy");  // into the existing buffer
  EXPECT_STREQ(room, "xycd");
  EXPECT_EQ(room.Length(), 5);
}

TEST_F(Strings, NegateAndJustify) {
  CString text("abc");
  text.negate();
  EXPECT_STREQ(text, "cba");
  CString empty("");
  empty.negate();
  EXPECT_EQ(empty.Length(), 1);

  struct Case {
    std::string bytes;
    bool binary;
    bool left;
    std::string expected;
  } cases[] = {
      {"  ab", false, true, "ab**"},
      {"ab  ", false, true, "ab**"},
      {"    ", false, true, "****"},
      {std::string("a\0  ", 4), true, true, "a***"},  // trailing blanks and 0 bytes padded
      {"ab  ", true, false, "**ab"},
      {" ab ", true, false, "* ab"},
      {"ab ", false, false, "ab "},  // the terminator is the last byte: nothing moves
  };
  for (const Case& c : cases) {
    CString s = c.binary ? CString(c.bytes.data(), int(c.bytes.size())) : CString(c.bytes.c_str());
    if (c.left)
      s.left('*');
    else
      s.right('*');
    EXPECT_EQ(std::string(static_cast<const char*>(s.data()), size_t(s.size())), c.expected)
        << "'" << c.bytes << "'";
    EXPECT_EQ(s.Length(), int(c.bytes.size()) + (c.binary ? 0 : 1));
    if (!c.binary) {
      EXPECT_EQ(s[s.Length() - 1], 0);
    }
  }
}

TEST_F(Strings, Variants) {
  const wxVariant v = CString("h\xC3\xA9llo").GetVariant();
  EXPECT_EQ(v.GetType(), "string");
  EXPECT_EQ(v.GetString(), wxString::FromUTF8("h\xC3\xA9llo"));
  EXPECT_EQ(CString("a\0b", 3).GetVariant().GetString(), "a");

  CString text("x");
  text.SetVariant(wxVariant("longer text"));
  EXPECT_STREQ(text, "longer text");
  EXPECT_EQ(text.Length(), 12);
  text.SetVariant(wxVariant(42L));
  EXPECT_STREQ(text, "42");
}

// A String's length (characters and terminator) is an int: a concatenation that would pass
// 2^31 - 1 is refused rather than wrapped into a negative or short length.
TEST_F(Strings, JoinedLengthStopsAtTheIntRange) {
  const size_t kMax = 2147483647;  // 2^31 - 1
  EXPECT_EQ(JoinedStringLength(0, 0), 1);
  EXPECT_EQ(JoinedStringLength(3, 4), 8);
  EXPECT_EQ(JoinedStringLength(kMax - 2, 1), int(kMax));  // the longest String that fits
  EXPECT_EQ(JoinedStringLength(kMax - 1, 0), int(kMax));
  EXPECT_EQ(JoinedStringLength(kMax - 1, 1), -1);
  EXPECT_EQ(JoinedStringLength(size_t(1) << 30, size_t(1) << 30), -1);  // a doubling past 2^31
  EXPECT_EQ(JoinedStringLength(kMax, 0), -1);
  EXPECT_EQ(JoinedStringLength(0, SIZE_MAX), -1);
  EXPECT_EQ(JoinedStringLength(SIZE_MAX, SIZE_MAX), -1);
}
