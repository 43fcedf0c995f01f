// The movie page of the data grid: what it shows for the selected video page and the trial's
// movie, what its edits change, the synchronisation command, the data tree's movie items, and the
// two operations that empty the panes when no canvas is left.
#include <wx/ffile.h>
#include <wx/filefn.h>
#include <wx/propgrid/propgrid.h>

#include <functional>
#include <iostream>
#include <sstream>

#include "DataPanesSupport.h"
#include "PropertyEditTable.h"
#include "RecordingVideoPages.h"
#include "app/frame/CommandIds.h"

namespace apptest {
namespace {

class MoviePage : public DataPanes {
 protected:
  // walk.c3d (300 frames at 100 Hz) links a.avi, which is missing, then b.avi (2.5 s); other.avi
  // lies beside it unlinked. The tree is built and the canvas selected.
  void SetUp() override {
    DataPanes::SetUp();
    dataDir = scratch + "/data";
    canvas = AddCanvas(WriteTrial("walk.c3d", {}, 0, 300, 100));
    ASSERT_TRUE(Trial(canvas)->AddMovie("a.avi", 1.0f));
    ASSERT_TRUE(Trial(canvas)->AddMovie("b.avi", 2.5f));
    for (const char* name : {"b.avi", "other.avi"}) {
      wxFFile file(MoviePath(name), "wb");
      ASSERT_TRUE(file.IsOpened() && file.Write(wxString("video")));
    }
    frame->m_use_internal_player = true;
    frame->m_media_backend.clear();
    frame->m_media_show_ctrl = false;
    frame->m_media_use_delay = true;
    Rebuild(canvas);
  }

  wxString MoviePath(const char* name) const { return wxString::FromUTF8(dataDir + "/" + name); }
  // A page of b.avi, a movie view or a media page, opened and selected.
  VideoPage* OpenB(bool internal) {
    frame->m_use_internal_player = internal;
    const size_t pages = book->GetPageCount();
    frame->OpenVideoFiles(MoviePath("b.avi"));
    return book->GetPageCount() > pages ? dynamic_cast<VideoPage*>(book->GetPage(pages)) : nullptr;
  }
  void SelectPage(wxWindow* page) { book->SetSelection(book->GetPageIndex(page)); }
  // The name of the page's first property after its category.
  std::string FirstProperty() {
    wxPropertyGridIterator it = Grid()->GetIterator(wxPG_ITERATE_PROPERTIES);
    return it.AtEnd() ? "<none>" : (*it)->GetName().utf8_string();
  }
  wxDataViewItem MovieItem() { return Path({"walk", "Movie List [1]", "b.avi"}); }
  void SendTreeEvent(wxEventType type, const wxDataViewItem& item) {
    Tree()->UnselectAll();
    Tree()->Select(item);
    wxDataViewEvent event(type, Tree(), item);
    event.SetId(kIdDataTree);
    frame->GetEventHandler()->ProcessEvent(event);
  }

  RecordingVideoPages video;
  std::string dataDir;
  myGLCanvas* canvas = nullptr;
};

// What the standard output receives while it lives.
struct CapturedOutput {
  CapturedOutput() : kept(std::cout.rdbuf(text.rdbuf())) {}
  ~CapturedOutput() { std::cout.rdbuf(kept); }
  std::ostringstream text;
  std::streambuf* kept;
};

TEST_F(MoviePage, BackendChoiceShowsOnlyWithAMediaPageSelected) {
  const struct {
    const char* stored;
    const char* shown;
  } rows[] = {{"WXMCIMEDIABACKEND", "wxMCIMediaBackend"},
              {"wxGStreamerMediaBackend", "wxGStreamerMediaBackend"},
              {"", "Auto"},
              {"wxNoSuchBackend", "Auto"}};
  VideoPage* media = OpenB(false);
  ASSERT_TRUE(dynamic_cast<wxMediaPlayerPage*>(media));
  for (const auto& row : rows) {
    frame->m_media_backend = row.stored;
    frame->ShowMovieProperties(wxString(), wxString());  // the media page's movie
    EXPECT_EQ(FirstProperty(), "video_backend") << row.stored;
    EXPECT_EQ(Value("video_backend"), row.shown) << row.stored;
    EXPECT_EQ(Value("video_delay"), "2500") << row.stored;
  }
  EXPECT_EQ(Categories(), (std::vector<std::string>{"movie_params"}));
  EXPECT_EQ(Grid()->GetPropertyBackgroundColour("video_delay"), wxColour(255, 255, 170));

  VideoPage* view = OpenB(true);
  ASSERT_TRUE(dynamic_cast<CMovieView*>(view));
  view->SetFollowEnabled(false);
  frame->ShowMovieProperties(wxString(), wxString());
  EXPECT_FALSE(Has("video_backend"));
  EXPECT_EQ(FirstProperty(), "use_data_sync");
  EXPECT_EQ(Value("use_data_sync"), "False");  // the movie view's own switch
  EXPECT_EQ(Value("video_delay"), "2500");

  SelectPage(canvas);
  frame->ShowMovieProperties(MoviePath("b.avi"), wxString());
  EXPECT_FALSE(Has("video_backend"));
  EXPECT_EQ(Value("use_data_sync"), "False");  // no video page selected
}

// Whole milliseconds toward zero, the same for a delay and its opposite; a delay entered in
// milliseconds shows as entered. The movie is found whatever the case of its name.
TEST_F(MoviePage, DelayShowsInWholeMilliseconds) {
  const struct {
    float seconds;
    const char* shown;
  } rows[] = {{0.0127f, "12"}, {-0.0127f, "-12"}, {0.5f, "500"}, {-0.5f, "-500"},
              {0.04f, "40"},   {-0.04f, "-40"},   {0.0f, "0"},   {123.456f, "123456"}};
  for (const auto& row : rows) {
    ASSERT_TRUE(Motion(canvas)->SetMovieOffset(1, row.seconds));
    frame->ShowMovieProperties(MoviePath("B.AVI"), wxString());
    EXPECT_EQ(Value("video_delay"), row.shown) << row.seconds;
  }
  EXPECT_EQ(frame->m_dataPage.linkIndex, 1);  // the link, not the place in the list of videos
}

TEST_F(MoviePage, AMovieNotInTheTrialIsReportedAndShowsNoDelay) {
  frame->m_dataPage.linkIndex = 7;
  CapturedOutput out;
  frame->ShowMovieProperties(MoviePath("other.avi"), wxString());
  EXPECT_EQ(out.text.str(), "Unable to find " + dataDir + "/other.avi\n");
  EXPECT_TRUE(Has("video_control"));
  EXPECT_FALSE(Has("video_delay"));
  EXPECT_EQ(frame->m_dataPage.linkIndex, 7);
}

// Each edit through the grid, as the user makes it, with a movie view and a media page of b.avi
// open and the media page selected.
TEST_F(MoviePage, EditsChangeTheSettingsAndThePages) {
  VideoPage* view = OpenB(true);
  VideoPage* media = OpenB(false);
  ASSERT_TRUE(view && media);
  Motion(canvas)->SetModified(false);
  auto text = [](const wxString& s) { return s.utf8_string(); };
  const std::vector<PropertyEdit> rows = {
      {"video_backend", 1L, [&] { return text(frame->m_media_backend); }, "wxMCIMediaBackend"},
      {"video_backend", 6L, [&] { return text(frame->m_media_backend); }, ""},
      {"video_control", true,
       [&] {
         return std::to_string(frame->m_media_show_ctrl) +
                std::to_string(view->GetCalls().Index("EnableControls 1") != wxNOT_FOUND);
       },
       "11"},
      {"use_video_delay", false, [&] { return std::to_string(frame->m_media_use_delay); }, "0"},
      {"use_data_sync", false,
       [&] {
         return std::to_string(media->GetFollowEnabled()) +
                std::to_string(view->GetFollowEnabled());
       },
       "01"},
      {"video_delay", 40L,
       [&] {
         return wxString::Format("%g %g %g %d", Motion(canvas)->GetMovieOffset(1), view->GetDelay(),
                                 media->GetDelay(), Motion(canvas)->IsModified())
             .utf8_string();
       },
       "0.04 0.04 0.04 1"},
  };
  ApplyEdits(Grid(), rows, [&] { frame->ShowMovieProperties(wxString(), wxString()); });
  EXPECT_EQ(Motion(canvas)->GetMovieOffset(0), 1.0f);  // the missing movie's link kept its delay
}

// A delay entered after the page's movie lost its video is stored nowhere.
TEST_F(MoviePage, ADelayForAMovieThatWentIsNotStored) {
  frame->ShowMovieProperties(MoviePath("b.avi"), wxString());
  wxRemoveFile(MoviePath("b.avi"));
  Edit("video_delay", 40L);
  EXPECT_EQ(Motion(canvas)->GetMovieOffset(1), 2.5f);
}

TEST_F(MoviePage, SelectingAMovieItemShowsItsPageAndActivatingItOpensTheVideo) {
  ASSERT_TRUE(MovieItem().IsOk());
  EXPECT_EQ(DataText(MovieItem()).substr(0, 4), "4 0 ");
  SendTreeEvent(wxEVT_DATAVIEW_SELECTION_CHANGED, MovieItem());
  EXPECT_EQ(Value("video_delay"), "2500");
  EXPECT_TRUE(video.requests.empty());

  Grid()->Clear();
  SendTreeEvent(wxEVT_DATAVIEW_ITEM_ACTIVATED, MovieItem());
  EXPECT_EQ(Value("video_delay"), "2500");
  ASSERT_EQ(video.requests.size(), 1u);
  EXPECT_EQ(video.requests[0].fileName, MoviePath("b.avi"));
  EXPECT_EQ(video.requests[0].delay, 2.5);

  // Any other item does nothing more on activation than on selection.
  video.requests.clear();
  SendTreeEvent(wxEVT_DATAVIEW_ITEM_ACTIVATED, Path({"walk", "Marker [5] [100Hz]", "P0 [1]"}));
  EXPECT_TRUE(video.requests.empty());
}

TEST_F(MoviePage, SynchronisationTakesTheDelayFromTheCanvasAndTheMovie) {
  VideoPage* view = OpenB(true);
  ASSERT_TRUE(view);
  canvas->SetTime(2.0, true);
  view->SetTime(1.5);
  frame->ApplyMovieDelay();
  EXPECT_DOUBLE_EQ(view->GetDelay(), 0.5);
  EXPECT_EQ(Motion(canvas)->GetMovieOffset(1), 0.5f);
  EXPECT_EQ(Value("video_delay"), "500");

  // Only a selected movie view takes a delay so.
  SelectPage(canvas);
  canvas->SetTime(1.0, true);
  frame->ApplyMovieDelay();
  EXPECT_EQ(Motion(canvas)->GetMovieOffset(1), 0.5f);
}

TEST_F(MoviePage, ClearingEmptiesTheDataPanesAndTheViewPage) {
  frame->ShowMovieProperties(MoviePath("b.avi"), wxString());
  frame->m_workspaceGrid->Append(new wxBoolProperty("shown", "shown", true));
  auto size = [](wxPropertyGrid* grid) { return grid->GetRoot()->GetChildCount(); };
  const unsigned viewRows = size(frame->m_workspaceGrid);  // the shown canvas's rows too
  frame->ClearDataPanes();
  EXPECT_EQ(Tree()->GetChildCount(wxDataViewItem()), 0u);
  EXPECT_EQ(size(Grid()), 0u);
  EXPECT_EQ(size(frame->m_workspaceGrid), viewRows);
  frame->ClearViewProperties();
  EXPECT_EQ(size(frame->m_workspaceGrid), 0u);
}

}  // namespace
}  // namespace apptest
