// Where the sources of a C script come from, and files that cannot be read.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "CTestSupport.h"
#include "interp/c/CPlatform.h"
#include "interp/c/CRunner.h"

// Library and include folders for one test; the lists are emptied again after it.
class CFolderLists : public ::testing::Test {
 protected:
  // "work" goes into neither list, so a file there is found by its own path alone. The library
  // folders are listed as lib1 then lib2, an order the tests below depend on.
  CFolderLists() {
    for (const char* sub : {"lib1", "lib2", "inc", "work"}) mkdir((folder.Path() + "/" + sub).c_str(), 0700);
    SetCLibPaths({folder.Path() + "/lib1", folder.Path() + "/lib2"});
    SetCIncludePaths({folder.Path() + "/inc"});
  }
  // The lists are set through free functions and belong to no fixture object, so without this
  // later tests would still search the folders of this one.
  ~CFolderLists() override {
    SetCLibPaths({});
    SetCIncludePaths({});
  }
  ScriptFolder folder;
};

TEST_F(CFolderLists, NameMissingHereIsReadFromALibraryFolderBeforeAnIncludeFolder) {
  folder.Write("lib2/found.c", "int main(void) { return 12; }\n");
  folder.Write("inc/found.c", "int main(void) { return 13; }\n");
  folder.Write("inc/only.c", "int main(void) { return 14; }\n");
  // work/found.c does not exist yet, so the bare name is searched for: lib1 lacks it, and lib2
  // answers with 12 before inc can give 13.
  EXPECT_EQ(PicocRunFile((folder.Path() + "/work/found.c").c_str(), kTestStack, 1), 12);
  EXPECT_EQ(PicocRunFile("sub/found.c", kTestStack, 1), 12);  // folders of the name are dropped
  EXPECT_EQ(PicocRunFile("only.c", kTestStack, 1), 14);
  // A file that exists under its own name wins.
  const std::string here = folder.Write("work/found.c", "int main(void) { return 11; }\n");
  // The same path as in the first run, which gave 12 while the file was missing.
  EXPECT_EQ(PicocRunFile(here.c_str(), kTestStack, 1), 11);
  // Found nowhere: the error names the bare file name that was looked up last.
  EXPECT_EQ(PicocRunFile((folder.Path() + "/work/gone.c").c_str(), kTestStack, 1), 1);
  // CSourceFiles below sets no folder lists, and there the message keeps the whole path.
  EXPECT_EQ(ReadRecord().message, "<stat> can't read file gone.c\n");
}

TEST_F(CFolderLists, LibraryThenIncludeFoldersServeIncludes) {
  folder.Write("lib1/twice.h", "#define TWICE(x) (2 * (x))\n");
  folder.Write("inc/twice.h", "#define TWICE(x) (3 * (x))\n");
  folder.Write("inc/plus.h", "#define PLUS(x) ((x) + 1)\n");
  const std::string path =
      folder.Write("work/main.c", "#include \"twice.h\"\n#include <plus.h>\nint main(void) { return PLUS(TWICE(5)); }\n");
  // TWICE from lib1 makes 10 and PLUS makes 11; the copy in inc would have given 3 * 5 + 1 = 16.
  EXPECT_EQ(PicocRunFile(path.c_str(), kTestStack, 1), 11);
}

TEST_F(CFolderLists, ResolveTakesTheFirstFolderThatHasTheFile) {
  folder.Write("lib2/x.h", "\n");
  folder.Write("inc/x.h", "\n");
  EXPECT_EQ(ResolveCIncludePath("x.h", GetCLibPaths()), folder.Path() + "/lib2/x.h");
  // The order of the list passed in decides, not that of the global lists, and a folder already
  // ending in a slash gets no second one.
  EXPECT_EQ(ResolveCIncludePath("x.h", {folder.Path() + "/inc/", folder.Path() + "/lib2"}),
            folder.Path() + "/inc/x.h");
  // A name found nowhere comes back unchanged, not as an empty string.
  EXPECT_EQ(ResolveCIncludePath("none.h", GetCLibPaths()), "none.h");
}

TEST(CSourceFiles, CommandLineFirstLineIsBlankedAndLinesKeepTheirNumbers) {
  ScriptFolder folder;
  const std::string path = folder.Write("tool.c", "#!/usr/bin/tcc -run\nint main(void) {\n  return q;\n}\n");
  std::string text, message;
  ASSERT_TRUE(ReadCSourceFile(path, &text, &message));
  EXPECT_EQ(text, std::string(19, ' ') + "\nint main(void) {\n  return q;\n}\n");
  ConsoleCapture console;
  EXPECT_EQ(PicocRunFile(path.c_str(), kTestStack, 1), 1);
  EXPECT_EQ(ReadRecord().line, 3);
  EXPECT_EQ(ReadRecord().message, "'q' undeclared\n");

  // Without a line end, blanking has to stop at the end of the text.
  const std::string bare = folder.Write("bare.c", "#!");
  ASSERT_TRUE(ReadCSourceFile(bare, &text, &message));
  EXPECT_EQ(text, "  ");
}

TEST(CSourceFiles, UnreadableFilesEndTheRunWithTheirName) {
  ScriptFolder folder;
  const std::string empty = folder.Write("empty.c", "");
  // The length is given because a plain literal would end at the null byte: 29 characters of
  // source, the null and the x make 31.
  const std::string binary = folder.Write("binary.c", std::string("int main(void) { return 0; }\n\0x", 31));
  struct Case {
    std::string name, console, message;
  } cases[] = {
      {empty, "<byte> can't read file " + empty + "\n", "can't read file " + empty + "\n"},
      {folder.Path() + "/sub/gone.c", "", "<stat> can't read file " + folder.Path() + "/sub/gone.c\n"},
      {folder.Path(), "", "<stat> can't read file " + folder.Path() + "\n"},  // a folder
      {binary, "", "not a text file: " + binary + "\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ConsoleCapture console;
    EXPECT_EQ(PicocRunFile(c.name.c_str(), kTestStack, 1), 1);
    // Only the empty file prints a line of its own, whose "<byte>" mark is missing from the
    // record.
    EXPECT_EQ(console.Text(), c.console + "\nProgram exits with return value =  1\n");
    const RecordCopy r = ReadRecord();
    EXPECT_EQ(r.message, c.message);
    // Reading fails before there is a position to report, so the name is found in the message
    // alone.
    EXPECT_EQ(r.file, "");
    EXPECT_EQ(r.line, 0);
  }
}
