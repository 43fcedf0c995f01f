// The user's folders and the search folders of the three scripting languages.
#include <sys/stat.h>
#include <unistd.h>
#include <wx/stdpaths.h>

#include "AppTestSupport.h"
#include "script/files/ZeltPaths.h"

namespace apptest {
namespace {

namespace fs = std::filesystem;

// Builds the frame with different install folders and checks which folders it makes, with which
// permissions, and in which order its search lists hold them. What a test needs in the install
// folder is put there before MakeFrame, since folders and lists are complete once the frame is
// built. Mode gives a folder's permission bits, or -1 when stat fails, which matches no expected
// mode. Lists are compared as vectors of strings, so order and duplicates count. The last test
// calls AddSearchDir directly, without a frame.
int Mode(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 ? static_cast<int>(st.st_mode & 0777) : -1;
}

std::string UserFolder() {
  return wxStandardPaths::Get().GetDocumentsDir().utf8_string() + "/Varodyn";
}

TEST_F(FrameTest, UserFolderHoldsThePrivateExtensionTreeAndTheSharedPlugInTree) {
  MakeFrame();
  const std::string user = UserFolder();
  EXPECT_EQ(frame->m_userDir.utf8_string(), user);
  // rfind with position 0 looks at the start only, so the result is 0 if the path begins with the
  // test's home and npos if not.
  EXPECT_EQ(user.rfind(TestHome(), 0), 0u) << "the user folder lies in the test's home";
  EXPECT_EQ(frame->m_renderDir.utf8_string(), user + "/render");
  EXPECT_EQ(frame->m_pipelineDir.utf8_string(), user + "/PipeLines");
  EXPECT_EQ(frame->m_installDir.utf8_string(), install);
  EXPECT_EQ(frame->m_cStackSize, 512);

  // The extension folders hold libraries loaded at start-up: nobody else may plant one there.
  for (const char* sub : {"extension", "extension/Zelt", "extension/PICOC", "extension/JS",
                          "extension/Zelt/x64", "extension/Zelt/include", "extension/PICOC/x64",
                          "extension/PICOC/Libs", "extension/PICOC/include", "extension/PICOC/doc",
                          "extension/JS/x64", "extension/JS/Libs", "extension/JS/doc"})
    EXPECT_EQ(Mode(user + "/" + sub), 0700) << sub;
  // The modes are compared exactly: 0755 lets others read and enter, while 0700 above shuts them
  // out. The empty entry is the user folder itself.
  for (const char* sub :
       {"", "/PlugIns", "/PlugIns/Zelt", "/PlugIns/PICOC", "/PlugIns/JS", "/render", "/PipeLines"})
    EXPECT_EQ(Mode(user + sub), 0755) << sub;
}

// An install folder that holds the parents of its search folders: its entries are made and
// listed after the user's, except in the documentation lists, which put it first.
TEST_F(FrameTest, ListsHoldTheUserFolderFirstAndTheDocumentationListsTheInstallFolderFirst) {
  // Only the parents are made here. The frame adds the last folder itself, such as bin below
  // extension/Zelt; without the parent the install folder's entry would be left out.
  for (const char* sub : {"PlugIns", "extension/Zelt", "extension/PICOC", "extension/JS"})
    fs::create_directories(install + "/" + sub);
  MakeFrame();
  const std::string u = UserFolder() + "/";
  const std::string i = install + "/";
  struct Case {
    const char* name;
    // Refers to the frame's own array, so the table is built after MakeFrame and used while the
    // frame lives.
    const wxArrayString& list;
    std::vector<std::string> expected;
  } cases[] = {
      {"zelt plug-ins", frame->m_zeltPlugInDirs, {u + "PlugIns/Zelt", i + "PlugIns/Zelt"}},
      {"zelt extensions",
       frame->m_zeltExtensionDirs,
       {u + "extension/Zelt/x64", i + "extension/Zelt/bin"}},
      {"zelt includes",
       frame->m_zeltIncludeDirs,
       {u + "extension/Zelt/include", i + "extension/Zelt/include"}},
      {"c plug-ins", frame->m_cPlugInDirs, {u + "PlugIns/PICOC", i + "PlugIns/PICOC"}},
      {"c extensions",
       frame->m_cExtensionDirs,
       {u + "extension/PICOC/x64", i + "extension/PICOC/bin"}},
      {"c libraries",
       frame->m_cLibraryDirs,
       {u + "extension/PICOC/Libs", i + "extension/PICOC/Libs"}},
      {"c includes",
       frame->m_cIncludeDirs,
       {u + "extension/PICOC/include", i + "extension/PICOC/include"}},
      {"c docs", frame->m_cDocDirs, {i + "extension/PICOC/doc", u + "extension/PICOC/doc"}},
      {"js plug-ins", frame->m_jsPlugInDirs, {u + "PlugIns/JS", i + "PlugIns/JS"}},
      {"js extensions", frame->m_jsExtensionDirs, {u + "extension/JS/x64", i + "extension/JS/bin"}},
      {"js libraries", frame->m_jsLibraryDirs, {u + "extension/JS/Libs", i + "extension/JS/Libs"}},
      {"js docs", frame->m_jsDocDirs, {i + "extension/JS/doc", u + "extension/JS/doc"}},
  };
  for (const Case& c : cases) EXPECT_EQ(Strings(c.list), c.expected) << c.name;

  // The engine searches the same folders, and the script host's start adds the install
  // folder's own extension folder after them.
  EXPECT_EQ(GetZeltPrgmPath().utf8_string(), install);
  EXPECT_EQ(Strings(GetZeltIncludePaths()), Strings(frame->m_zeltIncludeDirs));
  // Three entries are expected: the user's extension/Zelt/x64, the install folder's
  // extension/Zelt/bin, then its extension/Zelt.
  std::vector<std::string> extensions = Strings(frame->m_zeltExtensionDirs);
  extensions.push_back(install + "/extension/Zelt");
  EXPECT_EQ(Strings(GetZeltExtensionPaths()), extensions);
}

TEST_F(FrameTest, InstallFolderWithoutParentsOrMissingAddsNothing) {
  // First an install folder that is there but empty, then one that does not exist. Either way the
  // lists checked here hold the user's entry alone.
  for (const std::string& folder : {install, scratch + "/absent"}) {
    SCOPED_TRACE(folder);
    ApplicationInstallDir() = folder;
    MakeFrame();
    EXPECT_EQ(Strings(frame->m_zeltPlugInDirs),
              std::vector<std::string>{UserFolder() + "/PlugIns/Zelt"});
    EXPECT_EQ(Strings(frame->m_cDocDirs),
              std::vector<std::string>{UserFolder() + "/extension/PICOC/doc"});
    EXPECT_EQ(Strings(frame->m_jsExtensionDirs),
              std::vector<std::string>{UserFolder() + "/extension/JS/x64"});
    DestroyFrame();
  }
  EXPECT_FALSE(fs::exists(scratch + "/absent"));
  EXPECT_TRUE(fs::is_empty(install));
}

TEST_F(FrameTest, ReadOnlyInstallFolderAddsNothing) {
  if (geteuid() == 0) GTEST_SKIP() << "root writes into read-only folders";
  for (const char* sub : {"PlugIns", "extension/Zelt", "extension/PICOC", "extension/JS"})
    fs::create_directories(install + "/" + sub);
  // Mode 0500: the folders can be listed and entered, but nothing can be made in them, so bin, doc
  // and Libs cannot be added below.
  for (const char* sub : {"PlugIns", "extension/Zelt", "extension/PICOC", "extension/JS"})
    fs::permissions(install + "/" + sub, fs::perms::owner_read | fs::perms::owner_exec,
                    fs::perm_options::replace);
  MakeFrame();
  EXPECT_EQ(frame->m_zeltPlugInDirs.GetCount(), 1u);
  EXPECT_EQ(frame->m_cDocDirs.GetCount(), 1u);
  EXPECT_EQ(frame->m_jsLibraryDirs.GetCount(), 1u);
  // The counts above are EXPECTs, so a wrong one still lets the test get here and give the folders
  // their write permission back.
  for (const char* sub : {"PlugIns", "extension/Zelt", "extension/PICOC", "extension/JS"})
    fs::permissions(install + "/" + sub, fs::perms::owner_all, fs::perm_options::replace);
}

TEST_F(FrameTest, EmptyInstallFolderFallsBackToTheWorkingFolder) {
  ApplicationInstallDir().clear();
  MakeFrame();
  EXPECT_EQ(frame->m_installDir, wxGetCwd());
}

// Four calls, one rule each: a missing last folder is made and listed; if its parent is missing
// too, nothing is made or listed; with a null list the folder is made but not listed; a folder
// already there is listed again, so duplicates stay.
TEST(AddSearchDir, MakesOnlyTheLastFolderAndListsWhatExists) {
  // mkdtemp writes the name it chose over the X's, so it needs an array it may change, not a
  // string literal.
  char templ[] = "/tmp/varodyn-search-XXXXXX";
  ASSERT_TRUE(mkdtemp(templ));
  const std::string base = templ;
  wxArrayString list;
  MyFrame::AddSearchDir(base, "made", &list);
  MyFrame::AddSearchDir(base, "no/parent", &list);
  MyFrame::AddSearchDir(base, "unlisted", nullptr);
  MyFrame::AddSearchDir(base, "made", &list);
  EXPECT_EQ(Strings(list), (std::vector<std::string>{base + "/made", base + "/made"}));
  EXPECT_TRUE(fs::is_directory(base + "/unlisted"));
  EXPECT_FALSE(fs::exists(base + "/no"));
  EXPECT_EQ(Mode(base + "/made"), 0755);
  fs::remove_all(base);
}

}  // namespace
}  // namespace apptest
