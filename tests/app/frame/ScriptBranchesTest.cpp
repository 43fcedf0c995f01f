// C and JavaScript scripts in the frame: run with Ctrl+F9 (6824) and checked with F9 (6822) from
// editor pages, their errors as rows at the top of the Errors list, the refresh after a clean
// run, and the C project list with its ".cmk" file.
#include <wx/aui/auibook.h>
#include <wx/dataview.h>
#include <wx/listctrl.h>
#include <wx/textctrl.h>

#include <climits>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "ExtensionTestSupport.h"
#include "FramePlotsSupport.h"
#include "app/StandIns.h"
#include "app/frame/CommandIds.h"
#include "C3DFile/DataFile.h"
#include "app/panes/ErrorList.h"
#include "canvas/MotionView.h"
#include "interp/c/CPlatform.h"
#include "interp/c/StubCEngine.h"
#include "interp/js/JSErrors.h"
#include "shape/trial/ShapeC3D.h"

namespace apptest {
namespace {

class ScriptBranches : public FramePlots {
 protected:
  std::string Write(const std::string& name, const std::string& text) {
    const std::string path = scratch + "/" + name;
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream(path, std::ios::binary) << text;
    return path;
  }
  static std::string Read(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  static bool Exists(const std::string& path) { return std::filesystem::exists(path); }
  static std::filesystem::path PublishedSample() {
    return std::filesystem::path(VARODYN_SHARED_DATA) / "c3d" / "sample01" / "Eb015pi.c3d";
  }
  // A copy of the published sample in the scratch folder (tests without the data folder skip).
  std::string Sample() {
    const std::string path = scratch + "/Eb015pi.c3d";
    if (!Exists(path)) std::filesystem::copy_file(PublishedSample(), path);
    return path;
  }
  // Opens the file in an editor page (selected) and runs or checks it from the menu.
  wxSTEditorSafe* Open(const std::string& path) {
    EXPECT_TRUE(frame->OpenFile(path, 0)) << path;
    return frame->GetSelectedEditor();
  }
  std::string Log() const { return frame->m_logText->GetValue().utf8_string(); }
  std::string Selected() const {
    wxAuiNotebook* messages = frame->m_messageBook;
    return messages->GetPageText(messages->GetSelection()).utf8_string();
  }
  int Rows() const { return frame->m_errorList->GetItemCount(); }
  std::vector<std::string> Row(long row) const {
    std::vector<std::string> cells;
    for (int column = 0; column < 4; ++column)
      cells.push_back(frame->m_errorList->GetItemText(row, column).utf8_string());
    return cells;
  }
  static bool Marked(wxSTEditorSafe* editor, int line0) {
    return (editor->MarkerGet(line0) & (1 << wxSTEditorSafe::kMarkerError)) != 0;
  }
  void SetProject(const std::vector<std::string>& files) {
    frame->m_cProject.Clear();
    for (const std::string& file : files) frame->m_cProject.Add(wxString::FromUTF8(file));
  }
  std::vector<std::string> Project() const { return Strings(frame->m_cProject); }
};

constexpr const char* kCleanC =
    "#include <stdio.h>\nint main() { printf(\"c ran\\n\"); return 0; }\n";
constexpr const char* kSyntaxC = "int main() {\n  int x = 1 2;\n  return 0;\n}\n";
constexpr const char* kThreeC = "int main() { return 3; }\n";

TEST_F(ScriptBranches, CScriptsRunFromTheEditorAndFailuresAreRowsAtTheTop) {
  // Clean: what printf writes reaches the Log, no row.
  Open(Write("clean.c", kCleanC));
  Command(kIdRunScript);
  EXPECT_EQ(Log(), "c ran\n");
  EXPECT_EQ(Rows(), 0);
  EXPECT_EQ(Selected(), "Log");

  // A syntax error on line 2: one Error row naming the file, "line:column", marked.
  const std::string syntax = Write("syntax.c", kSyntaxC);
  wxSTEditorSafe* editor = Open(syntax);
  Command(kIdRunScript);
  ASSERT_EQ(Rows(), 1);
  const std::vector<std::string> row = Row(0);
  EXPECT_EQ(row[0], "Error");
  EXPECT_EQ(row[1], syntax);
  EXPECT_EQ(row[2].rfind("2:", 0), 0u) << row[2];
  EXPECT_FALSE(row[3].empty());
  EXPECT_EQ(row[3].find('\n'), std::string::npos);
  EXPECT_EQ(Selected(), "Errors");
  EXPECT_TRUE(Marked(editor, 1));

  // main returning 3 fails without an error record: a row naming the script and no line, above
  // the earlier one (the runner does not clear the list; the menu command does, so this runs
  // directly).
  const std::string three = Write("three.c", kThreeC);
  EXPECT_FALSE(frame->RunScript(three, false));
  ASSERT_EQ(Rows(), 2);
  EXPECT_EQ(Row(0), (std::vector<std::string>{"Error", three, "", ""}));
  EXPECT_EQ(Row(1), row);
}

// A rebuilt trial object forgets which marker the view follows: the sign of a refresh.
TEST_F(ScriptBranches, OnlyACleanCRunRefreshesTheTrial) {
  if (!Exists(PublishedSample())) GTEST_SKIP() << "no sample data in " << VARODYN_SHARED_DATA;
  myGLCanvas* canvas = AddBoundCanvas(Sample());
  shapeC3D* motion = MyFrame::GetMotion(canvas);
  motion->followMarker = 2;
  EXPECT_FALSE(frame->RunScript(Write("fails.c", kThreeC), false));
  EXPECT_EQ(motion->followMarker, 2);
  EXPECT_FALSE(frame->RunScript(Write("broken.c", kSyntaxC), false));
  EXPECT_EQ(motion->followMarker, 2);
  EXPECT_TRUE(frame->RunScript(Write("clean.c", kCleanC), false));
  EXPECT_EQ(motion->followMarker, -1);
  EXPECT_EQ(canvas->GetUndoLabel(), "Run Script <clean>");
}

TEST_F(ScriptBranches, JavaScriptErrorsAreListedInCaptureOrderAboveEarlierRows) {
  Open(Write("hello.js", "print('js ran');\n"));
  Command(kIdRunScript);
  EXPECT_EQ(Log(), "js ran\n");
  EXPECT_EQ(Rows(), 0);

  // A thrown error two calls deep: one row per level of its trace, innermost first.
  frame->AppendErrorRow("Warning", 1, "old.zlt", "7", "an earlier run", false);
  const std::string deep =
      Write("deep.js",
            "function inner() {\n  throw new Error('deep');\n}\nfunction outer() {\n"
            "  inner();\n}\nouter();\n");
  EXPECT_FALSE(frame->RunScript(deep, false));
  const int n = GetJSErrorCount();
  ASSERT_GE(n, 2);
  ASSERT_EQ(Rows(), n + 1);
  for (int i = 0; i < n; ++i) {
    std::string message, file, function;
    int line = 0;
    ASSERT_TRUE(GetJSError(i, message, file, function, &line));
    EXPECT_EQ(Row(i), (std::vector<std::string>{"Error", file, std::to_string(line), message}));
  }
  EXPECT_EQ(Row(0)[1], deep);
  EXPECT_EQ(Row(0)[2], "2");
  EXPECT_EQ(Row(n)[3], "an earlier run");
  EXPECT_EQ(Selected(), "Errors");

  // A syntax error on line 2 is listed like any other error, and marked.
  const std::string syntax = Write("syntax.js", "var a = 1;\nvar = ;\n");
  wxSTEditorSafe* editor = Open(syntax);
  Command(kIdRunScript);
  ASSERT_EQ(Rows(), 1);
  EXPECT_EQ(Row(0)[0], "Error");
  EXPECT_EQ(Row(0)[1], syntax);
  EXPECT_EQ(Row(0)[2], "2");
  EXPECT_TRUE(Marked(editor, 1));
}

// While a script runs, a data file it opens keeps the Log in front (the time line would hide
// what the script prints).
TEST_F(ScriptBranches, ADataFileOpenedByAScriptKeepsTheLogInFront) {
  if (!Exists(PublishedSample())) GTEST_SKIP() << "no sample data in " << VARODYN_SHARED_DATA;
  const std::string sample = Sample(), copy = scratch + "/copy.c3d";
  std::filesystem::copy_file(sample, copy);
  const std::string scripts[] = {
      Write("opens.c", "#include \"vdAPI.h\"\nint main() { return vdOpenDataFile(\"" + sample +
                           "\") ? 0 : 4; }\n"),
      Write("opens.js", "if (!Vd.OpenDataFile('" + copy + "')) throw new Error('no');\n")};
  for (const std::string& script : scripts) {
    const int canvases = frame->GetCanvasCount();
    EXPECT_TRUE(frame->RunScript(script, false)) << script;
    EXPECT_EQ(frame->GetCanvasCount(), canvases + 1) << script;
    EXPECT_EQ(Selected(), "Log") << script;
  }
}

// ResetData(false) keeps the trial object and the plots as they were after a clean run, while
// the script's change is in the data.
TEST_F(ScriptBranches, ACleanJavaScriptRunRefreshesUnlessTheScriptSaysNot) {
  const std::string path = WriteTrial("reset.c3d");
  myGLCanvas* canvas = AddCanvas(path);
  shapeC3D* motion = Trial(canvas);
  MyPlotC3D* plot = AddMarkerPlot(canvas, 0, path);
  ASSERT_EQ(Labels(plot), (std::vector<std::string>{"P0.x", "P0.y", "P0.z"}));
  const int frames = motion->data->GetFrameCount();
  std::vector<double> shown;
  for (int f = 0; f < frames; ++f) shown.push_back(plot->GetCurve(2)->GetY(f));
  const double unit = shown[0] / TrialPoint(0, 0, 2);  // the plot's unit against the trial's
  motion->followMarker = 1;
  const std::string writeZ =
      "var a = [];\nfor (var i = 0; i < Vd.GetFrameCount(); i++) a.push(%s);\n"
      "Vd.PutKineDataBuffer(0, 2, a);\n";
  char text[256];
  std::snprintf(text, sizeof text, (writeZ + "Vd.ResetData(false);\n").c_str(), "-1");
  EXPECT_TRUE(frame->RunScript(Write("keep.js", text), false));
  for (int f = 0; f < frames; ++f) {
    EXPECT_EQ(motion->data->points->Get(2, f), -1.0);
    EXPECT_EQ(plot->GetCurve(2)->GetY(f), shown[f]) << f;
  }
  EXPECT_EQ(motion->followMarker, 1);

  std::snprintf(text, sizeof text, writeZ.c_str(), "-2");
  EXPECT_TRUE(frame->RunScript(Write("refresh.js", text), false));
  for (int f = 0; f < frames; ++f) EXPECT_NEAR(plot->GetCurve(2)->GetY(f), -2 * unit, 1e-9) << f;
  EXPECT_EQ(motion->followMarker, -1);
}

TEST_F(ScriptBranches, CompileCheckLoadsCWithoutCallingMain) {
  const std::string clean = Write("check.c", kCleanC);
  Open(clean);
  Command(kIdCompileScript);
  EXPECT_EQ(Log(), "No error on " + clean + "\n");  // main was not called
  EXPECT_EQ(Selected(), "Log");

  const std::string header = Write("defs.h", "int twice(int x);\n");
  Open(header);
  Command(kIdCompileScript);
  EXPECT_EQ(Log(), "No error on " + header + "\n");

  const std::string syntax = Write("bad.c", kSyntaxC);
  wxSTEditorSafe* editor = Open(syntax);
  Command(kIdCompileScript);
  EXPECT_EQ(Log().find("No error"), std::string::npos);
  ASSERT_EQ(Rows(), 1);
  EXPECT_EQ(Row(0)[1], syntax);
  EXPECT_EQ(Row(0)[2].rfind("2:", 0), 0u);
  EXPECT_EQ(Selected(), "Errors");
  EXPECT_TRUE(Marked(editor, 1));
}

TEST_F(ScriptBranches, CompileCheckOfJavaScriptFillsItsFunctionTree) {
  const std::string clean =
      Write("shapes.js", "function area(w, h) {\n  return w * h;\n}\nprint('ran');\n");
  Open(clean);
  Command(kIdCompileScript);
  EXPECT_EQ(Log(), "Compile Ok : " + clean + "\n");  // not run
  EXPECT_EQ(Selected(), "Log");
  std::vector<std::string> labels;
  wxDataViewTreeCtrl* tree = frame->m_jsLibraryTree;
  std::vector<wxDataViewItem> open{wxDataViewItem()};
  while (!open.empty()) {
    wxDataViewItemArray children;
    tree->GetModel()->GetChildren(open.back(), children);
    open.pop_back();
    for (const wxDataViewItem& child : children) {
      labels.push_back(tree->GetItemText(child).utf8_string());
      open.push_back(child);
    }
  }
  EXPECT_NE(std::find(labels.begin(), labels.end(), "area(2) :  line 1"), labels.end())
      << ::testing::PrintToString(labels);

  const std::string syntax = Write("broken.js", "var a = 1;\nvar = ;\n");
  wxSTEditorSafe* editor = Open(syntax);
  Command(kIdCompileScript);
  EXPECT_EQ(Log(), "");
  ASSERT_EQ(Rows(), 1);
  EXPECT_EQ(Row(0)[1], syntax);
  EXPECT_EQ(Row(0)[2], "2");
  EXPECT_EQ(Selected(), "Errors");
  EXPECT_TRUE(Marked(editor, 1));
}

// b.c defines what a.c calls, so a project run links only with both.
constexpr const char* kUsesB = "int fromB(void);\nint main() { return fromB() == 7 ? 0 : 9; }\n";
constexpr const char* kDefinesB = "int fromB(void) { return 7; }\n";

TEST_F(ScriptBranches, CProjectRunsAndItsFile) {
  const std::string a = Write("proj/a.c", kUsesB), b = Write("proj/b.c", kDefinesB);
  const std::string cmk = scratch + "/proj/a.cmk";
  const std::string alone = Write("proj/alone.c", "int main() { return 0; }\n");

  // An empty list: the script alone, no project file.
  EXPECT_EQ(frame->RunCScript(alone, 1), 0);
  EXPECT_FALSE(Exists(scratch + "/proj/alone.cmk"));

  // {b.c}: b.c then a.c link; the file holds only the list.
  SetProject({b});
  EXPECT_EQ(frame->RunCScript(a, 1), 0);
  EXPECT_EQ(Read(cmk), b + "\r\n");
  EXPECT_EQ(Project(), (std::vector<std::string>{b}));
  // A C plug-in loads the project beside it before it runs, so it links with b.c again.
  SetProject({});
  EXPECT_TRUE(frame->LoadCProject(a, false));
  EXPECT_TRUE(frame->RunScript(a, true));

  // {a.c, b.c}: used as it stands.
  SetProject({a, b});
  EXPECT_EQ(frame->RunCScript(a, 1), 0);
  EXPECT_EQ(Read(cmk), a + "\r\n" + b + "\r\n");

  // Names are compared exactly: A.c in the list is another file, and a.c is added to the run.
  const std::string upper = Write("proj/A.c", kDefinesB);
  SetProject({upper});
  EXPECT_EQ(frame->RunCScript(a, 1), 0);
  EXPECT_EQ(Read(cmk), upper + "\r\n");

  // A project file that cannot be written stays as it was, and the run says why.
  std::filesystem::permissions(cmk, std::filesystem::perms::owner_read);
  SetProject({b});
  CapturedLog().clear();
  EXPECT_EQ(frame->RunCScript(a, 1), 0);
  EXPECT_EQ(Read(cmk), upper + "\r\n");
  ASSERT_EQ(CapturedLog().size(), 1u);
  EXPECT_NE(CapturedLog()[0].find("Error: Unable to save " + cmk + ": the file is read-only"),
            std::string::npos)
      << CapturedLog()[0];
  std::filesystem::permissions(cmk, std::filesystem::perms::owner_all);

  // After a failure nothing is written.
  std::filesystem::remove(cmk);
  SetProject({Write("proj/bad.c", kSyntaxC)});
  EXPECT_NE(frame->RunCScript(a, 1), 0);
  EXPECT_FALSE(Exists(cmk));

  // A check loads the script alone: the broken project file is not read.
  EXPECT_EQ(frame->RunCScript(Write("proj/self.c", "int main() { return 0; }\n"), 0), 0);
}

TEST_F(ScriptBranches, CRunGetsTheFramesFoldersAndStackAndKeepsTheWorkingFolder) {
  const std::string lib = scratch + "/libs", inc = scratch + "/include";
  frame->m_cLibraryDirs.assign(1, wxString::FromUTF8(lib));
  frame->m_cIncludeDirs.assign(1, wxString::FromUTF8(inc));
  Write("include/twice.h", "static int twice(int x) { return 2 * x; }\n");
  const std::string script = Write("moves.c",
                                   "#include \"twice.h\"\nint chdir(const char*);\n"
                                   "int main() { chdir(\"/\"); return twice(2) == 4 ? 0 : 5; }\n");
  const wxString before = wxGetCwd();
  EXPECT_EQ(frame->RunCScript(script, 1), 0);
  EXPECT_EQ(wxGetCwd(), before);
  EXPECT_EQ(GetCLibPaths(), (std::vector<std::string>{lib}));
  EXPECT_EQ(GetCIncludePaths(), (std::vector<std::string>{inc}));

  // The setting is in KiB, the interpreter takes bytes; a setting whose bytes overflow an int
  // gives the largest int.
  SetCEngineFactory(StubCEngine::Make);
  for (const auto& [kib, bytes] :
       {std::pair<int, size_t>{2048, 2048u * 1024u}, {INT_MAX / 2, size_t(INT_MAX)}}) {
    frame->m_cStackSize = kib;
    EXPECT_NE(frame->RunCScript(script, 1), 0);
    EXPECT_EQ(StubCEngine::LastStackSize(), bytes) << kib;
  }
  SetCEngineFactory(nullptr);
}

TEST_F(ScriptBranches, LoadCProjectKeepsExistingFilesOnceAndEchoesEveryLine) {
  const std::string b = Write("p/b.c", kDefinesB),
                    c = Write("p/c.c", "int fromC(void) { return 1; }\n");
  const std::string missing = scratch + "/p/missing.c";
  const std::string script = Write("p/main.c", kUsesB);
  SetProject({"/kept/before.c"});
  frame->m_logText->Clear();  // the plug-in folders read at the start

  // No project file, or one that names no existing file: the list stays.
  EXPECT_FALSE(frame->LoadCProject(script, true));
  Write("p/main.cmk", missing + "\r\n\r\n");
  EXPECT_FALSE(frame->LoadCProject(script, true));
  EXPECT_EQ(Project(), (std::vector<std::string>{"/kept/before.c"}));
  EXPECT_EQ(Log(), " > " + missing + "\n > \n");

  // A file twice is kept once; a name that differs by case names another (missing) file.
  frame->m_logText->Clear();
  StandInCalls().calls.Clear();
  std::string upper = b;
  upper[upper.size() - 3] = 'B';
  Write("p/main.cmk", missing + "\r\n" + b + "\r\n" + upper + "\r\n" + b + "\n" + c + "\r\n");
  EXPECT_TRUE(frame->LoadCProject(script, false));
  EXPECT_EQ(Project(), (std::vector<std::string>{b, c}));
  EXPECT_EQ(Log(),
            " > " + missing + "\n > " + b + "\n > " + upper + "\n > " + b + "\n > " + c + "\n");
  EXPECT_TRUE(ShownCSources(frame->m_cLibraryTree).empty());
  EXPECT_TRUE(frame->LoadCProject(script, true));
  EXPECT_EQ(ShownCSources(frame->m_cLibraryTree), (std::vector<std::string>{"b.c", "c.c"}));

  // What a clean run saves loads back as it was.
  SetProject({c, b});
  EXPECT_EQ(frame->RunCScript(script, 1), 0);
  SetProject({});
  EXPECT_TRUE(frame->LoadCProject(script, false));
  EXPECT_EQ(Project(), (std::vector<std::string>{c, b}));
}

}  // namespace
}  // namespace apptest
