// Video pages of a trial: opening one bound to the current canvas with its link's delay, the
// media back end retried once, the display settings, cut offsets and delays applied to every
// page, the pages brought to their canvas's time, and removing a link.
#include <wx/choicdlg.h>
#include <wx/ffile.h>
#include <wx/listbox.h>
#include <wx/mediactrl.h>
#include <wx/stattext.h>
#include <wx/testing.h>

#include "RecordingVideoPages.h"
#include "TrialCanvasSupport.h"
#include "app/frame/CommandIds.h"
#include "app/pages/VideoPage.h"

// The choice dialog answered with one index, or cancelled with -1; what it offered is kept.
template <>
class wxExpectModal<wxSingleChoiceDialog> : public wxExpectModalBase<wxSingleChoiceDialog> {
 public:
  explicit wxExpectModal(int choice) : m_choice(choice) {}
  struct Shown {
    std::vector<std::string> offered;
    int preselected = -1;
    std::string message, title;
  };
  static Shown shown;

 protected:
  int OnInvoked(wxSingleChoiceDialog* dialog) const override {
    shown = Shown();
    for (wxWindow* child : dialog->GetChildren()) {
      if (auto* list = dynamic_cast<wxListBox*>(child))
        for (unsigned i = 0; i < list->GetCount(); ++i)
          shown.offered.push_back(list->GetString(i).utf8_string());
      if (auto* text = dynamic_cast<wxStaticText*>(child))
        shown.message = text->GetLabel().utf8_string();
    }
    shown.preselected = dialog->GetSelection();
    shown.title = dialog->GetTitle().utf8_string();
    if (m_choice < 0) return wxID_CANCEL;
    dialog->SetSelection(m_choice);
    return wxID_OK;
  }

 private:
  int m_choice;
};
wxExpectModal<wxSingleChoiceDialog>::Shown wxExpectModal<wxSingleChoiceDialog>::shown;

namespace apptest {
namespace {

class MoviePages : public TrialCanvasTest {
 protected:
  // walk.c3d (20 frames at 100 Hz) links a.avi, which is missing, then b.avi; other.avi and
  // broken.avi lie beside it unlinked.
  void SetUp() override {
    TrialCanvasTest::SetUp();
    savedMaker = VideoPageMaker();
    savedNumber = NextVideoPageNumber();
    VideoPageMaker() = [this](const VideoPageRequest& r) -> VideoPage* {
      requests.push_back(r);
      if (r.internal) return new RecordingMovieView(r);
      return new RecordingMediaPage(r);
    };
    dataDir = scratch + "/data";
    canvas = AddCanvas("walk.c3d", 20, 100, "data");
    ASSERT_TRUE(Trial(canvas)->AddMovie("a.avi", 1.0f));
    ASSERT_TRUE(Trial(canvas)->AddMovie("b.avi", 2.5f));
    for (const char* name : {"b.avi", "other.avi", "broken.avi"}) {
      wxFFile file(Path(name), "wb");
      ASSERT_TRUE(file.IsOpened() && file.Write(wxString("video")));
    }
    frame->m_use_internal_player = true;
    frame->m_media_backend.clear();
    frame->m_media_show_ctrl = false;
    frame->m_media_use_delay = true;
    CapturedLog().clear();
  }
  void TearDown() override {
    VideoPageMaker() = savedMaker;
    NextVideoPageNumber() = savedNumber;
    TrialCanvasTest::TearDown();
  }

  wxString Path(const char* name) const { return wxString::FromUTF8(dataDir + "/" + name); }
  VideoPage* Selected() const {
    return book->GetSelection() == wxNOT_FOUND
               ? nullptr
               : dynamic_cast<VideoPage*>(book->GetPage(book->GetSelection()));
  }
  // Opens the file and returns the page it gave, or null.
  VideoPage* Open(const char* name) {
    const size_t pages = book->GetPageCount();
    frame->OpenVideoFiles(Path(name));
    return book->GetPageCount() > pages ? dynamic_cast<VideoPage*>(book->GetPage(pages)) : nullptr;
  }
  void DeleteMovieCommand() {
    wxCommandEvent event(wxEVT_MENU, kIdDeleteMovie);
    frame->ProcessWindowEvent(event);
  }

  VideoPageFactory savedMaker;
  int savedNumber = 0;
  std::vector<VideoPageRequest> requests;
  std::string dataDir;
  myGLCanvas* canvas = nullptr;
};

TEST_F(MoviePages, AMissingFileIsAnErrorAndOpensNothing) {
  const size_t pages = book->GetPageCount();
  frame->OpenVideoFiles(Path("a.avi"));
  EXPECT_TRUE(Logged("Unable to find video file : " + dataDir + "/a.avi"));
  EXPECT_TRUE(requests.empty());
  EXPECT_EQ(book->GetPageCount(), pages);
  EXPECT_EQ(NextVideoPageNumber(), savedNumber);
}

// The delay is the one of the video's own link, even with a missing video listed before it.
TEST_F(MoviePages, PagesOpenWithTheirLinksDelayAndTakeANumberEach) {
  NextVideoPageNumber() = kFirstVideoPageNumber;
  VideoPage* linked = Open("b.avi");
  ASSERT_TRUE(linked);
  EXPECT_DOUBLE_EQ(linked->GetDelay(), 2.5);
  EXPECT_EQ(linked->GetNumber(), 20000);
  EXPECT_EQ(linked->GetCanvas(), canvas);
  EXPECT_EQ(linked->GetFrame(), frame);
  EXPECT_EQ(linked->GetFileName(), Path("b.avi"));
  EXPECT_EQ(book->GetPageText(book->GetPageIndex(linked)), "b.avi");
  EXPECT_EQ(Selected(), linked);
  EXPECT_EQ(frame->GetCurrentCanvas(), canvas);
  // Controls as "Show media control" says, then the page at its time (before the video starts).
  ASSERT_FALSE(linked->GetCalls().empty());
  EXPECT_EQ(linked->GetCalls()[0], "EnableControls 0");
  EXPECT_EQ(linked->GetCalls().Last(), "SetTime 0");

  // A failure takes no number and leaves no page.
  EXPECT_FALSE(Open("broken.avi"));
  EXPECT_TRUE(Logged("Unable to load movie file : " + dataDir + "/broken.avi"));
  EXPECT_EQ(Selected(), linked);

  VideoPage* unlinked = Open("other.avi");
  ASSERT_TRUE(unlinked);
  EXPECT_DOUBLE_EQ(unlinked->GetDelay(), 0);
  EXPECT_EQ(unlinked->GetNumber(), 20001);
  EXPECT_EQ(Selected(), unlinked);
  EXPECT_EQ(NextVideoPageNumber(), 20002);
  ASSERT_EQ(requests.size(), 3u);
  EXPECT_EQ(requests[1].number, 20001);
}

TEST_F(MoviePages, WithoutACanvasNoPageIsAsked) {
  book->DeletePage(book->GetPageIndex(canvas));
  frame->OpenVideoFiles(Path("b.avi"));
  EXPECT_TRUE(requests.empty());
  EXPECT_EQ(book->GetPageCount(), 0u);
}

// A file that is no video is not the back end's fault: it is not retried.
TEST_F(MoviePages, AMediaBackEndThatFailsIsRetriedOnceWithTheAutomaticChoice) {
  struct Case {
    const char* what;
    const char* file;
    const char* backend;
    std::vector<std::string> asked;  // the back ends, in order
    bool opens;
  };
  frame->m_use_internal_player = false;
  for (const Case& c : {Case{"retried and opened", "b.avi", "bad", {"bad", ""}, true},
                        Case{"no video: the choice stays", "broken.avi", "bad", {"bad"}, false},
                        Case{"automatic and failed", "broken.avi", "", {""}, false},
                        Case{"chosen and opened", "other.avi", "good", {"good"}, true}}) {
    SCOPED_TRACE(c.what);
    requests.clear();
    CapturedLog().clear();
    frame->m_media_backend = c.backend;
    VideoPage* page = Open(c.file);
    std::vector<std::string> asked;
    for (const VideoPageRequest& r : requests) {
      EXPECT_FALSE(r.internal);
      asked.push_back(r.backend.utf8_string());
    }
    EXPECT_EQ(asked, c.asked);
    EXPECT_EQ(page != nullptr, c.opens);
    EXPECT_EQ(Logged(std::string("Unable to load movie file : ") + dataDir + "/" + c.file),
              !c.opens);
    EXPECT_EQ(frame->m_media_backend, c.asked.back());
    EXPECT_TRUE(!page || dynamic_cast<wxMediaPlayerPage*>(page));
  }
}

// 50 frames cut at 100 Hz: the videos start 0.5 s later; each page has its own delay.
TEST_F(MoviePages, UpdateAppliesControlsStartOffsetsAndEachPagesDelay) {
  VideoPage* movie = Open("b.avi");
  frame->m_use_internal_player = false;
  VideoPage* media = Open("other.avi");
  ASSERT_TRUE(movie && media);
  movie->SetDelay(0.1);
  media->SetDelay(0.3);
  Motion(canvas)->cutOffset = 50;
  canvas->SetTime(0.15, true);
  frame->m_media_show_ctrl = true;
  frame->UpdateMoviePages();
  EXPECT_DOUBLE_EQ(movie->GetStartOffset(), 0.5);
  EXPECT_DOUBLE_EQ(media->GetStartOffset(), 0.5);
  EXPECT_NEAR(movie->GetCurrentTime(), 0.15 - 0.1 + 0.5, 1e-9);
  EXPECT_NEAR(media->GetCurrentTime(), 0.15 - 0.3 + 0.5, 1e-9);
  EXPECT_TRUE(movie->GetCalls().Index("EnableControls 1") != wxNOT_FOUND);
  EXPECT_TRUE(media->GetCalls().Index("ShowPlayerControls 1") != wxNOT_FOUND);

  // Without the delays every page shows the canvas time; never before the video's start.
  frame->m_media_use_delay = false;
  frame->UpdateMoviePages();
  EXPECT_NEAR(movie->GetCurrentTime(), 0.15, 1e-9);
  EXPECT_NEAR(media->GetCurrentTime(), 0.15, 1e-9);
  frame->m_media_use_delay = true;
  Motion(canvas)->cutOffset = 0;
  frame->UpdateMoviePages();
  EXPECT_NEAR(movie->GetCurrentTime(), 0.05, 1e-9);
  EXPECT_EQ(media->GetCurrentTime(), 0);
}

TEST_F(MoviePages, DelaysGoToThePagesOfTheFileWhateverItsCase) {
  VideoPage* first = Open("b.avi");
  VideoPage* second = Open("b.avi");
  VideoPage* other = Open("other.avi");
  ASSERT_TRUE(first && second && other);
  second->SetFollowEnabled(false);
  canvas->SetTime(0.19, true);
  const size_t secondCalls = second->GetCalls().size();
  frame->SetMovieDelay(Path("B.AVI"), 0.05f);
  EXPECT_NEAR(first->GetDelay(), 0.05, 1e-7);
  EXPECT_NEAR(second->GetDelay(), 0.05, 1e-7);
  EXPECT_DOUBLE_EQ(other->GetDelay(), 0);
  EXPECT_NEAR(first->GetCurrentTime(), 0.14, 1e-7);
  // A page that does not follow its canvas keeps its place.
  EXPECT_EQ(second->GetCalls().size(), secondCalls);
}

// A loaded media file brings the current canvas's media pages to its time, followed or not;
// the last one stays selected.
TEST_F(MoviePages, ALoadedMediaFileBringsTheCanvasMediaPagesForward) {
  frame->m_use_internal_player = false;
  VideoPage* first = Open("b.avi");
  VideoPage* second = Open("other.avi");
  frame->m_use_internal_player = true;
  VideoPage* movie = Open("other.avi");
  ASSERT_TRUE(first && second && movie);
  first->SetFollowEnabled(false);
  first->SetDelay(0);
  second->SetDelay(0.05);
  canvas->SetTime(0.12, true);
  frame->SyncMoviePagesToCanvas(canvas);
  EXPECT_EQ(first->GetCurrentTime(), 0);  // not following
  frame->m_media_show_ctrl = true;
  book->SetSelection(book->GetPageIndex(canvas));
  const size_t movieCalls = movie->GetCalls().size();
  wxMediaEvent loaded(wxEVT_MEDIA_LOADED, 20000);
  frame->ProcessWindowEvent(loaded);
  EXPECT_NEAR(first->GetCurrentTime(), 0.12, 1e-9);
  EXPECT_NEAR(second->GetCurrentTime(), 0.07, 1e-9);
  // Selecting a media page repaints it too (the frame's page change).
  for (VideoPage* page : {first, second}) {
    const std::vector<std::string> calls = Strings(page->GetCalls());
    ASSERT_GE(calls.size(), 3u);
    EXPECT_EQ((std::vector<std::string>(calls.end() - 3, calls.end())),
              (std::vector<std::string>{"ShowPlayerControls 1", "RefreshMedia", "RefreshMedia"}));
  }
  EXPECT_EQ(Selected(), second);
  EXPECT_EQ(movie->GetCalls().size(), movieCalls);
}

TEST_F(MoviePages, SyncCommandsBringEachCanvasPagesToItsOwnTime) {
  VideoPage* walk = Open("b.avi");
  myGLCanvas* run = AddCanvas("run.c3d", 40, 100, "data");
  VideoPage* runVideo = Open("other.avi");
  ASSERT_TRUE(walk && runVideo);
  ASSERT_EQ(runVideo->GetCanvas(), run);
  walk->SetDelay(0);
  canvas->SetTime(0.1, false);
  run->SetTime(0.3, false);
  wxCommandEvent sync(wxEVT_MENU, kIdSyncMovies);
  frame->ProcessWindowEvent(sync);  // the current canvas: run
  EXPECT_NEAR(runVideo->GetCurrentTime(), 0.3, 1e-9);
  EXPECT_DOUBLE_EQ(walk->GetCurrentTime(), 0);
  frame->SyncMoviePagesToCanvas(nullptr);
  frame->SyncAllMoviePages();
  EXPECT_NEAR(walk->GetCurrentTime(), 0.1, 1e-9);
}

// The list shows the videos found; the chosen one's own link goes, its page stays, undo
// brings it back.
TEST_F(MoviePages, RemovingALinkRemovesTheChosenFilesOwnLink) {
  VideoPage* page = Open("b.avi");
  ASSERT_TRUE(page);
  TDataFile* trial = Trial(canvas);
  const int undo = canvas->GetUndoCount();
  wxTEST_DIALOG(DeleteMovieCommand(), wxExpectModal<wxSingleChoiceDialog>(-1));
  EXPECT_EQ(trial->movieCount, 2);
  EXPECT_EQ(canvas->GetUndoCount(), undo);
  const auto& shown = wxExpectModal<wxSingleChoiceDialog>::shown;
  EXPECT_EQ(shown.offered, std::vector<std::string>{"b.avi"});
  EXPECT_EQ(shown.preselected, 0);
  EXPECT_EQ(shown.message, "Select one movie link to remove");
  EXPECT_EQ(shown.title, "Movie link");

  Motion(canvas)->SetModified(false);
  ForgetPanes();
  wxTEST_DIALOG(DeleteMovieCommand(), wxExpectModal<wxSingleChoiceDialog>(0));
  ASSERT_EQ(trial->movieCount, 1);
  EXPECT_STREQ(trial->movieIds[0], "a.avi");
  EXPECT_FLOAT_EQ(trial->movieDelays[0], 1.0f);
  EXPECT_TRUE(Motion(canvas)->IsModified());
  EXPECT_EQ(canvas->GetUndoLabel(), "Remove Movie Link");
  EXPECT_NE(book->GetPageIndex(page), wxNOT_FOUND);
  EXPECT_TRUE(TreeShows(canvas));

  ASSERT_TRUE(canvas->Undo());
  trial = Trial(canvas);
  ASSERT_EQ(trial->movieCount, 2);
  EXPECT_STREQ(trial->movieIds[1], "b.avi");
  EXPECT_FLOAT_EQ(trial->movieDelays[1], 2.5f);
}

TEST_F(MoviePages, NothingToRemoveAsksNothing) {
  Trial(canvas)->RemoveMovie(1);  // only the missing video's link is left: nothing is listed
  DeleteMovieCommand();
  Trial(canvas)->RemoveMovie(0);
  DeleteMovieCommand();
  EXPECT_EQ(canvas->GetUndoCount(), 0);
}

}  // namespace
}  // namespace apptest
