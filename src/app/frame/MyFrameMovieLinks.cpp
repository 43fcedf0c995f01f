// "Add Video Link...": links a video file to the current trial, copying it into the trial's
// folder first when the user asks for it, and opens it in a page that follows the trial.
// "Remove Video Link...": removes one link; pages showing its video stay open.
#include <wx/choicdlg.h>
#include <wx/filedlg.h>
#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/intl.h>
#include <wx/log.h>
#include <wx/utils.h>

#include <iostream>

#include "C3DFile/C3DData.h"
#include "app/frame/MyFrame.h"
#include "app/dialogs/ShellPrompts.h"
#include "canvas/MotionView.h"
#include "platform/Text8.h"
#include "shape/trial/ShapeC3D.h"

namespace {

// The process's working folder, put back when the command ends, whichever way it ends.
class WorkingFolderKeeper {
 public:
  WorkingFolderKeeper() : m_kept(wxGetCwd()) {}
  ~WorkingFolderKeeper() { wxSetWorkingDirectory(m_kept); }
  WorkingFolderKeeper(const WorkingFolderKeeper&) = delete;
  WorkingFolderKeeper& operator=(const WorkingFolderKeeper&) = delete;

 private:
  wxString m_kept;
};

// A link slot holds 31 bytes of name; a longer name, cut, would name no file.
constexpr size_t kMaxLinkName = sizeof(TC3DData::movieIds[0]) - 1;

}  // namespace

void MyFrame::OnAddMovie(wxCommandEvent&) {
  myGLCanvas* canvas = GetCurrentCanvas();
  shapeC3D* motion = GetCurrentMotion();
  if (!canvas || !motion || !motion->data || !wxFileExists(motion->GetFileName())) return;

  WorkingFolderKeeper keeper;
  const wxFileName trialFile(motion->GetFileName());
  const wxString trialFolder = trialFile.GetPath();
  if (wxDirExists(trialFolder)) wxSetWorkingDirectory(trialFolder);

  // The first filter lists every movie beside the trial; the second the AVIs named after it, the
  // kind of file proposed. Each says what it lists.
  const wxString movies = "*.avi;*.mpg;*.mpeg;*.mp4;*.flv;*.mov";
  wxString wildcard = wxString::Format(_("Movie files (%s)"), movies) + "|" + movies;
  const wxString named = trialFile.GetName() + "*.avi";
  // A name holding the wildcard's own separators would split the filter list.
  if (!named.Contains("|") && !named.Contains(";"))
    wildcard +=
        "|" + wxString::Format(_("AVI files named after the trial (%s)"), named) + "|" + named;
  wxString file =
      ShellFilePrompt()(_("Select video file"), trialFolder, trialFile.GetName() + ".avi",
                        wxString(), wildcard, wxFD_OPEN, this);
  if (file.empty()) return;

  const wxFileName chosen(file);
  const wxString name = chosen.GetFullName();
  if (platform::FromWx(name).size() > kMaxLinkName) {
    wxLogError(_("Error Adding movie link %s"), name);
    return;
  }
  if (chosen.GetPath() != trialFolder) {
    const int answer =
        ShellQuestionPrompt()(_("Movie file must be in the data directory.\nImport movie file"),
                              _("Import movie"), wxYES_NO | wxCANCEL | wxICON_QUESTION, this);
    if (answer == wxCANCEL) return;
    if (answer == wxYES) {
      const wxString target = trialFolder + wxFILE_SEP_PATH + name;
      wxBusyCursor busy;
      if (motion->ImportMovie(file, target, m_use_codec_movie ? -1 : m_export_video_format))
        file = target;
      else
        wxLogWarning("%s", _("Error importing movie file : ") + file);
    }
  }

  canvas->PushUndo(_("Add Movie Link"));
  // The link first: the page that opens looks for it to show the video's delay.
  if (motion->data->AddMovie(platform::FromWx(name).c_str(), 0))
    std::cout << (_("Adding movie link : ") + name).utf8_string() << std::endl;
  else
    wxLogError(_("Error Adding movie link %s"), name);
  OpenVideoFiles(file);

  motion->SetModified(true);
  m_treeCanvas = nullptr;
  UpdateDataTree(canvas, -1);
  ShowDrawingProperties(-1, wxString());
}

void MyFrame::OnDeleteMovie(wxCommandEvent&) {
  myGLCanvas* canvas = GetCurrentCanvas();
  shapeC3D* motion = GetCurrentMotion();
  if (!canvas || !motion || !motion->data || motion->data->movieCount < 1) return;
  // Only links whose video exists are listed: each listed file names its own link.
  const wxArrayString files = motion->GetMovieFiles();
  if (files.empty()) return;
  wxArrayString choices;
  for (const wxString& file : files) choices.Add(wxFileName(file).GetFullName());
  wxSingleChoiceDialog dialog(this, _("Select one movie link to remove"), _("Movie link"), choices);
  dialog.SetSize(200, 150);
  dialog.Centre();
  dialog.SetSelection(0);
  if (dialog.ShowModal() != wxID_OK) return;

  motion->SetModified(true);
  canvas->PushUndo(_("Remove Movie Link"));
  if (!motion->data->RemoveMovie(motion->GetMovieLink(files[dialog.GetSelection()])))
    wxLogError("%s", _("Error removing movie link"));
  m_treeCanvas = nullptr;
  UpdateDataTree(canvas, -1);
  ShowDrawingProperties(-1, wxString());
}
