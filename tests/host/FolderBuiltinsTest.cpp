// The folder built-ins that need no window: the program's well-known folders, the current
// folder, file tests and folder listings.
#include <gtest/gtest.h>
#include <unistd.h>
#include <wx/filefn.h>
#include <wx/dir.h>
#include <wx/filename.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "CoreBuiltinsSupport.h"
#include "FileBuiltinsSupport.h"
#include "host/FolderWalk.h"
#include "script/files/ZeltPaths.h"

using namespace host_test;
using namespace core_test;
using namespace files_test;

namespace {

namespace fs = std::filesystem;

// Checks the folder built-ins against a temporary folder made for each test, and the C++ walk
// behind the listings directly. Touch fills the folder, a script probes the built-ins with
// absolute paths into it, and the probed values are compared once the run is over. The current
// folder and the engine's source path belong to the whole process, so they are saved before a
// change and put back afterwards.
class Folders : public CoreTest {
 protected:
  void SetUp() override {
    char folder[] = "/tmp/host-folders-XXXXXX";
    dir = mkdtemp(folder);
    previous = wxGetCwd();
  }
  void TearDown() override {
    // Leaves the temporary folder before it is deleted; otherwise a test that moved into it would
    // leave the process in a folder that is gone.
    wxSetWorkingDirectory(previous);
    fs::remove_all(dir);
    CoreTest::TearDown();
  }
  void Touch(const fs::path& relative) {
    // A plain name such as a.c3d has the test folder itself as parent, which exists already; that
    // is no error here.
    fs::create_directories((dir / relative).parent_path());
    // The unnamed stream closes at the end of the statement, so the file is complete on disk when
    // Touch returns.
    std::ofstream(dir / relative) << "x";
  }

  fs::path dir;
  wxString previous;
};

}  // namespace

TEST_F(Folders, WellKnownFoldersAndTheCurrentOne) {
  const std::string sub = (dir / "sub").string();
  fs::create_directory(sub);
  const ScriptRun run = RunMain(
      "probe(GetWindowsDirectory()); probe(GetOsDirectory()); probe(GetProgDirectory());\n"
      "probe(GetTempDirectory());\n"
      "SetCurrentDirectory('" +
      sub +
      "'); probe(GetCurrentDirectory());\n"
      "SetCurrentDirectory('" +
      sub + "/missing'); probe(GetCurrentDirectory());");
  ASSERT_FALSE(run.runTimeError) << run.errors;
  ASSERT_EQ(Probed().size(), 6u);
  EXPECT_EQ(Text(*Probed()[0]), "/");
  EXPECT_EQ(Text(*Probed()[1]), "/");
  const std::string prog = Text(*Probed()[2]);
  EXPECT_FALSE(prog.empty());
  EXPECT_EQ(prog.back(), '/');  // also when the host was started without a program folder
  EXPECT_EQ(Text(*Probed()[3]), wxFileName::GetTempDir().utf8_string());
  EXPECT_EQ(Text(*Probed()[4]), sub);
  EXPECT_EQ(Text(*Probed()[5]), sub);  // a failed change leaves it, silently
  EXPECT_EQ(run.errors, "");
}

TEST_F(Folders, TheSourceFolderIsTheEnginesUnchanged) {
  const wxString kept = GetZeltSourcePath();
  // Nothing from the run with the empty path is checked; the single value probed below is the
  // second run's.
  SetZeltSourcePath(wxString());
  ScriptRun run = RunMain("probe(GetSourceDirectory());");
  SetZeltSourcePath("/scripts/here");
  run = RunMain("probe(GetSourceDirectory());");
  SetZeltSourcePath(kept);
  ASSERT_EQ(Probed().size(), 1u);
  // Comes back exactly as set, with no slash added, unlike the program folder above.
  EXPECT_EQ(Text(*Probed()[0]), "/scripts/here");
}

TEST_F(Folders, FileExistsOnlyForFilesThatAreNoFolders) {
  Touch("a.c3d");
  // The second path does exist, but as a folder, so it answers 0 just like the missing one.
  const ScriptRun run =
      RunMain("probe(FileExists('" + (dir / "a.c3d").string() + "'));" + "probe(FileExists('" +
              dir.string() + "'));" + "probe(FileExists('" + (dir / "none").string() + "'));");
  ASSERT_FALSE(run.runTimeError) << run.errors;
  ASSERT_EQ(Probed().size(), 3u);
  EXPECT_EQ(Probed()[0]->value(), 1);
  EXPECT_EQ(Probed()[1]->value(), 0);
  EXPECT_EQ(Probed()[2]->value(), 0);
}

TEST_F(Folders, ListingsDescendOnlyWithTheBoolTrueAndFollowNoLinks) {
  Touch("a.c3d");
  Touch("b.txt");
  Touch("s/c.c3d");
  Touch("s/t/d.C3D");
  Touch(".hidden.c3d");
  fs::create_directory_symlink(dir, dir / "s" / "loop");  // leads back up: must not be followed
  const std::string d = "'" + dir.string() + "'";
  const ScriptRun run =
      RunMain("probe(GetDirectoryList(" + d + ", '*.c3d', TRUE)); probe(GetDirectoryList(" + d +
              ", '*.c3d', 1));\n"
              "probe(GetDirectoryList(" +
              d + ", '', NIL)); probe(GetDirectoryList('" + dir.string() + "/none', '*', TRUE));");
  ASSERT_FALSE(run.runTimeError) << run.errors;
  ASSERT_EQ(Probed().size(), 4u);
  const std::string root = dir.string() + "/";
  // With TRUE the walk reaches s/t too, but d.C3D is left out because the pattern matches case,
  // and .hidden.c3d because it is hidden.
  EXPECT_EQ(Sorted(*Probed()[0]), (std::vector<std::string>{root + "a.c3d", root + "s/c.c3d"}));
  // The integer 1 does not count as TRUE, so s/c.c3d is missing.
  EXPECT_EQ(Sorted(*Probed()[1]), (std::vector<std::string>{root + "a.c3d"}));
  // NIL does not descend either; both visible files of the top folder are listed, whatever their
  // extension.
  EXPECT_EQ(Sorted(*Probed()[2]), (std::vector<std::string>{root + "a.c3d", root + "b.txt"}));
  EXPECT_TRUE(Sorted(*Probed()[3]).empty());
  EXPECT_EQ(run.errors, "");
}

TEST_F(Folders, PathsOfAnotherTypeAreRefused) {
  // A wrong type is refused as first or second argument; the third is not checked this way, as the
  // listing test passes 1 and NIL there. The variable x is declared for the calls that return a
  // value.
  for (const char* call :
       {"SetCurrentDirectory(1)", "x := FileExists(NIL)", "x := GetDirectoryList('.', 1, TRUE)",
        "x := GetDirectoryList(1, '*', TRUE)"}) {
    const ScriptRun run = RunMain(std::string("VAR x; ") + call + "; PRINT 'after';");
    EXPECT_TRUE(run.runTimeError) << call;
    EXPECT_NE(run.errors.find("Wrong type or number of argument"), std::string::npos) << call;
    EXPECT_EQ(run.out.find("after"), std::string::npos) << call;
  }
}

// The walk behind the folder listings of all three languages: the files wxDir lists, in its
// order, until the stop test says stop.
TEST_F(Folders, AFolderWalkListsAsWxDirAndEndsWhenStopped) {
  for (const char* name : {"a.txt", "b.c3d", "sub/c.txt", "sub/deeper/d.txt", "sub/e.txt"}) Touch(name);
  wxArrayString expected, walked;
  // wxDIR_DIRS makes wxDir descend, so four .txt files are expected, two of them directly in sub
  // and one in sub/deeper. The arrays are compared unsorted, so the order counts.
  wxDir::GetAllFiles(dir.string(), &expected, "*.txt", wxDIR_FILES | wxDIR_DIRS);
  EXPECT_TRUE(WalkFolderFiles(dir.string(), "*.txt", wxDIR_FILES | wxDIR_DIRS, walked, [] { return false; }));
  EXPECT_EQ(walked, expected);
  int asked = 0;
  wxArrayString stopped;
  // The third question answers stop. The false result tells a stopped walk from a finished one.
  EXPECT_FALSE(WalkFolderFiles(dir.string(), "*", wxDIR_FILES | wxDIR_DIRS, stopped, [&] { return ++asked == 3; }));
  EXPECT_EQ(asked, 3);  // never asked again once it said stop
  EXPECT_LT(stopped.size(), 3u);
  wxArrayString none;
  // A missing folder counts as a finished walk with no files, not as a stopped one.
  EXPECT_TRUE(WalkFolderFiles((dir / "missing").string(), "*", wxDIR_FILES, none, nullptr));
  EXPECT_TRUE(none.empty());
}
