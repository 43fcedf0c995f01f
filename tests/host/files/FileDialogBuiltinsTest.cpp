// The file and folder dialogs of the files set, answered through wxTEST_DIALOG and never shown
// (an unexpected dialog fails the test and is cancelled), and the user data folder.
#include <gtest/gtest.h>
#include <unistd.h>
#include <wx/dirdlg.h>
#include <wx/filedlg.h>
#include <wx/filefn.h>
#include <wx/stdpaths.h>
#include <wx/utils.h>
#include <wx/app.h>

#include <filesystem>
#include <fstream>

#include "CoreBuiltinsSupport.h"
#include "FileBuiltinsSupport.h"

// The macro must be set before wx/testing.h is included, since that header otherwise picks its own
// hook class for wxTEST_DIALOG. A forward declaration is enough because the macro is expanded only
// inside the tests further down.
class FilesDialogHook;
#define wxTEST_DIALOG_HOOK_CLASS FilesDialogHook
#include <wx/testing.h>

class FilesDialogHook : public wxTestingModalHook {
 public:
  using wxTestingModalHook::wxTestingModalHook;

 protected:
  int Enter(wxDialog* dialog) override {
    // The base hook yields wxID_NONE when no expectation is left or the dialog is of another type,
    // and wxWidgets would then really show the dialog and block the run. Turning that into a
    // cancel lets the script go on after the failure is reported.
    const int answer = wxTestingModalHook::Enter(dialog);
    return answer == wxID_NONE ? wxID_CANCEL : answer;
  }
  // ADD_FAILURE is non-fatal, so the script still finishes and the checks after it still run.
  void ReportFailure(const wxString& message) override { ADD_FAILURE() << message; }
};

using namespace host_test;
using namespace files_test;

namespace {

namespace fs = std::filesystem;

// What a dialog showed.
struct Shown {
  // Filled while the dialog is being answered and read after the script has ended. A folder dialog
  // fills in only title and style.
  wxString title, wildcard, folder;
  long style = 0;
};

// GetPath is not meant for dialogs with wxFD_MULTIPLE, so the style decides which getter is asked.
// An empty result means that nothing is selected yet.
wxArrayString Chosen(const wxFileDialog& dialog) {
  wxArrayString paths;
  if (dialog.HasFlag(wxFD_MULTIPLE))
    dialog.GetPaths(paths);
  else if (!dialog.GetPath().empty())
    paths.Add(dialog.GetPath());
  return paths;
}

// A file dialog answered with path (none for a cancel).
class AnswerFile : public wxExpectModalBase<wxFileDialog, AnswerFile> {
 public:
  AnswerFile(const wxString& path, Shown& shown) : path_(path), shown_(&shown) {}

 protected:
  // OnInvoked is const, so what the dialog showed is written through a pointer; the Shown object
  // must outlive the wxTEST_DIALOG call. The recording comes before the cancel branch, so a
  // cancelled dialog can be checked too.
  int OnInvoked(wxFileDialog* dialog) const override {
    shown_->title = dialog->GetMessage();  // a file dialog's title
    shown_->wildcard = dialog->GetWildcard();
    shown_->folder = dialog->GetDirectory();
    shown_->style = dialog->GetWindowStyle();
    if (path_.empty()) return wxID_CANCEL;
    dialog->SetPath(path_);
    // The native chooser selects the file once it has read its folder, off this call.
    for (int i = 0; i < 300 && Chosen(*dialog).empty(); ++i) {
      // Running pending events is what lets the chooser finish its selection. With 300 rounds of
      // 10 ms the loop gives up after roughly three seconds and still answers OK, so a selection
      // that never arrives shows up in the test's path checks.
      wxTheApp->Yield(true);
      wxMilliSleep(10);
    }
    return wxID_OK;
  }

 private:
  wxString path_;
  Shown* shown_;
};

class AnswerFolder : public wxExpectModalBase<wxDirDialog, AnswerFolder> {
 public:
  AnswerFolder(const wxString& path, Shown& shown) : path_(path), shown_(&shown) {}

 protected:
  int OnInvoked(wxDirDialog* dialog) const override {
    shown_->title = dialog->GetMessage();
    shown_->style = dialog->GetWindowStyle();
    if (path_.empty()) return wxID_CANCEL;
    // The native dialog keeps its answer only once shown: the stored path stands for it.
    dialog->wxDirDialogBase::SetPath(path_);
    return wxID_OK;
  }

 private:
  wxString path_;
  Shown* shown_;
};

// Each test runs inside its own temporary folder, which is also the current directory. The working
// directory belongs to the whole process, so it is saved here and put back even when a script has
// changed it.
class FileDialogs : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp overwrites the X characters in place, so this has to be a writable array.
    char folder[] = "/tmp/host-dialogs-XXXXXX";
    dir = mkdtemp(folder);
    previous = wxGetCwd();
    wxSetWorkingDirectory(dir.string());
    std::ofstream(dir / "a.c3d") << "x";
  }
  void TearDown() override {
    // Leave the folder before deleting it, so that the process is not left in a directory that no
    // longer exists.
    wxSetWorkingDirectory(previous);
    fs::remove_all(dir);
  }

  fs::path dir;
  wxString previous;
};

}  // namespace

TEST_F(FileDialogs, AFileNameIsTheChosenPathAndACancelEmptiesItAgain) {
  const std::string a = (dir / "a.c3d").string();
  Shown first, second, third;
  ScriptRun run;
  wxTEST_DIALOG(run = RunMain("VAR n; n := GetNewFileName(NIL); probe(n);\n"
                              "n := GetFileName(5, 'Pick'); probe(n);\n"
                              "n := GetFileName('C3D (*.c3d)|*.c3d', NIL); probe(n);\n"),
                AnswerFile(a, third), AnswerFile(a, first), AnswerFile(wxString(), second));
  ASSERT_FALSE(run.runTimeError) << run.errors;
  ASSERT_EQ(Probed().size(), 3u);
  EXPECT_EQ(Text(*Probed()[0]), a);
  EXPECT_EQ(Text(*Probed()[1]), a);
  EXPECT_EQ(Text(*Probed()[2]), "");  // the same call's earlier path is gone
  // The script passed 5 as the filter, and an argument that is not a text gives the all-files
  // wildcard.
  EXPECT_EQ(first.wildcard, "All files (*.*)|*.*");
  EXPECT_EQ(first.title, "Pick");
  EXPECT_EQ(first.folder, dir.string());
  EXPECT_TRUE(first.style & wxFD_OPEN);
  EXPECT_EQ(second.wildcard, "C3D (*.c3d)|*.c3d");
  EXPECT_EQ(second.title, "Choose file");
  // Comparing the masked value with both flags demands both; a plain truth test would pass with
  // just one.
  EXPECT_EQ(third.style & (wxFD_SAVE | wxFD_OVERWRITE_PROMPT), wxFD_SAVE | wxFD_OVERWRITE_PROMPT);
}

TEST_F(FileDialogs, AFileListHoldsTheChosenPathsOrNothing) {
  const std::string a = (dir / "a.c3d").string();
  Shown chosen, cancelled;
  ScriptRun run;
  wxTEST_DIALOG(run = RunMain("VAR l; l := GetFileList(NIL, NIL); probe(l);\n"
                              "l := SelectFileList('*.c3d', 'Which'); probe(l);"),
                AnswerFile(a, chosen), AnswerFile(wxString(), cancelled));
  ASSERT_FALSE(run.runTimeError) << run.errors;
  ASSERT_EQ(Probed().size(), 2u);
  EXPECT_EQ(Strings(*Probed()[0]), (std::vector<std::string>{a}));
  EXPECT_TRUE(Strings(*Probed()[1]).empty());
  EXPECT_EQ(chosen.title, "Select files");
  EXPECT_TRUE(chosen.style & wxFD_MULTIPLE);
  EXPECT_EQ(cancelled.title, "Which");
}

// The current directory is probed after each call: the confirmed choice moves it to sub, while the
// cancelled one returns an empty text and leaves it at sub, although '/' was passed.
TEST_F(FileDialogs, AConfirmedFolderBecomesTheCurrentOne) {
  fs::create_directory(dir / "sub");
  const std::string sub = (dir / "sub").string();
  Shown chosen, cancelled;
  ScriptRun run;
  wxTEST_DIALOG(
      run = RunMain("VAR d; d := GetDirectory(NIL, NIL); probe(d); probe(GetCurrentDirectory());\n"
                    "d := GetDirectory('Where', '/'); probe(d); probe(GetCurrentDirectory());"),
      AnswerFolder(sub, chosen), AnswerFolder(wxString(), cancelled));
  ASSERT_FALSE(run.runTimeError) << run.errors;
  ASSERT_EQ(Probed().size(), 4u);
  EXPECT_EQ(Text(*Probed()[0]), sub);
  EXPECT_EQ(Text(*Probed()[1]), sub);
  EXPECT_EQ(Text(*Probed()[2]), "");
  EXPECT_EQ(Text(*Probed()[3]), sub);
  EXPECT_EQ(chosen.title, "Select a directory");
  EXPECT_EQ(cancelled.title, "Where");
}

TEST_F(FileDialogs, TheUserFolderIsTheToolkitsUserDataFolder) {
  const ScriptRun run = RunMain("probe(GetUserDirectory());");
  ASSERT_EQ(Probed().size(), 1u);
  EXPECT_EQ(Text(*Probed()[0]), wxStandardPaths::Get().GetUserDataDir().utf8_string());
  // The comparison above takes both sides from the running application; this one also pins the
  // name expected in the path.
  EXPECT_NE(Text(*Probed()[0]).find("varodyn"), std::string::npos);
}
