// JavaScript and C scripts on the walking sample, as a user runs them: the program started with
// the walk on its command line, road.js and road.c opened in editor pages and run with Ctrl+F9.
// Each copies RFT1's z into a new scalar (through Vd, through "vdAPI.h") and prints its frame
// count; a third script that writes through a wild pointer ends with an Error row and leaves the
// trial, its pages and the program as they were.
#include <wx/aui/auibook.h>
#include <wx/dataview.h>
#include <wx/ffile.h>
#include <wx/listctrl.h>
#include <wx/menu.h>
#include <wx/textctrl.h>

#include <filesystem>
#include <fstream>

#include "C3DFile/DataFile.h"
#include "ProgramStart.h"
#include "ShownFrameSupport.h"
#include "TreeSearch.h"
#include "app/frame/CommandIds.h"
#include "app/panes/ErrorList.h"
#include "host/editor/ScriptEditor.h"

namespace apptest {
namespace {

constexpr const char* kRoadJS =
    "var z = Vd.GetKineDataBuffer64(Vd.GetMarkerNum('RFT1'), 2);\n"
    "Vd.NewMarker('RFT1_H', 'mm', 'height of RFT1');\n"
    "Vd.PutKineDataBuffer64(Vd.GetMarkerNum('RFT1_H'), 2, z);\n"
    "Vd.NewScalar('RFT1_H', 'mm', 'height of RFT1');\n"
    "print('RFT1 frames: ' + z.size());\n";

constexpr const char* kRoadC =
    "#include <stdio.h>\n#include <stdlib.h>\n#include \"vdAPI.h\"\n"
    "int main() {\n"
    "  int frames = vdGetFrameCount();\n"
    "  float* z = vdGetKineDataBuffer(vdGetMarkerNum(\"RFT1\"), 2);\n"
    "  if (!z) return 2;\n"
    "  vdNewMarker(\"RFT1_HC\", \"mm\", \"height of RFT1\");\n"
    "  vdPutKineDataBuffer(vdGetMarkerNum(\"RFT1_HC\"), 2, z, frames);\n"
    "  vdNewScalar(\"RFT1_HC\", \"mm\", \"height of RFT1\");\n"
    "  free(z);\n"
    "  printf(\"RFT1 frames: %d\\n\", frames);\n"
    "  return 0;\n"
    "}\n";

constexpr const char* kWildC =
    "int main() {\n  int* p = (int*)(long)16;\n  *p = 42;\n  return 0;\n}\n";

class ShownFrameHostApiRoad : public ShownFrameTest {
 protected:
  void SetUp() override {
    ShownFrameTest::SetUp();
    configFile = TestHome() + "/.config/Varodyn.conf";
    ASSERT_TRUE(WriteRoadSettings(configFile));
    walk = CopyWalkingSample();
  }
  void TearDown() override {
    program.reset();
    frame = nullptr;  // went with the program
    std::filesystem::remove(configFile);
    ShownFrameTest::TearDown();
  }
  std::string Write(const std::string& name, const std::string& text) {
    const std::string path = scratch + "/" + name;
    std::ofstream(path) << text;
    return path;
  }
  // The script opened in an editor page as File > Open does, and Ctrl+F9 pressed on it; waits
  // until done().
  template <class Done>
  bool OpenAndPressCtrlF9(const std::string& path, Done done) {
    if (!frame->OpenFile(wxString::FromUTF8(path), 0)) return false;
    wxSTEditorSafe* editor = frame->GetSelectedEditor();
    if (!editor || editor->GetFileName() != wxString::FromUTF8(path)) return false;
    editor->SetFocus();
    WaitFor([&] { return editor->HasFocus(); });
    wxUIActionSimulator keys;
    keys.Char(WXK_F9, wxMOD_CONTROL);
    return WaitFor(done);
  }
  std::string Log() const { return frame->m_logText->GetValue().utf8_string(); }
  // The item labelled text below from in the data tree, depth first.
  wxDataViewItem Find(const wxDataViewItem& from, const wxString& text) const {
    return FindTreeItem(frame->m_dataTree, from, text);
  }
  // The view's page chosen, as with a click on its tab.
  void ShowViewPage(myGLCanvas* view) {
    wxAuiNotebook* book = frame->GetViewsBook();
    book->SetSelection(size_t(book->GetPageIndex(view)));
    WaitFor([&] { return frame->GetCurrentCanvas() == view && view->IsShownOnScreen(); });
  }

  std::unique_ptr<ProgramStart> program;
  std::string configFile;
  std::string walk;
};

TEST_F(ShownFrameHostApiRoad, JavaScriptAndCCopyRFT1ZAndAWildPointerHarmsNothing) {
  if (walk.empty()) GTEST_SKIP() << "no sample data in " << VARODYN_SHARED_DATA;
  program = std::make_unique<ProgramStart>(std::vector<std::string>{"varodyn", walk});
  ASSERT_TRUE(program->Start());
  frame = program->Frame();
  ASSERT_TRUE(frame && frame->IsShown());
  ASSERT_EQ(frame->GetCanvasCount(), 1);
  myGLCanvas* view = frame->GetNthCanvas(0);
  TDataFile* trial = MyFrame::GetMotion(view)->data;
  const int frames = trial->GetFrameCount();
  const std::string line = "RFT1 frames: " + std::to_string(frames) + "\n";
  wxMenuItem* item = frame->GetMenuBar()->FindItem(kIdRunScript);
  ASSERT_TRUE(item && item->GetItemLabel().Contains("Ctrl+F9"));

  frame->m_logText->AppendText("before the runs\n");
  ASSERT_TRUE(OpenAndPressCtrlF9(Write("road.js", kRoadJS), [&] { return Log() == line; }))
      << Log();
  EXPECT_EQ(frame->m_errorList->GetItemCount(), 0);
  frame->m_logText->AppendText("between the runs\n");
  ASSERT_TRUE(OpenAndPressCtrlF9(Write("road.c", kRoadC), [&] { return Log() == line; })) << Log();
  EXPECT_EQ(frame->m_errorList->GetItemCount(), 0);

  // Both channels hold RFT1's z of the file, read anew, in every frame.
  TDataFile original;
  ASSERT_TRUE(original.Load(walk.c_str(), kTypeDetect, true));
  ASSERT_EQ(original.FindPoint("RFT1"), 0);
  ASSERT_EQ(MyFrame::GetMotion(view)->data, trial);
  const int dimension = trial->GetDimension();
  for (const char* name : {"RFT1_H", "RFT1_HC"}) {
    SCOPED_TRACE(name);
    const int marker = trial->FindPoint(name);
    ASSERT_GE(marker, 0);
    int differ = 0;
    for (int f = 0; f < frames; ++f)
      differ += trial->points->Get(marker * dimension + 2, f) != original.points->Get(2, f);
    EXPECT_EQ(differ, 0);
  }
  ShowViewPage(view);
  const wxDataViewItem scalars = Find(wxDataViewItem(), "Scalar [2]");
  ASSERT_TRUE(scalars.IsOk());
  ASSERT_EQ(frame->m_dataTree->GetChildCount(scalars), 2);
  EXPECT_EQ(frame->m_dataTree->GetItemText(frame->m_dataTree->GetNthChild(scalars, 0)), "RFT1_H");
  EXPECT_EQ(frame->m_dataTree->GetItemText(frame->m_dataTree->GetNthChild(scalars, 1)), "RFT1_HC");

  // A write through a wild pointer: one Error row, and everything stays.
  const int points = trial->GetNumPoints();
  const size_t pages = frame->GetViewsBook()->GetPageCount();
  ASSERT_TRUE(OpenAndPressCtrlF9(Write("wild.c", kWildC),
                                 [&] { return frame->m_errorList->GetItemCount() > 0; }));
  ASSERT_EQ(frame->m_errorList->GetItemCount(), 1);
  EXPECT_EQ(frame->m_errorList->GetItemText(0, 0), "Error");
  EXPECT_TRUE(frame->m_errorList->GetItemText(0, 3).Contains("SIGSEGV"))
      << frame->m_errorList->GetItemText(0, 3);
  ASSERT_EQ(frame->GetCanvasCount(), 1);
  EXPECT_EQ(frame->GetNthCanvas(0), view);
  EXPECT_EQ(MyFrame::GetMotion(view)->data, trial);
  EXPECT_EQ(trial->GetNumPoints(), points);
  EXPECT_EQ(frame->GetViewsBook()->GetPageCount(), pages + 1);
  ShowViewPage(view);
  ExpectMarkerOnScreen(view, MyFrame::GetMotion(view), 0);
  // And the program goes on running scripts.
  ASSERT_TRUE(OpenAndPressCtrlF9(Write("after.js", "print('still here');\n"), [&] {
    return Log() == "still here\n";
  })) << Log();
}

}  // namespace
}  // namespace apptest
