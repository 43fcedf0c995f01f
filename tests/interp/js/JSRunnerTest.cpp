// Runs of small script files: results, captured errors, the error stream and the folder.
#include <gtest/gtest.h>
#include <wx/filefn.h>

#include "JSTestSupport.h"
#include "interp/js/JSErrors.h"
#include "interp/js/JSRunner.h"

namespace {

struct Entry {
  std::string function;
  int line;
};

bool RunFile(const std::string& path, RecordingJSFrame& frame) {
  return RunJSScript(path.c_str(), true, nullptr, nullptr, nullptr, &frame);
}

}  // namespace

TEST(JSRunner, CapturesUncaughtErrors) {
  struct Case {
    const char* name;
    const char* script;
    const char* message;          // the last message
    std::vector<Entry> entries;   // innermost first
    const char* errorStream;      // a text the error stream holds
  };
  const Case cases[] = {
      {"undeclared", "function g() { x = 1; }\nfunction f() { g(); }\nf();\n",
       "assignment to undeclared variable 'x'", {{"g", 1}, {"f", 2}, {"", 3}},
       "ReferenceError: assignment to undeclared variable 'x'\n\tat g ("},
      {"thrown", "var a = 1;\nthrow new RangeError('too far');\n", "too far", {{"", 2}},
       "RangeError: too far"},
      // Plain values are no Error: nothing captured, their text reported.
      {"value", "throw 42;\n", "", {}, "42\n"},
      {"overflow", "function r(n) { return r(n + 1) + 1; }\nr(0);\n", "", {},
       "Run time error : stack overflow!\n"},
      // A run continues after a caught error; the later uncaught one is the one captured.
      {"caught", "try { null.x; } catch (e) {}\nfunction h() { undefined.y; }\nh();\n", nullptr,
       {{"h", 2}, {"", 3}}, "TypeError"},
  };
  ScriptFolder folder;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RecordingJSFrame frame;
    const std::string path = folder.Write(std::string(c.name) + ".js", c.script);
    EXPECT_FALSE(RunFile(path, frame));
    if (c.message) {
      EXPECT_EQ(GetJSLastErrorMessage(), c.message);
    }
    const auto& list = GetJSErrorList();
    ASSERT_EQ(list.size(), c.entries.size());
    EXPECT_EQ(GetJSErrorCount(), int(c.entries.size()) + (list.empty() && *GetJSLastErrorMessage().c_str()));
    for (size_t i = 0; i < list.size(); ++i) {
      EXPECT_EQ(list[i].function, c.entries[i].function);
      EXPECT_EQ(list[i].line, c.entries[i].line);
      EXPECT_EQ(list[i].file, path);
      EXPECT_EQ(list[i].message, GetJSLastErrorMessage());
    }
    EXPECT_NE(frame.errors.utf8_string().find(c.errorStream), std::string::npos) << frame.errors;
  }
}

TEST(JSRunner, SyntaxErrorLeavesOnlyTheLastMessage) {
  ScriptFolder folder;
  RecordingJSFrame frame;
  const std::string path = folder.Write("bad.js", "var a = 1;\nvar b = ;\n");
  EXPECT_FALSE(RunFile(path, frame));
  EXPECT_TRUE(GetJSErrorList().empty());
  ASSERT_EQ(GetJSErrorCount(), 1);
  std::string message, file, function;
  int line = 0;
  ASSERT_TRUE(GetJSError(0, message, file, function, &line));
  EXPECT_EQ(file, path);
  EXPECT_EQ(line, 2);
  EXPECT_EQ(message, " unexpected token in expression");
  // Compiling only finds it as well.
  EXPECT_FALSE(RunJSScript(path.c_str(), false, nullptr, nullptr, nullptr, &frame));
  EXPECT_EQ(GetJSErrorCount(), 1);
}

TEST(JSRunner, StrictStateOfItsOwnPerRunAndNoPathSucceeds) {
  ScriptFolder folder;
  RecordingJSFrame frame;
  // A global of one run is gone in the next; require comes from the prelude.
  EXPECT_TRUE(RunFile(folder.Write("a.js", "var kept = 1;\nif (typeof require != 'function') throw 1;\n"), frame));
  EXPECT_FALSE(RunFile(folder.Write("b.js", "kept;\n"), frame));
  EXPECT_EQ(GetJSLastErrorMessage(), "'kept' is not defined");
  EXPECT_TRUE(RunJSScript(nullptr, true, nullptr, nullptr, nullptr, &frame));
  EXPECT_EQ(GetJSErrorCount(), 0);
  // Only compiled: the error inside is not raised.
  EXPECT_TRUE(RunJSScript(folder.Write("c.js", "undefinedName;\n").c_str(), false, nullptr,
                          nullptr, nullptr, &frame));
  // A missing file is an error of the loader.
  EXPECT_FALSE(RunFile(folder.Path() + "/missing.js", frame));
  EXPECT_GE(GetJSErrorCount(), 1);
}

TEST(JSRunner, ScriptFolderIsCurrentDuringTheRunOnly) {
  ScriptFolder folder;
  RecordingJSFrame frame;
  const wxString before = wxGetCwd();
  EXPECT_FALSE(RunFile(folder.Write("fail.js", "throw new Error('x');\n"), frame));
  EXPECT_EQ(frame.folderAtError, wxString::FromUTF8(folder.Path()));
  EXPECT_EQ(wxGetCwd(), before);
}
