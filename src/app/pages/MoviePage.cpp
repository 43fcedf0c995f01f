// The movie page of the data grid: the media back end, whether the selected video page follows
// the data, whether the delays are used, whether the players show their controls, and the delay
// of the selected movie in milliseconds; what its edits do; the synchronisation command that
// takes the delay from where a movie view and its canvas stand; and the two operations that empty
// the data panes and the 3D-view page when no canvas is left.
//
// A trial lists only the movies whose video exists, so a movie's place in that list is not its
// link's number: the page finds the movie in the list and then keeps its link.
#include <wx/aui/auibook.h>
#include <wx/dataview.h>
#include <wx/intl.h>
#include <wx/propgrid/advprops.h>
#include <wx/propgrid/propgrid.h>
#include <wx/propgrid/props.h>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <iostream>

#include "app/pages/DataPageParts.h"
#include "app/frame/MyFrame.h"
#include "app/settings/PropertyValues.h"
#include "app/pages/VideoPage.h"
#include "canvas/MotionView.h"
#include "shape/Shape3D.h"
#include "shape/trial/ShapeC3D.h"
#include "app/settings/FittedSpinEditor.h"

namespace {

// The media back ends a media page can be asked for; the choice after them is "Auto".
const char* const kMediaBackends[] = {"wxAMMediaBackend",         "wxMCIMediaBackend",
                                      "wxQTMediaBackend",         "wxGStreamerMediaBackend",
                                      "wxRealPlayerMediaBackend", "wxWMP10MediaBackend"};
constexpr int kBackendCount = static_cast<int>(std::size(kMediaBackends));

// The choice of the stored back end (case ignored); "Auto" for an empty or unknown one.
int BackendChoice(const wxString& backend) {
  for (int i = 0; i < kBackendCount; ++i)
    if (backend.CmpNoCase(kMediaBackends[i]) == 0) return i;
  return kBackendCount;
}

// The link of the trial's movie file (case ignored), or -1 when the trial lists no such movie.
int FindMovieLink(shapeC3D* object, const wxString& movie) {
  const wxArrayString files = object->GetMovieFiles();  // a copy: the list is shared
  for (const wxString& file : files)
    if (file.CmpNoCase(movie) == 0) return object->GetMovieLink(file);
  return -1;
}

// The movie file the trial lists for the link, or empty.
wxString MovieOfLink(shapeC3D* object, int link) {
  if (link < 0) return wxString();
  const wxArrayString files = object->GetMovieFiles();
  for (const wxString& file : files)
    if (object->GetMovieLink(file) == link) return file;
  return wxString();
}

int MovieDelayMilliseconds(float seconds) {
  // Whole milliseconds toward zero, the same for a delay and its opposite. The delay is held as
  // a float: 40 ms comes back as 39.99999 ms, so what lies below a microsecond is noise.
  const double microseconds = std::round(static_cast<double>(seconds) * 1e6);
  return static_cast<int>(std::trunc(microseconds / 1000.0));
}

}  // namespace

void MyFrame::ShowMovieProperties(const wxString& movieName, const wxString& /*dataFileName*/) {
  myGLCanvas* canvas = GetCurrentCanvas();
  if (!canvas || !m_dataGrid) return;
  m_dataPage.canvas = canvas;
  wxPropertyGrid* grid = m_dataGrid;
  grid->Freeze();
  grid->Clear();
  grid->Append(new wxPropertyCategory(_("Movie paramters"), "movie_params"));

  wxString movie = movieName;
  bool follows = false;
  if (wxMediaPlayerPage* media = GetSelectedMediaPage()) {
    if (movie.empty()) movie = media->GetFileName();
    wxPGChoices choices;
    for (int i = 0; i < kBackendCount; ++i) choices.Add(kMediaBackends[i], i);
    choices.Add(_("Auto"), kBackendCount);
    grid->Append(ChoiceProperty(_("Video Backend"), "video_backend", choices,
                                BackendChoice(m_media_backend)));
    follows = media->GetFollowEnabled();
  } else if (CMovieView* view = GetSelectedMovieView()) {
    if (movie.empty()) movie = view->GetFileName();
    follows = view->GetFollowEnabled();
  }
  grid->Append(new wxBoolProperty(_("Use data sync"), "use_data_sync", follows));
  grid->Append(new wxBoolProperty(_("Use media delay"), "use_video_delay", m_media_use_delay));
  grid->Append(new wxBoolProperty(_("Show media control"), "video_control", m_media_show_ctrl));

  if (shapeC3D* object = GetMotion(canvas)) {
    const int link = FindMovieLink(object, movie);
    if (link < 0) {
      std::cout << (_("Unable to find ") + movie).utf8_string() << "\n";
    } else {
      wxPGProperty* delay =
          grid->Append(new wxIntProperty(_("Movie delay (ms)"), "video_delay",
                                         MovieDelayMilliseconds(object->GetMovieOffset(link))));
      delay->SetEditor(FittedSpinEditor());
      m_dataPage.linkIndex = link;
    }
  }
  if (wxMediaPlayerPage* media = GetSelectedMediaPage()) {
    const int volume = static_cast<int>(std::lround(media->GetVolume() * 100));
    wxPGProperty* row = grid->Append(new wxIntProperty(_("Volume"), "video_volume", volume));
    row->SetAttribute(wxPG_ATTR_MIN, 0);
    row->SetAttribute(wxPG_ATTR_MAX, 100);
  }
  grid->SetPropertyBackgroundColour("movie_params", kDataPageBackground);
  FinishDataPage(grid);
  grid->ExpandAll();
  grid->Thaw();
}

bool MyFrame::ChangePageMovie(myGLCanvas* canvas, shapeC3D* object, const wxString& name,
                              const wxVariant& value) {
  if (name == "video_backend") {
    const long choice = value.GetLong();
    m_media_backend =
        choice >= 0 && choice < kBackendCount ? wxString(kMediaBackends[choice]) : wxString();
    SyncMoviePagesToCanvas(canvas);
  } else if (name == "video_control") {
    m_media_show_ctrl = value.GetBool();
    UpdateMoviePages();
  } else if (name == "use_data_sync") {
    VideoPage* page = GetSelectedMediaPage();
    if (!page) page = GetSelectedMovieView();
    if (page) page->SetFollowEnabled(value.GetBool());
    SyncMoviePagesToCanvas(canvas);
  } else if (name == "use_video_delay") {
    m_media_use_delay = value.GetBool();
    SyncMoviePagesToCanvas(canvas);
  } else if (name == "video_volume") {
    // The player takes 0 .. 1; a typed value outside 0 .. 100 is held at the nearer end.
    if (wxMediaPlayerPage* media = GetSelectedMediaPage())
      media->SetVolume(std::clamp(value.GetLong(), 0L, 100L) / 100.0);
    SyncMoviePagesToCanvas(canvas);
  } else if (name == "video_delay") {
    const float delay = static_cast<float>(value.GetLong()) / 1000.0f;
    const int link = m_dataPage.linkIndex;
    const wxString movie = MovieOfLink(object, link);
    if (movie.empty()) return true;  // the page's movie is gone: nothing is stored
    SetMovieDelay(movie, delay);
    object->SetMovieOffset(link, delay);
    object->SetModified(true);
    SyncMoviePagesToCanvas(canvas);
  } else {
    return false;
  }
  return true;
}

void MyFrame::ApplyMovieDelay() {
  CMovieView* view = GetSelectedMovieView();
  if (!view) return;
  myGLCanvas* canvas = view->GetCanvas();
  if (!canvas) return;
  const double delay = canvas->GetCurrentTime() - view->GetCurrentTime();
  view->SetDelay(delay);
  object3D* main = canvas->GetMainShape();
  if (!main) return;
  if (shapeC3D* object = GetMotion(canvas)) {
    const int link = FindMovieLink(object, view->GetFileName());
    if (link >= 0) {
      object->SetMovieOffset(link, static_cast<float>(delay));
      object->SetModified(true);
      SyncMoviePagesToCanvas(canvas);
    }
  }
  auto* shape = dynamic_cast<shape3D*>(main);
  ShowMovieProperties(view->GetFileName(), shape ? shape->GetFileName() : wxString());
}

void MyFrame::ClearDataPanes() {
  UpdateDataTree(nullptr, -1);
  if (!m_dataGrid) return;
  m_dataGrid->Freeze();
  m_dataGrid->Clear();
  m_dataGrid->Thaw();
}

void MyFrame::ClearViewProperties() {
  if (!m_workspaceGrid) return;
  m_workspaceGrid->Freeze();
  m_workspaceGrid->Clear();
  m_workspaceGrid->ExpandAll();
  m_workspaceGrid->Thaw();
}
