// The script runner over the frame: which trial a run works on, its undo step, how errors of
// each kind are listed, compiled scripts, and the refresh after a clean run.
#include <wx/aui/auibook.h>
#include <wx/dir.h>
#include <wx/ffile.h>
#include <wx/filename.h>
#include <wx/listctrl.h>
#include <wx/button.h>
#include <wx/textctrl.h>
#include <wx/timer.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <csignal>
#include <thread>
#include <unistd.h>

#include "AppTestSupport.h"
#include "app/frame/CommandIds.h"
#include "app/panes/ErrorList.h"
#include "app/panes/MyStatusBar.h"
#include "app/frame/ZeltStopGuard.h"
#include "C3DFile/DataFile.h"
#include "canvas/MotionView.h"
#include "host/HostData.h"
#include "interp/js/JSGuard.h"
#include "platform/TempFolder.h"
#include "script/StopRequest.h"
#include "script/files/ZeltCompiled.h"
#include "shape/trial/ShapeC3D.h"

namespace apptest {
namespace {

class ScriptRunner : public FrameWithBookTest {
 protected:
  std::string Write(const std::string& name, const std::string& text) {
    const std::string path = scratch + "/" + name;
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream(path) << text;
    return path;
  }
  static std::filesystem::path PublishedSample() {
    return std::filesystem::path(VARODYN_SHARED_DATA) / "c3d" / "sample01" / "Eb015pi.c3d";
  }
  // A copy of the published sample in the scratch folder (tests without the data folder skip).
  std::string Sample() {
    const std::string path = scratch + "/Eb015pi.c3d";
    if (!std::filesystem::exists(path)) std::filesystem::copy_file(PublishedSample(), path);
    return path;
  }
  std::string Log() const { return frame->m_logText->GetValue().utf8_string(); }
  std::string Selected() const {
    wxAuiNotebook* messages = frame->m_messageBook;
    return messages->GetPageText(messages->GetSelection()).utf8_string();
  }
  std::string Cell(long row, int column) const {
    return frame->m_errorList->GetItemText(row, column).utf8_string();
  }
  int Rows() const { return frame->m_errorList->GetItemCount(); }
};

constexpr const char* kAddMarker =
    "PROCEDURE MAIN()\n  VAR ok := NewMarker('ADDED');\n  PRINT 'ran';\nEND;\n";

TEST_F(ScriptRunner, WhatRunsAndWhatDoesNot) {
  const std::string zlt = Write("upper.ZLT", "PROCEDURE MAIN()\n  PRINT 'upper';\nEND;\n");
  EXPECT_TRUE(frame->RunScript(zlt, false));
  EXPECT_NE(Log().find("upper"), std::string::npos);
  EXPECT_EQ(Selected(), "Log");

  // A header, a missing file and an empty path: false, nothing runs.
  for (const std::string& path :
       {Write("h.zlh", "PROCEDURE MAIN()\n  PRINT 'header';\nEND;\n"),
        scratch + "/missing.zlt", std::string()}) {
    frame->m_logText->Clear();
    EXPECT_FALSE(frame->RunScript(path, false)) << path;
    EXPECT_EQ(Log(), "") << path;
    EXPECT_EQ(Rows(), 0) << path;
  }
}

TEST_F(ScriptRunner, WorksOnTheLastCanvasWithAnUndoStep) {
  if (!std::filesystem::exists(PublishedSample())) GTEST_SKIP() << "no sample data";
  myGLCanvas* first = AddBoundCanvas(Sample());
  myGLCanvas* last = AddBoundCanvas(Sample());
  book->SetSelection(0);
  TDataFile* lastTrial = MyFrame::GetMotion(last)->data;
  const int points = lastTrial->GetNumPoints();
  const int firstUndo = first->GetUndoCount();

  const std::string script = Write("gait.zlt", kAddMarker);
  ASSERT_TRUE(frame->RunScript(script, true));
  EXPECT_EQ(lastTrial->GetNumPoints(), points + 1);
  EXPECT_EQ(MyFrame::GetMotion(first)->data->GetNumPoints(), points);
  EXPECT_EQ(first->GetUndoCount(), firstUndo);
  EXPECT_EQ(last->GetUndoLabel(), "Run Script <gait>");
  EXPECT_TRUE(MyFrame::GetMotion(last)->IsModified());  // a changed point count
  EXPECT_EQ(book->GetSelection(), 1);                    // activatePage
  EXPECT_EQ(frame->GetCurrentCanvas(), last);

  ASSERT_TRUE(last->Undo());
  EXPECT_EQ(MyFrame::GetMotion(last)->data->GetNumPoints(), points);
}

// A run from the editor's page that adds a marker shows it at once: the status bar's counts, the
// marker in the data tree, and the tree's page in front of the side pane.
TEST_F(ScriptRunner, AddedMarkersShowWithoutVisitingTheTrialsPage) {
  if (!std::filesystem::exists(PublishedSample())) GTEST_SKIP() << "no sample data";
  myGLCanvas* canvas = AddBoundCanvas(Sample());
  canvas->SetStatusBar(frame->m_statusBar);
  frame->SetCurrentCanvas(canvas, true);
  const int points = MyFrame::GetMotion(canvas)->data->GetNumPoints();
  wxCommandEvent newScript(wxEVT_MENU, kIdNewZeltScript);
  frame->ProcessWindowEvent(newScript);
  ASSERT_NE(book->GetSelection(), book->GetPageIndex(canvas));
  frame->m_settingsBook->SetSelection(frame->m_settingsBook->GetPageCount() - 1);

  // The labels of the trial's groups in the data tree (the marker group's names its count).
  const auto groups = [&] {
    std::vector<std::string> labels;
    wxDataViewItemArray roots, children;
    frame->m_dataTree->GetModel()->GetChildren(wxDataViewItem(), roots);
    for (const wxDataViewItem& root : roots) {
      frame->m_dataTree->GetModel()->GetChildren(root, children);
      for (const wxDataViewItem& child : children)
        labels.push_back(frame->m_dataTree->GetItemText(child).utf8_string());
    }
    return labels;
  };
  const std::vector<std::string> before = groups();
  ASSERT_FALSE(before.empty());

  ASSERT_TRUE(frame->RunScript(Write("add.zlt", kAddMarker), false));
  EXPECT_TRUE(frame->m_statusBar->GetStatusText(2).StartsWith(
      wxString::Format("Markers : %d ", points + 1)))
      << frame->m_statusBar->GetStatusText(2);
  EXPECT_NE(groups(), before);
  wxBookCtrlBase* side = frame->m_settingsBook;
  EXPECT_EQ(side->GetPageText(side->GetSelection()), "3D Data");
}

TEST_F(ScriptRunner, ScriptThatClosesItsOwnTrialEndsCleanly) {
  if (!std::filesystem::exists(PublishedSample())) GTEST_SKIP() << "no sample data";
  myGLCanvas* canvas = AddBoundCanvas(Sample());
  ASSERT_TRUE(canvas);
  const std::string script =
      Write("close.zlt", "PROCEDURE MAIN()\n  VAR ok := NewMarker('X');\n  CloseData();\nEND;\n");
  EXPECT_TRUE(frame->RunScript(script, true));
  EXPECT_EQ(frame->GetCanvasCount(), 0);
}

TEST_F(ScriptRunner, ErrorsBecomeRowsAndTheTrialIsNotRefreshed) {
  if (!std::filesystem::exists(PublishedSample())) GTEST_SKIP() << "no sample data";
  myGLCanvas* canvas = AddBoundCanvas(Sample());
  shapeC3D* motion = MyFrame::GetMotion(canvas);
  motion->SetModified(false);

  // 300 syntax errors, one a line: the report holds 256.
  std::string bad = "PROCEDURE MAIN()\n";
  for (int i = 0; i < 300; ++i) bad += "  VAR := ;\n";
  bad += "END;\n";
  EXPECT_FALSE(frame->RunScript(Write("bad.zlt", bad), false));
  EXPECT_EQ(Rows(), 256);
  EXPECT_EQ(Cell(0, 0), "Error");
  EXPECT_EQ(Selected(), "Errors");

  // A run-time error at line 3, after the script changed the trial.
  frame->ClearErrorList();
  const std::string runtime = Write(
      "runtime.zlt", "PROCEDURE MAIN()\n  VAR ok := NewMarker('Y');\n  aadd(1, 2);\nEND;\n");
  EXPECT_FALSE(frame->RunScript(runtime, false));
  ASSERT_EQ(Rows(), 1);
  EXPECT_EQ(Cell(0, 0), "RunTime Error");
  EXPECT_EQ(Cell(0, 1), runtime);
  EXPECT_EQ(Cell(0, 2), "3");
  EXPECT_NE(Log().find("*** Zelt Error in file <" + runtime + "> line 3 :  " + Cell(0, 3)),
            std::string::npos);
  EXPECT_EQ(Selected(), "Errors");
  EXPECT_FALSE(motion->IsModified());  // no refresh, no modified mark after an error

  // A script without a start function fails at the link, which lists nothing.
  frame->ClearErrorList();
  EXPECT_FALSE(frame->RunScript(Write("nomain.zlt", "VAR x := 1;\n"), false));
  EXPECT_EQ(Rows(), 0);
}

// An interrupt stops an endless script and leaves the program running.
TEST_F(ScriptRunner, InterruptStopsAnEndlessScript) {
  const std::string endless =
      Write("endless.zlt", "PROCEDURE MAIN()\n  VAR i := 0;\n  WHILE TRUE DO\n    i := i + 1;\n"
                           "  END;\nEND;\n");
  struct sigaction before = {};
  sigaction(SIGINT, nullptr, &before);
  // Sent once the run has begun (the flag is set just before the engine starts).
  const volatile bool* running = &frame->m_scriptRunning;
  std::thread interrupt([running] {
    for (int wait = 0; wait < 500 && !*running; ++wait)
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    kill(getpid(), SIGINT);
  });
  const bool ran = frame->RunScript(endless, false);
  interrupt.join();
  EXPECT_FALSE(ran);
  ASSERT_EQ(Rows(), 1);
  EXPECT_EQ(Cell(0, 0), "RunTime Error");
  EXPECT_NE(Cell(0, 3).find("Script stopped by the user"), std::string::npos) << Cell(0, 3);
  // Afterwards the interrupt is the program's own again, and the next run is not stopped.
  struct sigaction now = {};
  sigaction(SIGINT, nullptr, &now);
  EXPECT_EQ(now.sa_handler, before.sa_handler);
  EXPECT_TRUE(frame->RunScript(Write("after.zlt", "PROCEDURE MAIN()\nEND;\n"), false));
}

// The "Running <file>" window's Stop ends an endless script; the trial, its view and the
// program stay, and a run asked for from the events the window lets through is refused.
TEST_F(ScriptRunner, StopWindowEndsAnEndlessScript) {
  if (!std::filesystem::exists(PublishedSample())) GTEST_SKIP() << "no sample data";
  myGLCanvas* canvas = AddBoundCanvas(Sample());
  shapeC3D* motion = MyFrame::GetMotion(canvas);
  TDataFile* trial = motion->data;
  const int points = trial->GetNumPoints();
  motion->SetModified(false);
  const JSRunLimits saved = GetJSRunLimits();
  JSRunLimits quick = saved;
  quick.windowDelaySeconds = 0.2;
  quick.yieldIntervalSeconds = 0.02;
  SetJSRunLimits(quick);

  const std::string endless =
      Write("endless.zlt",
            "PROCEDURE MAIN()\n  VAR i := 0;\n  VAR ok := NewMarker('ADDED');\n  WHILE TRUE DO\n"
            "    i := i + 1;\n  END;\nEND;\n");
  const std::string other = Write("other.zlt", kAddMarker);
  wxString title;
  int nested = -1;
  // Ticks only inside the run's yields: the frame runs no event loop of its own meanwhile.
  wxTimer press;
  press.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
    wxWindow* window = ZeltStopGuard::Window();
    if (!window || !window->IsShown() || nested != -1) return;
    title = window->GetLabel();
    nested = frame->RunScript(other, false);
    auto* stop = dynamic_cast<wxButton*>(window->FindWindow(wxID_STOP));
    ASSERT_NE(stop, nullptr);
    wxCommandEvent click(wxEVT_BUTTON, wxID_STOP);
    click.SetEventObject(stop);
    stop->ProcessWindowEvent(click);
  });
  press.Start(20);
  // Without a window the run would never end: stopped through the request after a while.
  std::atomic<bool> ended{false};
  std::thread backstop([&ended] {
    for (int wait = 0; wait < 3000 && !ended; ++wait)
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    if (!ended) ZeltRequestStop();
  });
  const bool ran = frame->RunScript(endless, false);
  ended = true;
  backstop.join();
  press.Stop();
  SetJSRunLimits(saved);

  EXPECT_FALSE(ran);
  EXPECT_EQ(nested, 0);
  EXPECT_EQ(title, "Zelt");
  ASSERT_EQ(Rows(), 1);
  EXPECT_EQ(Cell(0, 0), "RunTime Error");
  EXPECT_EQ(Cell(0, 2), "5");
  EXPECT_NE(Cell(0, 3).find("Script stopped by the user"), std::string::npos) << Cell(0, 3);
  EXPECT_EQ(ZeltStopGuard::Window(), nullptr);
  // The trial is the view's still, as the script left it and not rebuilt; one undo step back.
  ASSERT_EQ(frame->GetCanvasCount(), 1);
  EXPECT_EQ(MyFrame::GetMotion(canvas)->data, trial);
  EXPECT_EQ(trial->GetNumPoints(), points + 1);
  EXPECT_FALSE(motion->IsModified());
  EXPECT_EQ(canvas->GetUndoLabel(), "Run Script <endless>");
  ASSERT_TRUE(canvas->Undo());
  EXPECT_EQ(MyFrame::GetMotion(canvas)->data->GetNumPoints(), points);
  // The next run is not stopped.
  EXPECT_TRUE(frame->RunScript(other, false));
}

TEST_F(ScriptRunner, CompiledScriptRunsFromAPrivateCopyInItsOwnFolder) {
  const std::string source =
      Write("src/job.zlt", "PROCEDURE MAIN()\n  PRINT GetCurrentDirectory();\nEND;\n");
  const std::string compiled = scratch + "/jobs/job.zlc";
  std::filesystem::create_directories(scratch + "/jobs");
  ASSERT_TRUE(Crypte(source, compiled, 0));
  const wxString before = wxGetCwd();
  EXPECT_TRUE(frame->RunScript(compiled, false));
  EXPECT_NE(Log().find(scratch + "/jobs"), std::string::npos) << Log();
  EXPECT_EQ(wxGetCwd(), before);
  wxArrayString left;
  wxDir::GetAllFiles(platform::ProgramTempDir(), &left, "~v*");
  EXPECT_TRUE(left.IsEmpty());

  // A file that is no compiled script: the error, and nothing else.
  const std::string fake = Write("fake.zlc", "not compiled");
  CapturedLog().clear();
  EXPECT_FALSE(frame->RunScript(fake, false));
  bool logged = false;
  for (const std::string& line : CapturedLog())
    logged |= line.find("Unable to load ZLC script file : " + fake) != std::string::npos;
  EXPECT_TRUE(logged);
}

}  // namespace
}  // namespace apptest
