// Data files added to the selected canvas, moving in step with its main data, and taken away
// again. Neither is recorded for undo.
#include <wx/choicdlg.h>
#include <wx/intl.h>
#include <wx/log.h>

#include "app/panes/CTimeLine.h"
#include "app/frame/MyFrame.h"
#include "app/frame/OpenFileWildcard.h"
#include "app/dialogs/ShellPrompts.h"
#include "canvas/MotionView.h"
#include "shape/Shape3D.h"

void MyFrame::OnMenuFileAddToCanvas(wxCommandEvent& event) {
  myGLCanvas* canvas = GetSelectedCanvas();
  if (!canvas) {
    OnMenuOpen(event);  // nothing to add to: the files open in pages of their own
    return;
  }
  const wxArrayString paths =
      ShellOpenFilesPrompt()(_("Add data"), GetDialogFolder(), GetOpenFileWildcard(), this);
  if (paths.empty()) return;
  KeepDialogFolder(paths[0]);
  for (const wxString& path : paths)
    if (!canvas->AddShape(path, 0)) wxLogWarning("%s", _("Error importing ") + path);
  // With the time line in percent, every added object takes the main object's fraction of its
  // own span rather than its time.
  if (m_timeLine) canvas->SetPercentMode(m_timeLine->GetDisplayType() == 2);
  m_treeCanvas = nullptr;
  UpdateDataTree(canvas, -1);
  ShowDrawingProperties(-1, wxString());
  canvas->SetFrame(canvas->GetCurrentFrame(), true);  // the added objects take the current time
  canvas->Refresh(false);
}

void MyFrame::OnMenuFileRemoveFromCanvas(wxCommandEvent&) {
  myGLCanvas* canvas = GetSelectedCanvas();
  if (!canvas || canvas->GetShapeCount() < 1) return;
  wxArrayString files;
  for (int i = 0; i < canvas->GetShapeCount(); ++i) {
    auto* shape = dynamic_cast<shape3D*>(canvas->GetShape(i));
    files.Add(shape ? shape->GetFileName() : wxString());
  }
  wxArrayInt chosen;
  if (wxGetSelectedChoices(chosen, _("Select file(s) to remove"), _("Remove data file"), files,
                           this) <= 0)
    return;
  // The plots copied their curves out of the object: they lose them before it goes.
  for (int position : chosen) {
    RemoveCurvesOfFile(files[position]);
    canvas->RemoveShape(files[position]);
  }
  m_treeCanvas = nullptr;
  UpdateDataTree(canvas, -1);
  ShowDrawingProperties(-1, wxString());
  canvas->Refresh(false);
}
