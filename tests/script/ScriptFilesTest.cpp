/*
 * Checks the script engine's file layer: the table of open handles, seeking, file operations by
 * name, and the reading and writing of items in text and binary formats. Reading tests put exact
 * bytes into a scratch file and go through a handle from MyOpen. Writing tests pass a plain FILE*
 * and compare the bytes that reach the disk. The handle table is shared by the whole process, so
 * the fixture empties it around each test, and slot numbers can be predicted.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstring>
#include <string>

#include "ScriptTestSupport.h"
#include "platform/Numbers.h"
#include "script/files/ScriptFiles.h"

using namespace zelt_test;
using testing::internal::CaptureStderr;
using testing::internal::GetCapturedStderr;

namespace {

// Starts each test with an empty handle table and leaves none of its files open. The closing
// happens in TearDown, before dir_ is destroyed and deletes the folder.
class ScriptFiles : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    CloseAll();
  }
  void TearDown() override {
    CloseAll();
    EngineTest::TearDown();
  }
  // Opens a file holding the given bytes for reading.
  int OpenBytes(const std::string& bytes) {
    // The counter gives each call a new name, so a file that is still open from an earlier call is
    // not overwritten.
    const int handle = MyOpen(dir_.File("in" + std::to_string(++files_), bytes).c_str(), "rb");
    EXPECT_GE(handle, 0);
    return handle;
  }
  TempDir dir_;
  int files_ = 0;
};

std::string Hex(const std::string& bytes) {
  std::string out;
  char b[4];
  // The bytes must be taken as unsigned: a negative char would be widened to int and print as
  // FFFFFFFE instead of FE. The buffer holds two digits, a blank and the terminator.
  for (unsigned char c : bytes) {
    snprintf(b, sizeof b, "%02X ", c);
    out += b;
  }
  if (!out.empty()) out.pop_back();
  return out;
}

std::string Bytes(std::initializer_list<int> values) {
  // Built byte by byte so that zeros are kept; a string made from a plain literal would end at the
  // first one.
  std::string s;
  for (int v : values) s.push_back(char(v));
  return s;
}

}  // namespace

TEST_F(ScriptFiles, TableHas256SlotsTakenLowestFirst) {
  const std::string path = dir_.File("shared.txt", "data");
  // ASSERT rather than EXPECT, because everything below depends on a completely full table.
  for (int i = 0; i < kMaxScriptFiles; ++i) ASSERT_EQ(MyOpen(path.c_str(), "r"), i);
  LogCapture log;
  CaptureStderr();
  EXPECT_EQ(MyOpen(path.c_str(), "r"), -1);
  EXPECT_EQ(GetCapturedStderr(), "Run Time Error : Too much opened files\n");
  EXPECT_TRUE(GetUserError());
  // In a full table slot 7 becomes the only free one, so the next open has to return it.
  MyClose(7);
  EXPECT_EQ(GetFilePtr(7), nullptr);
  EXPECT_EQ(MyOpen(path.c_str(), "r"), 7);
  CloseAll();
  EXPECT_EQ(GetFilePtr(0), nullptr);
  EXPECT_EQ(MyOpen(path.c_str(), "r"), 0);
  // A refused open takes no slot and reports nothing.
  CaptureStderr();
  EXPECT_EQ(MyOpen((dir_.path() + "/none/x").c_str(), "r"), -1);
  EXPECT_EQ(GetCapturedStderr(), "");
  EXPECT_EQ(MyOpen(path.c_str(), "r"), 1);
}

TEST_F(ScriptFiles, HandlesThatNameNoFile) {
  // One handle below the table, one inside it that was not opened, one just past its end and one
  // far outside.
  for (int handle : {-1, 5, kMaxScriptFiles, INT_MAX}) {
    // The variables start with values other than zero or empty, which shows that a failed read
    // resets its output instead of leaving it alone.
    char c = 'x';
    char buffer[8] = "old";
    int32_t v = 9;
    double x = 9;
    EXPECT_FALSE(ReadChar(handle, 1, c));
    EXPECT_EQ(c, 0);
    EXPECT_FALSE(ReadLine(handle, sizeof buffer, buffer));
    EXPECT_STREQ(buffer, "");
    EXPECT_FALSE(ReadString(handle, sizeof buffer, buffer, ','));
    EXPECT_FALSE(ReadInt(handle, kFmtInt32, v));
    EXPECT_EQ(v, 0);
    EXPECT_FALSE(ReadFloat(handle, kFmtFloat64, x));
    EXPECT_EQ(x, 0.0);
    EXPECT_EQ(MyFilePos(handle), -1);
    EXPECT_EQ(MySeek(handle, 0, "EOF"), -1);
    EXPECT_EQ(MyFileSize(handle), 0);
    // A bad handle counts as being at the end, so a loop that reads until MyEof finishes.
    EXPECT_TRUE(MyEof(handle));
    MyClose(handle);
  }
}

TEST_F(ScriptFiles, SeekSizeAndEnd) {
  const int h = OpenBytes("0123456789abcdef");
  EXPECT_EQ(MyFileSize(h), 16);
  EXPECT_EQ(MySeek(h, 0, "eof"), 0);
  EXPECT_EQ(MyFilePos(h), 16);
  // True as soon as the position reaches the size, without a read having failed first as feof
  // would need.
  EXPECT_TRUE(MyEof(h));
  // An unknown origin word counts from the start of the file: from the current position, 16, the
  // result would have been 26. Letter case in the known words does not matter.
  EXPECT_EQ(MySeek(h, 10, "XYZ"), 0);
  EXPECT_EQ(MyFilePos(h), 10);
  EXPECT_FALSE(MyEof(h));
  EXPECT_EQ(MySeek(h, -4, "Cof"), 0);
  EXPECT_EQ(MyFilePos(h), 6);
  EXPECT_NE(MySeek(h, -100, "COF"), 0);  // the stream refuses
  EXPECT_TRUE(MyEof(OpenBytes("")));
}

TEST_F(ScriptFiles, FilesByName) {
  const std::string a = dir_.File("a.txt", "alpha");
  const std::string b = dir_.File("b.txt", "b");
  const std::string c = dir_.path() + "/c.txt";
  EXPECT_TRUE(MyCopyFile(a.c_str(), b.c_str()));  // overwrites
  EXPECT_EQ(ReadBytes(b), "alpha");
  // Puts an old file at the target, so that the move has something to replace.
  dir_.File("c.txt", "old");
  EXPECT_TRUE(MyMoveFile(b.c_str(), c.c_str()));  // overwrites
  EXPECT_EQ(ReadBytes(c), "alpha");
  EXPECT_FALSE(std::filesystem::exists(b));
  EXPECT_TRUE(MyDeleteFile(c.c_str()));
  // Deleting a file that does not exist answers false but must not leave an error entry in the
  // log.
  LogCapture log;
  EXPECT_FALSE(MyDeleteFile(c.c_str()));
  EXPECT_TRUE(log.errors.empty());
}

TEST_F(ScriptFiles, FormatKeywords) {
  // The position in this list is the expected code, so the order matters. The mixed letter case
  // shows that keywords are matched without regard to it.
  const char* keywords[] = {"char",    "UChar",  "SCHAR",  "int8",   "UINT8",    "int16",
                            "UINT16",  "Int32",  "UINT32", "SGIINT", "sgilong",  "FLOAT32",
                            "Float64", "STRING", "line",   "REAL6",  "SGIFLOAT", "decfloat"};
  for (int code = 0; code < 18; ++code) EXPECT_EQ(GetReadWriteSize(keywords[code]), code);

  LogCapture log;
  CaptureStderr();
  EXPECT_EQ(GetReadWriteSize("Int12"), -1);
  // The keyword is reported as plain text, so its %s must come out unchanged. The message keeps
  // its first 218 characters: the two of %s and 216 of the 300 letters.
  EXPECT_EQ(GetReadWriteSize(("%s" + std::string(300, 'k')).c_str()), -1);
  // With debug off a bad keyword still answers -1 but adds no message, which is why only two are
  // expected below.
  SetDebug(false);
  EXPECT_EQ(GetReadWriteSize("INT"), -1);
  EXPECT_EQ(GetCapturedStderr(),
            "Run Time Error : Bad binary format for fread/fwrite : Int12\n"
            "Run Time Error : Bad binary format for fread/fwrite : %s" +
                std::string(216, 'k') + "\n");
}

// Writes one item to a fresh file and answers its bytes.
class Writers : public ScriptFiles {
 protected:
  // Expects the writer to answer 1, for one item written, and returns the file's bytes as hex
  // text.
  template <typename Write>
  std::string Written(Write write) {
    const std::string path = dir_.File("out" + std::to_string(++files_));
    FILE* f = fopen(path.c_str(), "wb");
    EXPECT_EQ(write(f), 1);
    // Closing flushes the stream; read any earlier, the file could still be empty.
    fclose(f);
    return Hex(ReadBytes(path));
  }
};

TEST_F(Writers, IntegersInEveryFormat) {
  // Narrow formats keep the low bytes without a range check: 65537 is 00010001 in hex, so INT16
  // leaves 01 00, and 300 is 12C, so INT8 leaves 2C. Keywords with no integer form of their own,
  // such as STRING or REAL6, write the full four bytes.
  struct Case {
    const char* keyword;
    int32_t v;
    const char* bytes;
  } cases[] = {
      {"INT16", -2, "FE FF"},
      {"UINT16", 65537, "01 00"},
      {"CHAR", -2, "2D 32"},  // "-2", no separator
      {"INT8", 300, "2C"},
      {"UINT8", -1, "FF"},
      {"INT32", -2, "FE FF FF FF"},
      {"UINT32", INT_MIN, "00 00 00 80"},
      {"SGIINT", 258, "02 01 00 00"},  // written little-endian like INT32
      {"SGILONG", 1, "01 00 00 00"},
      {"FLOAT32", 1, "00 00 80 3F"},
      {"FLOAT64", -2, "00 00 00 00 00 00 00 C0"},
      {"UCHAR", 65, "41 00 00 00"},
      {"STRING", 1, "01 00 00 00"},
      {"REAL6", 1, "01 00 00 00"},
      {"DECFLOAT", 1, "01 00 00 00"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(Written([&](FILE* f) { return _WriteInt(f, c.keyword, c.v); }), c.bytes)
        << c.keyword << " " << c.v;

  LogCapture log;
  CaptureStderr();
  // An unknown keyword is reported, yet the value is still written as four bytes, so the item is
  // not lost.
  EXPECT_EQ(Written([](FILE* f) { return _WriteInt(f, "BYTE", 3); }), "03 00 00 00");
  EXPECT_NE(GetCapturedStderr().find("Bad binary format for fread/fwrite : BYTE"),
            std::string::npos);
  EXPECT_EQ(_WriteInt(nullptr, "INT32", 1), 0);
}

TEST_F(Writers, RealsInEveryFormat) {
  // For integer formats the fraction is cut toward zero and the low bytes are kept: -1.9 becomes
  // -1, or FF in one byte, and 65535.9 becomes 65535, or FF FF. INFINITY as INT16 also gives FF
  // FF, the low bytes of the largest integer. SGIFLOAT, REAL6 and LINE are written as eight-byte
  // doubles.
  struct Case {
    const char* keyword;
    double x;
    const char* bytes;
  } cases[] = {
      {"UINT8", 300.7, "2C"},  // 300 modulo 256
      {"INT8", -1.9, "FF"},
      {"INT32", -1.9, "FF FF FF FF"},
      {"UINT32", 4294967295.0, "FF FF FF FF"},  // through a 64-bit integer
      {"INT16", 65535.9, "FF FF"},
      {"UINT16", -1.5, "FF FF"},
      {"FLOAT32", 1.0, "00 00 80 3F"},
      {"FLOAT64", 1.0, "00 00 00 00 00 00 F0 3F"},
      {"SGIFLOAT", 1.0, "00 00 00 00 00 00 F0 3F"},
      {"REAL6", -2.0, "00 00 00 00 00 00 00 C0"},
      {"LINE", 0.5, "00 00 00 00 00 00 E0 3F"},
      // Out of the integer's range: the conversion stops at the range's ends, NaN gives 0.
      {"INT32", 1e10, "FF FF FF 7F"},
      {"INT32", -1e10, "00 00 00 80"},
      {"INT32", NAN, "00 00 00 00"},
      {"UINT32", 1e30, "FF FF FF FF"},
      {"INT16", INFINITY, "FF FF"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(Written([&](FILE* f) { return _WriteFloat(f, c.keyword, c.x); }), c.bytes)
        << c.keyword << " " << c.x;
}

TEST_F(Writers, RealTextFollowsTheNumberFormat) {
  // Does the same as Written but returns the raw text, since hex would make the digits hard to
  // compare.
  auto text = [&](double x) {
    const std::string path = dir_.File("t" + std::to_string(++files_));
    FILE* f = fopen(path.c_str(), "wb");
    _WriteFloat(f, "CHAR", x);
    fclose(f);
    return ReadBytes(path);
  };
  EXPECT_EQ(text(1.0 / 3.0), "0.33333");
  // Five significant digits cannot show all seven places of the whole part, so the text switches
  // to an exponent and rounds 1.234567 to 1.2346.
  EXPECT_EQ(text(-1234567.0), "-1.2346e+06");
  EXPECT_EQ(text(0.5), "0.5");
  SetFormat(2);
  EXPECT_EQ(text(1.0 / 3.0), "0.33");
  // Formats outside what a double carries are brought back into 1..17 digits.
  SetFormat(0);
  EXPECT_EQ(text(1.0 / 3.0), "0.3");
  SetFormat(1000);
  EXPECT_EQ(text(1.0 / 3.0), "0.33333333333333331");
  // 17 digits read back as the same double, the longest form still well inside 39 characters.
  const double tiny = -1.0 / 3.0 * 1e-300;
  EXPECT_EQ(platform::CAtof(text(tiny).c_str()), tiny);
}

TEST_F(ScriptFiles, ReadIntFormats) {
  // SGIINT reads two bytes, high byte first and unsigned: 01 02 is 1 * 256 + 2 = 258. SGILONG
  // reads four in the same order, signed. A binary item cut off by the end of the file gives 0 and
  // true, whereas text without an ending blank gives its value and false. Codes that are not
  // integer formats give 0 and false.
  struct Case {
    int code;
    std::string bytes;
    int32_t value;
    bool ok;
  } cases[] = {
      {kFmtSgiInt, Bytes({0x01, 0x02}), 258, true},
      {kFmtSgiInt, Bytes({0xFF, 0xFF}), 65535, true},
      {kFmtSgiLong, Bytes({0xFF, 0xFF, 0xFF, 0xFE}), -2, true},
      {kFmtInt16, Bytes({0xFF, 0xFF}), -1, true},
      {kFmtUInt16, Bytes({0xFF, 0xFF}), 65535, true},
      {kFmtInt8, Bytes({0xFF}), -1, true},
      {kFmtUInt8, Bytes({0xFF}), 255, true},
      {kFmtInt32, Bytes({0xFE, 0xFF, 0xFF, 0xFF}), -2, true},
      {kFmtUInt32, Bytes({0xFF, 0xFF, 0xFF, 0xFF}), -1, true},  // kept as a 32-bit signed value
      {kFmtInt32, Bytes({0x01, 0x02}), 0, true},                // the file ends inside the item
      {kFmtChar, "  -42\n", -42, true},
      {kFmtChar, "\t17 18", 17, true},
      {kFmtChar, "17", 17, false},                  // the file ends before the ending blank
      {kFmtChar, "99999999999 ", INT32_MAX, true},  // out of range: the range's end
      {kFmtChar, "x1 ", 0, true},
      {kFmtFloat32, Bytes({0, 0, 0x80, 0x3F}), 0, false},
      {kFmtString, "12 ", 0, false},
      {-1, "12 ", 0, false},
  };
  for (const Case& c : cases) {
    // Starts at 99, a value no case expects, so an output left untouched is noticed.
    int32_t v = 99;
    EXPECT_EQ(ReadInt(OpenBytes(c.bytes), c.code, v), c.ok) << c.code << " " << Hex(c.bytes);
    EXPECT_EQ(v, c.value) << c.code << " " << Hex(c.bytes);
  }
}

TEST_F(ScriptFiles, ReadFloatFormats) {
  // The DECFLOAT bytes 40 41 form the word 4140: exponent 130, fraction 0.75, and 0.75 *
  // 2^(130-128) = 3. In REAL6 the first byte is the exponent, and 0 there means 0.0 whatever
  // follows. With 82 and a last byte of A0, the top bit is the sign and the rest gives 1.25, so
  // the value is -1.25 * 2^(130-129) = -2.5.
  struct Case {
    int code;
    std::string bytes;
    double value;
    bool ok;
  } cases[] = {
      {kFmtDecFloat, Bytes({0, 0, 0, 0}), 0.0, true},
      {kFmtDecFloat, Bytes({0x80, 0x40, 0, 0}), 1.0, true},  // VAX F 1.0 is the longword 4080
      {kFmtDecFloat, Bytes({0x40, 0x41, 0, 0}), 3.0, true},
      {kFmtDecFloat, Bytes({0x80, 0xC0, 0, 0}), -1.0, true},
      {kFmtReal6, Bytes({0, 1, 2, 3, 4, 5}), 0.0, true},
      {kFmtReal6, Bytes({0x81, 0, 0, 0, 0, 0}), 1.0, true},  // exponent bias 129
      {kFmtReal6, Bytes({0x82, 0, 0, 0, 0, 0xA0}), -2.5, true},
      {kFmtReal6, Bytes({0x80, 0xFF, 0xFF, 0, 0, 0}), 0.5, true},  // b1 and b2 are dropped
      {kFmtSgiFloat, Bytes({0x3F, 0x80, 0, 0}), 1.0, true},
      {kFmtFloat32, Bytes({0, 0, 0x20, 0xC1}), -10.0, true},
      {kFmtFloat64, Bytes({0, 0, 0, 0, 0, 0, 0xF8, 0x3F}), 1.5, true},
      {kFmtFloat64, Bytes({0, 0, 0xF8}), 0.0, true},  // the file ends inside the item
      {kFmtChar, " 3.5e2 ", 350.0, true},
      {kFmtChar, "1e3", 1000.0, false},
      {kFmtInt32, Bytes({1, 0, 0, 0}), 0.0, false},
      {kFmtLine, "1\n", 0.0, false},
  };
  for (const Case& c : cases) {
    double x = 99;
    EXPECT_EQ(ReadFloat(OpenBytes(c.bytes), c.code, x), c.ok) << c.code << " " << Hex(c.bytes);
    // Exact comparison works because every expected value has an exact binary form.
    EXPECT_EQ(x, c.value) << c.code << " " << Hex(c.bytes);
  }
}

// The first literal is split after \xE9 because the digits 3 and 4 would otherwise be read as part
// of the hex escape.
TEST_F(ScriptFiles, NumberWordsEndAtBlanksAndAt256Characters) {
  // Bytes from 128 up end a word like a blank.
  const int h = OpenBytes(
      "12\xE9"
      "34 ");
  int32_t v = 0;
  EXPECT_TRUE(ReadInt(h, kFmtChar, v));
  EXPECT_EQ(v, 12);
  EXPECT_TRUE(ReadInt(h, kFmtChar, v));
  EXPECT_EQ(v, 34);

  // A word of 256 characters or more is read from its first 256 and answers false.
  const int big = OpenBytes("1" + std::string(255, '0') + "77 5 ");
  double x = 0;
  // The first 256 characters are a 1 and 255 zeros, hence 1e255. The first 7 is consumed as well,
  // which leaves "7 5 " for the two reads below.
  EXPECT_FALSE(ReadFloat(big, kFmtChar, x));
  EXPECT_EQ(x, 1e255);
  EXPECT_TRUE(ReadInt(big, kFmtChar, v));  // one byte past the 256 was consumed
  EXPECT_EQ(v, 7);
  EXPECT_TRUE(ReadInt(big, kFmtChar, v));
  EXPECT_EQ(v, 5);
}

TEST_F(ScriptFiles, ReadLineSkipsLineBreaks) {
  const int h = OpenBytes("a\r\n\r\nb\nlast");
  char line[16];
  EXPECT_TRUE(ReadLine(h, sizeof line, line));
  EXPECT_STREQ(line, "a");
  // The line breaks left over after "a" are skipped as a group, so the empty line between the two
  // is not returned.
  EXPECT_TRUE(ReadLine(h, sizeof line, line));
  EXPECT_STREQ(line, "b");
  EXPECT_FALSE(ReadLine(h, sizeof line, line));  // no line break after the last line
  EXPECT_STREQ(line, "last");
  EXPECT_FALSE(ReadLine(h, sizeof line, line));
  EXPECT_STREQ(line, "");

  // A longer line is cut to the buffer and the rest of it dropped.
  const int l = OpenBytes("abcdefgh\nij\n");
  // Room for three characters and the terminator. A cut line still answers true, and reading "ij"
  // next shows that "defgh" was discarded.
  char small[4];
  EXPECT_TRUE(ReadLine(l, sizeof small, small));
  EXPECT_STREQ(small, "abc");
  EXPECT_TRUE(ReadLine(l, sizeof small, small));
  EXPECT_STREQ(small, "ij");
}

TEST_F(ScriptFiles, ReadStringSplitsAtBlanksAndTheDelimiter) {
  char word[8];
  const int h = OpenBytes(" x,y z");
  EXPECT_TRUE(ReadString(h, sizeof word, word, ','));
  EXPECT_STREQ(word, "x");
  EXPECT_TRUE(ReadString(h, sizeof word, word, ','));
  EXPECT_STREQ(word, "y");
  EXPECT_FALSE(ReadString(h, sizeof word, word, ','));  // nothing ends z
  EXPECT_STREQ(word, "z");
  // Leading delimiters are skipped like blanks, so ",,z," gives z at once and no empty words.
  const int ended = OpenBytes(",,z,");
  EXPECT_TRUE(ReadString(ended, sizeof word, word, ','));
  EXPECT_STREQ(word, "z");

  // A word too long for the buffer: the leading part, terminated; the rest stays unread.
  const int longWord = OpenBytes("abcdefghij lm");
  // The size passed is 4 although the array has 8, which forces the cut after "abc". Unlike
  // ReadLine, a cut word answers false and the next call continues inside it.
  EXPECT_FALSE(ReadString(longWord, 4, word, ','));
  EXPECT_STREQ(word, "abc");
  EXPECT_TRUE(ReadString(longWord, sizeof word, word, ','));
  // Seven characters and the terminator fill the 8 bytes exactly, and this still counts as a
  // complete word.
  EXPECT_STREQ(word, "defghij");
  EXPECT_FALSE(ReadString(longWord, sizeof word, word, ','));
  EXPECT_STREQ(word, "lm");
}

TEST_F(ScriptFiles, ReadCharAnswersTrueAtTheEnd) {
  const int h = OpenBytes("Q");
  char c = 0;
  EXPECT_TRUE(ReadChar(h, 1, c));
  EXPECT_EQ(c, 'Q');
  EXPECT_TRUE(MyEof(h));
  // At the end of an open file the answer stays true with a zero character; only a handle without
  // a file gives false. A reading loop therefore has to ask MyEof before each call.
  EXPECT_TRUE(ReadChar(h, 1, c));
  EXPECT_EQ(c, 0);
}
