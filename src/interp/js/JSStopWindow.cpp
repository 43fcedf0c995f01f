/*
 * Keeps a small window with a Stop button on the screen while a script holds the program. The
 * constructor takes input away from the other shown windows except dialogs, and Destroy or the
 * destructor gives it back through the list in m_disabled. A click can reach the callback only
 * when events are run, which SafeYield does during the script.
 */
#include "interp/js/JSStopWindow.h"

#include <wx/app.h>
#include <wx/apptrait.h>
#include <wx/button.h>
#include <wx/dialog.h>
#include <wx/evtloop.h>
#include <wx/filename.h>
#include <wx/panel.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

#include <memory>

#include "platform/gui/TitleBarWidth.h"

namespace {

// The main window when it is on the screen: the Stop window floats over it.
wxWindow* FloatParent() {
  wxWindow* top = wxTheApp ? wxTheApp->GetTopWindow() : nullptr;
  return top && top->IsShown() && !top->IsBeingDeleted() ? top : nullptr;
}

bool IsOpenDialog(const wxWindow* window) {
  return dynamic_cast<const wxDialog*>(window) && window->IsShown() && !window->IsBeingDeleted();
}

}  // namespace

JSStopWindow::JSStopWindow(const wxString& title, const std::string& file,
                           std::function<void()> onStop)
    : wxFrame(FloatParent(), wxID_ANY, title, wxDefaultPosition, wxDefaultSize,
              wxCAPTION | wxFRAME_TOOL_WINDOW | wxFRAME_FLOAT_ON_PARENT),
      m_onStop(std::move(onStop)) {
  auto* panel = new wxPanel(this);
  auto* sizer = new wxBoxSizer(wxVERTICAL);
  const wxString name = wxFileName(wxString::FromUTF8(file)).GetFullName();
  sizer->Add(new wxStaticText(panel, wxID_ANY, _("Running ") + name), 0, wxALL, 10);
  m_stop = new wxButton(panel, wxID_STOP, _("Stop"));
  sizer->Add(m_stop, 0, wxALIGN_CENTER | wxLEFT | wxRIGHT | wxBOTTOM, 10);
  panel->SetSizer(sizer);
  sizer->SetMinSize(TitleBarWidth(title), -1);
  sizer->SetSizeHints(this);
  m_stop->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) {
    // Disabled before the callback runs, so that a second click cannot ask for the stop again.
    m_stop->Disable();
    if (m_onStop) m_onStop();
  });
  CentreOnScreen();
  DisableOthers();
  Show();
  // A dialog of the script that was open before (its gauge) stays above the window.
  for (wxWindow* window : wxTopLevelWindows)
    if (window != this && IsOpenDialog(window)) window->Raise();
}

JSStopWindow::~JSStopWindow() {
  EnableOthers();
}

bool JSStopWindow::Destroy() {
  // EnableOthers empties the list, so the destructor's later call changes nothing.
  EnableOthers();
  return wxFrame::Destroy();
}

void JSStopWindow::DisableOthers() {
  for (wxWindow* window : wxTopLevelWindows) {
    if (window == this || dynamic_cast<wxDialog*>(window)) continue;
    // A window that was already disabled is not recorded, so EnableOthers will not switch it on by
    // mistake.
    if (!window->IsShown() || !window->IsEnabled()) continue;
    window->Disable();
    m_disabled.push_back(window);
  }
}

void JSStopWindow::EnableOthers() {
  // A window may have been deleted during the run, so its pointer is only compared with the
  // toolkit's list before it is used.
  for (wxWindow* window : m_disabled)
    if (wxTopLevelWindows.Find(window)) window->Enable();
  m_disabled.clear();
}

bool JSStopWindow::CanShow() { return wxTheApp && wxTheApp->IsGUI(); }

void JSStopWindow::SafeYield(JSStopWindow* window) {
  wxEventLoopBase* loop = wxEventLoopBase::GetActive();
  std::unique_ptr<wxEventLoopBase> temporary;
  if (!loop) {
    temporary.reset(wxTheApp->GetTraits()->CreateEventLoop());
    loop = temporary.get();
  }
  // A yield asked for from inside another one is skipped, so the loop is not entered again by its
  // own handlers.
  if (!loop || loop->IsYielding()) return;
  loop->YieldFor(window ? wxEVT_CATEGORY_UI | wxEVT_CATEGORY_USER_INPUT : wxEVT_CATEGORY_UI);
}
