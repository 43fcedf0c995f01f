// The program's own temporary folder: private to its user, holds the temporary files, and goes
// as a whole.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <wx/filefn.h>
#include <wx/filename.h>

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

}  // namespace
