// "Add Video Link...": choosing a video, importing one from another folder, linking a name once,
// and the working folder put back however the command ends.
#include <wx/dataview.h>
#include <wx/ffile.h>
#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/textctrl.h>

#include "SaveDialogAnswer.h"
#include "TrialCanvasSupport.h"
#include "app/frame/CommandIds.h"
#include "app/pages/VideoPage.h"
#include "movie/VideoCodecInfo.h"
#include "movie/VideoFileWriter.h"

namespace apptest {
namespace {

// Gives "<missing>" when the file cannot be opened or read, so a comparison with expected text
// fails visibly and an absent file is not taken for an empty one.
std::string Contents(const std::string& path) {
  wxFFile file(path, "rb");
  wxString text;
  return file.IsOpened() && file.ReadAll(&text) ? text.utf8_string() : "<missing>";
}

// Writes the characters without the terminating zero, so Contents gives back the same text. A
// failed ASSERT here leaves only this function: the test that called it goes on.
void Write(const std::string& path, const char* text) {
  wxFFile file(path, "wb");
  ASSERT_TRUE(file.IsOpened() && file.Write(text, strlen(text)) == strlen(text));
}

// The whole wildcard expected for a trial named walk: two label and pattern pairs joined by bars.
// The last test cuts it before the second label to get the first pair alone.
const std::string kMovieFilters =
    "Movie files (*.avi;*.mpg;*.mpeg;*.mp4;*.flv;*.mov)|*.avi;*.mpg;*.mpeg;*.mp4;*.flv;*.mov|"
    "AVI files named after the trial (walk*.avi)|walk*.avi";

// A trial walk.c3d in one folder and a file walk.avi in another, with the file prompt replaced by
// a function that notes what it was asked and returns the path a test put in chosen.
class MovieLink : public TrialCanvasTest {
 protected:
  void SetUp() override {
    TrialCanvasTest::SetUp();
    dataDir = scratch + "/data";
    otherDir = scratch + "/other";
    canvas = AddCanvas("walk.c3d", 20, 100, "data");
    trial = Trial(canvas);
    std::filesystem::create_directories(otherDir);
    // Plain text under a video's name: enough for copying and linking, but the reader refuses it,
    // which several tests use to see which path was opened.
    Write(otherDir + "/walk.avi", "video");
    startFolder = wxGetCwd();
    ShellFilePrompt() = [this](const wxString& message, const wxString& folder,
                               const wxString& file, const wxString&, const wxString& wildcard, int,
                               wxWindow*) {
      asked = (message + "|" + folder + "|" + file + "|" + wildcard).utf8_string();
      // Read while the prompt is up, the one moment at which the command's temporary change of
      // working folder can be seen.
      folderWhileAsked = wxGetCwd().utf8_string();
      // An empty chosen stands for a cancelled prompt.
      return wxString::FromUTF8(chosen);
    };
  }
  // Puts the working folder back even when a test failed with the command leaving it elsewhere, so
  // the next test does not start from there.
  void TearDown() override {
    wxSetWorkingDirectory(startFolder);
    TrialCanvasTest::TearDown();
  }
  void AddMovieCommand() {
    wxCommandEvent event(wxEVT_MENU, kIdAddMovie);
    frame->ProcessWindowEvent(event);
  }

  std::string dataDir, otherDir, chosen, asked, folderWhileAsked;
  wxString startFolder;
  myGLCanvas* canvas = nullptr;
  TDataFile* trial = nullptr;
};

TEST_F(MovieLink, TheWorkingFolderComesBackHoweverTheCommandEnds) {
  struct Case {
    const char* what;
    bool choose;
    int answer;
    int links;
  };
  const std::string source = otherDir + "/walk.avi";
  // The cases run in order on the same trial, so the link counts add up: 0 and 0 after the two
  // cancels, 1 once linked, and still 1 after the import, because its name, walk.avi, is already
  // linked.
  for (const Case& c :
       {Case{"file dialog cancelled", false, 0, 0}, Case{"import cancelled", true, wxCANCEL, 0},
        Case{"linked where it is", true, wxNO, 1}, Case{"imported", true, wxYES, 1}}) {
    SCOPED_TRACE(c.what);
    chosen = c.choose ? source : std::string();
    // A cancelled file dialog gets no answer queued, as no question should follow it. In the other
    // cases the queue must be empty afterwards, which shows that the question was asked.
    if (c.choose) answers = {c.answer};
    AddMovieCommand();
    EXPECT_EQ(folderWhileAsked, dataDir);
    EXPECT_EQ(wxGetCwd(), startFolder);
    EXPECT_EQ(trial->movieCount, c.links);
    EXPECT_TRUE(answers.empty());
  }
  EXPECT_EQ(asked, "Select video file|" + dataDir + "|walk.avi|" + kMovieFilters);
  EXPECT_EQ(questions.back(),
            "Import movie: Movie file must be in the data directory.\nImport movie file");
}

TEST_F(MovieLink, NoLinksTheFileWhereItIs) {
  chosen = otherDir + "/walk.avi";
  answers = {wxNO};
  AddMovieCommand();
  // The refusal says the reader's reason: the file is no video it knows.
  EXPECT_TRUE(Logged("Unable to load movie file : " + chosen +
                     "\nThe file cannot be opened, or its format is not known"));
  // The link stays although the video could not be opened, and it holds the bare file name without
  // its folder.
  EXPECT_EQ(trial->movieCount, 1);
  EXPECT_STREQ(trial->movieIds[0], "walk.avi");
  EXPECT_FALSE(wxFileExists(dataDir + "/walk.avi"));
  EXPECT_EQ(canvas->GetUndoLabel(), "Add Movie Link");
  EXPECT_TRUE(Motion(canvas)->IsModified());
  EXPECT_TRUE(frame->m_logText->GetValue().Contains("Adding movie link : walk.avi\n"));
  // The data tree is rebuilt for the trial.
  ASSERT_EQ(frame->m_dataTree->GetChildCount(wxDataViewItem()), 1);
  EXPECT_EQ(frame->m_dataTree->GetItemText(frame->m_dataTree->GetNthChild(wxDataViewItem(), 0)),
            "walk");
}

int CountOf(const wxString& text, const wxString& part) {
  int count = 0;
  for (size_t at = text.find(part); at != wxString::npos; at = text.find(part, at + 1)) ++count;
  return count;
}

// The page that opens shows the link's delay: the link exists before the page looks for it.
TEST_F(MovieLink, AVideoBesideTheTrialOpensWithItsLinkFound) {
  chosen = dataDir + "/walk.avi";
  {
    CVideoFileWriter writer;
    ASSERT_TRUE(writer.Open(chosen, FourCC('M', 'J', 'P', 'G'), 25, wxSize(64, 48)));
    for (int n = 0; n < 10; ++n) ASSERT_TRUE(writer.WriteFrame(wxImage(64, 48)));
  }
  // The count before the command is also the index of the page it appends.
  const size_t pages = frame->m_viewsBook->GetPageCount();
  // Emptied so that the count of link messages below covers this command alone.
  frame->m_logText->Clear();
  AddMovieCommand();
  ASSERT_EQ(frame->m_viewsBook->GetPageCount(), pages + 1);
  auto* page = dynamic_cast<VideoPage*>(frame->m_viewsBook->GetPage(pages));
  ASSERT_TRUE(page && page->IsOpened());
  const wxString log = frame->m_logText->GetValue();
  EXPECT_EQ(CountOf(log, "Adding movie link"), 1) << log;
  EXPECT_TRUE(log.Contains("Adding movie link : walk.avi\n")) << log;
  EXPECT_FALSE(log.Contains("Unable to find")) << log;
  EXPECT_EQ(trial->movieCount, 1);
}

TEST_F(MovieLink, YesCopiesTheVideoBesideTheTrialAndLinksTheCopy) {
  chosen = otherDir + "/walk.avi";
  answers = {wxYES};
  AddMovieCommand();
  EXPECT_EQ(Contents(dataDir + "/walk.avi"), "video");
  // The source is still there: the import copies and does not move.
  EXPECT_EQ(Contents(chosen), "video");
  // The path in the refusal shows that the copy was opened, not the file chosen.
  EXPECT_TRUE(Logged("Unable to load movie file : " + dataDir + "/walk.avi"));
  EXPECT_STREQ(trial->movieIds[0], "walk.avi");
}

TEST_F(MovieLink, AVideoAlreadyBesideTheTrialIsNeverReplaced) {
  // Contents that differ from the source's, so an overwrite would show.
  Write(dataDir + "/walk.avi", "another video");
  chosen = otherDir + "/walk.avi";
  answers = {wxYES};
  CapturedLog().clear();
  AddMovieCommand();
  EXPECT_EQ(Contents(dataDir + "/walk.avi"), "another video");
  EXPECT_TRUE(Logged("Error importing movie file : " + chosen));
  // After the failed import the command goes on with the file where it was chosen, and the link is
  // still added.
  EXPECT_TRUE(Logged("Unable to load movie file : " + chosen));
  EXPECT_EQ(trial->movieCount, 1);
}

TEST_F(MovieLink, LinkingOneFileTwiceKeepsOneLinkWithoutDelay) {
  Write(dataDir + "/walk.avi", "video");
  chosen = dataDir + "/walk.avi";
  AddMovieCommand();
  ASSERT_EQ(trial->movieCount, 1);
  // A delay other than zero, so that the second link's reset to 0 can be seen.
  trial->movieDelays[0] = 2.5f;
  AddMovieCommand();
  EXPECT_EQ(trial->movieCount, 1);
  EXPECT_EQ(trial->movieDelays[0], 0.0f);
  EXPECT_TRUE(questions.empty());
}

TEST_F(MovieLink, ANameLongerThanALinkSlotIsRefusedBeforeAnythingOpens) {
  const std::string name = "a-video-name-of-thirty-two-bytes";  // 32 bytes
  ASSERT_EQ(name.size(), 32u);
  chosen = dataDir + "/" + name;
  Write(chosen, "video");
  const int undo = canvas->GetUndoCount();
  CapturedLog().clear();
  AddMovieCommand();
  EXPECT_TRUE(Logged("Error Adding movie link " + name));
  EXPECT_EQ(trial->movieCount, 0);
  EXPECT_EQ(canvas->GetUndoCount(), undo);
  // The file holds no video, so an attempt to open it would have logged this message; its absence
  // shows that the name was refused first.
  EXPECT_FALSE(Logged("Unable to load movie file : " + chosen));
}

// The first filter lists the movies beside the trial, whatever their names, and every filter
// says what it lists; a trial whose name holds the list's separator keeps the first one whole.
// The first filter used to hold only the AVIs named after the trial, under "Movie files (AVI)".
TEST_F(MovieLink, TheFirstFilterListsTheMoviesBesideTheTrial) {
  chosen.clear();
  AddMovieCommand();
  // The wildcard starts after the proposed file name, 9 being the length of "walk.avi|". The
  // second filter's walk*.avi does not match that text, so the last occurrence is the file name's.
  // Split at the bars, part 0 is the first label and part 1 its patterns.
  const wxArrayString parts = wxStringTokenize(
      wxString::FromUTF8(asked.substr(asked.rfind("walk.avi|") + 9)), "|", wxTOKEN_RET_EMPTY_ALL);
  ASSERT_GE(parts.size(), 2u);
  for (const char* beside : {"gait.avi", "walk2.mp4", "run.mov", "trial.mpg"})
    EXPECT_TRUE(WildcardLists(parts[1], beside)) << beside;
  EXPECT_EQ(SilentFilters(wxString::FromUTF8(kMovieFilters)), std::vector<std::string>{});

  canvas = AddCanvas("a|b.c3d", 20, 100, "data");
  AddMovieCommand();
  // The proposed file name keeps its bar, while the filter named after the trial is left out,
  // since a bar inside it would split the list in the wrong place.
  EXPECT_EQ(asked, "Select video file|" + dataDir + "|a|b.avi|" +
                       kMovieFilters.substr(0, kMovieFilters.find("|AVI files named")));
}

}  // namespace
}  // namespace apptest
