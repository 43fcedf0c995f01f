#include "script/ZeltBundle.h"

#include <gtest/gtest.h>

#include "script/ZeltPaths.h"
#include "ZeltTestFiles.h"

namespace {

using zelt_test::LogCapture;
using zelt_test::ReadBytes;
using zelt_test::TempDir;

const std::string kSep = "// ------------------------------------------------\n";

std::string Block(const std::string& includeLine, const std::string& body) {
  return kSep + "//  Start of : " + includeLine + "\n" + kSep + body + kSep +
         "//  End of : " + includeLine + "\n" + kSep;
}

class ZeltBundle : public ::testing::Test {
 protected:
  void SetUp() override {
    wxArrayString paths;
    paths.Add(dir.Path());
    SetZeltIncludePaths(paths);
  }
  void TearDown() override { SetZeltIncludePaths(wxArrayString()); }
  TempDir dir;
};

TEST_F(ZeltBundle, ExpandsEachFileOnceAndEndsCycles) {
  // main includes a twice; a includes b; b includes a again (the cycle) and a second header.
  const std::string main =
      dir.Write("main.zlt", "#include \"a.zlh\"\nbegin\n  #include \"a.zlh\"\nend\n");
  dir.Write("a.zlh", "a1\n#include \"b.zlh\"");
  dir.Write("b.zlh", "b1\n#INCLUDE 'a.zlh'\n\t#include \"c.zlh\"");
  dir.Write("c.zlh", "c1");
  const std::string target = dir.File("out.zlt");
  ASSERT_TRUE(MakeFull(main, target));

  const std::string c = Block("\t#include \"c.zlh\"", "c1\n");
  const std::string b = Block("#include \"b.zlh\"", "b1\n" + c);
  const std::string a = Block("#include \"a.zlh\"", "a1\n" + b);
  // The files of the bundle end with a line break, so each read ends with one empty line.
  EXPECT_EQ(ReadBytes(target), a + "begin\nend\n\n");
  EXPECT_FALSE(IsIncludeInList(dir.File("a.zlh").c_str())) << "the list is emptied afterwards";
}

TEST_F(ZeltBundle, IncludedSourceAgainIsExpandedOnceInside) {
  // The source itself is not in the list: a file it includes may pull it in once.
  const std::string a = dir.Write("a.zlt", "#include \"b.zlh\"\nA");
  dir.Write("b.zlh", "#include \"a.zlt\"\nB");
  ASSERT_TRUE(MakeFull(a, dir.File("out")));
  const std::string innerA = Block("#include \"a.zlt\"", "A\n");
  EXPECT_EQ(ReadBytes(dir.File("out")), Block("#include \"b.zlh\"", innerA + "B\n") + "A\n");
}

TEST_F(ZeltBundle, CrLfSourceBundlesAsLf) {
  const std::string lf = dir.Write("lf.zlt", "x := 1;\n#include \"h.zlh\"\ny\n");
  const std::string crlf = dir.Write("crlf.zlt", "x := 1;\r\n#include \"h.zlh\"\r\ny\r\n");
  dir.Write("h.zlh", "h\r\n");
  ASSERT_TRUE(MakeFull(lf, dir.File("lf.out")));
  ASSERT_TRUE(MakeFull(crlf, dir.File("crlf.out")));
  EXPECT_EQ(ReadBytes(dir.File("lf.out")), ReadBytes(dir.File("crlf.out")));
  EXPECT_EQ(ReadBytes(dir.File("crlf.out")).find('\r'), std::string::npos);
}

TEST_F(ZeltBundle, MissingIncludeFailsAndMarksWhereItStopped) {
  const std::string main = dir.Write("main.zlt", "one\n#include \"gone.zlh\"\ntwo\n");
  const std::string target = dir.File("out.zlt");
  LogCapture log;
  EXPECT_FALSE(MakeFull(main, target));
  const std::string missing = dir.File("gone.zlh");
  EXPECT_EQ(ReadBytes(target), "one\n" + kSep + "//  Start of : #include \"gone.zlh\"\n" + kSep +
                                   "// error on : " + missing + "\n");
  EXPECT_NE(log.All().find("Unable to find " + missing), std::string::npos) << log.All();
  EXPECT_NE(log.All().find("Error compiling : " + main), std::string::npos) << log.All();
}

TEST_F(ZeltBundle, FailedBundleLeavesAnExistingTargetAlone) {
  const std::string target = dir.Write("out.zlt", "good old bundle\n");
  LogCapture log;
  EXPECT_FALSE(MakeFull(dir.File("nope.zlt"), target));
  EXPECT_EQ(ReadBytes(target), "good old bundle\n");
  EXPECT_NE(log.All().find("Unable to find " + dir.File("nope.zlt")), std::string::npos);
}

TEST_F(ZeltBundle, UnresolvedIncludeWithoutIncludePathsIsDropped) {
  SetZeltIncludePaths(wxArrayString());
  const std::string main = dir.Write("main.zlt", "a\n#include \"nowhere.zlh\"\nb");
  LogCapture log;
  ASSERT_TRUE(MakeFull(main, dir.File("out")));
  EXPECT_EQ(ReadBytes(dir.File("out")), "a\nb\n");
  EXPECT_TRUE(log.Messages().empty());
}

TEST_F(ZeltBundle, IncludeLineRecognitionAndNames) {
  dir.Write("h.zlh", "");
  dir.Write("my h.zlh", "");
  const std::string h = dir.File("h.zlh");
  struct Case {
    std::string line;
    bool isInclude;
    std::string resolved;
  } cases[] = {
      {"#include \"h.zlh\"", true, h},
      {" \t#Include \"h.zlh\"  // trailing", true, h},
      {"#include 'h.zlh'", true, h},
      {"#include \"\"h.zlh\"", true, h},                    // leading quotes skipped
      {"#include 'my h.zlh'", true, dir.File("my h.zlh")},  // a blank inside quotes is kept
      {"#include h.zlh", true, h},                          // no quotes: runs to the line end
      {"#include  \"h.zlh\"", true, dir.File(" ")},         // two blanks: the name is a blank
      {"// #include \"h.zlh\"", false, ""},
      {"#includes \"h.zlh\"", false, ""},
      {"x #include \"h.zlh\"", false, ""},
      {"#include", true, dir.Path() + "/"},
  };
  for (const Case& c : cases) {
    std::string resolved = "unchanged";
    EXPECT_EQ(ParseIncludeLine(c.line, resolved), c.isInclude) << c.line;
    if (c.isInclude) {
      EXPECT_EQ(resolved, c.resolved) << c.line;
    }
  }
}

TEST_F(ZeltBundle, IncludeSearchTriesPathsInOrderAndBackslashNames) {
  TempDir second;
  second.Write("only2.zlh", "");
  std::filesystem::create_directory(dir.File("sub"));
  dir.Write("sub/s.zlh", "");
  wxArrayString paths;
  paths.Add(dir.Path());
  paths.Add(second.Path());
  SetZeltIncludePaths(paths);

  std::string resolved;
  ASSERT_TRUE(ParseIncludeLine("#include \"only2.zlh\"", resolved));
  EXPECT_EQ(resolved, second.File("only2.zlh"));
  ASSERT_TRUE(ParseIncludeLine("#include \"sub\\s.zlh\"", resolved));
  EXPECT_EQ(resolved, dir.File("sub/s.zlh"));
  // Not found anywhere: the candidate under the last path, which then fails as not found.
  EXPECT_EQ(FindIncludeInPaths("none.zlh"), second.File("none.zlh"));
}

}  // namespace
