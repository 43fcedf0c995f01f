// The core set's file built-ins: files by name, and the open-file table that scripts share
// across runs, with its line, word, byte and number readers and its writers.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <thread>

#include "CoreBuiltinsSupport.h"
#include "script/StopRequest.h"
#include "script/files/ScriptFiles.h"

using namespace host_test;
using namespace core_test;

namespace {

namespace fs = std::filesystem;

// Exercises the scripts' file functions on real files in a temporary folder made for each test.
// File and Quoted turn a name in that folder into script text, the script probes its results, and
// Read fetches the bytes on disk for comparison. Open files live in a table that outlasts a single
// script, so the fixture empties it after each test, and slot numbers can be predicted from 0. The
// last test feeds a script through a named pipe from a second thread and stops it from a third.
std::string Read(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

class CoreFiles : public CoreTest {
 protected:
  void SetUp() override {
    // mkdtemp replaces the X characters in place, so the template has to be a writable array and
    // not a pointer to a literal.
    char folder[] = "/tmp/host-files-XXXXXX";
    dir = mkdtemp(folder);
  }
  void TearDown() override {
    // Files a script left open are closed before their folder is removed, and the next test then
    // starts with an empty table.
    CloseAll();
    fs::remove_all(dir);
    CoreTest::TearDown();
  }
  // A file of the folder holding bytes; its path as a script's quoted text.
  std::string File(const std::string& name, const std::string& bytes) {
    // The unnamed stream is destroyed at the end of this statement, so the bytes are on disk
    // before the path is returned. Binary mode keeps sequences such as "\r\n" exactly as given.
    std::ofstream(dir / name, std::ios::binary) << bytes;
    return Quoted(name);
  }
  // The path is put between single quotes without escaping, so a name must not contain a quote.
  std::string Quoted(const std::string& name) const { return "'" + (dir / name).string() + "'"; }

  fs::path dir;
};

}  // namespace

TEST_F(CoreFiles, CopyMoveAndDeleteByNameAnswerWhetherTheyDidItQuietly) {
  const std::string a = File("a.txt", "new"), b = File("b.txt", "old");
  const ScriptRun run =
      RunMain("probe(fcopy(" + a + ", " + b + "));\n" + "probe(fcopy(" + Quoted("none") + ", " + b +
              "));\n" + "probe(frename(" + a + ", " + Quoted("c.txt") + "));\n" + "probe(fmove(" +
              a + ", " + Quoted("d.txt") + "));\n" + "probe(fdelete(" + Quoted("c.txt") + "));\n" +
              "probe(fdelete(" + Quoted("c.txt") + "));");
  ASSERT_FALSE(run.runTimeError) << run.errors;
  // In order: the copy succeeds, a missing source fails, a.txt is renamed to c.txt, moving a.txt
  // fails because it is gone, c.txt is deleted, and deleting it again fails.
  const int expected[] = {1, 0, 1, 0, 1, 0};
  ASSERT_EQ(Probed().size(), std::size(expected));
  for (size_t i = 0; i < std::size(expected); ++i) {
    EXPECT_EQ(Probed()[i]->type(), kTypeBool) << i;
    EXPECT_EQ(Probed()[i]->value(), expected[i]) << i;
  }
  EXPECT_EQ(Read(dir / "b.txt"), "new");  // the copy replaced the existing target
  EXPECT_FALSE(fs::exists(dir / "c.txt"));
  EXPECT_EQ(run.errors, "");  // failures are only the FALSE results
}

TEST_F(CoreFiles, LinesSkipEmptyOnesAndEndInAnEmptyText) {
  // The first read gives "a" without its carriage return, and the second passes over the blank
  // line to "b". As "b" has no line end, reading it reaches the end of the file, so eof is already
  // true before the third read returns an empty text.
  const std::string path = File("lines.txt", "a\r\n\r\nb");
  const ScriptRun run = RunMain("VAR f := fopen(" + path + ", 'r');\n" +
                                "probe(fread(f, 'line', 0)); probe(fread(f, 'Line', 0));\n"
                                "probe(eof(f)); probe(fread(f, 'LINE', 0)); probe(eof(f));\n"
                                "fclose(f);");
  ASSERT_FALSE(run.runTimeError) << run.errors;
  ASSERT_EQ(Probed().size(), 5u);
  EXPECT_STREQ(static_cast<const char*>(Probed()[0]->data()), "a");
  EXPECT_STREQ(static_cast<const char*>(Probed()[1]->data()), "b");
  EXPECT_EQ(Probed()[2]->value(), 1);
  EXPECT_EQ(Probed()[3]->type(), kTypeString);
  EXPECT_EQ(Probed()[3]->size(), 0);
  EXPECT_EQ(Probed()[4]->value(), 1);
}

TEST_F(CoreFiles, WordsBytesAndNumbersComeInTheirKeywordsTypes) {
  // Three words, then a byte, then a little-endian 16-bit integer and a 64-bit real.
  std::string bytes = "12,34 56\nZ";
  // Low byte first, FE FF is 0xFFFE, which is -2 as a signed 16-bit integer. The other eight bytes
  // are 0x3FF8000000000000, the 64-bit real 1.5.
  const unsigned char tail[] = {0xFE, 0xFF, 0, 0, 0, 0, 0, 0, 0xF8, 0x3F};
  // The length is passed explicitly because the bytes contain zeros, which would end a C string.
  bytes.append(reinterpret_cast<const char*>(tail), sizeof tail);
  const std::string path = File("mixed.bin", bytes);
  // Words end at the given comma but also at white space: "12" ends at the comma, "34" at the
  // blank and "56" at the line end. The word read consumes its terminator, so the following char
  // read gets "Z" and the binary numbers start at the right byte.
  const ScriptRun run = RunMain("VAR f := fopen(" + path + ", 'rb');\n" +
                                "probe(fread(f, 'STRING', ',')); probe(fread(f, 'string', ','));\n"
                                "probe(fread(f, 'STRING', ',')); probe(fread(f, 'char', NIL));\n"
                                "probe(fread(f, 'int16', 0)); probe(fread(f, 'FLOAT64', 0));\n"
                                "probe(fread(f, 'INT32', 0)); probe(fread(f, 'CHAR', 0));\n"
                                "fclose(f);");
  ASSERT_FALSE(run.runTimeError) << run.errors;
  // The count is asserted first because the checks below index the probed values directly.
  ASSERT_EQ(Probed().size(), 8u);
  const char* words[] = {"12", "34", "56", "Z"};
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(Probed()[i]->type(), kTypeString) << i;
    EXPECT_STREQ(static_cast<const char*>(Probed()[i]->data()), words[i]) << i;
  }
  EXPECT_EQ(Probed()[4]->type(), kTypeNumber);
  EXPECT_EQ(Probed()[4]->value(), -2);
  EXPECT_EQ(Probed()[5]->type(), kTypeReal);
  EXPECT_EQ(Probed()[5]->value(), 1.5);
  EXPECT_EQ(Probed()[6]->value(), 0);  // past the end: 0
  EXPECT_EQ(Probed()[7]->size(), 0);   // past the end: an empty text
}

TEST_F(CoreFiles, AnUnknownKeywordGivesNilAndEndsTheScriptOnlyWithChecking) {
  const std::string path = File("x.bin", "abcd");
  const std::string body = "VAR f := fopen(" + path + ", 'rb');\n" +
                           "probe(fread(f, 'INT12', 0)); fclose(f); PRINT 'after';";
  // With checking off, the unknown format is just a nil result and the script runs to its end.
  ScriptRun run = RunMain("checkon(FALSE);\n" + body);
  EXPECT_EQ(run.out, "after");
  ASSERT_EQ(Probed().size(), 1u);
  EXPECT_EQ(Probed()[0]->type(), kTypeNil);
  CloseAll();
  // The same body without the checkon call has to fail, so checking is on for this run even though
  // the one before switched it off.
  run = RunMain(body);
  EXPECT_EQ(run.out.find("after"), std::string::npos);
  EXPECT_NE(run.errors.find("Bad binary format for fread/fwrite : INT12"), std::string::npos)
      << run.errors;
}

TEST_F(CoreFiles, WritesRawValuesAndSeeksFromEachOrigin) {
  const std::string path = Quoted("out.bin");
  const ScriptRun run = RunMain("VAR f := fopen(" + path + ", 'w+b');\n" +
                                "probe(fwrite(f, 5, '')); probe(fwrite(f, 'abc', ''));\n"
                                "probe(fwrite(f, '', '')); probe(fwrite(f, 7, 'INT16'));\n"
                                "probe(fseek(f, 0, 'eof')); probe(ftell(f));\n"
                                "probe(fseek(f, -2, 'cof')); probe(ftell(f));\n"
                                "probe(fseek(f, 1, 'start')); probe(ftell(f));\n"
                                "fclose(f); probe(fsize(f));");
  ASSERT_FALSE(run.runTimeError) << run.errors;
  // The writes put down 4 bytes for 5, 3 for 'abc', none for the empty text (result 0) and 2 for
  // the INT16, 9 in all. Each fseek answers 0 for success, and the positions are 9 at the end, 9 -
  // 2 = 7 from there, and 1 from the start. The size of the closed slot is 0.
  const int expected[] = {1, 1, 0, 1, 0, 9, 0, 7, 0, 1, 0};
  ASSERT_EQ(Probed().size(), std::size(expected));
  for (size_t i = 0; i < std::size(expected); ++i)
    EXPECT_EQ(Probed()[i]->value(), expected[i]) << i;
  // The expected string gets its length of 9 explicitly, since it would otherwise end at the first
  // zero byte.
  EXPECT_EQ(Read(dir / "out.bin"), std::string("\x05\0\0\0abc\x07\0", 9));
}

TEST_F(CoreFiles, EmptySlotsAndSlotsOutsideTheTableAreEmpty) {
  // Slot 300 lies past the table, -1 and -4 before it, and 7 is inside it but unused because the
  // test opens nothing.
  const ScriptRun run = RunMain(
      "fclose(300); fclose(7); fclose(-1);\n"
      "probe(fread(300, 'LINE', 0)); probe(fread(7, 'INT32', 0)); probe(fwrite(300, 5, ''));\n"
      "probe(eof(300)); probe(ftell(-4)); probe(fsize(300)); probe(fseek(7, 0, 'EOF'));\n"
      "probe(fopen('/nonexistent/folder/file', 'r'));");
  ASSERT_FALSE(run.runTimeError) << run.errors;
  ASSERT_EQ(Probed().size(), 8u);
  EXPECT_EQ(Probed()[0]->size(), 0);
  // These follow the line read, whose empty text is checked above, hence the i + 1 below. An empty
  // slot reads as 0, writes 0, counts as at its end, and has position -1 and size 0; a failed seek
  // or open gives -1.
  const int expected[] = {0, 0, 1, -1, 0, -1, -1};
  for (size_t i = 0; i < std::size(expected); ++i)
    EXPECT_EQ(Probed()[i + 1]->value(), expected[i]) << i;
  EXPECT_EQ(run.errors, "");
}

TEST_F(CoreFiles, TheTableHoldsTwoHundredFiftySixFilesAcrossRuns) {
  const std::string path = File("many.txt", "kept");
  // One file opened 256 times is enough to fill the table, because each open takes a slot of its
  // own, from 0 to 255.
  const std::string open256 =
      "VAR i, last; FOR i := 1 TO 256 DO last := fopen(" + path + ", 'r'); END; probe(last);\n";
  // With checking off, the open that finds no free slot only answers -1.
  ScriptRun run = RunMain("checkon(FALSE);\n" + open256 + "probe(fopen(" + path + ", 'r'));");
  ASSERT_FALSE(run.runTimeError) << run.errors;
  ASSERT_EQ(Probed().size(), 2u);
  EXPECT_EQ(Probed()[0]->value(), 255);
  EXPECT_EQ(Probed()[1]->value(), -1);
  EXPECT_EQ(run.errors.find("Too much opened files"), std::string::npos);
  // The next run still finds them, slot 0 at its start; with checking on a full table ends it.
  run = RunMain("probe(fread(0, 'LINE', 0)); probe(fopen(" + path + ", 'r')); PRINT 'after';");
  // Only the first probe is sure to arrive, since the failing fopen ends the script before its own
  // result can be probed.
  ASSERT_GE(Probed().size(), 1u);
  EXPECT_STREQ(static_cast<const char*>(Probed()[0]->data()), "kept");
  EXPECT_NE(run.errors.find("Too much opened files"), std::string::npos) << run.errors;
  EXPECT_EQ(run.out.find("after"), std::string::npos);
}

TEST_F(CoreFiles, SlotsOffsetsAndTextsOfAnotherTypeAreRefused) {
  // Slots and offsets must be integers, so 0.0, '0' and 1.0 are refused, and names, modes, formats
  // and origins must be texts. No file has to be open, because the type check stops the call
  // first.
  for (const char* call :
       {"x := fopen(5, 'r')", "x := fopen('x', 1)", "fclose(0.0)", "x := fread(0.0, 'LINE', 0)",
        "x := fread(0, 3, 0)", "x := fwrite(0, 1, 0)", "x := eof('0')", "x := fseek(0, 1.0, 'EOF')",
        "x := fseek(0, 0, 0)", "x := fdelete(1)", "x := fcopy('a', NIL)"}) {
    const ScriptRun run = RunMain(std::string("VAR x; ") + call + "; PRINT 'after';");
    EXPECT_TRUE(run.runTimeError) << call;
    EXPECT_NE(run.errors.find("Wrong type or number of argument"), std::string::npos) << call;
    EXPECT_EQ(run.out.find("after"), std::string::npos) << call;
  }
}

// A pipe written without end, and without a line end or a word: Stop from another thread ends
// the read as it ends a loop, and the next script runs. The line read keeps at most its bound
// however much it reads.
TEST_F(CoreFiles, StopEndsAReadOfASourceWithoutEnd) {
  const fs::path fifo = dir / "endless";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  struct sigaction ignore {}, previous {};
  // Writing to a pipe whose reader has closed would otherwise end the whole test process; with the
  // signal ignored, write returns an error and the writer's loop ends.
  ignore.sa_handler = SIG_IGN;
  sigaction(SIGPIPE, &ignore, &previous);  // the writer learns that the reader is gone
  for (const char* format : {"LINE", "STRING"}) {
    SCOPED_TRACE(format);
    // Shared by two threads: the writer adds what the pipe accepted and the stopper waits on the
    // total, so it has to be atomic.
    std::atomic<long long> written{0};
    // Letters for a line that never ends, blanks that a word read skips without end.
    const char fill = std::string(format) == "LINE" ? 'x' : ' ';
    // Opening a pipe for writing blocks until a reader opens it, and the script's fopen waits for
    // a writer in turn, so the two have to run on different threads.
    std::thread writer([&] {
      const int fd = open(fifo.c_str(), O_WRONLY);
      const std::string chunk(4096, fill);
      while (fd >= 0 && write(fd, chunk.data(), chunk.size()) > 0) written += long(chunk.size());
      if (fd >= 0) close(fd);
    });
    // Stop once the script has read far beyond a line's bound: it is inside fread then.
    std::thread stopper([&] {
      while (written < (8 << 20)) std::this_thread::sleep_for(std::chrono::milliseconds(5));
      // The request comes after 8 MiB have been accepted, far more than a pipe buffers, so the
      // script must have been reading for a while.
      ZeltRequestStop();
    });
    const ScriptRun run = RunMain("VAR f := fopen(" + Quoted("endless") + ", 'r');\nprobe(f);\n" +
                                  "probe(fread(f, '" + format + "', NIL));");
    stopper.join();
    ASSERT_EQ(Probed().size(), 1u);
    // The stopped script never closed its file, and the table keeps it open. Closing the slot here
    // makes the writer's next write fail; joining the writer first would wait forever on a full
    // pipe.
    MyClose(int(Probed()[0]->value()));
    writer.join();
    EXPECT_TRUE(run.runTimeError);
    EXPECT_NE(run.errors.find("Script stopped by the user"), std::string::npos) << run.errors;
    // The request must be used up by the run it stopped, or the next script would end at once.
    EXPECT_FALSE(ZeltStopRequested());
    EXPECT_FALSE(RunMain("probe(1);").runTimeError);
  }
  // The signal setting belongs to the whole process, so the earlier one is put back for later
  // tests.
  sigaction(SIGPIPE, &previous, nullptr);
}
