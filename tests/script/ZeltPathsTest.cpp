/*
 * Checks the engine's path settings, the defaults InitZeltPath adds to them, and the list of files
 * already included. The result of InitZeltPath depends on what was set before it: a program path
 * or include list already there is kept, while the extension list gets a default folder added when
 * it is not empty. Each test therefore makes its settings first and then calls it.
 */
#include "script/files/ZeltPaths.h"

#include <gtest/gtest.h>

namespace {

// The settings are process-wide: every test starts from the state of a freshly loaded engine.
class ZeltPaths : public ::testing::Test {
 protected:
  void SetUp() override {
    SetZeltPrgmPath(wxString());
    SetZeltSourcePath(wxString());
    SetZeltIncludePaths(wxArrayString());
    SetZeltExtensionPaths(wxArrayString());
    InitIncludeList();
  }
  // Clears again afterwards, so that other tests in the same program do not inherit these paths.
  void TearDown() override { SetUp(); }
};

wxArrayString Paths(std::initializer_list<const char*> items) {
  wxArrayString out;
  for (const char* item : items) out.Add(item);
  return out;
}

TEST_F(ZeltPaths, InitFillsDefaultsOnlyWhereNothingIsSet) {
  InitZeltPath("/opt/vd");
  EXPECT_EQ(GetZeltPrgmPath(), "/opt/vd");
  EXPECT_EQ(GetZeltIncludePaths(), Paths({"/opt/vd/include"}));
  EXPECT_TRUE(GetZeltExtensionPaths().empty()) << "an empty extension list stays empty";

  // The first call has filled the program path and the include list, so this one finds both set
  // and changes neither.
  InitZeltPath("/other");
  EXPECT_EQ(GetZeltPrgmPath(), "/opt/vd");
  EXPECT_EQ(GetZeltIncludePaths(), Paths({"/opt/vd/include"}));
}

TEST_F(ZeltPaths, InitAppendsExtensionDefaultAfterTheHostsFolders) {
  SetZeltExtensionPaths(Paths({"/home/u/ext"}));
  SetZeltIncludePaths(Paths({"/home/u/inc"}));
  InitZeltPath("/opt/vd");
  // The two lists differ: the host's extension folders are kept and the default joins them at the
  // end, while a host's include list gets no default.
  EXPECT_EQ(GetZeltExtensionPaths(), Paths({"/home/u/ext", "/opt/vd/extension/Zelt"}));
  EXPECT_EQ(GetZeltIncludePaths(), Paths({"/home/u/inc"}));
}

TEST_F(ZeltPaths, SettersReplaceAndKeepPathsAsGiven) {
  SetZeltIncludePaths(Paths({"a/", "b\\"}));
  SetZeltIncludePaths(Paths({"c/", "d"}));
  EXPECT_EQ(GetZeltIncludePaths(), Paths({"c/", "d"}));
  SetZeltIncludePaths(wxArrayString());
  EXPECT_TRUE(GetZeltIncludePaths().empty());

  SetZeltSourcePath("scripts/");
  // The folder need not exist, and the slash at the end stays.
  SetZeltPrgmPath("no/such/folder/");
  EXPECT_EQ(GetZeltSourcePath(), "scripts/");
  EXPECT_EQ(GetZeltPrgmPath(), "no/such/folder/");
}

TEST_F(ZeltPaths, IncludeListIgnoresCaseAndEmptiesOnInitAndClose) {
  AddIncludeInList("/inc/Lib.zlh");
  EXPECT_TRUE(IsIncludeInList("/INC/lib.ZLH"));
  EXPECT_FALSE(IsIncludeInList("/inc/lib2.zlh"));
  InitIncludeList();
  EXPECT_FALSE(IsIncludeInList("/inc/Lib.zlh"));
  // The list was just emptied, so it needs an entry again to show that closing drops it.
  AddIncludeInList("x");
  CloseIncludeList();
  EXPECT_FALSE(IsIncludeInList("x"));
}

}  // namespace
