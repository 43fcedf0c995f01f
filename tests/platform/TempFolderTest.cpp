// The program's own temporary folder: private to its user, holds the temporary files, and goes
// as a whole.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <wx/filefn.h>
#include <wx/filename.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/TempFolder.h"

namespace {

TEST(TempFolder, PrivateFolderHoldsTheFilesAndIsRemovedWhole) {
  const wxString dir = platform::ProgramTempDir();
  ASSERT_FALSE(dir.empty());
  EXPECT_EQ(wxFileName(dir).GetPath(), wxFileName::GetTempDir());
  struct stat info {};
  ASSERT_EQ(stat(dir.utf8_string().c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0700u);
  EXPECT_EQ(platform::ProgramTempDir(), dir);  // one folder while it exists

  const wxString file = platform::MakeProgramTempFile("vd");
  ASSERT_TRUE(wxFileExists(file));
  EXPECT_EQ(wxFileName(file).GetPath(), dir);
  EXPECT_TRUE(wxFileName(file).GetFullName().StartsWith("vd"));
  EXPECT_NE(platform::MakeProgramTempFile("vd"), file);

  platform::RemoveProgramTempDir();
  EXPECT_FALSE(wxDirExists(dir));
  EXPECT_FALSE(wxFileExists(file));
  // The next file brings a new folder.
  const wxString again = platform::MakeProgramTempFile("vd");
  EXPECT_TRUE(wxFileExists(again));
  platform::RemoveProgramTempDir();
}

// Folders left by runs that ended without closing go at start-up; those of running processes,
// of other users, links and names that are not ours stay.
TEST(TempFolder, StaleFoldersOfEndedProcessesAreRemoved) {
  namespace fs = std::filesystem;
  char pattern[] = "/tmp/varodyn-stale-XXXXXX";
  const fs::path tmp = mkdtemp(pattern);
  const pid_t child = fork();
  if (child == 0) _exit(0);
  ASSERT_GT(child, 0);
  waitpid(child, nullptr, 0);  // a process id that no longer runs
  const std::string ended = "varodyn-" + std::to_string(child) + "-";
  const std::string mine = "varodyn-" + std::to_string(getpid()) + "-";
  const fs::path elsewhere = tmp / "elsewhere";
  fs::create_directories(elsewhere / "kept");
  struct Entry {
    std::string name;
    bool removed;
  } entries[] = {
      {ended + "a1B2c3", true},
      {ended + "z9Y8x7", true},
      {mine + "a1B2c3", false},              // this process
      {"varodyn-1-a1B2c3", false},            // a process that runs
      {ended + "short", false},               // not a name mkdtemp made
      {"varodyn-x-a1B2c3", false},
      {"other-" + std::to_string(child) + "-a1B2c3", false},
  };
  for (const Entry& e : entries) {
    fs::create_directories(tmp / e.name / "snapshots");
    std::ofstream(tmp / e.name / "snapshots" / "undo1.c3d") << "x";
  }
  fs::create_directory_symlink(elsewhere, tmp / (ended + "link00"));
  std::ofstream(tmp / (ended + "file00")) << "x";
  const bool root = getuid() == 0;
  if (root) {
    fs::create_directory(tmp / (ended + "other0"));
    ASSERT_EQ(chown((tmp / (ended + "other0")).c_str(), 65534, 65534), 0);
  }

  EXPECT_EQ(platform::RemoveStaleProgramTempDirs(wxString::FromUTF8(tmp.string())), 2);
  for (const Entry& e : entries) EXPECT_EQ(fs::exists(tmp / e.name), !e.removed) << e.name;
  EXPECT_TRUE(fs::is_symlink(tmp / (ended + "link00")));
  EXPECT_TRUE(fs::exists(elsewhere / "kept"));
  EXPECT_TRUE(fs::exists(tmp / (ended + "file00")));
  if (root) {
    EXPECT_TRUE(fs::exists(tmp / (ended + "other0")));
  }
  fs::remove_all(tmp);
}

}  // namespace

