/*
 * Checks a list that keeps marks as text of the form "name,file,line" next to plain strings, and
 * finds, lists and deletes them by position, by name or by file and line. Positions count from 0
 * and a failed search gives -1. Names and files are compared without regard to case, and the
 * copying calls are given a buffer size they must respect.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "script/tree/MarkList.h"

namespace {

// Marks 0, 2 and 3 belong to one file spelled in two ways, and mark 1 to another, so searches must
// ignore case and still tell the files apart.
TMarkList ThreeMarks() {
  TMarkList list;
  list.AddItem("main", "/s/A.zlt", 3);
  list.AddItem("fact", "/s/b.zlt", 10);
  list.AddItem("Sum", "/s/a.zlt", 12);
  list.AddItem("other", "/s/a.zlt", 20);
  return list;
}

}  // namespace

TEST(MarkList, AddItemBuildsMarksAndSkipsIncompleteOnes) {
  TMarkList list;
  list.AddItem("f", "x.zlt", 7);
  list.AddItem(nullptr, "x.zlt", 1);
  list.AddItem("g", nullptr, 1);
  list.AddItem("h", "x.zlt", 0);  // a function declared ahead and never defined
  // Only the first call leaves an entry: a missing name, a missing file or a line of 0 makes the
  // call do nothing.
  ASSERT_EQ(list.GetCount(), 1);
  char text[32];
  ASSERT_TRUE(list.GetItem(text, sizeof text, 0));
  EXPECT_STREQ(text, "f,x.zlt,7");
}

TEST(MarkList, GetItemInfoSplitsMarksAndPlainEntries) {
  TMarkList list;
  list.AddItem("fact", "/s/b.zlt", -4);
  list.AddString("plain");
  list.AddString("two,parts");
  list.AddString("n,f,abc,9");
  char name[16], file[16];
  // A negative line is stored and returned unchanged. The result -1 is also the answer for an
  // entry with fewer than three parts and for a position outside the list, while a third part that
  // is not a number gives 0.
  EXPECT_EQ(list.GetItemInfo(name, file, sizeof name, 0), -4);
  EXPECT_STREQ(name, "fact");
  EXPECT_STREQ(file, "/s/b.zlt");
  EXPECT_EQ(list.GetItemInfo(name, file, sizeof name, 1), -1);
  EXPECT_STREQ(name, "plain");
  EXPECT_EQ(list.GetItemInfo(name, file, sizeof name, 2), -1);
  EXPECT_EQ(list.GetItemInfo(name, file, sizeof name, 3), 0);  // not a number
  EXPECT_STREQ(file, "f");
  EXPECT_EQ(list.GetItemInfo(name, file, sizeof name, 4), -1);
  EXPECT_EQ(list.GetItemInfo(name, file, sizeof name, -1), -1);
}

TEST(MarkList, FindsMarksByFileAndLineIgnoringCaseOfTheFile) {
  TMarkList list = ThreeMarks();
  EXPECT_EQ(list.GetItemNum("/S/a.ZLT", 12), 2);
  EXPECT_EQ(list.GetItemNum("/s/a.zlt", 3), 0);
  EXPECT_EQ(list.GetItemNum("/s/a.zlt", 10), -1);  // line of another file
  EXPECT_EQ(list.GetItemNum("/s/a.zlt", 0), -1);
  EXPECT_EQ(list.GetItemNum(nullptr, 3), -1);
  EXPECT_EQ(TMarkList().GetItemNum("/s/a.zlt", 3), -1);
  EXPECT_TRUE(list.IsItem("/s/B.zlt", 10));

  // Removing mark 1 moves the later ones down. Once the first entry is deleted too, "Sum" has gone
  // from position 2 to 0, which the last check confirms.
  list.DeleteItem("/s/b.zlt", 10);
  EXPECT_FALSE(list.IsItem("/s/b.zlt", 10));
  EXPECT_EQ(list.GetCount(), 3);
  list.DeleteItem(7);  // outside: nothing
  list.DeleteItem(-1);
  list.DeleteItem(0);
  EXPECT_EQ(list.GetCount(), 2);
  EXPECT_EQ(list.IsInList("sum"), 0);
}

TEST(MarkList, GetLinesStopsAtCapacity) {
  TMarkList list = ThreeMarks();
  int lines[3] = {0, 0, -7};
  EXPECT_EQ(list.GetLines("/s/a.zlt", lines, 2), 2);
  EXPECT_EQ(lines[0], 3);
  EXPECT_EQ(lines[1], 12);
  EXPECT_EQ(lines[2], -7);  // untouched
  EXPECT_EQ(list.GetLines("/s/a.zlt", lines, 3), 3);
  EXPECT_EQ(lines[2], 20);
  EXPECT_EQ(list.GetLines(nullptr, lines, 3), 0);
  EXPECT_EQ(list.GetLines("none", lines, 3), 0);
}

TEST(MarkList, GetLineGivesFileAndLine) {
  TMarkList list = ThreeMarks();
  list.AddString("plain");
  char file[64];
  int line = -1;
  ASSERT_TRUE(list.GetLine(file, &line, 1));
  EXPECT_STREQ(file, "/s/b.zlt");
  EXPECT_EQ(line, 10);
  // A plain entry has no file or line, yet the call succeeds and gives an empty file and 0. False
  // is kept for a null pointer or a position outside the list, such as 5 with five entries.
  ASSERT_TRUE(list.GetLine(file, &line, 4));
  EXPECT_STREQ(file, "");
  EXPECT_EQ(line, 0);
  EXPECT_FALSE(list.GetLine(nullptr, &line, 0));
  EXPECT_FALSE(list.GetLine(file, nullptr, 0));
  EXPECT_FALSE(list.GetLine(file, &line, 5));
}

TEST(MarkList, NamesAreFoundAndKeptOnceIgnoringCase) {
  TMarkList list = ThreeMarks();
  EXPECT_EQ(list.IsInList("FACT"), 1);
  EXPECT_EQ(list.IsInList("fac"), -1);
  EXPECT_EQ(list.IsInList(nullptr), -1);

  list.Clear();
  list.AddVariable("Alpha");
  // Dropped as a repeat, and the spelling added first stays, as the text read back below shows.
  list.AddVariable("ALPHA");
  list.AddVariable("beta");
  list.AddVariable(nullptr);
  EXPECT_EQ(list.GetCount(), 2);
  EXPECT_EQ(list.isVariable("alpha"), 0);
  EXPECT_EQ(list.isVariable("gamma"), -1);
  list.DeleteVariable("BETA");
  list.DeleteVariable("gamma");
  EXPECT_EQ(list.GetCount(), 1);
  char text[16];
  ASSERT_TRUE(list.GetVariable(0, text, sizeof text));
  EXPECT_STREQ(text, "Alpha");
  EXPECT_FALSE(list.GetVariable(1, text));
  EXPECT_FALSE(list.GetVariable(0, nullptr));
}

// Entries longer than the caller's buffer are shortened, never written past it.
TEST(MarkList, CopiesNeverOverrunTheBuffer) {
  TMarkList list;
  const std::string longName(300, 'n');
  list.AddItem(longName.c_str(), "file.zlt", 4);
  char buffer[16];
  std::memset(buffer, '#', sizeof buffer);
  // The size passed is 8 although the buffer has 16 bytes: seven letters and the terminator fill
  // positions 0 to 7, and the "#" at 8 must survive.
  ASSERT_TRUE(list.GetItem(buffer, 8, 0));
  EXPECT_STREQ(buffer, "nnnnnnn");
  EXPECT_EQ(buffer[8], '#');

  char name[8], file[8];
  // The line is taken from the full entry, so 4 comes back even though the name of 300 letters is
  // cut to seven.
  EXPECT_EQ(list.GetItemInfo(name, file, sizeof name, 0), 4);
  EXPECT_STREQ(name, "nnnnnnn");
  EXPECT_STREQ(file, "file.zl");
  int line = 0;
  EXPECT_TRUE(list.GetLine(file, &line, 0, sizeof file));
  EXPECT_EQ(line, 4);
  EXPECT_FALSE(list.GetItem(buffer, 0, 0));
}
