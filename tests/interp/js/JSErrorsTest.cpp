// The error store on its own: the split of a last message without entries, and its bounds.
#include <gtest/gtest.h>

#include "interp/js/JSErrors.h"

// Feeds the error store directly, without running a script, and reads the entries back. They come
// from three sources: the text of a last message, explicit additions and a captured stack trace.
// The store is shared by the whole process, so each test resets it before filling it.
TEST(JSErrors, LastMessageSplitsAtColons) {
  struct Case {
    const char* text;
    const char* file;
    int line;
    const char* message;
  };
  const Case cases[] = {
      {"/s/a.js:12: unexpected token: ';'", "/s/a.js", 12, " unexpected token"},
      {"no colon at all", "no colon at all", 0, ""},
      {"a.js:x: text", "a.js", 0, " text"},
      // A drive letter splits at its colon: the message is the line number's text.
      {"C:\\s\\a.js:3: bad", "C", 0, "3"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    ResetJSErrors();
    SetJSLastErrorMessage(c.text);
    // No entry was added, yet the count is 1: a last message alone is served as entry 0.
    EXPECT_EQ(GetJSErrorCount(), 1);
    std::string message, file, function;
    int line = -1;
    ASSERT_TRUE(GetJSError(0, message, file, function, &line));
    EXPECT_EQ(file, c.file);
    EXPECT_EQ(line, c.line);
    EXPECT_EQ(message, c.message);
    EXPECT_EQ(function, "");
    // The variables still hold entry 0 here, so the next check shows that a failed call clears
    // them too.
    EXPECT_FALSE(GetJSError(1, message, file, function, &line));
    EXPECT_TRUE(message.empty() && file.empty() && line == 0);
  }
}

TEST(JSErrors, KeepsAtMost128EntriesOfBoundedTexts) {
  ResetJSErrors();
  const std::string longName(3000, 'f');
  for (int i = 1; i <= 130; ++i) AddJSError("m", "a.js", longName.c_str(), i);
  ASSERT_EQ(GetJSErrorCount(), kJSErrorCapacity);
  // Of 130 additions the first 128 stay and the last two are dropped; older entries are not pushed
  // out.
  EXPECT_EQ(GetJSErrorList().back().line, 128);
  EXPECT_EQ(GetJSErrorList().front().function.size(), kJSErrorTextMax);
  ResetJSErrors();
  EXPECT_EQ(GetJSErrorCount(), 0);
}

TEST(JSErrors, TraceLevelsWithoutLineLeaveNoEntry) {
  ResetJSErrors();
  // The native level has no line number and is skipped. The folder name contains parentheses, so
  // the location can't simply be cut at the nearest one. The last level names no function and gets
  // an empty name.
  CaptureJSError("boom", "\n\tat native (native)\n\tat h (/x (copy)/a.js:4)\n\tat /x (copy)/a.js:9");
  const auto& list = GetJSErrorList();
  ASSERT_EQ(list.size(), 2u);
  EXPECT_EQ(list[0].function, "h");
  EXPECT_EQ(list[0].file, "/x (copy)/a.js");
  EXPECT_EQ(list[0].line, 4);
  EXPECT_EQ(list[1].function, "");
  EXPECT_EQ(list[1].file, "/x (copy)/a.js");
  EXPECT_EQ(list[1].line, 9);
  EXPECT_EQ(GetJSLastErrorMessage(), "boom");
}
