// The script objects R and MatLab over the program's bridges: R without R, MatLab on the
// stand-in engine library, and their place in the function list.
#include <gtest/gtest.h>

#include <cstdlib>
#include <iostream>
#include <sstream>

#include "JSTestSupport.h"
#include "interp/matlab/MatlabBridge.h"

namespace {

// What the bridges write to the standard output stream (the "Log" page in the program).
class CapturedOutput {
 public:
  // Declaration order matters: m_text is constructed before m_saved, so its buffer exists when
  // std::cout is switched to it. The rdbuf call returns the previous buffer, which m_saved keeps.
  CapturedOutput() : m_saved(std::cout.rdbuf(m_text.rdbuf())) {}
  // The destructor body runs before m_text is destroyed, so std::cout never points at a dead
  // buffer, even when a test leaves early through an ASSERT.
  ~CapturedOutput() { std::cout.rdbuf(m_saved); }
  std::string Text() const { return m_text.str(); }

 private:
  std::ostringstream m_text;
  std::streambuf* m_saved;
};

TEST(JSBridgeObjects, RWithoutRSaysSoAtEveryOpen) {
  ScriptFolder home;  // an R home without R's library
  setenv("R_HOME", home.Path().c_str(), 1);
  CapturedOutput output;
  // map(String) is needed because an array turned into text shows an undefined element as nothing;
  // mapped first, it reads "undefined".
  EXPECT_EQ(EvalJSSource("r = [R.GetVersion(), R.Open(), R.Open(), R.IsOpen(), R.Eval('1'),"
                         " R.Close(), R.GetVersion()].map(String)"),
            "undefined,false,false,false,false,undefined,undefined");
  // Each of the two Open calls writes this line once. IsOpen, Eval, Close and GetVersion add no
  // output, so the text is exactly two lines.
  const std::string line = "<R> Failed to find the R library : " + home.Path() + "/lib/libR.so\n";
  EXPECT_EQ(output.Text(), line + line);
  unsetenv("R_HOME");
}

TEST(JSBridgeObjects, MatLabOpensFromTheRememberedFolderAndMovesVectors) {
  CapturedOutput output;
  const std::string folder = JS_FAKE_ENGINE_FOLDER;
  // The first Open names the folder and the last one passes nothing, yet still succeeds after a
  // Close, so the folder outlives the connection.
  EXPECT_EQ(EvalJSSource("r = [MatLab.Open('" + folder +
                         "'), MatLab.IsOpen(), MatLab.Close(), MatLab.IsOpen(), MatLab.Open()]"
                         ".map(String)"),
            "true,true,undefined,false,true");
  // The bridge stays open across runs.
  EXPECT_EQ(EvalJSSource("var b = MatLab.GetVector('v');"
                         "r = [MatLab.PutVector([1.5, -2, 3], 'v'), b = MatLab.GetVector('v'),"
                         " b.length, MatLab.GetVector64('v').type(),"
                         " MatLab.GetVector64('v').get(2), MatLab.Eval('row = [7 8 9]'),"
                         " MatLab.GetVector('row'), MatLab.GetVector('none'),"
                         " MatLab.PutVector(new Float64Vector(2), 'w'), MatLab.PutVector([], 'e'),"
                         " MatLab.Eval('not a command')].map(String)"),
            "0,1.5,-2,3,3,Float64,3,true,7,undefined,0,-1,true");
  // A value that is neither array nor vector throws, unlike the call on a closed engine below,
  // which returns -1.
  EXPECT_EQ(EvalJSSource("try { MatLab.PutVector(5, 'x'); } catch (e) { r = e.message; }"),
            "not an array or vector");
  // A second Close does no harm. Once closed, reads give undefined, PutVector gives -1 and Eval
  // gives false, with no exception.
  EXPECT_EQ(EvalJSSource("r = [MatLab.Close(), MatLab.Close(), MatLab.IsOpen(),"
                         " MatLab.GetVector('v'), MatLab.GetVector64('v'),"
                         " MatLab.PutVector([1], 'v'), MatLab.Eval('row = [1]')].map(String)"),
            "undefined,undefined,false,undefined,undefined,-1,false");
  EXPECT_EQ(TheMatlabBridge().GetFolder(), folder);
  EXPECT_EQ(output.Text(), "");
}

TEST(JSBridgeObjects, RAndMatLabMethodsFollowVdsInTheFunctionList) {
  ScriptFolder folder;
  RecordingJSFrame frame;
  const std::string path = folder.Write("v.js", "Vd.GetVersion();\n");
  ASSERT_TRUE(RunJSScript(path.c_str(), true, nullptr, nullptr, nullptr, &frame));
  const wxArrayString& names = GetJSFunctionNames();
  const char* expected[] = {"ResetData", "Open",      "IsOpen",     "Close",  "GetVersion",
                            "Eval",      "Open",      "Close",      "IsOpen", "Eval",
                            "PutVector", "GetVector", "GetVector64"};
  // Open, Close, IsOpen and Eval each occur twice in the expected names, so they can't serve as an
  // anchor. The block is located by ResetData and then compared by position.
  const int at = names.Index("ResetData");
  ASSERT_NE(at, wxNOT_FOUND);
  // Stops the test before the loop could index past the end of the list.
  ASSERT_GE(names.size(), at + std::size(expected));
  for (size_t i = 0; i < std::size(expected); ++i) EXPECT_EQ(names[at + i], expected[i]) << i;
}

}  // namespace
