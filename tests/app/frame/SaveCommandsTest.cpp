// Saving what the current canvas shows: the trial in place or as C3D under a new name with its
// marker-set file, the display parameters, the image and the sequence of the selected canvas.
#include <wx/aui/auibook.h>
#include <wx/filedlg.h>
#include <wx/filename.h>
#include <wx/log.h>
#include <sys/resource.h>
#include <wx/textctrl.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "AppTestSupport.h"
#include "C3DFile/DataFile.h"
#include "C3DFile/OwnedText.h"
#include "SaveDialogAnswer.h"
#include "ShellTestSupport.h"
#include "app/desktop/AppStartUp.h"
#include "platform/SafeFile.h"
#include "platform/TextCase.h"
#include "TrialCanvasSupport.h"
#include "app/frame/CommandIds.h"
#include "app/frame/OpenFileWildcard.h"
#include "app/panes/MyStatusBar.h"
#include "movie/VideoCodecInfo.h"
#include "canvas/Canvas3D.h"

namespace apptest {
namespace {

// Logged messages with the function they name as their source.
class SourceLog : public wxLog {
 public:
  SourceLog() : previous_(wxLog::SetActiveTarget(this)) {}
  ~SourceLog() override { wxLog::SetActiveTarget(previous_); }
  struct Line {
    wxLogLevel level;
    std::string source, text;
  };
  std::vector<Line> lines;

 protected:
  void DoLogRecord(wxLogLevel level, const wxString& text, const wxLogRecordInfo& info) override {
    lines.push_back({level, info.func ? info.func : "", text.utf8_string()});
  }

 private:
  wxLog* previous_;
};

class SaveCommands : public TrialCanvasTest {
 protected:
  struct FileQuestion {
    std::string message, folder, file, extension, wildcard;
    int flags;
  };
  void SetUp() override {
    TrialCanvasTest::SetUp();
    ShellFilePrompt() = [this](const wxString& message, const wxString& folder,
                               const wxString& file, const wxString& extension,
                               const wxString& wildcard, int flags, wxWindow*) {
      fileQuestions.push_back({message.utf8_string(), folder.utf8_string(), file.utf8_string(),
                               extension.utf8_string(), wildcard.utf8_string(), flags});
      if (onFileQuestion) onFileQuestion();
      return wxString::FromUTF8(fileAnswer);
    };
    frame->m_logText->Clear();
  }
  void Command(int id) {
    wxCommandEvent event(wxEVT_MENU, id);
    frame->ProcessWindowEvent(event);
  }
  std::string LogPage() const { return frame->m_logText->GetValue().utf8_string(); }
  // The first sample of the trial saved at path, or -1 when it does not read.
  static double FirstSample(const std::string& path) {
    TDataFile trial(path.c_str());
    return trial.points && trial.GetFrameCount() > 0 ? trial.points->Get(0, 0) : -1;
  }
  std::string Folder(const std::string& name) {
    const std::string folder = scratch + "/" + name;
    std::filesystem::create_directories(folder);
    return folder;
  }

  std::vector<FileQuestion> fileQuestions;
  std::string fileAnswer;  // empty: cancelled
  std::function<void()> onFileQuestion;
};

// A C3D trial is written in place, unasked, and is no longer modified; a trial of another
// format asks for a C3D name first.
TEST_F(SaveCommands, SaveWritesAC3DTrialInPlaceAndAsksForOthers) {
  myGLCanvas* canvas = AddCanvas("walk.c3d", 20, 100, "in");
  Trial(canvas)->points->Set(0, 0, 777.0);
  Motion(canvas)->SetModified(true);
  AddPlot(canvas);  // the plot's canvas is the current one
  Command(wxID_SAVE);
  EXPECT_TRUE(fileQuestions.empty());
  EXPECT_EQ(FirstSample(scratch + "/in/walk.c3d"), 777.0);
  EXPECT_FALSE(canvas->IsModified());

  myGLCanvas* other = AddCanvas("other.c3d", 20, 100, "in");
  Trial(other)->fileType = kTypeTrack;  // as read from a track file
  fileAnswer = scratch + "/in/chosen.c3d";
  Command(wxID_SAVE);
  ASSERT_EQ(fileQuestions.size(), 1u);
  EXPECT_EQ(fileQuestions[0].message, "Save data file");
  EXPECT_EQ(fileQuestions[0].extension, ".c3d");
  EXPECT_EQ(FirstSample(fileAnswer), 1.0);
  EXPECT_EQ(Motion(other)->GetFileName(), fileAnswer);
  EXPECT_EQ(Trial(other)->fileType, kTypeC3D);  // a later Save writes C3D there
}

// A trial saved under a name typed without an extension lands in a file with the chosen filter's
// extension, which File > Open lists.
TEST_F(SaveCommands, ANameTypedWithoutExtensionGetsTheChosenFiltersOne) {
  ShellFilePrompt() = savedFile;  // the program's own save question
  myGLCanvas* canvas = AddCanvas("walk.c3d", 20, 100, "in");
  Trial(canvas)->fileType = kTypeTrack;  // as read from a track file: Save asks for a C3D name
  {
    SaveDialogAnswer typed(wxString::FromUTF8(scratch + "/in/walked"), 0);
    Command(wxID_SAVE);
    EXPECT_EQ(typed.asked, 1);
  }
  const std::string trial = scratch + "/in/walked.c3d";
  EXPECT_EQ(FirstSample(trial), 1.0);
  EXPECT_FALSE(std::filesystem::exists(scratch + "/in/walked"));
  EXPECT_EQ(Motion(canvas)->GetFileName(), trial);
  EXPECT_TRUE(WildcardLists(GetOpenFileWildcard(), wxString::FromUTF8(trial)));

}

// Ctrl+S of a trial the writer refuses (a frame rate that is not a number, analog samples) gives
// the refusal's own reason, not the note its load left in the trial.
TEST_F(SaveCommands, ARefusedSaveGivesItsOwnReasonNotTheLoadsNote) {
  myGLCanvas* canvas = AddCanvas("walk.c3d", 20, 100, "in");
  TDataFile* trial = Trial(canvas);
  platform::CopyBounded(trial->errorText, sizeof trial->errorText,
                        "walk.c3d: The file ends early: 90 of 100 frames kept");
  trial->pointRate = std::nanf("");
  trial->analog = new Matrix2D(1, 200);
  trial->analogRate = 200;
  Motion(canvas)->SetModified(true);
  SourceLog log;
  Command(wxID_SAVE);
  ASSERT_EQ(log.lines.size(), 1u);
  EXPECT_EQ(log.lines[0].text, "Unable to save " + scratch +
                                   "/in/walk.c3d: the frame rate (nan Hz) and the analog rate "
                                   "(200 Hz) give no count of analog samples per frame");
  EXPECT_TRUE(canvas->IsModified());
}

// A failed write names the command and gives the trial's reason verbatim: a "%s" in it stays.
TEST_F(SaveCommands, AFailedSaveLogsTheTrialsReasonAsItStands) {
  myGLCanvas* canvas = AddCanvas("walk.c3d", 20, 100, "odd%sname");
  Motion(canvas)->SetModified(true);
  const std::string path = scratch + "/odd%sname/walk.c3d";
  std::filesystem::remove(path);
  std::filesystem::create_directory(path);  // the file's place is taken by a folder
  SourceLog log;
  Command(wxID_SAVE);
  ASSERT_EQ(log.lines.size(), 1u);
  EXPECT_EQ(log.lines[0].level, wxLOG_Error);
  EXPECT_EQ(log.lines[0].source, "MyFrame::OnSaveDataFile");
  EXPECT_EQ(log.lines[0].text, Trial(canvas)->GetErrorText());
  EXPECT_NE(log.lines[0].text.find("odd%sname"), std::string::npos);
  EXPECT_TRUE(canvas->IsModified());

  // Save as into a folder that does not exist: the same, the trial keeps its file.
  log.lines.clear();
  EXPECT_FALSE(frame->SaveAsC3D(scratch + "/absent/x.c3d"));
  ASSERT_EQ(log.lines.size(), 1u);
  EXPECT_EQ(log.lines[0].source, "MyFrame::SaveAsC3D");
  EXPECT_EQ(log.lines[0].text, Trial(canvas)->GetErrorText());
  EXPECT_EQ(Motion(canvas)->GetFileName(), path);
  EXPECT_TRUE(canvas->IsModified());
  EXPECT_TRUE(frame->GetFileHistory().IsEmpty());
}

// Under a file-size limit (ulimit -f) a save fails with the system's reason and the program goes
// on to the next one; the files it would replace stay as they were. In a child process started
// again for this test alone (the limit and the signal's handling are the process's), set up by
// the function the program's main calls: without that, the first write past the limit ends the
// process by SIGXFSZ, without a word.
TEST_F(SaveCommands, UnderAFileSizeLimitASaveSaysWhyAndTheProgramGoesOn) {
  myGLCanvas* canvas = AddCanvas("walk.c3d", 200, 100, "in");
  const std::string trial = scratch + "/in/walk.c3d";
  const std::string dlp = scratch + "/in/walk.dlp";
  const std::string keptDlp = "[Display_Marker]\nCount=0\n";
  ASSERT_TRUE(platform::WriteWholeFile(dlp, keptDlp, nullptr));
  const std::string keptTrial = ReadTextFile(trial);
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        PrepareProgramProcess();
        rlimit before{};
        getrlimit(RLIMIT_FSIZE, &before);
        rlimit limit = before;
        limit.rlim_cur = 64;
        setrlimit(RLIMIT_FSIZE, &limit);
        SourceLog log;
        Trial(canvas)->points->Set(0, 0, 777.0);
        Motion(canvas)->SetModified(true);
        Command(wxID_SAVE);
        Command(kIdSaveDisplayParameters);
        // What the child writes on its standard error goes to a file too.
        setrlimit(RLIMIT_FSIZE, &before);
        for (const SourceLog::Line& line : log.lines)
          std::fprintf(stderr, "logged: %s\n", line.text.c_str());
        std::fprintf(stderr, "%s %s\n", ReadTextFile(trial) == keptTrial ? "kept" : "changed",
                     ReadTextFile(dlp) == keptDlp ? "kept" : "changed");
        std::error_code ignored;
        std::filesystem::remove_all(TestHome(), ignored);
        std::_Exit(canvas->IsModified() ? 0 : 3);
      },
      ::testing::ExitedWithCode(0),
      // The child's scratch folder is its own.
      "logged: [^\n]*Unable to save [^\n]*/in/walk\\.c3d: File too large\n"
      "logged: Unable to save [^\n]*/in/walk\\.dlp: File too large\nkept kept\n");
}

// Into another folder the marker set the trial was built from goes along, said in one line,
// over a file of that name; into the same folder nothing is copied or said. The tab and the
// recent files and the status bar follow the new file.
TEST_F(SaveCommands, SaveAsCopiesTheMarkerSetIntoAnotherFolderOnly) {
  const std::string in = Folder("in");
  const std::string out = Folder("out");
  ASSERT_TRUE(platform::WriteWholeFile(in + "/set.mkr", "!MKR#1\n3\nA\nB\nC\n1\nA,B\n", nullptr));
  ASSERT_TRUE(platform::WriteWholeFile(out + "/set.mkr", "old", nullptr));
  myGLCanvas* canvas = AddCanvas("walk.c3d", 20, 100, "in");
  // A bare name: the marker set found in the data folder.
  owned_text::ReplaceText(Trial(canvas)->markerSetPath, "set.mkr");
  Motion(canvas)->SetModified(true);
  canvas->SetStatusBar(frame->m_statusBar);
  frame->m_logText->Clear();

  ASSERT_TRUE(frame->SaveAsC3D(out + "/copy.c3d"));
  EXPECT_EQ(frame->m_statusBar->GetStatusText(1), out + "/copy.c3d");
  EXPECT_EQ(FirstSample(out + "/copy.c3d"), 1.0);
  EXPECT_EQ(ReadTextFile(out + "/set.mkr"), ReadTextFile(in + "/set.mkr"));
  EXPECT_EQ(LogPage(), "Copy " + in + "/set.mkr to " + out + "/set.mkr\n");
  EXPECT_EQ(book->GetPageText(book->GetSelection()), "copy.c3d");
  EXPECT_EQ(frame->GetFileHistory().Last(), out + "/copy.c3d");
  EXPECT_EQ(Motion(canvas)->GetFileName(), out + "/copy.c3d");
  EXPECT_FALSE(canvas->IsModified());
  EXPECT_TRUE(TreeShows(canvas));

  frame->m_logText->Clear();
  ASSERT_TRUE(frame->SaveAsC3D(out + "/again.c3d"));
  EXPECT_EQ(LogPage(), "");
  EXPECT_EQ(frame->GetFileHistory().Last(), out + "/again.c3d");
}

// A full-path reference is its own source; a copy that fails is said on the error stream and
// the trial is saved all the same.
TEST_F(SaveCommands, AFullPathMarkerSetIsCopiedFromWhereItIs) {
  const std::string sets = Folder("sets");
  const std::string out = Folder("out");
  ASSERT_TRUE(platform::WriteWholeFile(sets + "/body.mkr", "!MKR#1\n0\n", nullptr));
  myGLCanvas* canvas = AddCanvas("walk.c3d", 20, 100, "in");
  owned_text::ReplaceText(Trial(canvas)->markerSetPath, (sets + "/body.mkr").c_str());
  frame->m_logText->Clear();
  ASSERT_TRUE(frame->SaveAsC3D(out + "/walk.c3d"));
  EXPECT_EQ(ReadTextFile(out + "/body.mkr"), "!MKR#1\n0\n");
  EXPECT_EQ(LogPage(), "Copy " + sets + "/body.mkr to " + out + "/body.mkr\n");

  frame->m_logText->Clear();
  frame->m_runTimeErrorText->Clear();
  owned_text::ReplaceText(Trial(canvas)->markerSetPath, (sets + "/absent.mkr").c_str());
  const std::string elsewhere = Folder("elsewhere");
  ASSERT_TRUE(frame->SaveAsC3D(elsewhere + "/walk.c3d"));
  EXPECT_TRUE(wxFileExists(elsewhere + "/walk.c3d"));
  EXPECT_FALSE(wxFileExists(elsewhere + "/absent.mkr"));
  EXPECT_EQ(frame->m_runTimeErrorText->GetValue().utf8_string(),
            "Copy Error : " + sets + "/absent.mkr to " + elsewhere + "/absent.mkr\n");
}

// The published trial opened, saved as into another folder and opened again keeps its points
// and frames.
TEST_F(SaveCommands, SampleTrialSurvivesSaveAsAndReopening) {
  const std::string sample = std::string(VARODYN_SHARED_DATA) + "/c3d/sample01/Eb015pi.c3d";
  if (!wxFileExists(sample)) GTEST_SKIP() << "no sample data folder";
  frame->m_open_new_tab = true;
  ASSERT_TRUE(frame->OpenFile(sample, 0));
  const std::string saved = Folder("out") + "/Eb015pi.c3d";
  fileAnswer = saved;
  Command(wxID_SAVEAS);
  ASSERT_EQ(fileQuestions.size(), 1u);
  EXPECT_EQ(fileQuestions[0].message, "Save data file");
  // The trial's folder (as opened: without the "/../" of the path to the shared data) and its
  // own name are proposed.
  EXPECT_EQ(fileQuestions[0].folder,
            std::filesystem::path(std::string(VARODYN_SHARED_DATA) + "/c3d/sample01")
                .lexically_normal()
                .string());
  EXPECT_EQ(fileQuestions[0].file, "Eb015pi.c3d");
  ASSERT_TRUE(wxFileExists(saved));
  ASSERT_TRUE(frame->OpenFile(saved, 0));  // the page that shows it already
  TDataFile reopened(saved.c_str());
  EXPECT_EQ(reopened.GetPointCount(), 26);
  EXPECT_EQ(reopened.GetFrameCount(), 450);
}

// The trial's own display file, or a chosen one; the working folder is restored on every path.
TEST_F(SaveCommands, DisplayParametersGoToTheTrialsFileOrAChosenOne) {
  Command(kIdSaveDisplayParameters);  // no trial: nothing, nothing asked
  Command(kIdSaveDisplayParametersAs);
  EXPECT_TRUE(fileQuestions.empty());

  myGLCanvas* canvas = AddCanvas("walk.c3d", 20, 100, "in");
  const std::string own = scratch + "/in/walk.dlp";
  ASSERT_FALSE(wxFileExists(own));
  Command(kIdSaveDisplayParameters);
  EXPECT_NE(ReadTextFile(own).find("[Display_Marker]"), std::string::npos);

  const wxString before = wxGetCwd();
  onFileQuestion = [&] { wxSetWorkingDirectory(frame->m_userDir); };
  Command(kIdSaveDisplayParametersAs);  // cancelled
  EXPECT_EQ(wxGetCwd(), before);
  ASSERT_EQ(fileQuestions.size(), 1u);
  EXPECT_EQ(fileQuestions[0].message, "Save Display configuration");
  EXPECT_EQ(fileQuestions[0].folder, scratch + "/in");
  EXPECT_EQ(fileQuestions[0].file, "");
  EXPECT_EQ(fileQuestions[0].extension, ".dlp");
  EXPECT_EQ(fileQuestions[0].wildcard, "Display parameters (*.dlp)|*.dlp");
  EXPECT_EQ(fileQuestions[0].flags, wxFD_SAVE | wxFD_OVERWRITE_PROMPT);

  fileAnswer = scratch + "/chosen.dlp";
  Command(kIdSaveDisplayParametersAs);
  EXPECT_EQ(wxGetCwd(), before);
  EXPECT_EQ(ReadTextFile(fileAnswer), ReadTextFile(own));

  // A file the user made read-only is left as it is, and the log says which and why.
  const std::string kept = "[Display_Marker]\nCount=0\n";
  ASSERT_TRUE(platform::WriteWholeFile(fileAnswer, kept, nullptr));
  std::filesystem::permissions(fileAnswer, std::filesystem::perms::owner_read);
  {
    SourceLog log;
    Command(kIdSaveDisplayParametersAs);
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_EQ(log.lines[0].level, wxLOG_Error);
    EXPECT_EQ(log.lines[0].text, "Unable to save " + fileAnswer + ": the file is read-only");
  }
  EXPECT_EQ(ReadTextFile(fileAnswer), kept);
  (void)canvas;
}

// Only a selected canvas page is saved as an image or a sequence; the sequence's filter and
// extension follow the video format, an index outside the table meaning the first format.
TEST_F(SaveCommands, ImageAndSequenceOnlyOfASelectedCanvas) {
  int imageQuestions = 0;
  const SaveImagePrompt savedImagePrompt = AskSaveImagePath;
  static std::string imageAnswer;
  static int* asked = nullptr;
  asked = &imageQuestions;
  imageAnswer = scratch + "/view.png";
  AskSaveImagePath = [](wxWindow*) {
    ++*asked;
    return wxString::FromUTF8(imageAnswer);
  };
  myGLCanvas* canvas = AddCanvas("walk.c3d", 20, 100);
  MyPlotC3D* plot = AddPlot(canvas);
  book->SetSelection(book->GetPageIndex(plot));
  Command(kIdSaveImage);
  Command(kIdSaveSequence);
  EXPECT_EQ(imageQuestions, 0);
  EXPECT_TRUE(fileQuestions.empty());

  book->SetSelection(book->GetPageIndex(canvas));
  Command(kIdSaveImage);
  EXPECT_EQ(imageQuestions, 1);
  AskSaveImagePath = savedImagePrompt;

  struct Row {
    int format;
    const char* extension;
  };
  const Row rows[] = {{0, ".avi"},  {5, ".mkv"},  {8, ".wmv"},
                      {11, ".mpg"}, {13, ".mov"}, {kVideoCodecCount, ".avi"},
                      {-1, ".avi"}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.format);
    fileQuestions.clear();
    frame->m_video_format = row.format;
    Command(kIdSaveSequence);
    ASSERT_EQ(fileQuestions.size(), 1u);
    EXPECT_EQ(fileQuestions[0].message, "Save Sequence");
    EXPECT_EQ(fileQuestions[0].folder, frame->m_renderDir.utf8_string());
    EXPECT_EQ(fileQuestions[0].extension, row.extension);
    EXPECT_EQ(fileQuestions[0].wildcard,
              std::string("Movie files (*") + row.extension + ")|*" + row.extension);
    EXPECT_EQ(fileQuestions[0].flags, wxFD_SAVE | wxFD_OVERWRITE_PROMPT);
  }
}

// A sequence the writer cannot open is reported with its name; nothing is left behind. A stored
// format outside the table writes in the first format, whose extension the question offered.
TEST_F(SaveCommands, SequenceNamesAFileItCannotWriteAndMendsAFormatOutsideTheTable) {
  myGLCanvas* canvas = AddCanvas("walk.c3d", 20, 100);
  book->SetSelection(book->GetPageIndex(canvas));
  frame->m_video_format = 2;
  fileAnswer = "/proc/anim.avi";
  {
    SourceLog log;
    Command(kIdSaveSequence);
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_EQ(log.lines[0].level, wxLOG_Error);
    EXPECT_EQ(log.lines[0].text, "Unable to write video file : /proc/anim.avi");
  }
  EXPECT_FALSE(std::filesystem::exists(fileAnswer));

  struct WatchedView : myGLCanvas {
    using myGLCanvas::myGLCanvas;
    bool SaveAnimation(const wxString&, int codecIndex) override {
      rows.push_back(codecIndex);
      return true;
    }
    std::vector<int> rows;
  };
  auto* watched = new WatchedView(book, wxID_ANY, wxDefaultPosition, wxSize(60, 40));
  book->AddPage(watched, "watched", true);
  frame->SetCurrentCanvas(watched, false);
  fileAnswer = scratch + "/anim.avi";
  for (int format : {kVideoCodecCount, -1, 13}) {
    frame->m_video_format = format;
    Command(kIdSaveSequence);
  }
  EXPECT_EQ(watched->rows, (std::vector<int>{0, 0, 13}));
}

}  // namespace
}  // namespace apptest
