// Saving the current trial as C3D, the message log, the views of a canvas and the page of the
// script host's trial, the panes after a script changed the trial, display settings, and the
// program's temporary files at the end.
#include <wx/aui/auibook.h>
#include <wx/fileconf.h>
#include <wx/filedlg.h>
#include <wx/filename.h>
#include <wx/log.h>
#include <wx/slider.h>
#include <wx/textctrl.h>

#include <vector>

#include "C3DFile/DataFile.h"
#include "app/frame/MyFrame.h"
#include "app/panes/CTimeLine.h"
#include "app/frame/PageCast.h"
#include "app/dialogs/ShellPrompts.h"
#include "app/StandIns.h"
#include "host/HostData.h"
#include "app/pages/VideoPage.h"
#include "canvas/MotionView.h"
#include "platform/SafeFile.h"
#include "platform/TempFolder.h"
#include "platform/Text8.h"
#include "platform/gui/SliderRedraw.h"
#include "plot/page/MyPlotC3D.h"
#include "shape/trial/ShapeC3D.h"

namespace {

bool g_closingViews = false;

// The canvas a plot, movie or media page is bound to; null for other pages.
myGLCanvas* BoundCanvas(wxWindow* page) {
  if (auto* plot = PageAs<MyPlotC3D>(page)) return plot->GetCanvas();
  if (auto* video = PageAs<VideoPage>(page)) return video->GetCanvas();
  return nullptr;
}

}  // namespace

bool MyFrame::IsClosingViews() {
  return g_closingViews;
}

void MyFrame::SaveData(bool writeMarkerSet) {
  myGLCanvas* canvas = GetCurrentCanvas();
  if (!canvas) return;
  SetCurrentCanvas(canvas, true);
  shapeC3D* motion = GetCurrentMotion();
  if (motion && motion->data) {
    TDataFile* trial = motion->data;
    const wxFileName source(platform::ToWx(trial->path ? trial->path : ""));
    const bool fromC3D = trial->fileType == kTypeC3D;
    // The trial's own name is proposed (with .c3d for another format): an empty name made the
    // user type again what the title of the page already says.
    wxFileName c3d(source);
    if (!fromC3D) c3d.SetExt("c3d");
    const wxString proposed = c3d.GetFullName();
    const wxString chosen = ShellFilePrompt()(_("Save data file"), source.GetPath(), proposed,
                                              ".c3d", _("Motion Data file (*.c3d)|*.c3d"),
                                              wxFD_SAVE | wxFD_OVERWRITE_PROMPT, nullptr);
    // The marker set goes beside a trial that was written: after a refused save, a file of its
    // name there is another trial's or the user's own.
    if (!chosen.empty() && SaveAsC3D(chosen)) {
      if (writeMarkerSet && !fromC3D && trial->structureText[0]) {
        wxFileName markerSet(chosen);
        markerSet.SetExt("mkr");
        trial->WriteMkrFile(platform::FromWx(markerSet.GetFullPath()).c_str(), false);
        if (!trial->markerSetPath && trial->GetErrorText()[0])
          wxLogError("%s", platform::ToWx(trial->GetErrorText()));
      }
    }
  }
  UpdateMoviePages();
}

void MyFrame::SaveLog(bool ask) {
  if (!m_logText) return;
  wxString file = HostGetOutputFileName();
  if (file.empty()) file = m_userDir + wxFILE_SEP_PATH + "log.txt";
  if (ask)
    file = ShellFilePrompt()(_("Save log file"), wxPathOnly(file), wxFileName(file).GetFullName(),
                             ".txt", _("Log files (*.txt)|*.txt"),
                             wxFD_SAVE | wxFD_OVERWRITE_PROMPT, nullptr);
  if (file.empty()) return;
  std::string error;
  if (!platform::WriteWholeFile(file.utf8_string(), m_logText->GetValue().utf8_string(), &error))
    wxLogError("%s", wxString::FromUTF8(error));
}

void MyFrame::CopyLog() {
  if (!m_logText) return;
  m_logText->SelectAll();
  m_logText->Copy();
  m_logText->SelectNone();
}

void MyFrame::ClearLog() {
  if (m_logText) m_logText->Clear();
}

void MyFrame::ResetPanesIfNoCanvas(int threshold) {
  if (threshold >= GetCanvasCount()) {
    ClearViewProperties();
    UpdateDataTree(nullptr, -1);
    ClearDataPanes();
    FillModelPage();
    if (m_timeLine) {
      m_timeLine->SetCanvas(nullptr);
      m_timeLine->Redraw();
    }
    if (m_playTimer.IsRunning()) m_playTimer.Stop();
    // The time of a trial that is gone is nobody's time. Set as every time is, so that the box's
    // fitting (MyFrameTimeBox.cpp) takes away a tool tip with a name of that trial.
    if (m_timeText) m_timeText->SetValue(wxString());
    if (wxSlider* slider = m_timeSlider) {
      slider->SetValue(slider->GetMin());
      RedrawSliderAfterEvent(slider);
    }
  }
  UpdateMenuState();
}

void MyFrame::CloseViewsOf(myGLCanvas* canvas) {
  g_closingViews = true;
  if (canvas && m_viewsBook) {
    std::vector<wxWindow*> bound;
    for (size_t i = 0; i < m_viewsBook->GetPageCount(); ++i)
      if (BoundCanvas(m_viewsBook->GetPage(i)) == canvas) bound.push_back(m_viewsBook->GetPage(i));
    for (wxWindow* page : bound) {
      // The cursor values of its plots go with them.
      if (dynamic_cast<MyPlotC3D*>(page)) SetPlotValuesText(wxString());
      m_viewsBook->DeletePage(m_viewsBook->GetPageIndex(page));
    }
  }
  g_closingViews = false;
}

void MyFrame::UpdateCurrentData() {
  myGLCanvas* canvas = GetCurrentCanvas();
  shapeC3D* motion = GetMotion(canvas);
  if (!motion) return;
  m_treeCanvas = nullptr;
  motion->Rebuild(true);
  canvas->ShowFileInfo();
  UpdateDataTree(canvas, -1);
  ShowDrawingProperties(-1, wxString());
  canvas->Refresh(false);
}

namespace {
// The file dialogs may change the working folder; relative paths elsewhere rely on it.
struct KeepWorkingFolder {
  wxString folder = wxGetCwd();
  ~KeepWorkingFolder() { wxSetWorkingDirectory(folder); }
};
}  // namespace

void MyFrame::LoadDisplayParams(wxString& path) {
  KeepWorkingFolder keep;
  shapeC3D* motion = GetCurrentMotion();
  if (!motion) return;
  if (path.empty()) {
    const wxString trialFile =
        platform::ToWx(motion->data && motion->data->path ? motion->data->path : "");
    path = ShellFilePrompt()(_("Load Display configuration"), wxPathOnly(trialFile), wxString(),
                             wxString(), _("Display parameters (*.dlp)|*.dlp"), wxFD_OPEN, this);
    if (path.empty()) return;
  }
  // The configuration class would look for a relative file in the home folder.
  wxFileName file(path);
  file.MakeAbsolute();
  {
    wxFileConfig reader("Varodyn", "Corvenna", file.GetFullPath(), wxString(),
                        wxCONFIG_USE_LOCAL_FILE);
    motion->ReadDisplaySettings(&reader);
  }
  // The links may have changed: the tree is rebuilt even when it shows this canvas already.
  m_treeCanvas = nullptr;
  UpdateDataTree(GetCurrentCanvas(), -1);
}

void MyFrame::SaveDisplayParameters(wxString& path, bool ask) {
  KeepWorkingFolder keep;
  shapeC3D* motion = GetCurrentMotion();
  if (!motion) return;
  if (path.empty() && !ask) {
    motion->SaveDisplaySettings();
    return;
  }
  if (path.empty()) {
    const wxString folder = wxFileName(motion->GetFileName()).GetPath(wxPATH_GET_VOLUME);
    path = ShellFilePrompt()(_("Save Display configuration"), folder, wxString(), ".dlp",
                             _("Display parameters (*.dlp)|*.dlp"),
                             wxFD_SAVE | wxFD_OVERWRITE_PROMPT, this);
    if (path.empty()) return;
  }
  motion->SaveDisplaySettingsTo(path);
}

void MyFrame::DeleteTempFiles() {
  wxLogNull quiet;
  platform::RemoveProgramTempDir();
}

// ---- The commands of this file ----
void MyFrame::ClearLog(wxCommandEvent&) {
  ClearLog();
}
void MyFrame::OnMenuCopyMessages(wxCommandEvent&) {
  CopyLog();
}
void MyFrame::OnMenuSaveMessages(wxCommandEvent&) {
  SaveLog(true);
}
void MyFrame::OnMenuSaveDisplayParameters(wxCommandEvent&) {
  if (shapeC3D* motion = GetCurrentMotion()) motion->SaveDisplaySettings();
}
void MyFrame::OnMenuSaveDisplayParametersAs(wxCommandEvent&) {
  wxString path;
  SaveDisplayParameters(path, true);
}
void MyFrame::OnMenuLoadDisplayParameters(wxCommandEvent&) {
  wxString path;
  LoadDisplayParams(path);
}
