// The compile check: nothing runs, syntax errors of the file and its modules are captured, and
// the function list holds the named top-level functions and the prototype assignments.
#include <gtest/gtest.h>

#include "JSTestSupport.h"
#include "interp/js/JSErrors.h"
#include "interp/js/JSRunner.h"

namespace {

// Compiles small scripts with RunJSScript's second argument false and compares the resulting
// function list as a whole, order included. An entry reads name, parameter count, file and line,
// separated by commas. Each test writes its scripts to a temporary folder, passes the main one to
// CheckFile and turns the list into plain strings with ListEntries. Failures are looked up in two
// places: the recording frame and the last error message of the error store.
std::vector<std::string> ListEntries(const wxArrayString& list) {
  std::vector<std::string> entries;
  for (const wxString& entry : list) entries.push_back(entry.utf8_string());
  return entries;
}

bool CheckFile(const std::string& path, wxArrayString& list, RecordingJSFrame& frame) {
  return RunJSScript(path.c_str(), false, nullptr, nullptr, &list, &frame);
}

}  // namespace

TEST(JSCheck, ListsTopLevelFunctionsAndPrototypesWithoutRunning) {
  ScriptFolder folder;
  // The script is full of text that looks like functions: a brace in a string, declarations inside
  // a string, a line comment, a block comment and a regular expression, and functions nested in
  // others. The list must hold none of them. The throw at the end would make a real run fail, so
  // success shows that only compilation took place.
  const std::string path = folder.Write("shapes.js",
                                        "print('ran');\n"
                                        "var unit = 1;\n"
                                        "function area(w, h) {\n"
                                        "  function inner(a) { var s = '}'; return a; }\n"
                                        "  return inner(w) * h;\n"
                                        "}\n"
                                        "function Shape() { var f = function nested() {}; }\n"
                                        "var s = \"function fake(a) {}\"; // function c1() {}\n"
                                        "/* function c2(x) {\n} */\n"
                                        "Shape.prototype.draw = function () {\n"
                                        "  return /function re(x) {/.test('');\n"
                                        "};\n"
                                        "throw new Error('would fail at run time');\n");
  RecordingJSFrame frame;
  wxArrayString list;
  EXPECT_TRUE(CheckFile(path, list, frame)) << frame.errors;
  // The first script line prints, so an empty console is further proof that nothing ran.
  EXPECT_TRUE(frame.console.empty());
  const std::vector<std::string> expected = {
      "area,2," + path + ",3", "Shape.draw,0," + path + ",11", "Shape,0," + path + ",7"};
  EXPECT_EQ(ListEntries(list), expected);
}

TEST(JSCheck, EntriesOfSmallFiles) {
  struct Case {
    const char* name;
    const char* script;
    std::vector<std::string> entries;  // "F" stands for the file
  };
  const Case cases[] = {
      {"anonymous only gives its prototypes",
       "X.prototype.go = function (a) {\n};\n",
       {"X.go,0,F,1"}},
      {"no function gives nothing", "X.prototype.go = Math.max;\nvar a = 1;\n", {}},
      {"named expression", "var f = 1,\n  g = function named(a, b, c) {};\n", {"named,3,F,2"}},
      // The interpreter compiles the declarations before the expressions.
      {"declarations first",
       "var g = function gx() {};\nfunction d(a) {}\n",
       {"d,1,F,2", "gx,0,F,1"}},
      {"statement after a line end", "var a = 1\nfunction d() {}\n", {"d,0,F,2"}},
      {"division is no regular expression",
       "var a = 4 / 2, b = a / 1;\nfunction d() {}\n",
       {"d,0,F,2"}},
      {"one-line prototype",
       "function A() {}\nA.prototype.f = function () { return this.w; };\n",
       {"A,0,F,1", "A.f,0,F,2"}},
  };
  ScriptFolder folder;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The same file is rewritten for each case, while the frame and list are new, so no entry
    // carries over from the case before.
    const std::string path = folder.Write("case.js", c.script);
    RecordingJSFrame frame;
    wxArrayString list;
    EXPECT_TRUE(CheckFile(path, list, frame)) << frame.errors;
    std::vector<std::string> expected;
    // The entry is taken by value because replace edits it in place. "X.go,0,F,1" becomes
    // "X.go,0,<path>,1". An entry without ",F," would make replace throw, since find then returns
    // npos.
    for (std::string entry : c.entries)
      expected.push_back(entry.replace(entry.find(",F,"), 3, "," + path + ","));
    EXPECT_EQ(ListEntries(list), expected);
  }
}

TEST(JSCheck, RequiredModulesAreCompiledLastDiscoveredFirst) {
  ScriptFolder folder;
  folder.Write("modA.js", "var b = require('modB');\nfunction fa(x) {}\n");
  folder.Write("modB.js", "function fb(x, y) {}\n");
  folder.Write("c.js", "function fc() {}\n");  // named by a line too short to count
  const std::string path =
      folder.Write("main.js", "var a = require('modA');\nrequire('c')\nfunction fm() {}\n");
  RecordingJSFrame frame;
  wxArrayString list;
  EXPECT_TRUE(CheckFile(path, list, frame)) << frame.errors;
  // main requires modA, which requires modB, so modB's function comes first and main's own last.
  // Modules appear under their bare file name, the main script under its full path. There is no
  // entry for fc.
  const std::vector<std::string> expected = {"fb,2,modB.js,1", "fa,1,modA.js,2",
                                             "fm,0," + path + ",3"};
  EXPECT_EQ(ListEntries(list), expected);
}

TEST(JSCheck, ASyntaxErrorInAModuleFailsQuietlyWithItsMessage) {
  ScriptFolder folder;
  folder.Write("modA.js", "var b = require('modB');\nfunction fa(x) {}\n");
  folder.Write("modB.js", "function fb(x, y) {\n  return x +;\n}\n");
  const std::string path = folder.Write("main.js", "var a = require('modA');\nfunction fm() {}\n");
  RecordingJSFrame frame;
  wxArrayString list;
  EXPECT_FALSE(CheckFile(path, list, frame));
  // One broken module empties the whole result: fa and fm are not listed either, although their
  // own files are correct.
  EXPECT_TRUE(list.empty());
  // rfind with position 0 can match only at the start, so this tests a prefix. The error is placed
  // in the module, at the line holding "x +;", and not in main.js.
  EXPECT_EQ(GetJSLastErrorMessage().rfind("modB.js:2:", 0), 0u) << GetJSLastErrorMessage();
  // The message goes to the error store alone; the frame is told nothing.
  EXPECT_TRUE(frame.errors.empty());

  // A file that can't be opened also fails the check, and its message replaces the syntax error
  // stored before.
  EXPECT_FALSE(CheckFile(folder.Path() + "/nosuch.js", list, frame));
  EXPECT_NE(GetJSLastErrorMessage().find("cannot open file"), std::string::npos);
}
