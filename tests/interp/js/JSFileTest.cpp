// File objects of scripts: typed reads and writes in the machine's byte order, lines, position,
// and their file closed with the state.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "interp/js/JSRunner.h"
#include "JSTestSupport.h"

namespace {

// Lets scripts read and write files through File objects and compares the text of their results.
// Bytes reads a file back outside the script to show what really reached the disk, so the script
// has to close or flush it first. OpenDescriptors counts what the process holds open. Most tests
// take a ready script state from EvalJSSource; the last one opens and closes its own, because
// closing is what it tests.
std::string Bytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// The listing itself needs a descriptor, which is counted too, so only the difference between two
// counts means anything.
int OpenDescriptors() {
  int count = 0;
  for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd")) {
    (void)entry;
    ++count;
  }
  return count;
}

TEST(JSFile, WithoutAFile) {
  EXPECT_EQ(EvalJSSource("var f = new File(); r = [f.isOpen(), f.readInt32(), f.tell(), f.readLine(),"
                 "f.close()].map(String)"),
            "false,undefined,-1,null,undefined");
  RecordingJSFrame frame;
  // A failed open doesn't throw: the object exists but is not open, and the message goes to the
  // frame.
  EXPECT_EQ(EvalJSSource("var f = new File('/nonexistent/x.bin', 'rb'); r = [f.isOpen(), f.tell()]",
                 &frame),
            "false,-1");
  EXPECT_EQ(frame.errors, "cannot open file: /nonexistent/x.bin\n");
  // The method checks the object it is called on, so a plain object gives a TypeError.
  EXPECT_EQ(EvalJSSource("r = new File().isOpen.call({})"), "error: TypeError: not a File");
}

TEST(JSFile, BinaryValues) {
  ScriptFolder folder;
  const std::string path = folder.Path() + "/v.bin";
  // The values are stored without padding: 2 + 1 + 1 + 4 + 4 + 8 = 20 bytes. Values too large keep
  // their low bits, so writeChar(258) stores 258 - 256 = 2.
  EXPECT_EQ(EvalJSSource("var f = new File('" + path + "', 'wb');"
                 "r = [f.writeInt16(70000), f.writeInt8(-1), f.writeChar(258), f.writeInt32(-2),"
                 "f.writeFloat(0.1), f.writeDouble(-1.5), f.size(), f.close()]"),
            "1,1,1,1,1,1,20,1");
  const std::string bytes = Bytes(path);
  ASSERT_EQ(bytes.size(), 20u);
  // Puts the low byte first, so this check holds on a little-endian machine.
  EXPECT_EQ(uint8_t(bytes[0]) | uint8_t(bytes[1]) << 8, 4464);  // 70000 cut to 16 bits
  EXPECT_EQ(uint8_t(bytes[2]), 0xFF);
  EXPECT_EQ(uint8_t(bytes[3]), 2);
  // The first six reads use up all 20 bytes. Past the end readInt32 gives 0 and readByte gives -1,
  // so only eof tells such a 0 from a stored one. 0.1 comes back with the precision of a float.
  EXPECT_EQ(EvalJSSource("var f = new File('" + path + "', 'rb');"
                 "r = [f.readInt16(), f.readInt8(), f.readChar(), f.readInt32(), f.readFloat(),"
                 "f.readDouble(), f.readInt32(), f.readByte(), f.eof()]"),
            "4464,-1,2,-2,0.10000000149011612,-1.5,0,-1,true");
  std::ofstream(path, std::ios::binary) << std::string("\xFF\xFF", 2);
  EXPECT_EQ(EvalJSSource("r = new File('" + path + "', 'rb').readInt16()"), "-1");
}

TEST(JSFile, Vectors) {
  ScriptFolder folder;
  const std::string path = folder.Path() + "/v.bin";
  // 4 Int32 wanted, 8 bytes left: 2 read, the rest repeat the second value.
  EXPECT_EQ(EvalJSSource("var v = new Int32Vector(2); v.set(0, 7); v.set(1, -9);"
                 "var f = new File('" + path + "', 'w+b'); r = [f.writeVector(v)];"
                 "f.rewind(); var w = new Int32Vector(4); r.push(f.readVector(w));"
                 "for (var i = 0; i < 4; i++) r.push(w.get(i))"),
            "2,2,7,-9,-9,-9");
  // The two bytes are FF FF either way: 65535 as unsigned, -1 when read back as signed.
  EXPECT_EQ(EvalJSSource("var v = new UInt16Vector(1); v.set(0, 65535); var f = new File('" + path +
                 "', 'w+b'); f.writeVector(v); f.rewind(); r = f.readInt16()"),
            "-1");
  EXPECT_EQ(EvalJSSource("r = new File('" + path + "', 'rb').readVector([1])"),
            "error: TypeError: not a jsVector");
}

TEST(JSFile, LinesAndPosition) {
  ScriptFolder folder;
  const std::string path = folder.Write("t.txt", "a\r\nb");
  // The carriage return is removed along with the line feed, the last line needs no line end, and
  // null marks the end.
  EXPECT_EQ(EvalJSSource("var f = new File('" + path + "', 'r');"
                 "r = [f.readLine(), f.readLine(), f.readLine()].map(String)"),
            "a,b,null");
  EXPECT_EQ(EvalJSSource("var f = new File('" + path + "', 'r'); r = [f.readLine(2), f.readLine()]"),
            "a,");  // a size of 2 holds one character; then the rest of the line
  // Seeking past the end is allowed and tell reports 300. One back from the end reads "b", which
  // is 98. A target before the start fails with 0.
  EXPECT_EQ(EvalJSSource("var f = new File('" + path + "', 'r+'); r = [f.seek(300, 0), f.tell(),"
                 "f.seek(-1, 2), f.readChar(), f.seek(-100, 0)]"),
            "1,300,1,98,0");
  const std::string out = folder.Path() + "/w.txt";
  // The file is not closed here, so flush is what makes the line visible to Bytes below.
  EXPECT_EQ(EvalJSSource("var f = new File('" + out + "', 'w'); r = [f.writeLine('h\u00e9'), f.flush()]"),
            "1,1");
  EXPECT_EQ(Bytes(out), "h\xC3\xA9\n");
}

TEST(JSFile, AFileLeftOpenClosesWithTheState) {
  ScriptFolder folder;
  const std::string path = folder.Write("t.txt", "x");
  const int before = OpenDescriptors();
  js_State* J = OpenJSHostState(nullptr, "file");
  // The global variable keeps the object reachable, so it can't be collected, and its file closed,
  // before the state itself goes.
  EXPECT_EQ(RunJSSource(J, "var kept = new File('" + path + "', 'r'); r = kept.isOpen()"), "true");
  EXPECT_EQ(OpenDescriptors(), before + 1);
  CloseJSHostState(J);
  EXPECT_EQ(OpenDescriptors(), before);
}

}  // namespace
