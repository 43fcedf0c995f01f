// The media page: a trial's video played by the toolkit's media control and the system's player
// behind it.
#include <wx/mediactrl.h>
#include <wx/sizer.h>

#include <cmath>

#include "app/frame/MyFrame.h"
#include "app/pages/VideoPage.h"
#include "movie/VideoDecoder.h"

wxIMPLEMENT_ABSTRACT_CLASS(wxMediaPlayerPage, VideoPage);

wxMediaPlayerPage::wxMediaPlayerPage(wxWindow* parent, MyFrame* frame, myGLCanvas* canvas,
                                     const wxString& backend, const wxString& fileName, int number,
                                     double delay)
    : VideoPage(parent, frame, canvas, fileName, delay, number), m_backend(backend) {
  auto* sizer = new wxFlexGridSizer(1, 0, 0);
  sizer->AddGrowableRow(0);
  sizer->AddGrowableCol(0);
  SetSizer(sizer);
  Bind(wxEVT_MEDIA_FINISHED, &wxMediaPlayerPage::OnMediaFinished, this, number);
  Bind(wxEVT_SIZE, &wxMediaPlayerPage::OnSize, this);

  // The player takes any file and stays silent about one it cannot decode: a file the program's
  // own reader cannot read as a video is not handed to it, and the page does not open.
  CVideoDecoder reader;
  m_fileReadable = reader.Open(fileName.utf8_string());
  if (!m_fileReadable) {
    SetOpenError(wxString::FromUTF8(reader.GetStatusText()));
    return;
  }
  m_mediaCtrl = new wxMediaCtrl();
  const wxSize size = frame ? frame->GetClientSize() : wxDefaultSize;
  const bool created = m_mediaCtrl->Create(this, number, fileName, wxDefaultPosition, size, 0,
                                           backend, wxDefaultValidator, "mediaCtrl");
  if (!m_mediaCtrl->GetParent()) {
    // No back end of that name: no window was made, so the page does not own it.
    delete m_mediaCtrl;
    m_mediaCtrl = nullptr;
  } else {
    // Expanding fills the cell: an alignment would have no effect.
    sizer->Add(m_mediaCtrl, 0, wxEXPAND | wxALL, 5);
  }
  SetOpened(created && m_mediaCtrl);
  if (!IsOpened()) SetOpenError(_("The media player has no back end that plays it"));
}

wxMediaCtrl* wxMediaPlayerPage::Player() const {
  return IsOpened() ? m_mediaCtrl : nullptr;
}

bool wxMediaPlayerPage::IsPlaying() const {
  return Player() && m_mediaCtrl->GetState() == wxMEDIASTATE_PLAYING;
}

void wxMediaPlayerPage::Pause() {
  if (Player()) m_mediaCtrl->Pause();
  Record("Pause");
}

void wxMediaPlayerPage::ShowPlayerControls(bool show) {
  if (Player())
    m_mediaCtrl->ShowPlayerControls(show ? wxMEDIACTRLPLAYERCONTROLS_DEFAULT
                                         : wxMEDIACTRLPLAYERCONTROLS_NONE);
  Record(wxString::Format("ShowPlayerControls %d", show));
}

void wxMediaPlayerPage::RefreshMedia(bool erase) {
  if (m_mediaCtrl) m_mediaCtrl->Refresh(erase);
  Record("RefreshMedia");
}

void wxMediaPlayerPage::SetTime(double seconds) {
  SeekTo(seconds);
}

bool wxMediaPlayerPage::SeekTo(double seconds) {
  VideoPage::SetTime(seconds);
  if (!Player()) return false;
  const auto ms = static_cast<wxFileOffset>(std::floor(seconds * 1000 + 0.5));
  return m_mediaCtrl->Seek(ms, wxFromStart) != 0;
}

void wxMediaPlayerPage::SetVolume(double volume) {
  if (Player()) m_mediaCtrl->SetVolume(volume);
}

double wxMediaPlayerPage::GetVolume() const {
  return Player() ? m_mediaCtrl->GetVolume() : 0;
}

void wxMediaPlayerPage::OnMediaFinished(wxMediaEvent& event) {
  if (m_loop && Player()) m_mediaCtrl->Play();
  event.Skip();
}

void wxMediaPlayerPage::OnSize(wxSizeEvent& event) {
  if (m_mediaCtrl) m_mediaCtrl->Refresh(true);
  event.Skip();
}
