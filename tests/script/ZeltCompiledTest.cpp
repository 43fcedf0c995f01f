/*
 * Checks the compiled script format from both sides: Crypte writes it from a text file, UnCrypte
 * turns it back, and Ints builds files by hand for the reader. A file is the letters MZ followed
 * by little-endian 32-bit values: a check value, then for each line its length and its character
 * codes, and -1 as the end mark. A code is the character plus the length of its line. Several
 * failure tests first give the target known text, so that any write to it is noticed.
 */
#include "script/files/ZeltCompiled.h"

#include <gtest/gtest.h>

#include "platform/ByteOrder.h"
#include "ScriptTestSupport.h"

namespace {

using zelt_test::LogCapture;
using zelt_test::ReadBytes;
using zelt_test::TempDir;

// Builds a compiled file by hand from 32-bit values, independently of Crypte.
std::string Ints(std::initializer_list<int32_t> values) {
  std::string out;
  for (int32_t v : values) {
    char b[4];
    platform::StoreI32(b, v, platform::ByteOrder::Little);
    out.append(b, 4);
  }
  return out;
}

TEST(ZeltCompiled, ByteLayoutOfOneLine) {
  TempDir dir;
  const std::string src = dir.File("abc.zlt", "abc\n");
  ASSERT_TRUE(Crypte(src, dir.Path("abc.zlc"), 0x01020304));
  // 'a' is 97 and the line has 3 characters, so its code is 100. The line break at the end of the
  // source leaves an empty last line, stored as the length 0 before the end mark.
  EXPECT_EQ(ReadBytes(dir.Path("abc.zlc")), "MZ" + Ints({0x01020304, 3, 100, 101, 102, 0, -1}));

  ASSERT_EQ(UnCrypte(dir.Path("abc.zlc"), dir.Path("back.zlt"), 0x01020304, true), 1);
  // Reading back ends each stored line with a line break, the empty last one too, so the text
  // comes back one break longer.
  EXPECT_EQ(ReadBytes(dir.Path("back.zlt")), "abc\n\n");
}

TEST(ZeltCompiled, RoundTripKeepsHighBytesLongLinesAndDropsCr) {
  TempDir dir;
  // Code that read lines into a smaller fixed buffer would cut or split this one.
  const std::string longLine(5000, 'x');
  const std::string text = "caf\xE9 \xFF\x80\r\n" + longLine + "\n\nend";
  ASSERT_TRUE(Crypte(dir.File("s.zlt", text), dir.Path("s.zlc"), 7));
  // A byte of 128 or more counts as negative, so its code is below the line length.
  const std::string bytes = ReadBytes(dir.Path("s.zlc"));
  // Offset 6 skips MZ and the check value. The carriage return is dropped before counting, so the
  // length is 7. The byte E9 counts as -23 and is stored as -16.
  EXPECT_EQ(bytes.substr(6, 4 * 8),
            Ints({7, 'c' + 7, 'a' + 7, 'f' + 7, -23 + 7, ' ' + 7, -1 + 7, -128 + 7}));
  ASSERT_EQ(UnCrypte(dir.Path("s.zlc"), dir.Path("back.zlt"), 7, true), 1);
  EXPECT_EQ(ReadBytes(dir.Path("back.zlt")), "caf\xE9 \xFF\x80\n" + longLine + "\n\nend\n");
}

TEST(ZeltCompiled, CheckValueAndMagic) {
  TempDir dir;
  const std::string zlc = dir.File("c.zlc", "MZ" + Ints({42, 1, 'q' + 1, -1}));
  // The same values behind the wrong letters. The table reads this file with the comparison off,
  // so the letters alone must cause the refusal.
  const std::string notZlc = dir.File("n.zlc", "ZM" + Ints({42, 1, 'q' + 1, -1}));
  struct Case {
    std::string file;
    int32_t expected;
    bool check;
    int result;
  } cases[] = {
      {zlc, 42, true, 1},
      {zlc, 43, true, 0},
      {zlc, 43, false, 1},  // the caller asked for no comparison
      {notZlc, 42, false, 0},
  };
  for (const Case& c : cases) {
    // Written anew for each case, because a successful one leaves "q\n" in the target.
    const std::string target = dir.File("t.zlt", "previous");
    EXPECT_EQ(UnCrypte(c.file, target, c.expected, c.check), c.result) << c.file << c.expected;
    EXPECT_EQ(ReadBytes(target), c.result == 1 ? "q\n" : "previous");
  }
}

TEST(ZeltCompiled, DamagedFilesAreRefusedWholeWithoutTouchingTheTarget) {
  TempDir dir;
  // In the cut case substr applies to the values alone: 10 of their 12 bytes remain, so the last
  // value has 2 of its 4.
  const std::string cases[] = {
      "MZ",                                        // no check value
      "MZ" + Ints({0, 2, 'a' + 2}),                // codes end early
      "MZ" + Ints({0, 1, 'a' + 1}),                // no terminator
      "MZ" + Ints({0, 1, 'a' + 1}).substr(0, 10),  // cut inside a value
      "MZ" + Ints({0, -5, -1}),                    // negative length
      "MZ" + Ints({0, 0x7FFFFFFF, 1, -1}),         // length far beyond the file
  };
  for (const std::string& bytes : cases) {
    const std::string zlc = dir.File("bad.zlc", bytes);
    const std::string target = dir.File("t.zlt", "previous");
    EXPECT_EQ(UnCrypte(zlc, target, 0, false), 0) << bytes.size();
    // The file without a terminator holds one complete line, yet nothing of it may reach the
    // target.
    EXPECT_EQ(ReadBytes(target), "previous");
  }
}

TEST(ZeltCompiled, UnreadableFilesGiveTheirResultCodes) {
  TempDir dir;
  // A check value and the end mark alone make a valid file with no lines, which gives an empty
  // target and the result 1.
  const std::string zlc = dir.File("ok.zlc", "MZ" + Ints({0, -1}));
  const std::string noFolder = dir.Path("missing/out.zlt");
  EXPECT_EQ(UnCrypte(zlc, noFolder, 0, true), -1);
  EXPECT_EQ(UnCrypte(dir.Path("none.zlc"), dir.Path("out.zlt"), 0, true), -2);
  EXPECT_EQ(UnCrypte(dir.Path("none.zlc"), noFolder, 0, true), -2) << "-2 wins when both fail";
  EXPECT_EQ(UnCrypte(zlc, dir.Path("empty.zlt"), 0, true), 1);
  EXPECT_EQ(ReadBytes(dir.Path("empty.zlt")), "");
}

TEST(ZeltCompiled, CrypteFailureLogsAndLeavesTargetAlone) {
  TempDir dir;
  const std::string target = dir.File("t.zlc", "previous");
  LogCapture log;
  EXPECT_FALSE(Crypte(dir.Path("none.zlt"), target, 0));
  // The source is readable this time and the target's folder is missing. Each of the two calls
  // logs one error.
  EXPECT_FALSE(Crypte(dir.File("s.zlt", "x"), dir.Path("missing/t.zlc"), 0));
  EXPECT_EQ(ReadBytes(target), "previous");
  ASSERT_EQ(log.errors.size(), 2u);
  EXPECT_EQ(log.errors[0], "Error creating tmp file");
}

TEST(ZeltCompiled, IsZeltExeNeedsExtensionAndMagic) {
  TempDir dir;
  // The extension is matched in any letter case and needs its dot, so a file named just "zlc"
  // fails. The two letters are enough content.
  struct Case {
    std::string name, bytes;
    bool expected;
  } cases[] = {
      {"a.zlc", "MZ....", true}, {"b.ZLC", "MZ", true}, {"c.zlt", "MZ....", false},
      {"d.zlc", "M", false},     {"e.zlc", "", false},  {"f.zlc", "ZM..", false},
      {"zlc", "MZ", false},
  };
  for (const Case& c : cases) EXPECT_EQ(IsZeltExe(dir.File(c.name, c.bytes)), c.expected) << c.name;
  EXPECT_FALSE(IsZeltExe(dir.Path("absent.zlc")));
}

}  // namespace
