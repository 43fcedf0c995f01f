// The Zelt help book against the JavaScript and C hosts: every function a JavaScript script can
// call of the host's globals and objects, and every function of "vdAPI.h", has its entry (and
// no other function has one), in the order the script panes list them, and the book's index
// leads to each.
#include <gtest/gtest.h>
#include <wx/arrstr.h>

#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "JSTestSupport.h"
#include "ZeltHelpBook.h"
#include "interp/c/CHostApi.h"
#include "interp/js/JSRunner.h"

namespace {

std::string ZeltBookFolder() {
  return zelt_help::BookFolder(VARODYN_TEST_SOURCE_DIR "/..");
}

// What a script sees, one "prefix.name" per line: the functions of the global object that the
// language itself does not define, and the methods of the host's objects and of a File, a
// vector and a Process.
const char kJSHostFunctionList[] = R"js(
r = (function () {
var standard = ['Object', 'Function', 'Array', 'Boolean', 'Number', 'String', 'RegExp', 'Date',
  'Error', 'EvalError', 'RangeError', 'ReferenceError', 'SyntaxError', 'TypeError', 'URIError',
  'parseInt', 'parseFloat', 'isNaN', 'isFinite', 'decodeURI', 'decodeURIComponent', 'encodeURI',
  'encodeURIComponent', 'escape', 'unescape', 'eval'];
var out = [];
function methods(prefix, o) {
  Object.getOwnPropertyNames(o).forEach(function (n) {
    if (typeof o[n] === 'function') out.push(prefix + n);
  });
}
Object.getOwnPropertyNames(global).forEach(function (n) {
  if (typeof global[n] === 'function' && standard.indexOf(n) < 0) out.push(n);
});
methods('Vd.', Vd);
methods('R.', R);
methods('MatLab.', MatLab);
methods('File.', new File());
methods('Vector.', new Float64Vector(1));
methods('Process.', new Process());
return out.join('\n');
})();
)js";

std::vector<std::string> HelpLines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);)
    if (!line.empty()) lines.push_back(line);
  return lines;
}

TEST(JSHelpBook, EveryHostFunctionHasItsEntry) {
  // Strict code sees no global object of its own: the test hands it over as "global".
  js_State* J = OpenJSHostState(nullptr, "test");
  js_pushglobal(J);
  js_setglobal(J, "global");
  const std::vector<std::string> functions = HelpLines(RunJSSource(J, kJSHostFunctionList));
  CloseJSHostState(J);
  ASSERT_GT(functions.size(), 150u) << (functions.empty() ? "" : functions[0]);
  const std::string page = zelt_help::ReadPage(ZeltBookFolder() + "javascript.html");
  const std::vector<std::string> anchors = zelt_help::EntryAnchors(page);
  const std::set<std::string> documented(anchors.begin(), anchors.end());
  const std::set<std::string> offered(functions.begin(), functions.end());
  for (const std::string& name : offered) EXPECT_TRUE(documented.count(name)) << name;
  // And no entry for a function the host no longer offers.
  for (const std::string& name : documented) EXPECT_TRUE(offered.count(name)) << name;
  const std::set<std::string> targets =
      zelt_help::IndexTargets(zelt_help::ReadPage(ZeltBookFolder() + "Zelt.hhk"));
  for (const std::string& name : anchors)
    EXPECT_TRUE(targets.count("javascript.html#" + name)) << name;
}

// The entries of Vd, R and MatLab come in the order of the function list a run leaves.
TEST(JSHelpBook, ObjectEntriesFollowTheFunctionList) {
  ScriptFolder folder;
  RecordingJSFrame frame;
  const std::string path = folder.Write("v.js", "Vd.GetVersion();\n");
  ASSERT_TRUE(RunJSScript(path.c_str(), true, nullptr, nullptr, nullptr, &frame));
  std::vector<std::string> listed;
  for (const wxString& name : GetJSFunctionNames()) listed.push_back(name.utf8_string());

  std::vector<std::string> documented;
  for (const std::string& anchor :
       zelt_help::EntryAnchors(zelt_help::ReadPage(ZeltBookFolder() + "javascript.html")))
    for (const char* object : {"Vd.", "R.", "MatLab."})
      if (anchor.rfind(object, 0) == 0) documented.push_back(anchor.substr(anchor.find('.') + 1));
  EXPECT_EQ(documented, listed);
}

TEST(CHelpBook, EveryFunctionOfTheHeaderHasItsEntryInItsOrder) {
  std::vector<std::string> header;
  for (const CHeaderRow& row : CHostApiRows()) header.push_back(CPrototypeName(row.prototype));
  ASSERT_EQ(header.size(), 80u);
  const std::vector<std::string> anchors =
      zelt_help::EntryAnchors(zelt_help::ReadPage(ZeltBookFolder() + "capi.html"));
  EXPECT_EQ(anchors, header);
  const std::set<std::string> targets =
      zelt_help::IndexTargets(zelt_help::ReadPage(ZeltBookFolder() + "Zelt.hhk"));
  for (const std::string& name : header) EXPECT_TRUE(targets.count("capi.html#" + name)) << name;
}

}  // namespace
