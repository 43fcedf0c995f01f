// The global functions of scripts: console output, the modal questions, load and require, and
// the lookup of script files in the library folders.
#include <gtest/gtest.h>
#include <wx/defs.h>
#include <wx/filefn.h>

#include <algorithm>

#include "JSTestSupport.h"
#include "interp/js/JSErrors.h"
#include "interp/js/JSGlobals.h"
#include "interp/js/JSGuard.h"
#include "interp/js/JSPrompts.h"
#include "interp/js/JSRunner.h"

namespace {

// Runs small scripts through RunJSScript and compares what they leave behind: the text and scroll
// count in a recording frame, the questions asked, the error list and the path a lookup gives.
// Script files are written into a temporary folder that goes away with the test. The prompts, the
// library folders, the last error and the working directory outlive a single run, so a test that
// replaces a prompt or changes the directory puts the old one back, and one that looks up library
// files first makes a run that sets them.
bool RunScript(const std::string& path, JSFrame* frame, const wxArrayString* libraries = nullptr) {
  return RunJSScript(path.c_str(), true, libraries, nullptr, nullptr, frame);
}

// Replaces the modal questions for one test and puts the real ones back.
class PromptAnswers {
 public:
  // Copies of the current questions are kept, so assigning through the references later does not
  // touch them. The destructor also restores them when a test returns early, which matters because
  // the replacements capture that test's locals by reference.
  PromptAnswers() : m_message(JSMessagePrompt()), m_text(JSTextPrompt()) {}
  ~PromptAnswers() {
    JSMessagePrompt() = m_message;
    JSTextPrompt() = m_text;
  }

 private:
  JSMessageQuestion m_message;
  JSTextQuestion m_text;
};

}  // namespace

TEST(JSGlobals, OutputGoesToTheConsoleAndScrollsIt) {
  struct Case {
    const char* script;
    const char* console;
    int scrolls;  // one per output call, also when it appends nothing
  };
  // Arguments are joined without a separator, and print and writeln add a newline where write does
  // not. In the third case three calls give "x\n", "y2.5" and "undefined\n", hence three scrolls.
  const Case cases[] = {
      {"print('a', 1, true);", "a1true\n", 1},
      {"write();", "", 1},
      // print declares one argument: the interpreter passes undefined for a missing one.
      {"writeln('x'); write('y', 2.5); print();", "x\ny2.5undefined\n", 3},
      {"print(undefined, null, {toString: function () { return 'o'; }});", "undefinednullo\n", 1},
      // Outside the basic plane the interpreter hands over surrogates: joined, none lost.
      {"write('\\uD83D\\uDE00 \\u00e9 \\uD800!');", "\U0001F600 \u00e9 \uFFFD!", 1},
  };
  ScriptFolder folder;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.script);
    // Console text and scroll count only grow in a frame, so each case needs a fresh one.
    RecordingJSFrame frame;
    EXPECT_TRUE(RunScript(folder.Write("out.js", c.script), &frame)) << frame.errors;
    EXPECT_EQ(frame.console, wxString::FromUTF8(c.console));
    EXPECT_EQ(frame.scrolls, c.scrolls);
  }
}

TEST(JSGlobals, OutputWithoutConsoleGoesToTheStandardOutput) {
  ScriptFolder folder;
  const std::string path = folder.Write("out.js", "print('a', 1); write('b'); writeln();");
  testing::internal::CaptureStdout();
  // The result is kept and checked only after the capture has ended; a failure reported earlier
  // would land in the captured text.
  const bool ok = RunScript(path, nullptr);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "a1\nb\n");
  EXPECT_TRUE(ok);
}

// Output is a check point: a Stop asked for while the console shows a line ends the run there.
TEST(JSGlobals, OutputIsACheckPointOfTheRun) {
  struct StoppingFrame : RecordingJSFrame {
    void WriteJSConsole(const wxString& text) override {
      // The line is recorded before the stop is requested, so the expected console still holds
      // "stop".
      RecordingJSFrame::WriteJSConsole(text);
      if (text == "stop\n") RequestJSStop();
    }
  } frame;
  ScriptFolder folder;
  const std::string path = folder.Write("stop.js", "print('go'); print('stop'); print('after');");
  EXPECT_FALSE(RunScript(path, &frame));
  EXPECT_EQ(frame.console, "go\nstop\n");
  EXPECT_EQ(GetJSLastErrorMessage(), "Script stopped by the user");
}

TEST(JSGlobals, QuestionsGoThroughTheReplaceablePrompts) {
  PromptAnswers restore;
  std::vector<std::string> asked;
  // Taken from the front, one per message question: alert gets wxOK, the first confirm wxYES
  // (true), the second wxNO (false). A fourth question would read an empty vector.
  std::vector<int> answers = {wxOK, wxYES, wxNO};
  JSMessagePrompt() = [&](const wxString& text, const wxString& caption, long style) {
    asked.push_back((caption + "|" + text).utf8_string());
    // The caption tells a confirm from an alert, whose caption is "Vd JavaScript".
    if (caption == "Varodyn") {
      // Comparing with the whole mask demands every one of its bits; a plain truth test would pass
      // with just one.
      EXPECT_EQ(style & (wxYES_NO | wxICON_QUESTION), wxYES_NO | wxICON_QUESTION);
    } else {
      EXPECT_TRUE(style & wxOK);
    }
    const int answer = answers.front();
    answers.erase(answers.begin());
    return answer;
  };
  JSTextPrompt() = [&](const wxString& message, const wxString& caption, const wxString& value) {
    asked.push_back((caption + "|" + message + "|" + value).utf8_string());
    // The default text picks the answer: 'def' comes back as "def!", and 5000 characters show that
    // a long answer is not cut. The script compares it with 5001 empty elements joined by 'z',
    // which gives 5000 of them.
    return value == "long" ? wxString(5000, 'z') : value + "!";
  };
  ScriptFolder folder;
  RecordingJSFrame frame;
  const std::string path =
      folder.Write("ask.js",
                   "var a = alert('hi');\nvar yes = confirm('sure?'), no = confirm('really?');\n"
                   "var p = prompt('name', 'def'), q = prompt('x'), r = prompt('big', 'long');\n"
                   "write(a, ',', yes, ',', no, ',', p, ',', q, ',', r.length, ',', r === "
                   "Array(5001).join('z'));\n");
  EXPECT_TRUE(RunScript(path, &frame)) << frame.errors;
  EXPECT_EQ(frame.console, "undefined,true,false,def!,undefined!,5000,true");
  const std::vector<std::string> expected = {"Vd JavaScript|hi",    "Varodyn|sure?",
                                             "Varodyn|really?",     "Varodyn|name|def",
                                             "Varodyn|x|undefined", "Varodyn|big|long"};
  EXPECT_EQ(asked, expected);
}

TEST(JSGlobals, LoadRunsAFileOncePerRunAndSurvivesItsErrors) {
  ScriptFolder folder;
  // Counts its own executions in a global: the first sets 1, a second in the same state would make
  // it 2.
  folder.Write("lib.js", "var loads = (typeof loads === 'number' ? loads : 0) + 1;\n");
  folder.Write("throws.js", "function thrower() { throw new Error('inner'); }\nthrower();\n");
  RecordingJSFrame frame;
  const std::string path = folder.Write(
      "main.js",
      "var r = [load('lib.js'), load('lib.js'), load('missing.js'), load('throws.js')];\n"
      "write(r.join(','), ';', loads, ';', typeof thrower);\n");
  EXPECT_TRUE(RunScript(path, &frame)) << frame.errors;
  // join writes undefined as an empty text, hence the gap for the second load. The final
  // "function" shows that declarations of a file that threw remain.
  EXPECT_EQ(frame.console, "true,,false,false;1;function");
  // The loaded file's error was captured and reported; the caller went on.
  EXPECT_EQ(GetJSLastErrorMessage(), "inner");
  const auto& entries = GetJSErrorList();
  EXPECT_TRUE(std::any_of(entries.begin(), entries.end(), [](const JSErrorEntry& e) {
    return e.function == "thrower" && e.line == 1;
  }));
  EXPECT_NE(frame.errors.Find("inner"), wxNOT_FOUND);
  EXPECT_NE(frame.errors.Find("missing.js"), wxNOT_FOUND);
  // A new run runs the file again.
  frame.console.clear();
  // The count is 1 again, not 2: neither the globals nor the record of loaded files carries over.
  EXPECT_TRUE(RunScript(path, &frame));
  EXPECT_EQ(frame.console, "true,,false,false;1;function");
}

TEST(JSGlobals, LoadOfAnAlreadyRunFileYieldsUndefined) {
  ScriptFolder folder;
  folder.Write("lib.js", "var x = 1;\n");
  RecordingJSFrame frame;
  // Compared with undefined directly, since join would show null the same way.
  EXPECT_TRUE(RunScript(
      folder.Write("main.js", "load('lib.js'); write(load('lib.js') === undefined);"), &frame));
  EXPECT_EQ(frame.console, "true");
}

TEST(JSGlobals, RequireRunsAModuleOnceAndMakesItsFunctionsGlobal) {
  ScriptFolder folder;
  folder.Write("util.js",
               "function twice(x) { return 2 * x; }\n"
               "var utilRuns = (typeof utilRuns === 'number' ? utilRuns : 0) + 1;\n");
  RecordingJSFrame frame;
  const std::string path =
      folder.Write("main.js",
                   "var a = require('util');\nvar b = require('util');\n"
                   "write(a === b, ',', utilRuns, ',', twice(4), ',', Object.keys(a).length);\n");
  EXPECT_TRUE(RunScript(path, &frame)) << frame.errors;
  // Both calls give the same object, the module ran once, and twice(4) is 8 through the global
  // function. The object itself has no enumerable properties.
  EXPECT_EQ(frame.console, "true,1,8,0");
}

TEST(JSGlobals, FindJSScriptPrefersTheNameThenTheLibraryFoldersInOrder) {
  ScriptFolder folder;
  folder.Write("util.js", "");
  // The folders must exist before the files are written, as an output stream creates no
  // directories.
  wxMkdir(wxString::FromUTF8(folder.Path() + "/lib1"));
  wxMkdir(wxString::FromUTF8(folder.Path() + "/lib2"));
  for (const char* name : {"lib1/util.js", "lib1/both.js", "lib2/both.js", "lib2/other.js"})
    folder.Write(name, "");
  const std::string lib1 = folder.Path() + "/lib1", lib2 = folder.Path() + "/lib2";
  wxArrayString libraries;
  libraries.Add(wxString::FromUTF8(lib1));
  libraries.Add(wxString::FromUTF8(lib2));
  struct Case {
    const char* name;
    std::string found;
  };
  const Case cases[] = {
      {"util.js", "util.js"},                   // beside the script wins
      {"both.js", lib1 + "/both.js"},           // the first folder that holds it
      {"nosuch/other.js", lib2 + "/other.js"},  // by its file part
      {"none.js", "none.js"},                   // not found: the name itself
  };
  // A run leaves its library folders set; the script's folder is current during a run.
  RecordingJSFrame frame;
  // Without a path no script file runs; the call is there to set the library folders, and the
  // lookups below depend on it.
  ASSERT_TRUE(RunJSScript(nullptr, true, &libraries, nullptr, nullptr, &frame));
  const wxString saved = wxGetCwd();
  // The bare name "util.js" is found relative to the current directory, so the test takes the
  // place of a run here.
  wxSetWorkingDirectory(wxString::FromUTF8(folder.Path()));
  for (const Case& c : cases) EXPECT_EQ(FindJSScript(c.name), c.found) << c.name;
  wxSetWorkingDirectory(saved);

  // load takes the same way.
  folder.Write("lib2/other.js", "var fromLib2 = true;\n");
  const std::string path = folder.Write("main.js", "load('nosuch/other.js'); write(fromLib2);");
  EXPECT_TRUE(RunScript(path, &frame, &libraries)) << frame.errors;
  EXPECT_EQ(frame.console, "true");
}
