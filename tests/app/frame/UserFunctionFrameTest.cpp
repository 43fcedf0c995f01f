// User functions in the main frame: running a file over the current trial with its undo step and
// refreshed views, the progress dialog, the editor dialog with its file questions, and the
// commands that check and run the file as last saved.
#include <wx/button.h>
#include <wx/dataview.h>
#include <wx/modalhook.h>
#include <wx/msgdlg.h>
#include <wx/progdlg.h>
#include <wx/propgrid/propgrid.h>
#include <wx/testing.h>
#include <wx/textctrl.h>

#include <fstream>
#include <functional>
#include <sstream>

#include "FramePlotsSupport.h"
#include "ShellTestSupport.h"
#include "app/frame/CanvasUserFunctionSink.h"
#include "app/frame/CommandIds.h"
#include "app/dialogs/FunctionDlg.h"
#include "app/dialogs/ShellPrompts.h"
#include "app/userfunc/UserFunctionFile.h"
#include "shape/My3DItemData.h"

namespace apptest {
namespace {

// Runs user function files over a trial in a real frame and reads the outcome from the points, the
// undo count, the log, the editor's text and the files on disk. The fixture replaces the file
// chooser with one that records its question and answers fileAnswer, so no test waits for a user.
// Write supplies the function files, TrialCanvas the trial, and Command and Press send the events
// of the frame and the editor dialog. g_userFunctionFile is shared by dialog and commands, so a
// test must set it or load a file before it relies on it.
class UserFunctions : public FramePlots {
 protected:
  void SetUp() override {
    FramePlots::SetUp();
    savedFile = ShellFilePrompt();
    ShellFilePrompt() = [this](const wxString& message, const wxString&, const wxString&,
                               const wxString& extension, const wxString& wildcard, int flags,
                               wxWindow*) {
      prompts.push_back(message.utf8_string());
      lastFlags = flags;
      lastExtension = extension.utf8_string();
      lastWildcard = wildcard.utf8_string();
      return wxString::FromUTF8(fileAnswer);
    };
  }
  void TearDown() override {
    // The replacement holds this fixture's pointer, so it must not outlive the test. It is taken
    // out before the base class tears down the frame.
    ShellFilePrompt() = savedFile;
    FramePlots::TearDown();
  }

  std::string Write(const std::string& name, const std::string& bytes) {
    const std::string path = scratch + "/" + name;
    // Binary mode keeps CR and LF exactly as given, which the encoding tests depend on. The
    // temporary stream is closed at the end of the statement, so the file is complete when the
    // path is returned.
    std::ofstream(path, std::ios::binary) << bytes;
    return path;
  }
  std::string Read(const std::string& path) { return ReadTextFile(path); }
  // Taken just before an action and handed to Logged, so that messages of earlier steps cannot
  // satisfy a check.
  size_t LogMark() const { return CapturedLog().size(); }

  // LASI becomes point 0 and RASI point 1, the numbers the tests pass to TrialPoint for the values
  // before a run.
  myGLCanvas* TrialCanvas() { return AddCanvas(WriteTrial("walk.c3d", {"LASI", "RASI"})); }

  FunctionDlg* OpenDialog() {
    Command(kIdEditUserFunctions);
    return dynamic_cast<FunctionDlg*>(frame->m_functionDlg);
  }
  void Press(FunctionDlg* dialog, int id) {
    wxCommandEvent event(wxEVT_BUTTON, id);
    event.SetEventObject(dialog->FindWindow(id));
    dialog->ProcessWindowEvent(event);
  }
  void Command(int id) {
    wxCommandEvent event(wxEVT_BUTTON, id);
    event.SetEventObject(frame);
    // The handler has finished when this returns, so a test can check the results on its next
    // line.
    frame->ProcessWindowEvent(event);
  }

  ShellFileQuestion savedFile;
  std::string fileAnswer;  // what the file chooser answers ("" cancels)
  std::vector<std::string> prompts;
  int lastFlags = 0;
  std::string lastExtension, lastWildcard;
};

TEST_F(UserFunctions, RunComputesEveryFrameAsOneUndoStepAndTheViewsFollow) {
  myGLCanvas* canvas = TrialCanvas();
  const std::string trial = scratch + "/walk.c3d";
  MyPlotC3D* plot = AddMarkerPlot(canvas, 0, trial);
  // The run works on the view that is selected, and a plot was added since the canvas was made, so
  // the canvas is brought to the front first.
  book->SetSelection(book->GetPageIndex(canvas));
  const int undo = canvas->GetUndoCount();
  const std::string file = Write("f.uff", "LASI = (LASI + RASI) / 2\nMID = LASI.X * 2\n");
  StandInCalls().calls.Clear();

  EXPECT_TRUE(frame->RunUserFunction(wxString::FromUTF8(file), false, false));

  TDataFile* data = Trial(canvas)->data;
  // MID is made first (its own step), so the run's step comes before it.
  EXPECT_EQ(canvas->GetUndoCount(), undo + 2);
  EXPECT_EQ(canvas->GetUndoLabel(), "Add Marker");
  const int mid = data->FindPoint("MID");
  // The new point follows LASI (0) and RASI (1).
  ASSERT_EQ(mid, 2);
  const int rows = data->GetDimension();  // the residual follows X, Y and Z
  for (int f : {0, 17, 49}) {
    for (int d = 0; d < 3; ++d)
      EXPECT_DOUBLE_EQ(data->points->Get(d, f), (TrialPoint(0, f, d) + TrialPoint(1, f, d)) / 2);
    // Each point takes up a block of rows, so with X, Y, Z and residual the X of MID is row 2 * 4
    // = 8. Its line runs after LASI was averaged: (L + R) / 2 * 2 gives L + R, whereas the old
    // LASI would give 2 * L.
    EXPECT_DOUBLE_EQ(data->points->Get(mid * rows, f), TrialPoint(0, f, 0) + TrialPoint(1, f, 0));
  }
  EXPECT_TRUE(Trial(canvas)->IsModified());
  // The new marker is a leaf of the rebuilt tree, and the drawing page is shown again.
  std::function<bool(const wxDataViewItem&)> hasLeaf = [&](const wxDataViewItem& parent) {
    wxDataViewTreeCtrl* tree = frame->m_dataTree;
    for (int i = 0; i < tree->GetChildCount(parent); ++i) {
      const wxDataViewItem item = tree->GetNthChild(parent, i);
      auto* itemData = static_cast<My3DItemData*>(tree->GetItemData(item));
      if (!tree->IsContainer(item) && itemData && itemData->type == 0 && itemData->index == mid &&
          tree->GetItemText(item).StartsWith("MID"))
        return true;
      // The lambda calls itself through the std::function that holds it, which it captures by
      // reference.
      if (tree->IsContainer(item) && hasLeaf(item)) return true;
    }
    return false;
  };
  // A default-made item stands for the invisible root, so the search covers the whole tree.
  EXPECT_TRUE(hasLeaf(wxDataViewItem()));
  EXPECT_NE(frame->m_dataGrid->GetProperty("First_frame"), nullptr);
  // The plot of LASI (in metres) shows the computed values, not its copy of the old ones.
  ASSERT_GT(plot->GetCurveCount(), 0);
  EXPECT_NEAR(plot->GetCurve(0)->GetY(10), (TrialPoint(0, 10, 0) + TrialPoint(1, 10, 0)) / 2 / 1000,
              1e-6);

  // Undoing the two steps gives the trial back.
  ASSERT_TRUE(canvas->Undo());
  // The first Undo took away the marker, which is the newest step, and this one brings back the
  // old LASI values.
  ASSERT_TRUE(canvas->Undo());
  // Fetched again, because after an undo the earlier pointer need not be the trial's current data.
  data = Trial(canvas)->data;
  EXPECT_EQ(data->FindPoint("MID"), -1);
  EXPECT_DOUBLE_EQ(data->points->Get(0, 17), TrialPoint(0, 17, 0));
}

TEST_F(UserFunctions, WhatIsMissingStopsTheRunBeforeAnyChange) {
  const std::string file = Write("f.uff", "LASI.Y = 0\n");
  size_t mark = LogMark();
  // No canvas is open yet, so the run stops at the missing trial although the function file itself
  // exists.
  EXPECT_FALSE(frame->RunUserFunction(wxString::FromUTF8(file), false, true));
  EXPECT_TRUE(Logged(mark, "Data file must be loaded before using User Functions"));

  myGLCanvas* canvas = TrialCanvas();
  const int undo = canvas->GetUndoCount();
  mark = LogMark();
  EXPECT_FALSE(frame->RunUserFunction(wxString::FromUTF8(scratch + "/none.uff"), false, true));
  EXPECT_TRUE(Logged(mark, "Unable to find User Function File"));
  EXPECT_EQ(canvas->GetUndoCount(), undo);
  EXPECT_FALSE(Trial(canvas)->IsModified());

  // A mesh in the view: nothing happens and nothing is said.
  auto* mesh = new myGLCanvas(book, wxID_ANY, wxDefaultPosition, wxSize(120, 90));
  mesh->ShowButtons(false);
  ASSERT_TRUE(
      mesh->LoadShapeAndMotion(Write("tri.obj", "v 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 3\n"), 0));
  // The last argument selects the page, so the mesh is the current view even though a trial is
  // still open on another page.
  book->AddPage(mesh, "mesh", true);
  mark = LogMark();
  EXPECT_FALSE(frame->RunUserFunction(wxString::FromUTF8(file), false, true));
  // Comparing the size of the log rules out a message of any wording, not just the ones known from
  // the other cases.
  EXPECT_EQ(CapturedLog().size(), mark);
}

TEST_F(UserFunctions, CheckRecordsNoStepAndReportsOnlyWhenAsked) {
  myGLCanvas* canvas = TrialCanvas();
  const int undo = canvas->GetUndoCount();
  const std::string good = Write("good.uff", "LASI.Y = 0\n");
  size_t mark = LogMark();
  // With the second argument true the file is checked without being applied: LASI.Y = 0 is
  // accepted, yet Y keeps its value and no undo step is added.
  EXPECT_TRUE(frame->RunUserFunction(wxString::FromUTF8(good), true, true));
  EXPECT_TRUE(Logged(mark, "No error"));
  EXPECT_EQ(canvas->GetUndoCount(), undo);
  EXPECT_DOUBLE_EQ(Trial(canvas)->data->points->Get(1, 3), TrialPoint(0, 3, 1));

  const std::string bad = Write("bad.uff", "LASI.Y = 0\n X = 1\n");
  mark = LogMark();
  EXPECT_FALSE(frame->RunUserFunction(wxString::FromUTF8(bad), false, true));
  // Lines are counted from 0 by neither the user nor this check: the text between the angle
  // brackets is the failing line as written, with its leading blank.
  EXPECT_TRUE(Logged(mark, "Error 0 : Bad destination - line : < X = 1>"));
  EXPECT_FALSE(Logged(mark, "No error"));
  EXPECT_DOUBLE_EQ(Trial(canvas)->data->points->Get(1, 3), 0.0);  // the good line still ran
}

// A progress sink on a clock the test moves: the dialog is drawn at most every 50 ms and at the
// last position, and an abort is seen at the next drawn update.
TEST_F(UserFunctions, ProgressIsDrawnSparinglyAndAbortIsSeenAtTheNextDrawing) {
  myGLCanvas* canvas = TrialCanvas();
  CanvasUserFunctionSink sink(canvas);
  long now = 1000;
  // The clock captures the variable by reference, so adding to now moves time for the sink without
  // any real waiting.
  sink.readClock = [&now] { return wxLongLong(now); };
  sink.BeginProgress("User Function", "LASI = 1", 100);
  wxProgressDialog* dialog = sink.GetDialog();
  ASSERT_TRUE(dialog);
  EXPECT_EQ(dialog->GetTitle(), "User Function");
  EXPECT_TRUE(sink.UpdateProgress(0));
  EXPECT_EQ(dialog->GetValue(), 0);  // not drawn yet: too soon
  now += 60;
  EXPECT_TRUE(sink.UpdateProgress(5));
  EXPECT_EQ(dialog->GetValue(), 5);
  EXPECT_EQ(dialog->GetMessage(), "Frame 5");

  auto* abort = dynamic_cast<wxButton*>(dialog->FindWindow(wxID_CANCEL));
  ASSERT_TRUE(abort);
  wxCommandEvent click(wxEVT_BUTTON, wxID_CANCEL);
  click.SetEventObject(abort);
  abort->ProcessWindowEvent(click);
  // The click alone changes nothing yet: the clock still stands at 1060, where position 5 was
  // drawn. At 1120 the next update is drawn, sees the abort and returns false.
  EXPECT_TRUE(sink.UpdateProgress(6));  // too soon: not seen yet
  now += 60;
  EXPECT_FALSE(sink.UpdateProgress(7));
  sink.EndProgress();
  EXPECT_FALSE(sink.GetDialog());

  sink.BeginProgress("User Function", "LASI = 1", 100);
  // The clock has not moved since BeginProgress, so the 50 ms rule alone would skip this update;
  // 99 is the last of 100 positions counted from 0. The true result also shows that the abort of
  // the previous run is not carried over.
  EXPECT_TRUE(sink.UpdateProgress(99));  // the last position is always drawn
  EXPECT_EQ(sink.GetDialog()->GetValue(), 99);
  sink.EndProgress();
}

TEST_F(UserFunctions, DialogControlsAndClosingOnlyHides) {
  FunctionDlg* dialog = OpenDialog();
  ASSERT_TRUE(dialog);
  EXPECT_EQ(dialog->GetId(), 10000);
  EXPECT_EQ(dialog->GetTitle(), "User Function");
  EXPECT_TRUE(dialog->IsShown());
  struct Row {
    int id;
    const char* label;
    const char* tip;
  };
  const Row rows[] = {{10002, "Run", "Run current functions"},
                      {10003, "Check", "Check function syntax"},
                      {10004, "Save", "Save function"},
                      {10005, "Save As", "Save function to a new file"},
                      {10006, "Load", "Load user function from file"},
                      {10007, "New", "Create a new function"}};
  // The ids are plain numbers here, not the named constants, so renumbering a control shows up as
  // a failure.
  for (const Row& row : rows) {
    auto* button = dynamic_cast<wxButton*>(dialog->FindWindow(row.id));
    ASSERT_TRUE(button) << row.id;
    EXPECT_EQ(button->GetLabel(), row.label);
    EXPECT_EQ(button->GetToolTipText(), row.tip);
  }
  EXPECT_EQ(dialog->GetDefaultItem(), dialog->FindWindow(10002));
  ASSERT_TRUE(dynamic_cast<wxTextCtrl*>(dialog->FindWindow(10001)));
  EXPECT_GE(dialog->GetSize().x, 500);
  // The minimum size equals the opening size, so the user can enlarge the dialog but not shrink it
  // below its layout.
  EXPECT_EQ(dialog->GetMinSize(), dialog->GetSize());

  dialog->GetText()->SetValue("LASI = 1\n");
  dialog->Close();
  EXPECT_FALSE(dialog->IsShown());
  // The same object comes back: closing did not destroy the dialog, so the pointer stays valid and
  // the typed text survives.
  EXPECT_EQ(OpenDialog(), dialog);
  EXPECT_TRUE(dialog->IsShown());
  EXPECT_EQ(dialog->GetText()->GetValue(), "LASI = 1\n");
}

TEST_F(UserFunctions, RunOrCheckWithoutAFileAsksAndCancelRunsNothing) {
  myGLCanvas* canvas = TrialCanvas();
  FunctionDlg* dialog = OpenDialog();
  dialog->GetText()->SetValue("LASI.Y = 0\n");
  // Both buttons work from a saved file, so with no file named they first ask where to save. The
  // chooser's empty answer counts as cancel and ends the command before any point is touched.
  for (int button : {kIdFunctionRun, kIdFunctionCheck}) {
    prompts.clear();
    const size_t mark = LogMark();
    Press(dialog, button);
    EXPECT_EQ(prompts, std::vector<std::string>{"Save User Functions"});
    EXPECT_TRUE(Logged(mark, "Unable to save User Function File"));
    EXPECT_DOUBLE_EQ(Trial(canvas)->data->points->Get(1, 3), TrialPoint(0, 3, 1));
  }
  // Save As asks before it replaces a file.
  EXPECT_TRUE(lastFlags & wxFD_SAVE);
  EXPECT_TRUE(lastFlags & wxFD_OVERWRITE_PROMPT);
  EXPECT_EQ(lastExtension, "uff");
  EXPECT_EQ(lastWildcard, "User Function File file (*.uff)|*.uff");

  // Check reports "No error"; Run only failing lines.
  fileAnswer = scratch + "/mine.uff";
  size_t mark = LogMark();
  // With a path chosen, the text is saved there before it is checked, and that path becomes both
  // the current file and the dialog's title. The Run below then has a file to use.
  Press(dialog, kIdFunctionCheck);
  EXPECT_EQ(g_userFunctionFile.utf8_string(), fileAnswer);
  EXPECT_EQ(dialog->GetTitle().utf8_string(), fileAnswer);
  EXPECT_TRUE(Logged(mark, "No error"));
  mark = LogMark();
  Press(dialog, kIdFunctionRun);
  EXPECT_FALSE(Logged(mark, "No error"));
  EXPECT_DOUBLE_EQ(Trial(canvas)->data->points->Get(1, 3), 0.0);
}

TEST_F(UserFunctions, LoadAndNewKeepAChangedTextWhenTheUserDrawsBack) {
  const std::string first = Write("first.uff", "LASI.Y = 1\r\nRASI.Y = 2");
  // Set before the dialog is opened, because opening it loads the current file. CR LF becomes LF
  // in the editor, and the missing last line break is added.
  g_userFunctionFile = wxString::FromUTF8(first);
  FunctionDlg* dialog = OpenDialog();
  wxTextCtrl* text = dialog->GetText();
  EXPECT_EQ(text->GetValue(), "LASI.Y = 1\nRASI.Y = 2\n");
  EXPECT_FALSE(text->IsModified());  // just loaded

  text->AppendText("MID = 3\n");
  text->MarkDirty();
  // The macro answers the message box and fails the test if none appears. Cancel stops the load
  // before the file chooser is opened, hence the empty list of prompts.
  wxTEST_DIALOG(EXPECT_FALSE(dialog->load()), wxExpectModal<wxMessageDialog>(wxCANCEL));
  EXPECT_TRUE(prompts.empty());
  EXPECT_EQ(text->GetValue(), "LASI.Y = 1\nRASI.Y = 2\nMID = 3\n");
  EXPECT_TRUE(text->IsModified());
  EXPECT_EQ(g_userFunctionFile.utf8_string(), first);

  // New, Yes: saved to the current file, then emptied.
  wxTEST_DIALOG(EXPECT_TRUE(dialog->new_file()), wxExpectModal<wxMessageDialog>(wxYES));
  EXPECT_EQ(Read(first), "LASI.Y = 1\nRASI.Y = 2\nMID = 3\n");
  EXPECT_EQ(text->GetValue(), "");
  // The name is cleared along with the text, so a later save asks for a file instead of
  // overwriting the one just finished.
  EXPECT_TRUE(g_userFunctionFile.empty());
  EXPECT_EQ(dialog->GetTitle(), "User Function");

  // Without a file, Yes and a cancelled chooser keep the text.
  text->SetValue("LASI = 0\n");
  // SetValue leaves the control marked as unmodified, so the flag is set by hand to make the text
  // count as typed.
  text->MarkDirty();
  wxTEST_DIALOG(EXPECT_FALSE(dialog->new_file()), wxExpectModal<wxMessageDialog>(wxYES));
  EXPECT_EQ(text->GetValue(), "LASI = 0\n");
  EXPECT_EQ(prompts, std::vector<std::string>{"Save User Functions"});

  // No: emptied without saving; then a file is loaded.
  fileAnswer = first;
  wxTEST_DIALOG(EXPECT_TRUE(dialog->load()), wxExpectModal<wxMessageDialog>(wxNO));
  EXPECT_EQ(prompts.back(), "Load User Function Files");
  EXPECT_EQ(text->GetValue(), "LASI.Y = 1\nRASI.Y = 2\nMID = 3\n");
}

TEST_F(UserFunctions, FilesAreReadInAnyEncodingAndSavedAsUtf8EndingInALineBreak) {
  struct Case {
    const char* bytes;
    const char* text;
  } cases[] = {
      {"A = 1\nB = 2", "A = 1\nB = 2\n"},
      {"\xEF\xBB\xBF"
       "A\xC3\xA9 = 1\r",
       "A\xC3\xA9 = 1\n"},                   // byte-order mark, CR
      {"A\xE9 = 1\r\n", "A\xC3\xA9 = 1\n"},  // Latin-1
  };
  FunctionDlg* dialog = OpenDialog();
  for (const Case& c : cases) {
    const std::string path = Write("enc.uff", c.bytes);
    dialog->GetText()->Clear();
    ASSERT_TRUE(dialog->do_load(wxString::FromUTF8(path)));
    // A lone E9 byte is not valid UTF-8, so that file is taken as Latin-1 and the letter becomes
    // the two bytes C3 A9. Saving below writes the same text back as UTF-8, without the byte-order
    // mark and with LF line ends.
    EXPECT_EQ(dialog->GetText()->GetValue().utf8_string(), c.text);
    Press(dialog, kIdFunctionSave);
    EXPECT_EQ(Read(path), c.text);
  }

  // An unreadable file loads nothing.
  dialog->GetText()->Clear();
  const size_t mark = LogMark();
  EXPECT_FALSE(dialog->do_load(wxString::FromUTF8(scratch + "/none.uff")));
  EXPECT_TRUE(Logged(mark, "Unable to open User Function File"));
  EXPECT_EQ(dialog->GetText()->GetValue(), "");
}

TEST_F(UserFunctions, AFailedSaveFromTheSaveButtonIsLogged) {
  FunctionDlg* dialog = OpenDialog();
  const std::string folder = scratch + "/gone";
  std::filesystem::create_directories(folder);
  const std::string path = Write("gone/f.uff", "LASI = 1\n");
  ASSERT_TRUE(dialog->do_load(wxString::FromUTF8(path)));
  // With its folder gone the file cannot be created again, which makes the save fail whatever
  // rights the test runs with.
  std::filesystem::remove_all(folder);
  dialog->GetText()->SetValue("LASI = 2\n");
  dialog->GetText()->MarkDirty();
  const size_t mark = LogMark();
  Press(dialog, kIdFunctionSave);
  EXPECT_TRUE(Logged(mark, "Unable to save " + path + ": No such file or directory"));
  // The text stays marked as changed, since it is not on disk.
  EXPECT_TRUE(dialog->GetText()->IsModified());
}

TEST_F(UserFunctions, CommandsUseTheFileAsLastSavedEvenBeforeTheDialogOpens) {
  const std::string file = Write("saved.uff", "LASI.Y = 7\n");
  // A restart reads the file name back.
  DestroyFrame();
  // Stored after the old frame is gone, because a frame writes its current file name to the
  // settings as it is destroyed and would overwrite this value. Clearing the global next leaves
  // the settings as the one source of the name.
  Store("/User_Function/name", wxString::FromUTF8(file));
  g_userFunctionFile.clear();
  MakeFrame();
  // The earlier book belonged to the destroyed frame, so it must be fetched again before a canvas
  // is added.
  book = frame->GetViewsBook();
  myGLCanvas* canvas = TrialCanvas();
  EXPECT_EQ(g_userFunctionFile.utf8_string(), file);

  size_t mark = LogMark();
  Command(kIdCheckUserFunctionFile);
  EXPECT_TRUE(Logged(mark, "No error"));
  EXPECT_DOUBLE_EQ(Trial(canvas)->data->points->Get(1, 3), TrialPoint(0, 3, 1));
  Command(kIdRunUserFunctionFile);
  EXPECT_DOUBLE_EQ(Trial(canvas)->data->points->Get(1, 3), 7.0);

  // The editor's unsaved text is not what the commands run.
  FunctionDlg* dialog = OpenDialog();
  EXPECT_EQ(dialog->GetText()->GetValue(), "LASI.Y = 7\n");
  dialog->GetText()->SetValue("LASI.Y = 9\n");
  Command(kIdRunUserFunctionFile);
  // SetValue changed the editor but not the file, which still says 7, so the run stores 7 and not
  // 9.
  EXPECT_DOUBLE_EQ(Trial(canvas)->data->points->Get(1, 3), 7.0);
  g_userFunctionFile = "changed.uff";
  DestroyFrame();
  EXPECT_EQ(Stored("/User_Function/name"), "changed.uff");
  // Leaves a live frame and a matching book behind for the teardown.
  MakeFrame();
  book = frame->GetViewsBook();
}

}  // namespace
}  // namespace apptest
