// A user-function run over the trial of a motion view: undo points go to the view, the trial's
// scene object is marked modified, and each computed line shows a progress dialog the user can
// abort.
#pragma once

#include <wx/longlong.h>

#include <functional>
#include <memory>

#include "app/userfunc/UserFunctionSink.h"

class myGLCanvas;
class wxProgressDialog;

class CanvasUserFunctionSink : public CUserFunctionSink {
 public:
  // The dialog is shown again at most this often (and always at the last position): drawing it
  // at every frame of a long trial would take longer than the computing.
  static constexpr int kUpdateMilliseconds = 50;

  explicit CanvasUserFunctionSink(myGLCanvas* canvas);
  ~CanvasUserFunctionSink() override;

  void PushUndo(const wxString& label) override;
  void SetModified() override;
  void BeginProgress(const wxString& title, const wxString& message, int maximum) override;
  // An abort is seen at the next update the dialog is shown.
  bool UpdateProgress(int position) override;
  void EndProgress() override;

  wxProgressDialog* GetDialog() const { return m_dialog.get(); }
  // The wall clock in milliseconds; tests replace it.
  std::function<wxLongLong()> readClock;

 private:
  myGLCanvas* m_canvas;
  std::unique_ptr<wxProgressDialog> m_dialog;
  int m_maximum = 0;
  wxLongLong m_lastUpdate = 0;
};
