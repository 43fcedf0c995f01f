// Saving and closing: the save questions of a closing frame, the views of a canvas, the script
// host's data page, the message log, display settings and the temporary files.
#include <wx/dataview.h>
#include <wx/aui/auibook.h>
#include <wx/clipbrd.h>
#include <wx/dataobj.h>
#include <wx/dir.h>
#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/propgrid/propgrid.h>
#include <wx/textctrl.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "OpenFileSupport.h"
#include "app/pages/VideoPage.h"
#include "canvas/MotionView.h"
#include "platform/TempFolder.h"
#include "shape/trial/ShapeC3D.h"
#include "host/HostData.h"

namespace apptest {
namespace {

class SavingClosing : public OpenFileTest {
 protected:
  // An editor page of a new file, its text then changed.
  wxSTEditorSafe* ModifiedEditor(const std::string& name) {
    const std::string path = Write(name, "original\n");
    EXPECT_TRUE(frame->OpenFile(path, 0));
    wxSTEditorSafe* editor = frame->GetSelectedEditor();
    editor->SetText("changed\n");
    EXPECT_TRUE(editor->IsModified());
    return editor;
  }
  std::string Read(const std::string& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }
  // Sends the close event; true when it was vetoed. A close that goes through leaves the frame
  // to be deleted at the next idle time, which is run here.
  bool CloseFrame(bool force) {
    const bool closed = frame->Close(force);
    if (!wxTheApp->IsScheduledForDestruction(frame)) return !closed;
    frame = nullptr;
    wxTheApp->ProcessIdle();
    return false;
  }
};

TEST_F(SavingClosing, CancelAtTheFirstModifiedEditorKeepsEverything) {
  const wxSTEditorSafe* first = ModifiedEditor("one.zlt");
  ModifiedEditor("two.zlt");
  answers = {wxCANCEL};
  EXPECT_TRUE(CloseFrame(false));
  ASSERT_EQ(questions.size(), 1u);
  EXPECT_EQ(questions[0].text, "one.zlt has been changed;\nSave file before closing ?");
  EXPECT_TRUE(questions[0].style & wxCANCEL);
  EXPECT_EQ(Read(scratch + "/one.zlt"), "original\n");
  EXPECT_TRUE(first->IsModified());
  EXPECT_EQ(book->GetPageCount(), 2u);
}

TEST_F(SavingClosing, CloseThatCannotBeRefusedOffersYesAndNoThenSaves) {
  ModifiedEditor("one.zlt");
  ModifiedEditor("two.zlt");
  answers = {wxYES, wxNO};
  EXPECT_FALSE(CloseFrame(true));
  EXPECT_EQ(frame, nullptr);
  ASSERT_EQ(questions.size(), 2u);
  for (const Question& question : questions) EXPECT_FALSE(question.style & wxCANCEL);
  EXPECT_EQ(Read(scratch + "/one.zlt"), "changed\n");
  EXPECT_EQ(Read(scratch + "/two.zlt"), "original\n");
}

// A new script has no file: its work is not dropped without a word.
TEST_F(SavingClosing, EditorWithoutFileIsAskedAboutAndSavedWhereTheUserSays) {
  auto* editor = new wxSTEditorSafe(book, wxString());
  book->AddPage(editor, "NoName.zlt");
  editor->SetText("new work\n");
  answers = {wxYES};
  // The save-as chooser cancelled: the close is refused, nothing is lost.
  EXPECT_TRUE(CloseFrame(false));
  ASSERT_EQ(questions.size(), 1u);
  EXPECT_EQ(questions[0].text, "NoName.zlt has been changed;\nSave file before closing ?");
  ASSERT_EQ(fileQuestions.size(), 1u);

  answers = {wxYES};
  fileAnswer = scratch + "/kept.zlt";
  EXPECT_FALSE(CloseFrame(false));
  EXPECT_EQ(Read(scratch + "/kept.zlt"), "new work\n");
}

TEST_F(SavingClosing, ModifiedTrialIsAskedAboutAndCancelRefusesTheClose) {
  ASSERT_TRUE(frame->OpenFile(WriteTrial("walk.c3d"), 0));
  frame->GetSelectedCanvas()->SetModified(true);
  answers = {wxCANCEL};
  EXPECT_TRUE(CloseFrame(false));
  ASSERT_EQ(questions.size(), 1u);
  EXPECT_EQ(questions[0].text, "walk.c3d has been changed;\nSave file before closing ?");
  answers = {wxNO};
  EXPECT_FALSE(CloseFrame(false));
}

// File > Exit (Alt+X) with a changed trial asks Yes, No or Cancel: Yes writes the change and
// quits, No quits without it, Cancel (Escape in the box) keeps the program and the change.
TEST_F(SavingClosing, ExitWithAChangedTrialAnswersYesNoAndCancel) {
  const struct {
    int answer;
    bool quits;
    double stored;  // the first sample in the file afterwards
  } cases[] = {{wxYES, true, 500}, {wxNO, true, 1}, {wxCANCEL, false, 1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.answer == wxYES ? "Yes" : c.answer == wxNO ? "No" : "Cancel");
    if (!frame) {
      MakeFrame();
      book = frame->GetViewsBook();
    }
    const std::string path = WriteTrial("walk.c3d");
    ASSERT_TRUE(frame->OpenFile(path, 0));
    myGLCanvas* canvas = frame->GetSelectedCanvas();
    MyFrame::GetMotion(canvas)->data->points->Set(0, 0, 500);
    canvas->SetModified(true);
    questions.clear();
    answers = {c.answer};
    wxCommandEvent exit(wxEVT_MENU, wxID_EXIT);
    frame->ProcessWindowEvent(exit);
    ASSERT_EQ(questions.size(), 1u);
    EXPECT_EQ(questions[0].text, "walk.c3d has been changed;\nSave file before closing ?");
    EXPECT_TRUE(questions[0].style & wxCANCEL);
    EXPECT_EQ(wxTheApp->IsScheduledForDestruction(frame), c.quits);
    if (c.quits) {
      frame = nullptr;
      wxTheApp->ProcessIdle();
    } else {
      EXPECT_TRUE(canvas->IsModified());
      EXPECT_EQ(MyFrame::GetMotion(canvas)->data->points->Get(0, 0), 500);
      // Nothing asked twice: the next close, answered No, goes through.
      answers = {wxNO};
      EXPECT_FALSE(CloseFrame(false));
    }
    TDataFile stored;
    ASSERT_TRUE(stored.Load(path.c_str(), kTypeDetect, true));
    EXPECT_EQ(stored.points->Get(0, 0), c.stored);
  }
}

// Yes asks for the changes to be kept: a trial that cannot be written keeps the frame, unless
// the close cannot be refused.
TEST_F(SavingClosing, ATrialWhoseSaveFailsKeepsTheFrame) {
  const std::string path = WriteTrial("walk.c3d");
  ASSERT_TRUE(frame->OpenFile(path, 0));
  myGLCanvas* canvas = frame->GetSelectedCanvas();
  canvas->SetModified(true);
  // The file's place is taken by a folder: the trial cannot be written there.
  std::filesystem::remove(path);
  std::filesystem::create_directory(path);
  answers = {wxYES};
  EXPECT_TRUE(CloseFrame(false));
  EXPECT_TRUE(canvas->IsModified());
  EXPECT_EQ(book->GetPageCount(), 1u);

  answers = {wxYES};
  EXPECT_FALSE(CloseFrame(true));
  EXPECT_EQ(frame, nullptr);
}

// Opening another file into the page of a modified trial: Yes whose save fails keeps the trial
// and its changes on the page, and the canvas answers whether it saved.
TEST_F(SavingClosing, ATrialWhoseSaveFailsIsNotReplacedByTheNextFile) {
  const std::string path = WriteTrial("walk.c3d");
  const std::string next = WriteTrial("next.c3d");
  ASSERT_TRUE(frame->OpenFile(path, 0));
  myGLCanvas* canvas = frame->GetSelectedCanvas();
  canvas->SetModified(true);
  std::filesystem::remove(path);
  std::filesystem::create_directory(path);
  EXPECT_FALSE(canvas->SaveData());

  frame->m_open_new_tab = false;
  answers = {wxYES};
  EXPECT_FALSE(frame->OpenFile(next, 0));
  EXPECT_EQ(questions.size(), 1u);
  EXPECT_EQ(frame->GetSelectedCanvas(), canvas);
  EXPECT_EQ(canvas->GetFileName(), path);
  EXPECT_TRUE(canvas->IsModified());

  std::filesystem::remove(path);
  EXPECT_TRUE(canvas->SaveData());
  EXPECT_FALSE(canvas->IsModified());
}

TEST_F(SavingClosing, ClosingTheViewsOfACanvasRemovesExactlyThose) {
  ASSERT_TRUE(frame->OpenFile(WriteTrial("a.c3d"), 0));
  myGLCanvas* a = frame->GetSelectedCanvas();
  ASSERT_TRUE(frame->OpenFile(WriteTrial("b.c3d"), 0));
  myGLCanvas* b = frame->GetSelectedCanvas();
  AddPlot(a);
  MyPlotC3D* other = AddPlot(b);
  AddPlot(a);
  book->AddPage(new CMovieView(book, frame, a, "a.avi", 0, 0), "a.avi");
  auto* media = new wxMediaPlayerPage(book, frame, b, "", "b.avi", 0, 0);
  book->AddPage(media, "b.avi");
  ASSERT_EQ(book->GetPageCount(), 7u);
  frame->CloseViewsOf(a);
  ASSERT_EQ(book->GetPageCount(), 4u);
  EXPECT_EQ(book->GetPage(0), a);
  EXPECT_EQ(book->GetPage(1), b);
  EXPECT_EQ(book->GetPage(2), other);
  EXPECT_EQ(book->GetPage(3), media);
  EXPECT_FALSE(MyFrame::IsClosingViews());
}

TEST_F(SavingClosing, DataPageOfTheHostsTrialClosesWithItsViews) {
  ASSERT_TRUE(frame->OpenFile(WriteTrial("a.c3d"), 0));
  myGLCanvas* a = frame->GetSelectedCanvas();
  ASSERT_TRUE(frame->OpenFile(WriteTrial("b.c3d"), 0));
  myGLCanvas* b = frame->GetSelectedCanvas();
  AddPlot(a);
  frame->SetCurrentCanvas(a, true);
  ASSERT_EQ(HostGetCurrentData(), MyFrame::GetMotion(a)->data);
  StandInCalls().calls.Clear();
  wxPropertyGrid* viewPage = frame->m_workspaceGrid;
  viewPage->Append(new wxBoolProperty("shown", "shown", true));
  frame->CloseDataPage(HostGetCurrentData());
  ASSERT_EQ(book->GetPageCount(), 1u);
  EXPECT_EQ(book->GetPage(0), b);
  EXPECT_EQ(HostGetCurrentData(), nullptr);
  EXPECT_GT(viewPage->GetRoot()->GetChildCount(), 0u);  // another canvas is left

  frame->SetCurrentCanvas(b, true);
  frame->CloseDataPage(HostGetCurrentData());
  EXPECT_EQ(book->GetPageCount(), 0u);
  EXPECT_EQ(viewPage->GetRoot()->GetChildCount(), 0u);
  // Without current data nothing closes, and the host stays without.
  frame->CloseDataPage(HostGetCurrentData());
  EXPECT_EQ(HostGetCurrentData(), nullptr);
}

TEST_F(SavingClosing, LogIsSavedCopiedAndCleared) {
  frame->m_logText->SetValue("line one\nline two\n");
  const std::string userLog = frame->m_userDir.utf8_string() + "/log.txt";
  HostSaveOutput(wxString());  // the user folder's log
  EXPECT_EQ(Read(userLog), "line one\nline two\n");
  wxRemoveFile(userLog);
  EXPECT_TRUE(fileQuestions.empty());

  // Asked: the chooser starts at the output file; a cancel writes nothing.
  HostSaveOutput(scratch + "/out/messages.txt");
  wxRemoveFile(HostGetOutputFileName());
  fileQuestions.clear();
  frame->SaveLog(true);
  ASSERT_EQ(fileQuestions.size(), 1u);
  EXPECT_EQ(fileQuestions[0].message, "Save log file");
  EXPECT_EQ(fileQuestions[0].folder, scratch + "/out");
  EXPECT_EQ(fileQuestions[0].file, "messages.txt");
  EXPECT_FALSE(wxFileExists(HostGetOutputFileName()));
  fileAnswer = scratch + "/chosen.txt";
  frame->SaveLog(true);
  EXPECT_EQ(Read(fileAnswer), "line one\nline two\n");
  HostSetMainFrame(nullptr);  // only the name is cleared
  HostSaveOutput(wxString());
  HostSetMainFrame(frame);

  if (wxTheClipboard->Open()) {
    wxTheClipboard->Clear();
    wxTheClipboard->Close();
  }
  frame->CopyLog();
  wxTextDataObject copied;
  if (wxTheClipboard->Open()) {
    wxTheClipboard->GetData(copied);
    wxTheClipboard->Close();
  }
  EXPECT_EQ(copied.GetText(), "line one\nline two\n");
  long from = 0, to = 0;
  frame->m_logText->GetSelection(&from, &to);
  EXPECT_EQ(from, to);

  frame->ClearLog();
  EXPECT_TRUE(frame->m_logText->IsEmpty());
}

TEST_F(SavingClosing, DisplaySettingsLoadLeavesTheWorkingFolder) {
  wxString path;
  frame->LoadDisplayParams(path);  // no trial: no question
  EXPECT_TRUE(fileQuestions.empty());

  ASSERT_TRUE(frame->OpenFile(WriteTrial("walk.c3d"), 0));
  const std::string settings = Write("view.dlp", "[drawing]\n");
  fileAnswer = settings;
  const wxString before = wxGetCwd();
  onFileQuestion = [&] { wxSetWorkingDirectory(frame->m_userDir); };
  StandInCalls().calls.Clear();
  frame->m_dataTree->DeleteAllItems();
  frame->LoadDisplayParams(path);
  EXPECT_EQ(wxGetCwd(), before);
  EXPECT_EQ(path, settings);
  ASSERT_EQ(fileQuestions.size(), 1u);
  EXPECT_EQ(fileQuestions[0].message, "Load Display configuration");
  EXPECT_EQ(fileQuestions[0].folder, scratch);
  // The data tree is rebuilt.
  EXPECT_EQ(frame->m_dataTree->GetChildCount(wxDataViewItem()), 1);
}

// Undo snapshots go to this process's folder; a snapshot of another process stays when ours
// are deleted.
TEST_F(SavingClosing, TemporaryFilesOfThisProcessGoOthersStay) {
  const wxString foreign =
      wxFileName::GetTempDir() + wxString::Format("/vd%d.tmp", static_cast<int>(getpid()));
  wxFFile(foreign, "w").Write("another instance's snapshot");
  ASSERT_TRUE(frame->OpenFile(WriteTrial("walk.c3d"), 0));
  myGLCanvas* canvas = frame->GetSelectedCanvas();
  ASSERT_TRUE(canvas->PushUndo("edit"));
  const wxString ours = platform::ProgramTempDir();
  wxArrayString snapshots;
  wxDir::GetAllFiles(ours, &snapshots, "vd*");
  EXPECT_FALSE(snapshots.IsEmpty());
  DestroyFrame();
  EXPECT_FALSE(wxDirExists(ours));
  EXPECT_TRUE(wxFileExists(foreign));
  wxRemoveFile(foreign);
}

// A script's quit: nothing happens while the script's event runs; afterwards the frame closes
// as the user's close does, asking about modified work and staying when the user cancels.
TEST_F(SavingClosing, QuitRequestedByAScriptClosesAfterTheRunThroughTheQuestions) {
  ModifiedEditor("work.zlt");
  answers = {wxCANCEL};
  frame->RequestQuit();
  EXPECT_TRUE(questions.empty());
  wxTheApp->ProcessPendingEvents();
  ASSERT_EQ(questions.size(), 1u);
  EXPECT_EQ(questions[0].text, "work.zlt has been changed;\nSave file before closing ?");
  EXPECT_FALSE(wxTheApp->IsScheduledForDestruction(frame));

  answers = {wxNO};
  frame->RequestQuit();
  wxTheApp->ProcessPendingEvents();
  EXPECT_EQ(questions.size(), 2u);
  ASSERT_TRUE(wxTheApp->IsScheduledForDestruction(frame));
  frame = nullptr;
  wxTheApp->ProcessIdle();
}

}  // namespace
}  // namespace apptest
