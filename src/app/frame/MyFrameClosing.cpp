// Closing the main frame: every modified editor and trial is offered for saving first, in page
// order; Cancel (when the close may be refused) keeps the frame and everything in it. A close
// that cannot be refused (the session ends) offers Yes and No only; a box dismissed there with
// Escape goes on as No, since the frame goes either way.
#include <wx/aui/auibook.h>
#include <wx/filename.h>
#include <wx/log.h>
#include <wx/msgdlg.h>

#include "app/frame/MyFrame.h"
#include "app/frame/PageCast.h"
#include "app/dialogs/ShellPrompts.h"
#include "app/StandIns.h"
#include "host/editor/ScriptEditor.h"
#include "canvas/MotionView.h"
#include "platform/Text8.h"
#include "shape/trial/ShapeC3D.h"

int MyFrame::AskSaveChanges(const wxString& name, bool canCancel) {
  const long buttons = canCancel ? wxYES_NO | wxCANCEL : wxYES_NO;
  return ShellQuestionPrompt()(name + _(" has been changed;\nSave file before closing ?"),
                               "Varodyn", buttons | wxICON_QUESTION, this);
}

bool MyFrame::SaveAskedCanvas(myGLCanvas* canvas) {
  if (canvas->SaveData()) return true;
  const shapeC3D* motion = GetMotion(canvas);
  wxLogError("%s", motion && motion->data && motion->data->GetErrorText()[0]
                       ? platform::ToWx(motion->data->GetErrorText())
                       : _("Unable to save ") + canvas->GetFileName());
  return false;
}

void MyFrame::OnClose(wxCloseEvent& event) {
  const bool canVeto = event.CanVeto();
  if (m_playTimer.IsRunning()) m_playTimer.Stop();
  for (size_t i = 0; m_viewsBook && i < m_viewsBook->GetPageCount(); ++i) {
    wxWindow* page = m_viewsBook->GetPage(i);
    if (auto* editor = PageAs<wxSTEditorSafe>(page)) {
      m_zoom = editor->GetZoom();
      if (!editor->IsModified()) continue;
      // An editor without a file (a new script) is asked about too: its work would be lost.
      const wxString file = editor->GetFileName();
      const wxString name =
          file.empty() ? m_viewsBook->GetPageText(i) : wxFileName(file).GetFullName();
      const int answer = AskSaveChanges(name, canVeto);
      if (answer == wxCANCEL && canVeto) {
        event.Veto();
        return;
      }
      // A save that fails or whose dialog is cancelled keeps the frame when it may.
      if (answer == wxYES && !editor->SaveFile(file.empty()) && canVeto) {
        event.Veto();
        return;
      }
    } else if (auto* canvas = PageAs<myGLCanvas>(page)) {
      if (canvas->HasFrames() && canvas->IsPlaying()) {
        canvas->Stop();
        PauseMoviePages(canvas);
      }
      if (!canvas->IsModified()) continue;
      const int answer = AskSaveChanges(wxFileName(canvas->GetFileName()).GetFullName(), canVeto);
      if (answer == wxCANCEL && canVeto) {
        event.Veto();
        return;
      }
      // A trial that could not be written keeps the frame when it may: closing would lose the
      // changes the user asked to keep.
      if (answer == wxYES && !SaveAskedCanvas(canvas) && canVeto) {
        event.Veto();
        return;
      }
    }
  }
  Destroy();
}
