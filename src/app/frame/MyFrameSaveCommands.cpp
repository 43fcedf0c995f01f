// Saving what the current canvas shows: its trial in place or as a C3D file under a new name
// (with the marker-set file it was built from), a still image of the selected canvas and the
// animation of it.
#include <wx/aui/auibook.h>
#include <wx/filedlg.h>
#include <wx/filename.h>
#include <wx/log.h>
#include <wx/utils.h>

#include <iostream>
#include <string>

#include "C3DFile/DataFile.h"
#include "app/frame/MyFrame.h"
#include "app/frame/PageCast.h"
#include "app/dialogs/ShellPrompts.h"
#include "movie/VideoCodecInfo.h"
#include "canvas/MotionView.h"
#include "platform/SafeFile.h"
#include "platform/Text8.h"
#include "plot/page/MyPlotC3D.h"
#include "shape/trial/ShapeC3D.h"

namespace {

// The trial's own reason, logged as it stands (it may hold a '%'), naming the command.
void LogTrialError(const char* source, TDataFile& trial) {
  wxLogger(wxLOG_Error, __FILE__, __LINE__, source, wxLOG_COMPONENT)
      .Log("%s", platform::ToWx(trial.GetErrorText()));
}

// The marker-set file a trial saved into another folder was built from goes there too, under
// its own name. A bare reference lies in the trial's old folder; a full path is its own source.
// A failed copy is said on the error stream and the save stands.
void CopyMarkerSet(const char* reference, const wxString& fromFolder, const wxString& toFolder) {
  if (!reference || !reference[0] || fromFolder == toFolder) return;
  const wxFileName referenced(platform::ToWx(reference));
  const wxString source = referenced.IsAbsolute()
                              ? referenced.GetFullPath()
                              : fromFolder + wxFILE_SEP_PATH + referenced.GetFullPath();
  const wxString target = toFolder + wxFILE_SEP_PATH + referenced.GetFullName();
  if (wxFileName(source).SameAs(wxFileName(target))) return;
  std::cout << (_("Copy ") + source + _(" to ") + target).utf8_string() << std::endl;
  std::string bytes, error;
  if (!platform::ReadWholeFile(source.utf8_string(), bytes) ||
      !platform::WriteWholeFile(target.utf8_string(), bytes, &error))
    std::cerr << (_("Copy Error : ") + source + _(" to ") + target).utf8_string() << std::endl;
}

}  // namespace

void MyFrame::OnSaveDataFile(wxCommandEvent&) {
  myGLCanvas* canvas = GetCurrentCanvas();
  if (!canvas) return;
  shapeC3D* motion = GetMotion(canvas);
  if (motion && motion->data) {
    // A trial read from another format is saved as C3D under a name the user chooses.
    if (motion->data->fileType != kTypeC3D)
      SaveData(false);
    else if (motion->data->Save())
      motion->SetModified(false);
    else
      LogTrialError("MyFrame::OnSaveDataFile", *motion->data);
    ActivateCanvas(canvas, true);
  }
  UpdateMoviePages();
}

namespace {

// The plot pages of the canvas are named after its trial ("walk:Plot 2"): they follow its new
// name. A page the user named otherwise keeps its name.
void RenamePlotPages(wxAuiNotebook* book, myGLCanvas* canvas, const wxString& oldName,
                     const wxString& newName) {
  if (!book || oldName == newName) return;
  const wxString prefix = oldName + ":";
  for (size_t i = 0; i < book->GetPageCount(); ++i) {
    auto* plot = PageAs<MyPlotC3D>(book->GetPage(i));
    const wxString text = book->GetPageText(i);
    if (plot && plot->GetCanvas() == canvas && text.StartsWith(prefix))
      book->SetPageText(i, newName + text.Mid(oldName.length()));
  }
}

}  // namespace

void MyFrame::OnMenuSaveAs(wxCommandEvent&) {
  SaveData(false);
}

bool MyFrame::SaveAsC3D(const wxString& requested) {
  myGLCanvas* canvas = GetCurrentCanvas();
  if (!canvas || requested.empty()) return false;
  SetCurrentCanvas(canvas, true);
  shapeC3D* motion = GetMotion(canvas);
  if (!motion || !motion->data) return false;
  wxFileName name(requested);
  name.MakeAbsolute();
  const wxString path = name.GetFullPath();
  const wxString oldFolder = wxFileName(motion->GetFileName()).GetPath(wxPATH_GET_VOLUME);
  const wxString oldName = wxFileName(motion->GetFileName()).GetName();

  // The trial object follows the new file only once it is written whole: name, path, type
  // C3D (a later Save writes C3D there) and its display-settings file beside it.
  if (!motion->SaveAs(path)) {
    LogTrialError("MyFrame::SaveAsC3D", *motion->data);
    return false;
  }
  CopyMarkerSet(motion->data->markerSetPath, oldFolder, name.GetPath(wxPATH_GET_VOLUME));
  // "Save movies" would copy the trial's videos here; the trial object writes none.

  if (m_viewsBook && m_viewsBook->GetPageIndex(canvas) != wxNOT_FOUND) {
    m_viewsBook->SetPageText(m_viewsBook->GetPageIndex(canvas), name.GetFullName());
    motion->Rebuild(true);
  }
  RenamePlotPages(m_viewsBook, canvas, oldName, name.GetName());
  m_treeCanvas = nullptr;
  UpdateDataTree(canvas, -1);
  ShowDrawingProperties(-1, wxString());
  canvas->ShowFileInfo();  // the status bar names the new file
  AddFileHistory(path, false);
  return true;
}

void MyFrame::OnMenuSaveImage(wxCommandEvent&) {
  if (myGLCanvas* canvas = GetSelectedCanvas()) canvas->SaveImageDialog(wxString(), false, false);
  UpdateCurrentCanvas();
}

void MyFrame::OnMenuSaveSequence(wxCommandEvent&) {
  if (!GetSelectedCanvas()) return;
  const wxString extension = kVideoCodecTable[VideoCodecRow(m_video_format)].extension;
  const wxString name =
      ShellFilePrompt()(_("Save Sequence"), m_renderDir, wxString(), extension,
                        wxString::Format(_("Movie files (*%s)"), extension) + "|*" + extension,
                        wxFD_SAVE | wxFD_OVERWRITE_PROMPT, this);
  if (name.empty()) return;
  wxBusyCursor busy;
  SaveCurrentAnimation(name);
}
