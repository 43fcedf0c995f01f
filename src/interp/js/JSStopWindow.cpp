#include "interp/js/JSStopWindow.h"

#include <wx/app.h>
#include <wx/button.h>
#include <wx/filename.h>
#include <wx/panel.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/utils.h>

JSStopWindow::JSStopWindow(const std::string& file, std::function<void()> onStop)
    : wxFrame(nullptr, wxID_ANY, _("JavaScript"), wxDefaultPosition, wxDefaultSize,
              wxCAPTION | wxSTAY_ON_TOP | wxFRAME_TOOL_WINDOW),
      m_onStop(std::move(onStop)) {
  auto* panel = new wxPanel(this);
  auto* sizer = new wxBoxSizer(wxVERTICAL);
  const wxString name = wxFileName(wxString::FromUTF8(file)).GetFullName();
  sizer->Add(new wxStaticText(panel, wxID_ANY, _("Running ") + name), 0, wxALL, 10);
  m_stop = new wxButton(panel, wxID_STOP, _("Stop"));
  sizer->Add(m_stop, 0, wxALIGN_CENTER | wxLEFT | wxRIGHT | wxBOTTOM, 10);
  panel->SetSizer(sizer);
  sizer->SetSizeHints(this);
  m_stop->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) {
    m_stop->Disable();
    if (m_onStop) m_onStop();
  });
  CentreOnScreen();
  Show();
}

bool JSStopWindow::CanShow() { return wxTheApp && wxTheApp->IsGUI(); }

void JSStopWindow::SafeYield(JSStopWindow* window) { wxSafeYield(window, true); }
