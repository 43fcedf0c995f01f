// Data files added to the selected canvas and removed from it.
#include <wx/ffile.h>

#include "TrialEditSupport.h"
#include "app/frame/CommandIds.h"
#include "app/frame/OpenFileWildcard.h"
#include "app/dialogs/ShellPrompts.h"

namespace apptest {
namespace {

// Fixture that replaces the program's file question with a scripted one: a test fills `chosen`,
// sends a command, then reads `asked` and the canvas.
class WorkspaceData : public TrialEditTest {
 protected:
  void SetUp() override {
    TrialEditTest::SetUp();
    savedFilesPrompt = ShellOpenFilesPrompt();
    // The replacement captures `this`, so it must not outlive the fixture; TearDown puts the saved
    // prompt back before the base class tears down.
    ShellOpenFilesPrompt() = [this](const wxString& message, const wxString&, const wxString& wildcard,
                                 wxWindow*) {
      asked.push_back(message.utf8_string());
      EXPECT_EQ(wildcard, GetOpenFileWildcard());
      wxArrayString paths;
      for (const std::string& path : chosen) paths.Add(wxString::FromUTF8(path));
      return paths;
    };
    frame->m_open_new_tab = true;
  }
  void TearDown() override {
    ShellOpenFilesPrompt() = savedFilesPrompt;
    TrialEditTest::TearDown();
  }
  // A small trial file of the scratch folder.
  std::string Trial(const std::string& name) {
    // The file is really written to the scratch folder, because the commands under test load it
    // from disk by this path.
    const std::string path = scratch + "/" + name;
    TDataFile trial(2, 50, 100, 0, 1, 3);
    EXPECT_TRUE(trial.SaveAs(path.c_str(), kTypeC3D));
    return path;
  }
  static int Warnings(const std::string& text) {
    int count = 0;
    // The comparison adds 0 or 1, so a log line counts once even if it holds the text twice.
    for (const std::string& line : CapturedLog()) count += line.find(text) != std::string::npos;
    return count;
  }

  ShellFilesQuestion savedFilesPrompt;
  std::vector<std::string> asked;   // the message of each file question
  std::vector<std::string> chosen;  // empty: the dialog is cancelled
};

TEST_F(WorkspaceData, WithoutACanvasPageAddOpensInstead) {
  // The selected page is a text editor, so the add command has no canvas to add to and asks with
  // the open message instead of "Add data".
  book->AddPage(new wxSTEditorSafe(book, "/a.zlt"), "a.zlt", true);
  chosen = {Trial("b.c3d")};
  Command(kIdAddToCanvas);
  EXPECT_EQ(asked, std::vector<std::string>{"Select files"});
  EXPECT_EQ(book->GetPageText(book->GetSelection()), "b.c3d");  // a page of its own
}

TEST_F(WorkspaceData, EachFileIsAddedOnceAndAFailureIsNamed) {
  myGLCanvas* canvas = AddEditCanvas(3, 0);
  const std::string bad = scratch + "/bad.c3d";
  wxFFile(bad, "w").Write("not a trial");
  // The unreadable file stands between two good ones to show that a failure does not stop the
  // files after it.
  chosen = {Trial("b.c3d"), bad, Trial("c.c3d")};
  ForgetPanes();
  CapturedLog().clear();
  Command(kIdAddToCanvas);
  EXPECT_EQ(asked, std::vector<std::string>{"Add data"});
  ASSERT_EQ(canvas->GetShapeCount(), 2);
  // The third file lands at index 1, so the failed one leaves no empty slot in the canvas.
  EXPECT_EQ(canvas->FindShape(chosen[2]), canvas->GetShape(1));
  EXPECT_EQ(Warnings("Error importing " + bad), 1);
  EXPECT_TRUE(TreeShows(canvas));

  // Added again: already there, not loaded a second time.
  chosen = {chosen[0]};
  object3D* added = canvas->GetShape(0);
  Command(kIdAddToCanvas);
  EXPECT_EQ(canvas->GetShapeCount(), 2);
  // The same pointer shows that the shape was kept, not replaced by a fresh load under the same
  // path.
  EXPECT_EQ(canvas->GetShape(0), added);

  // Cancel changes nothing.
  chosen.clear();
  ForgetPanes();
  Command(kIdAddToCanvas);
  EXPECT_EQ(canvas->GetShapeCount(), 2);
  EXPECT_FALSE(TreeShows(canvas));
  EXPECT_EQ(canvas->GetUndoCount(), 0);  // adding is not recorded for undo
}

TEST_F(WorkspaceData, AddedFilesFollowByPercentWhenTheTimeLineShowsPercent) {
  myGLCanvas* canvas = AddEditCanvas(3, 0);
  ASSERT_NE(frame->m_timeLine, nullptr);
  chosen = {Trial("b.c3d")};
  frame->m_timeLine->SetDisplayType(2);
  Command(kIdAddToCanvas);
  EXPECT_TRUE(canvas->GetPercentMode());
  frame->m_timeLine->SetDisplayType(0);
  // The same file is chosen again, so no shape is added, yet the command still takes over the time
  // line's current display type.
  Command(kIdAddToCanvas);
  EXPECT_FALSE(canvas->GetPercentMode());
}

TEST_F(WorkspaceData, RemovingAFileTakesItsCurvesFromThePlots) {
  myGLCanvas* canvas = AddEditCanvas(3, 0);
  chosen = {Trial("b.c3d"), Trial("c.c3d")};
  Command(kIdAddToCanvas);
  ASSERT_EQ(canvas->GetShapeCount(), 2);
  wxArrayInt points, channels;
  points.Add(0);
  wxArrayString files;
  files.Add(wxString::FromUTF8(chosen[0]));
  // The plot is built from the first file alone, so removing that file must leave it with no
  // curves, while the second file stays on the canvas.
  auto* plot = new MyPlotC3D(book, canvas, points, channels, files, files, 0);
  book->AddPage(plot, "Plot");
  ASSERT_GT(plot->GetCurveCount(), 0);
  // The canvas is selected again because the remove command works on the selected page, and the
  // plot has just been added to the same book.
  book->SetSelection(book->GetPageIndex(canvas));

  ForgetPanes();
  wxTEST_DIALOG(Command(kIdRemoveFromCanvas), ChooseEntries(shown, {0}));
  EXPECT_EQ(shown.title, "Remove data file");
  EXPECT_EQ(shown.message, "Select file(s) to remove");
  EXPECT_EQ(shown.offered, (std::vector<std::string>{chosen[0], chosen[1]}));
  EXPECT_EQ(plot->GetCurveCount(), 0);
  ASSERT_EQ(canvas->GetShapeCount(), 1);
  EXPECT_EQ(canvas->FindShape(chosen[1]), canvas->GetShape(0));
  EXPECT_TRUE(TreeShows(canvas));

  // Cancel keeps the other; once none is left the command asks nothing.
  wxTEST_DIALOG(Command(kIdRemoveFromCanvas), ChooseEntries(shown, {0}, true));
  EXPECT_EQ(canvas->GetShapeCount(), 1);
  // Entry 0 is now the second file, since the list is built from what is left on the canvas.
  wxTEST_DIALOG(Command(kIdRemoveFromCanvas), ChooseEntries(shown, {0}));
  EXPECT_EQ(canvas->GetShapeCount(), 0);
  // Optional lets the step pass when no dialog opens; one that did open would meet NoBox.
  wxTEST_DIALOG(Command(kIdRemoveFromCanvas), NoBox().Optional());
}

}  // namespace
}  // namespace apptest
