/*
 * Runs MakeFull on small script trees written to a scratch folder and compares the bundle byte for
 * byte with text put together by hand. The fixture makes that folder the single include path, so
 * an include name in a script leads to a file the test wrote. Expected bundles are composed with
 * Block, which wraps a body in the start and end banners and nests as the includes do. The last
 * two tests leave bundling aside and check how an include line is recognised and turned into a
 * path.
 */
#include "script/files/ZeltBundle.h"

#include <gtest/gtest.h>

#include "script/files/ZeltPaths.h"
#include "ScriptTestSupport.h"

namespace {

using zelt_test::LogCapture;
using zelt_test::ReadBytes;
using zelt_test::TempDir;

std::string Joined(const std::vector<std::string>& lines) {
  std::string all;
  for (const std::string& line : lines) all += line + "\n";
  return all;
}

const std::string kSep = "// ------------------------------------------------\n";

// The banners repeat the include line as the script has it, leading tab included. The body must
// end with its own line break, because the closing separator follows it directly.
std::string Block(const std::string& includeLine, const std::string& body) {
  return kSep + "//  Start of : " + includeLine + "\n" + kSep + body + kSep +
         "//  End of : " + includeLine + "\n" + kSep;
}

class ZeltBundle : public ::testing::Test {
 protected:
  // dir is a member, so it is constructed before SetUp runs and its path can be used here.
  void SetUp() override {
    wxArrayString paths;
    paths.Add(dir.path());
    SetZeltIncludePaths(paths);
  }
  void TearDown() override { SetZeltIncludePaths(wxArrayString()); }
  TempDir dir;
};

TEST_F(ZeltBundle, ExpandsEachFileOnceAndEndsCycles) {
  // main includes a twice; a includes b; b includes a again (the cycle) and a second header.
  const std::string main =
      dir.File("main.zlt", "#include \"a.zlh\"\nbegin\n  #include \"a.zlh\"\nend\n");
  dir.File("a.zlh", "a1\n#include \"b.zlh\"");
  // The cycle is spelled in upper case with single quotes. If that form were not recognised as an
  // include of a.zlh, the line would turn up in the bundle as text.
  dir.File("b.zlh", "b1\n#INCLUDE 'a.zlh'\n\t#include \"c.zlh\"");
  dir.File("c.zlh", "c1");
  const std::string target = dir.Path("out.zlt");
  ASSERT_TRUE(MakeFull(main, target));

  // Built from the inside out: c sits in b, and b in a. A repeated include leaves nothing behind,
  // not even a banner, so b goes straight from "b1" to the block of c, and "begin" is followed
  // directly by "end".
  const std::string c = Block("\t#include \"c.zlh\"", "c1\n");
  const std::string b = Block("#include \"b.zlh\"", "b1\n" + c);
  const std::string a = Block("#include \"a.zlh\"", "a1\n" + b);
  // The files of the bundle end with a line break, so each read ends with one empty line.
  EXPECT_EQ(ReadBytes(target), a + "begin\nend\n\n");
  EXPECT_FALSE(IsIncludeInList(dir.Path("a.zlh").c_str())) << "the list is emptied afterwards";
}

TEST_F(ZeltBundle, IncludedSourceAgainIsExpandedOnceInside) {
  // The source itself is not in the list: a file it includes may pull it in once.
  const std::string a = dir.File("a.zlt", "#include \"b.zlh\"\nA");
  dir.File("b.zlh", "#include \"a.zlt\"\nB");
  ASSERT_TRUE(MakeFull(a, dir.Path("out")));
  // The inner copy of a.zlt is down to "A": b.zlh is already listed when its include is met again,
  // so that line vanishes. After the inner copy come the "B" of b.zlh and the "A" of the outer
  // source.
  const std::string innerA = Block("#include \"a.zlt\"", "A\n");
  EXPECT_EQ(ReadBytes(dir.Path("out")), Block("#include \"b.zlh\"", innerA + "B\n") + "A\n");
}

TEST_F(ZeltBundle, CrLfSourceBundlesAsLf) {
  const std::string lf = dir.File("lf.zlt", "x := 1;\n#include \"h.zlh\"\ny\n");
  const std::string crlf = dir.File("crlf.zlt", "x := 1;\r\n#include \"h.zlh\"\r\ny\r\n");
  dir.File("h.zlh", "h\r\n");
  ASSERT_TRUE(MakeFull(lf, dir.Path("lf.out")));
  // This run has to expand h.zlh again. An entry left in the include list by the run before would
  // drop the header here and make the two bundles differ.
  ASSERT_TRUE(MakeFull(crlf, dir.Path("crlf.out")));
  EXPECT_EQ(ReadBytes(dir.Path("lf.out")), ReadBytes(dir.Path("crlf.out")));
  // Comparing the bundles is not enough: both include h.zlh, which has CR LF itself, so a carriage
  // return kept from it would be in both.
  EXPECT_EQ(ReadBytes(dir.Path("crlf.out")).find('\r'), std::string::npos);
}

TEST_F(ZeltBundle, MissingIncludeFailsAndMarksWhereItStopped) {
  const std::string main = dir.File("main.zlt", "one\n#include \"gone.zlh\"\ntwo\n");
  const std::string target = dir.Path("out.zlt");
  LogCapture log;
  EXPECT_FALSE(MakeFull(main, target));
  const std::string missing = dir.Path("gone.zlh");
  // The failure comes midway, so the target keeps what was written before it: "one", the opening
  // banner and the error line. There is no closing banner and no "two".
  EXPECT_EQ(ReadBytes(target), "one\n" + kSep + "//  Start of : #include \"gone.zlh\"\n" + kSep +
                                   "// error on : " + missing + "\n");
  EXPECT_NE(Joined(log.errors).find("Unable to find " + missing), std::string::npos)
      << Joined(log.errors);
  EXPECT_NE(Joined(log.errors).find("Error compiling : " + main), std::string::npos)
      << Joined(log.errors);
}

TEST_F(ZeltBundle, FailedBundleLeavesAnExistingTargetAlone) {
  const std::string target = dir.File("out.zlt", "good old bundle\n");
  LogCapture log;
  // Here the source itself is absent, and the run fails before it replaces the target. A missing
  // include is met later and leaves a partial bundle instead.
  EXPECT_FALSE(MakeFull(dir.Path("nope.zlt"), target));
  EXPECT_EQ(ReadBytes(target), "good old bundle\n");
  EXPECT_NE(Joined(log.errors).find("Unable to find " + dir.Path("nope.zlt")),
            std::string::npos);
}

TEST_F(ZeltBundle, UnresolvedIncludeWithoutIncludePathsIsDropped) {
  // Without a path there is no folder to form a candidate in, so the line is dropped and the
  // bundle succeeds. With one path set, the same line would name a file that is not there and fail
  // the run.
  SetZeltIncludePaths(wxArrayString());
  const std::string main = dir.File("main.zlt", "a\n#include \"nowhere.zlh\"\nb");
  LogCapture log;
  ASSERT_TRUE(MakeFull(main, dir.Path("out")));
  EXPECT_EQ(ReadBytes(dir.Path("out")), "a\nb\n");
  EXPECT_TRUE(log.errors.empty());
}

TEST_F(ZeltBundle, IncludeLineRecognitionAndNames) {
  dir.File("h.zlh", "");
  dir.File("my h.zlh", "");
  const std::string h = dir.Path("h.zlh");
  struct Case {
    std::string line;
    bool isInclude;
    std::string resolved;
  } cases[] = {
      {"#include \"h.zlh\"", true, h},
      {" \t#Include \"h.zlh\"  // trailing", true, h},
      {"#include 'h.zlh'", true, h},
      {"#include \"\"h.zlh\"", true, h},                       // leading quotes skipped
      {"#include 'my h.zlh'", true, dir.Path("my h.zlh")},  // a blank inside quotes is kept
      {"#include h.zlh", true, h},                             // no quotes: runs to the line end
      {"#include  \"h.zlh\"", true, dir.Path(" ")},         // two blanks: the name is a blank
      {"// #include \"h.zlh\"", false, ""},
      {"#includes \"h.zlh\"", false, ""},
      {"x #include \"h.zlh\"", false, ""},
      {"#include", true, dir.path() + "/"},
  };
  for (const Case& c : cases) {
    // No case expects this value, so an accepted line whose path was never filled in shows up as a
    // mismatch.
    std::string resolved = "unchanged";
    EXPECT_EQ(ParseIncludeLine(c.line, resolved), c.isInclude) << c.line;
    if (c.isInclude) {
      EXPECT_EQ(resolved, c.resolved) << c.line;
    }
  }
}

TEST_F(ZeltBundle, IncludeSearchTriesPathsInOrderAndBackslashNames) {
  TempDir second;
  second.File("only2.zlh", "");
  std::filesystem::create_directory(dir.Path("sub"));
  dir.File("sub/s.zlh", "");
  wxArrayString paths;
  paths.Add(dir.path());
  paths.Add(second.path());
  // Replaces the single path of SetUp. The order counts: only2.zlh is not in the first folder, so
  // the search has to go on to the second.
  SetZeltIncludePaths(paths);

  std::string resolved;
  ASSERT_TRUE(ParseIncludeLine("#include \"only2.zlh\"", resolved));
  EXPECT_EQ(resolved, second.Path("only2.zlh"));
  // The script text holds one backslash, which becomes a slash in the result. The file has to be
  // really found under the first path, since the fallback would give a path under second.
  ASSERT_TRUE(ParseIncludeLine("#include \"sub\\s.zlh\"", resolved));
  EXPECT_EQ(resolved, dir.Path("sub/s.zlh"));
  // Not found anywhere: the candidate under the last path, which then fails as not found.
  EXPECT_EQ(FindIncludeInPaths("none.zlh"), second.Path("none.zlh"));
}

}  // namespace
