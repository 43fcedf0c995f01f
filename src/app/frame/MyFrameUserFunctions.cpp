// The frame's side of user functions: running a user-function file over the current trial, the
// editor dialog and the commands that check and run the file as last saved.
#include <wx/filename.h>
#include <wx/log.h>

#include "app/frame/CanvasUserFunctionSink.h"
#include "app/dialogs/FunctionDlg.h"
#include "app/frame/MyFrame.h"
#include "app/userfunc/UserFunctionFile.h"
#include "canvas/MotionView.h"
#include "shape/trial/ShapeC3D.h"

bool MyFrame::RunUserFunction(const wxString& file, bool checkOnly, bool report) {
  myGLCanvas* canvas = GetCurrentCanvas();
  if (!canvas) {
    wxLogError(_("Data file must be loaded before using User Functions"));
    return false;
  }
  if (!wxFileName::FileExists(file)) {
    wxLogError(_("Unable to find User Function File"));
    return false;
  }
  shapeC3D* shape = GetCurrentMotion();
  if (!shape) return false;
  // The whole run is one step back; a check changes no value (the markers and channels it
  // creates record their own steps).
  if (!checkOnly) canvas->PushUndo(_("Run User Function"));

  CanvasUserFunctionSink sink(canvas);
  const bool passed = RunUserFunctionFile(shape->data, shape->GetFirstFrame(),
                                          shape->GetLastFrame(), file, checkOnly, report, sink);

  // Markers and channels may have been added even by a check: every view of the trial follows.
  m_treeCanvas = nullptr;
  shape->Rebuild(true);
  canvas->ShowFileInfo();
  UpdateDataTree(canvas, -1);
  ShowDrawingProperties(-1, wxEmptyString);
  canvas->Refresh(false);
  // The plots hold copies of the samples: they read them again to show the computed values.
  ReloadPlotsOf(canvas);
  RefreshPlotsOf(canvas);
  return passed;
}

void MyFrame::OnEditUserFunctions(wxCommandEvent&) {
  if (!m_functionDlg)
    m_functionDlg = new FunctionDlg(this, this, kIdFunctionDlg, _("User Function"),
                                    wxDefaultPosition, wxSize(400, 300),
                                    wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX | wxRESIZE_BORDER);
  m_functionDlg->Show();
}

void MyFrame::OnRunUserFunctionFile(wxCommandEvent&) {
  if (RunUserFunction(g_userFunctionFile, true, false))
    RunUserFunction(g_userFunctionFile, false, true);
}

void MyFrame::OnCheckUserFunctionFile(wxCommandEvent&) {
  RunUserFunction(g_userFunctionFile, true, true);
}
