#include <fcntl.h>
#include <gtest/gtest.h>
#include <locale.h>
#include <sched.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <vector>

#include "FileSizeLimit.h"
#include "platform/ByteOrder.h"
#include "platform/FileHandle.h"
#include "platform/Numbers.h"
#include "platform/Paths.h"
#include "platform/SafeFile.h"
#include "platform/Text8.h"
#include "platform/TextCase.h"

using namespace platform;
namespace fs = std::filesystem;

namespace {

// A scratch folder removed after the test.
class TempDir {
 public:
  TempDir() {
    char templ[] = "/tmp/varodyn-test-XXXXXX";
    path_ = mkdtemp(templ);
  }
  ~TempDir() { fs::remove_all(path_); }
  std::string File(const std::string& name, const std::string& content = "x") const {
    const std::string p = path_ + "/" + name;
    std::ofstream(p, std::ios::binary) << content;
    return p;
  }
  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

}  // namespace

TEST(TextCase, ComparesAsciiIgnoringCase) {
  EXPECT_EQ(CompareNoCase("Point", "POINT"), 0);
  EXPECT_LT(CompareNoCase("abc", "ABD"), 0);
  EXPECT_GT(CompareNoCase("b", "A"), 0);
  EXPECT_LT(CompareNoCase("ab", "abc"), 0);
  EXPECT_EQ(CompareNoCaseN("LABELS2", "labels", 6), 0);
  // Bytes above 127 are not folded: only ASCII letters are.
  EXPECT_NE(CompareNoCase("\xC9", "\xE9"), 0);
  EXPECT_LT(CompareNoCase(nullptr, "a"), 0);
}

TEST(TextCase, CopyBoundedAlwaysTerminates) {
  char field[4];
  EXPECT_TRUE(CopyBounded(field, sizeof field, "abc"));
  EXPECT_STREQ(field, "abc");
  EXPECT_FALSE(CopyBounded(field, sizeof field, "abcdef"));
  EXPECT_STREQ(field, "abc");
}

TEST(Paths, SplitsFolderNameAndExtensionFromLastDot) {
  struct Case {
    const char* path;
    const char* folder;
    const char* name;
    const char* ext;
  } cases[] = {
      {"/data/walk.c3d", "/data/", "walk", ".c3d"},
      {"C:\\trials\\run.2.trc", "C:\\trials\\", "run.2", ".trc"},
      {"noext", "", "noext", ""},
      {"dir.d/file", "dir.d/", "file", ""},
      {"a/.hidden", "a/", "", ".hidden"},
  };
  for (const Case& c : cases) {
    const PathParts p = SplitPath(c.path);
    EXPECT_EQ(p.folder, c.folder) << c.path;
    EXPECT_EQ(p.name, c.name) << c.path;
    EXPECT_EQ(p.extension, c.ext) << c.path;
  }
  EXPECT_EQ(ReplaceExtension("/a/walk.tr2", ".df2"), "/a/walk.df2");
  EXPECT_EQ(JoinPath("/a", "b", ".c"), "/a/b.c");
}

TEST(Paths, FindsSideFilesWhateverTheirCase) {
  TempDir dir;
  dir.File("WALK.DFN");
  dir.File("walk.c3d");
  EXPECT_EQ(FindFileNoCase(dir.path() + "/walk.c3d"), dir.path() + "/walk.c3d");
  EXPECT_EQ(FindFileNoCase(dir.path() + "/walk.dfn"), dir.path() + "/WALK.DFN");
  EXPECT_EQ(FindFileNoCase(dir.path() + "\\Walk.Dfn"), dir.path() + "/WALK.DFN");
  EXPECT_EQ(FindFileNoCase(dir.path() + "/walk.mkr"), "");
}

TEST(Paths, FirstWildcardMatchIsSortedAndKeepsWorkingDirectory) {
  TempDir dir;
  dir.File("b.MKR");
  dir.File("a.mkr");
  dir.File("c.txt");
  const fs::path before = fs::current_path();
  EXPECT_EQ(FindFirstMatching(dir.path(), "*.mkr"), dir.path() + "/a.mkr");
  EXPECT_EQ(FindFirstMatching(dir.path(), "?.TXT"), dir.path() + "/c.txt");
  EXPECT_EQ(FindFirstMatching(dir.path(), "*.vsk"), "");
  EXPECT_EQ(fs::current_path(), before);
  EXPECT_TRUE(WildcardMatch("*a*b", "xxaYYb"));
  EXPECT_FALSE(WildcardMatch("*a*b", "xxaYYbc"));
  EXPECT_EQ(FileLength(dir.File("five", "12345")), 5);
  EXPECT_EQ(FileLength(dir.path() + "/none"), -1);
}

TEST(Numbers, IgnoreTheUserLocale) {
  // A locale with a decimal comma, when the machine has one; the C locale otherwise.
  const char* old = setlocale(LC_NUMERIC, nullptr);
  const std::string saved = old ? old : "C";
  const bool comma = setlocale(LC_NUMERIC, "de_DE.UTF-8") || setlocale(LC_NUMERIC, "fr_FR.UTF-8");
  double v = 0;
  const char* end = nullptr;
  EXPECT_TRUE(ParseDouble("  -12.5e1x", v, &end));
  EXPECT_DOUBLE_EQ(v, -125.0);
  EXPECT_EQ(*end, 'x');
  EXPECT_FALSE(ParseDouble("abc", v));
  EXPECT_EQ(FormatC("%.3f", 1.5), "1.500");
  EXPECT_EQ(DoubleToText(0.1), "0.1");
  EXPECT_EQ(CStrToDouble(DoubleToText(1.0 / 3.0).c_str()), 1.0 / 3.0);
  long long i = 0;
  EXPECT_TRUE(ParseInteger(" -42", i));
  EXPECT_EQ(i, -42);
  EXPECT_FALSE(ParseInteger("99999999999999999999", i));
  setlocale(LC_NUMERIC, saved.c_str());
  if (!comma) GTEST_LOG_(INFO) << "no decimal-comma locale installed; checked in the C locale";
}

TEST(Text8, Utf8AndLatin1Fallback) {
  EXPECT_EQ(ToWx("RFT1"), wxString("RFT1"));
  EXPECT_EQ(ToWx("caf\xC3\xA9"), wxString::FromUTF8("caf\xC3\xA9"));
  // A lone 0xE9 is not UTF-8: it is Latin-1 e-acute, never an empty string.
  const wxString latin = ToWx("caf\xE9");
  ASSERT_EQ(latin.length(), 4u);
  EXPECT_EQ(static_cast<unsigned>(latin[3].GetValue()), 0xE9u);
  EXPECT_EQ(FromWx(latin), "caf\xC3\xA9");
  EXPECT_FALSE(IsValidUtf8("\xC3", 1));          // truncated sequence
  EXPECT_FALSE(IsValidUtf8("\xC0\x80", 2));      // overlong
  EXPECT_FALSE(IsValidUtf8("\xED\xA0\x80", 3));  // surrogate
  EXPECT_TRUE(IsValidUtf8("\xF0\x9F\x98\x80", 4));
  EXPECT_TRUE(ToWx(static_cast<const char*>(nullptr)).empty());
}

TEST(Text8, CutUtf8EndsOnACharacterBoundary) {
  const struct {
    const char* text;
    size_t max;
    const char* cut;
  } cases[] = {
      {"abc", 5, "abc"},
      {"caf\xC3\xA9", 4, "caf"},                      // inside the two-byte e-acute
      {"caf\xC3\xA9", 5, "caf\xC3\xA9"},
      {"\xE2\x82\xAC\xE2\x82\xAC", 5, "\xE2\x82\xAC"},  // inside the second euro sign
      {"\xF0\x9F\x98\x80!", 3, ""},                  // inside a four-byte character
      {"caf\xE9xyz", 4, "caf\xE9"},                   // Latin-1 is cut by bytes
  };
  for (const auto& c : cases) EXPECT_EQ(CutUtf8(c.text, c.max), c.cut) << c.text;
}

TEST(ByteOrder, ReadsAndWritesBothOrders) {
  const uint8_t le[] = {0x00, 0x00, 0x80, 0x3F};
  const uint8_t be[] = {0x3F, 0x80, 0x00, 0x00};
  EXPECT_EQ(LoadF32(le, ByteOrder::Little), 1.0f);
  EXPECT_EQ(LoadF32(be, ByteOrder::Big), 1.0f);
  const uint8_t word[] = {0xFF, 0xFE};
  EXPECT_EQ(LoadI16(word, ByteOrder::Little), -257);
  EXPECT_EQ(LoadU16(word, ByteOrder::Big), 0xFFFE);
  uint8_t buffer[8];
  StoreI32(buffer, -2, ByteOrder::Big);
  EXPECT_EQ(buffer[0], 0xFF);
  EXPECT_EQ(buffer[3], 0xFE);
  StoreF64(buffer, -1.25, ByteOrder::Little);
  EXPECT_EQ(LoadF64(buffer, ByteOrder::Little), -1.25);
  StoreU16(buffer, 0x1234, ByteOrder::Big);
  EXPECT_EQ(buffer[0], 0x12);
}

// Expected bytes written out by hand from the two's complement and IEEE 754 layouts
// (-2 = FFFFFFFE, 1.0f = 3F800000).
TEST(ByteOrder, AppendsFieldsAfterWhatIsThere) {
  std::string out = "MZ";
  AppendI32(out, -2, ByteOrder::Little);
  AppendI32(out, 0x01020304, ByteOrder::Big);
  AppendF32(out, 1.0f, ByteOrder::Little);
  AppendF32(out, 1.0f, ByteOrder::Big);
  EXPECT_EQ(out, std::string("MZ"
                             "\xFE\xFF\xFF\xFF"
                             "\x01\x02\x03\x04"
                             "\x00\x00\x80\x3F"
                             "\x3F\x80\x00\x00",
                             18));
}

// The stream is closed when its handle goes: its descriptor is no longer open.
TEST(FileHandle, ClosesTheFileWhenItGoes) {
  TempDir dir;
  const std::string path = dir.File("data.bin", "abc");
  int fd = -1;
  {
    const FileHandle f = OpenFile(path.c_str(), "rb");
    ASSERT_TRUE(f);
    fd = fileno(f.get());
    ASSERT_NE(fcntl(fd, F_GETFD), -1);
  }
  EXPECT_EQ(fcntl(fd, F_GETFD), -1);
  EXPECT_FALSE(OpenFile(nullptr, "rb"));
  EXPECT_FALSE(OpenFile((dir.path() + "/missing.bin").c_str(), "rb"));
}

TEST(SafeFile, ReplacesTargetOnlyAfterCompleteWrite) {
  TempDir dir;
  const std::string target = dir.File("trial.c3d", "good");
  {
    SafeFileWriter w;
    ASSERT_TRUE(w.Open(target));
    w.Write("partial", 7);
    w.Fail("simulated error");
    EXPECT_FALSE(w.Commit());
    EXPECT_EQ(w.Error(), "simulated error");
  }
  std::string content;
  ASSERT_TRUE(ReadWholeFile(target, content));
  EXPECT_EQ(content, "good");
  {
    SafeFileWriter w;
    ASSERT_TRUE(w.Open(target));
    w.Printf("new %d", 2);
  }  // destroyed without Commit: discarded
  ASSERT_TRUE(ReadWholeFile(target, content));
  EXPECT_EQ(content, "good");
  {
    SafeFileWriter w;
    ASSERT_TRUE(w.Open(target));
    w.Printf("new %d", 2);
    EXPECT_TRUE(w.Commit());
  }
  ASSERT_TRUE(ReadWholeFile(target, content));
  EXPECT_EQ(content, "new 2");
  // No temporary file is left behind.
  int files = 0;
  for (auto& e : fs::directory_iterator(dir.path())) (void)e, ++files;
  EXPECT_EQ(files, 1);
  // Every failure is one sentence naming the file asked for and the reason.
  SafeFileWriter bad;
  const std::string missing = dir.path() + "/missing/folder/x.c3d";
  EXPECT_FALSE(bad.Open(missing));
  EXPECT_EQ(bad.Error(), "Unable to save " + missing + ": No such file or directory");
  std::string error;
  const std::string underFile = target + "/x.c3d";
  EXPECT_FALSE(WriteWholeFile(underFile, "data", &error));
  EXPECT_EQ(error, "Unable to save " + underFile + ": Not a directory");
}

namespace {

// The names in folder, sorted.
std::vector<std::string> Names(const std::string& folder) {
  std::vector<std::string> names;
  for (auto& e : fs::directory_iterator(folder)) names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

}  // namespace

// A save killed at any moment leaves the target as it was or complete, and no temporary file that
// the next save of the target does not remove. The child saves a megabyte of 'n' over a file of
// 'o' again and again until it is killed, after a different delay each round.
TEST(SafeFile, ASaveKilledAtAnyMomentLeavesTheOldFileOrTheNewOne) {
  TempDir dir;
  const std::string old(1 << 20, 'o'), fresh(1 << 20, 'n');
  for (int round = 0; round < 24; ++round) {
    const bool nameless = round % 2 == 0;
    SCOPED_TRACE(std::string(nameless ? "nameless" : "named") + " temporary file, round " +
                 std::to_string(round));
    SafeFileWriter::AllowNamelessFiles(nameless);
    const std::string target = dir.File("trial.c3d", old);
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      close(ready[0]);
      for (bool told = false;; told = true) {
        SafeFileWriter w;
        if (!w.Open(target)) _exit(2);
        for (size_t at = 0; at < fresh.size(); at += 4096) w.Write(fresh.data() + at, 4096);
        if (!told && write(ready[1], "x", 1) != 1) _exit(3);
        if (!w.Commit()) _exit(4);
      }
    }
    close(ready[1]);
    char c;
    ASSERT_EQ(read(ready[0], &c, 1), 1);
    close(ready[0]);
    usleep(useconds_t(round / 2 * 1500));
    kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the child failed on its own: " << WEXITSTATUS(status);
    std::string content;
    ASSERT_TRUE(ReadWholeFile(target, content));
    EXPECT_TRUE(content == old || content == fresh) << content.size() << " bytes";
    // Whatever the killed save left carries the writer's mark.
    for (const std::string& name : Names(dir.path())) {
      if (name == "trial.c3d") continue;
      EXPECT_EQ(name.rfind(".trial.c3d.varodyn-save-", 0), 0u) << name;
    }
    ASSERT_TRUE(WriteWholeFile(target, "next", nullptr));
    EXPECT_EQ(Names(dir.path()), std::vector<std::string>{"trial.c3d"});
  }
  SafeFileWriter::AllowNamelessFiles(true);
}

// What a save killed between naming its temporary file and the rename leaves is removed by the
// next save of that target; a temporary file that a running save holds, and every file that only
// looks alike (a user's own backups among them), are kept.
TEST(SafeFile, TheNextSaveRemovesOnlyItsOwnLeftoversThatNoSaveHolds) {
  TempDir dir;
  const std::string target = dir.File("trial.c3d", "good");
  dir.File(".trial.c3d.varodyn-save-Ab3dE9", "left by a killed save");
  const std::string held = dir.File(".trial.c3d.varodyn-save-Held01", "a save in progress");
  const std::vector<std::string> kept = {
      ".trial.c3d.backup",                 // the user's own
      ".trial.c3d.old001",                 // the user's own, six letters and digits
      ".trial.c3d.Ab3dE9",                 // the same, with no marker
      ".trial.c3d.varodyn-save-toolong7",  // marked, but not a name the writer gives
      ".trial.c3d.varodyn-save-Ab3d-9",    // nor this
      ".other.c3d.varodyn-save-Ab3dE9",    // another target's
  };
  for (const std::string& name : kept) dir.File(name, "not this save's");
  const int fd = open(held.c_str(), O_RDONLY);
  ASSERT_GE(fd, 0);
  ASSERT_EQ(flock(fd, LOCK_EX), 0);
  // A lock taken through another open of the file, as the running save's is.
  EXPECT_TRUE(WriteWholeFile(target, "new", nullptr));
  close(fd);
  std::vector<std::string> expected = kept;
  expected.push_back(".trial.c3d.varodyn-save-Held01");
  expected.push_back("trial.c3d");
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(Names(dir.path()), expected);
}

// A full disk at any write: the target keeps its old bytes, nothing is left beside it, and the
// error names the file and the system's reason.
TEST(SafeFile, AFullDiskLeavesTheOldFileAndSaysWhy) {
  TempDir dir;
  const std::string big(1 << 16, 'n');
  for (const bool nameless : {true, false}) {
    for (const size_t room : {size_t(0), size_t(10), size_t(5000)}) {
      SCOPED_TRACE(std::string(nameless ? "nameless" : "named") + ", room for " +
                   std::to_string(room) + " bytes");
      SafeFileWriter::AllowNamelessFiles(nameless);
      const std::string target = dir.File("trial.c3d", "good");
      std::string error;
      {
        FileSizeLimit full(room);
        EXPECT_FALSE(WriteWholeFile(target, big, &error));
      }
      EXPECT_EQ(error, "Unable to save " + target + ": " + FileSizeLimit::Reason());
      std::string content;
      ASSERT_TRUE(ReadWholeFile(target, content));
      EXPECT_EQ(content, "good");
      EXPECT_EQ(Names(dir.path()), std::vector<std::string>{"trial.c3d"});
    }
  }
  SafeFileWriter::AllowNamelessFiles(true);
}

// On a read-only file system a save says so, over a file of any permissions as for a new file:
// that file is not what stops it. The child mounts a scratch file system in a mount namespace of
// its own, fills it and turns it read-only; it needs the right to mount (the test is skipped
// without it).
TEST(SafeFile, OnAReadOnlyFileSystemTheSystemsReasonIsGiven) {
  TempDir dir;
  const std::string mounted = dir.path() + "/ro";
  ASSERT_EQ(mkdir(mounted.c_str(), 0755), 0);
  int out[2];
  ASSERT_EQ(pipe(out), 0);
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    close(out[0]);
    if (unshare(CLONE_NEWNS) != 0 ||
        mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
        mount("tmpfs", mounted.c_str(), "tmpfs", 0, "size=64k") != 0)
      _exit(77);
    std::ofstream(mounted + "/trial.c3d") << "good";
    std::ofstream(mounted + "/locked.c3d") << "good";
    chmod((mounted + "/locked.c3d").c_str(), 0444);
    if (mount(nullptr, mounted.c_str(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr) != 0) _exit(78);
    std::string lines;
    for (const char* name : {"trial.c3d", "locked.c3d", "new.c3d"}) {
      SafeFileWriter w;
      lines += (w.Open(mounted + "/" + name) ? std::string("opened") : w.Error()) + "\n";
    }
    _exit(write(out[1], lines.data(), lines.size()) == ssize_t(lines.size()) ? 0 : 3);
  }
  close(out[1]);
  std::string lines;
  char buffer[1024];
  for (ssize_t n; (n = read(out[0], buffer, sizeof buffer)) > 0;) lines.append(buffer, size_t(n));
  close(out[0]);
  int status = 0;
  waitpid(child, &status, 0);
  ASSERT_TRUE(WIFEXITED(status));
  if (WEXITSTATUS(status) == 77) GTEST_SKIP() << "no right to mount a file system";
  ASSERT_EQ(WEXITSTATUS(status), 0);
  const std::string reason = ": " + std::string(strerror(EROFS)) + "\n";
  EXPECT_EQ(lines, "Unable to save " + mounted + "/trial.c3d" + reason + "Unable to save " +
                       mounted + "/locked.c3d" + reason + "Unable to save " + mounted +
                       "/new.c3d" + reason);
}

// A name as long as the file system allows still saves, though its temporary name would be
// longer; a killed save's leftover of it is still found. The name is cut between characters.
TEST(SafeFile, SavesUnderTheLongestNames) {
  TempDir dir;
  const std::string e = "\xC3\xA9";  // two bytes
  const struct {
    std::string name;
    size_t kept;  // bytes of the name in its temporary files' names
  } cases[] = {{std::string(251, 'a') + ".c3d", 234},
               {std::string(233, 'b') + e + e + std::string(14, 'c') + ".c3d", 233}};
  for (const bool nameless : {true, false}) {
    SafeFileWriter::AllowNamelessFiles(nameless);
    for (const auto& c : cases) {
      const std::string& name = c.name;
      SCOPED_TRACE(std::string(nameless ? "nameless, " : "named, ") + name);
      ASSERT_EQ(name.size(), size_t(NAME_MAX));
      const std::string target = dir.File(name, "old");
      dir.File("." + name.substr(0, c.kept) + ".varodyn-save-Ab3dE9", "left by a killed save");
      {
        SafeFileWriter w;
        ASSERT_TRUE(w.Open(target)) << w.Error();
        w.Printf("new");
        ASSERT_TRUE(w.Commit()) << w.Error();
      }
      std::string content;
      ASSERT_TRUE(ReadWholeFile(target, content));
      EXPECT_EQ(content, "new");
      EXPECT_EQ(Names(dir.path()), std::vector<std::string>{name});
      fs::remove(target);
    }
  }
  SafeFileWriter::AllowNamelessFiles(true);
}

// A copy can be given its original's permissions, which win over those of the file it replaces;
// otherwise a replaced file keeps its own.
TEST(SafeFile, GivesThePermissionsAskedForOrKeepsTheReplacedFilesOnes) {
  TempDir dir;
  const std::string target = dir.File("walk_zlt.bak", "old");
  ASSERT_EQ(chmod(target.c_str(), 0640), 0);
  ASSERT_TRUE(WriteWholeFile(target, "kept", nullptr));
  struct stat st;
  ASSERT_EQ(stat(target.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0640u);
  ASSERT_TRUE(WriteWholeFile(target, "private", nullptr, 0600));
  ASSERT_EQ(stat(target.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0600u);
  const std::string fresh = dir.path() + "/new_zlt.bak";
  ASSERT_TRUE(WriteWholeFile(fresh, "private", nullptr, 0600));
  ASSERT_EQ(stat(fresh.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0600u);
}
