// A Zelt script on the walking sample, as a user runs it: Script > New Script > New Zelt Script,
// the script typed into the page, Ctrl+F9 with its name given; it copies RFT1's z column into a
// new scalar, which the data tree lists and a marker-position plot shows on the screen where
// RFT1's own samples project; Edit > Undo changes takes it out again. And an endless script
// ended with a click on the Stop button of its "Running" window.
#include <wx/button.h>
#include <wx/dataview.h>
#include <wx/listctrl.h>
#include <wx/menu.h>
#include <wx/stc/stc.h>
#include <wx/textctrl.h>
#include <wx/timer.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <thread>

#include "C3DFile/DataFile.h"
#include "ShownFrameSupport.h"
#include "TreeSearch.h"
#include "app/dialogs/ShellPrompts.h"
#include "app/frame/CommandIds.h"
#include "app/frame/ZeltStopGuard.h"
#include "app/panes/ErrorList.h"
#include "host/editor/ScriptEditor.h"
#include "plot/curves/MyCurve.h"
#include "interp/js/JSGuard.h"
#include "script/StopRequest.h"

namespace apptest {
namespace {

constexpr const char* kCopyScript =
    "PROCEDURE MAIN()\n"
    "  VAR dim := GetDimension();\n"
    "  VAR z := GetDataBuffer((GetMarkerNum('RFT1') - 1) * dim + 2);\n"
    "  VAR ok := NewMarker('RFT1_Z');\n"
    "  PutDataBuffer(z, (GetMarkerNum('RFT1_Z') - 1) * dim + 2);\n"
    "  AddC3DScalar('RFT1_Z');\n"
    "  PRINT 'RFT1_Z holds ' + str(sizeOf(z)) + ' frames of RFT1.z';\n"
    "END;\n";

class ShownFrameScriptRoad : public ShownFrameTest {
 protected:
  void SetUp() override {
    ShownFrameTest::SetUp();
    savedPrompt = ShellFilePrompt();
    ShellFilePrompt() = [this](auto&&...) {
      ++asked;
      return answer;
    };
    walk = CopyWalkingSample();
  }
  void TearDown() override {
    ShellFilePrompt() = savedPrompt;
    ShownFrameTest::TearDown();
  }
  void Send(int id) {
    wxCommandEvent command(wxEVT_MENU, id);
    frame->ProcessWindowEvent(command);
  }
  // The item labelled text below from in the data tree, depth first.
  wxDataViewItem Find(const wxDataViewItem& from, const wxString& text) const {
    return FindTreeItem(frame->m_dataTree, from, text);
  }
  // The walk opened in a view and a new Zelt page holding text, the page selected.
  wxSTEditorSafe* WalkAndNewZeltPage(const char* text) {
    ShowFrame();
    EXPECT_TRUE(frame->OpenFile(wxString::FromUTF8(walk), 0));
    Send(kIdNewZeltScript);
    wxSTEditorSafe* editor = frame->GetSelectedEditor();
    EXPECT_NE(editor, nullptr);
    if (!editor) return nullptr;
    EXPECT_TRUE(editor->GetFileName().empty());
    editor->SetFocus();
    editor->AddText(text);  // as typed: at the caret of the empty page
    return editor;
  }
  // The view's page chosen, as with a click on its tab.
  void ShowViewPage(myGLCanvas* view) {
    wxAuiNotebook* book = frame->GetViewsBook();
    book->SetSelection(size_t(book->GetPageIndex(view)));
    WaitFor([&] { return frame->GetCurrentCanvas() == view && view->IsShownOnScreen(); });
  }
  // Ctrl+F9 pressed on the keyboard, waited for until the Log holds expected.
  bool PressCtrlF9Until(const wxString& expected) {
    wxMenuItem* item = frame->GetMenuBar()->FindItem(kIdRunScript);
    EXPECT_TRUE(item && item->GetItemLabel().Contains("Ctrl+F9"));
    wxUIActionSimulator keys;
    keys.Char(WXK_F9, wxMOD_CONTROL);
    return WaitFor([&] { return frame->m_logText->GetValue().Contains(expected); });
  }

  ShellFileQuestion savedPrompt;
  wxString answer;
  int asked = 0;
  std::string walk;
};

TEST_F(ShownFrameScriptRoad, ScriptCopiesRFT1ZIntoAScalarThatPlotsAndUndoes) {
  if (walk.empty()) GTEST_SKIP() << "no sample data in " << VARODYN_SHARED_DATA;
  ASSERT_NE(WalkAndNewZeltPage(kCopyScript), nullptr);
  myGLCanvas* view = frame->GetCanvasCount() == 1 ? frame->GetNthCanvas(0) : nullptr;
  ASSERT_NE(view, nullptr);
  TDataFile* trial = MyFrame::GetMotion(view)->data;
  const int frames = trial->GetFrameCount();

  answer = wxString::FromUTF8(scratch + "/rft1z.zlt");
  ASSERT_TRUE(PressCtrlF9Until(wxString::Format("RFT1_Z holds %d frames of RFT1.z", frames)))
      << frame->m_logText->GetValue();
  EXPECT_EQ(asked, 1);
  EXPECT_TRUE(std::filesystem::exists(answer.utf8_string()));
  EXPECT_EQ(frame->m_errorList->GetItemCount(), 0);

  // Back on the view's page, the data tree lists it under "Scalar"; selected there, Plot > New
  // multi-plot > Marker position shows its coordinates.
  ShowViewPage(view);
  const wxDataViewItem scalars = Find(wxDataViewItem(), "Scalar [1]");
  ASSERT_TRUE(scalars.IsOk());
  ASSERT_EQ(frame->m_dataTree->GetChildCount(scalars), 1);
  const wxDataViewItem item = frame->m_dataTree->GetNthChild(scalars, 0);
  EXPECT_EQ(frame->m_dataTree->GetItemText(item), "RFT1_Z");
  frame->m_dataTree->UnselectAll();
  frame->m_dataTree->Select(item);
  const size_t pages = frame->GetViewsBook()->GetPageCount();
  Send(kIdMultiPositionPlot);
  ASSERT_EQ(frame->GetViewsBook()->GetPageCount(), pages + 1);
  auto* plot = dynamic_cast<MyPlotC3D*>(frame->GetViewsBook()->GetPage(pages));
  ASSERT_NE(plot, nullptr);
  MyCurve* z = nullptr;
  for (int c = 0; c < plot->GetCurveCount(); ++c)
    if (plot->GetCurve(c)->GetLabel() == "RFT1_Z.z") z = dynamic_cast<MyCurve*>(plot->GetCurve(c));
  ASSERT_NE(z, nullptr) << plot->GetCurve(0)->GetLabel();

  // Its samples are RFT1's z, read from the file anew; the screen shows them where they project.
  TDataFile original;
  ASSERT_TRUE(original.Load(walk.c_str(), kTypeDetect, true));
  const int rft1 = original.FindPoint("RFT1");
  ASSERT_EQ(rft1, 0);
  ASSERT_EQ(z->GetLastIndex() - z->GetFirstIndex() + 1, frames);
  int compared = 0;
  for (int f = 0; f < frames; ++f) {
    const double expected = original.points->data[size_t(rft1 * original.GetDimension() + 2) +
                                                  size_t(f) * size_t(original.points->rows)];
    if (z->GetY(f) == 0) continue;  // a gap
    EXPECT_NEAR(z->GetY(f), expected / z->GetScale(), 1e-5 * std::fabs(expected)) << f;
    ++compared;
  }
  EXPECT_GT(compared, frames / 2);
  ExpectCurveOnScreen(plot, z);

  // Edit > Undo changes on the view's page: RFT1_Z is gone from the trial and the tree.
  ShowViewPage(view);
  Send(kIdUndoChanges);
  TDataFile* undone = MyFrame::GetMotion(view)->data;
  EXPECT_LT(undone->FindPoint("RFT1_Z"), 0);
  EXPECT_FALSE(Find(wxDataViewItem(), "RFT1_Z").IsOk());
  EXPECT_FALSE(Find(wxDataViewItem(), "Scalar [1]").IsOk());
}

// An endless script: its "Running" window appears, a click on its Stop button ends the run with
// "Script stopped by the user", and the window, the trial and its view stay.
TEST_F(ShownFrameScriptRoad, ClickOnStopEndsAnEndlessScript) {
  if (walk.empty()) GTEST_SKIP() << "no sample data in " << VARODYN_SHARED_DATA;
  const JSRunLimits saved = GetJSRunLimits();
  JSRunLimits quick = saved;
  quick.windowDelaySeconds = 0.3;
  quick.yieldIntervalSeconds = 0.02;
  SetJSRunLimits(quick);
  ASSERT_NE(WalkAndNewZeltPage("PROCEDURE MAIN()\n  VAR i := 0;\n  WHILE TRUE DO\n"
                               "    i := i + 1;\n  END;\nEND;\n"),
            nullptr);
  myGLCanvas* view = frame->GetNthCanvas(0);
  TDataFile* trial = MyFrame::GetMotion(view)->data;
  const int points = trial->GetNumPoints();
  answer = wxString::FromUTF8(scratch + "/endless.zlt");

  // Ticks inside the run's yields: a click where the Stop button is, once it is on the screen.
  bool clicked = false;
  wxTimer click;
  click.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
    wxWindow* window = ZeltStopGuard::Window();
    auto* stop = window ? dynamic_cast<wxButton*>(window->FindWindow(wxID_STOP)) : nullptr;
    if (clicked || !stop || !stop->IsShownOnScreen()) return;
    clicked = true;
    wxUIActionSimulator mouse;
    mouse.MouseMove(stop->GetScreenRect().GetPosition() + stop->GetSize() / 2);
    mouse.MouseClick();
  });
  click.Start(50);
  // Without a working button the run would never end: stopped through the request later.
  std::atomic<bool> ended{false};
  std::thread backstop([&ended] {
    for (int wait = 0; wait < 3000 && !ended; ++wait)
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    if (!ended) ZeltRequestStop();
  });
  const bool logged = PressCtrlF9Until("Script stopped by the user");
  ended = true;
  backstop.join();
  click.Stop();
  SetJSRunLimits(saved);

  ASSERT_TRUE(logged) << frame->m_logText->GetValue();
  EXPECT_TRUE(clicked);
  ASSERT_EQ(frame->m_errorList->GetItemCount(), 1);
  EXPECT_EQ(frame->m_errorList->GetItemText(0, 0), "RunTime Error");
  EXPECT_TRUE(frame->m_errorList->GetItemText(0, 3).Contains("Script stopped by the user"));
  EXPECT_TRUE(WaitFor([] { return ZeltStopGuard::Window() == nullptr; }));
  ASSERT_EQ(frame->GetCanvasCount(), 1);
  EXPECT_EQ(MyFrame::GetMotion(view)->data, trial);
  EXPECT_EQ(trial->GetNumPoints(), points);
  ShowViewPage(view);
  ExpectMarkerOnScreen(view, MyFrame::GetMotion(view), 0);
}

}  // namespace
}  // namespace apptest
