/*
 * Builds a modal dialog with two lists of the same choices and keeps the selections in static
 * members, which outlive the dialog. Creation checks the remembered indices against the new list
 * and preselects them. OK stores the new ones, and both buttons leave closing to the base class.
 */
#include "plot/commands/XYGraphDlg.h"

#include <wx/button.h>
#include <wx/choice.h>
#include <wx/intl.h>
#include <wx/sizer.h>

int XYGraphDlg::LastXVariable = 0;
int XYGraphDlg::LastYVariable = 1;

wxIMPLEMENT_DYNAMIC_CLASS(XYGraphDlg, wxDialog);

wxBEGIN_EVENT_TABLE(XYGraphDlg, wxDialog) EVT_BUTTON(wxID_OK, XYGraphDlg::OnOK)
    EVT_BUTTON(wxID_CANCEL, XYGraphDlg::OnCancel) wxEND_EVENT_TABLE()

        XYGraphDlg::XYGraphDlg(wxWindow* parent, const wxArrayString& choices, wxWindowID id,
                               const wxString& title, const wxPoint& pos, const wxSize& size,
                               long style) {
  Create(parent, choices, id, title, pos, size, style);
}

bool XYGraphDlg::Create(wxWindow* parent, const wxArrayString& choices, wxWindowID id,
                        const wxString& title, const wxPoint& pos, const wxSize& size, long style) {
  // Stops command events of the controls here, so they do not travel on to the parent window's
  // handlers.
  SetExtraStyle(GetExtraStyle() | wxWS_EX_BLOCK_EVENTS);
  wxDialog::Create(parent, id, title, pos, size, style, "dialog");
  CreateControls(choices);
  // These calls need the finished controls: Fit replaces the size passed in by the one the sizer
  // needs, SetSizeHints makes that the minimum, and centring comes last because it depends on the
  // final size.
  GetSizer()->Fit(this);
  GetSizer()->SetSizeHints(this);
  Centre(wxBOTH);
  return true;
}

void XYGraphDlg::CreateControls(const wxArrayString& choices) {
  auto* top = new wxBoxSizer(wxVERTICAL);
  SetSizer(top);

  auto* choiceRow = new wxBoxSizer(wxHORIZONTAL);
  top->Add(choiceRow, 0, wxALIGN_CENTER_HORIZONTAL | wxALL, 5);
  xChoice = new wxChoice(this, ID_X_CHOICE, wxDefaultPosition, wxDefaultSize, choices, 0,
                         wxDefaultValidator, "choice");
  xChoice->SetToolTip(_("Select X variable"));
  choiceRow->Add(xChoice, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
  yChoice = new wxChoice(this, ID_Y_CHOICE, wxDefaultPosition, wxDefaultSize, choices);
  yChoice->SetToolTip(_("Select Y variable"));
  choiceRow->Add(yChoice, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);

  auto* buttonRow = new wxBoxSizer(wxHORIZONTAL);
  top->Add(buttonRow, 0, wxALIGN_CENTER_HORIZONTAL | wxALL, 5);
  auto* ok = new wxButton(this, wxID_OK, _("&OK"), wxDefaultPosition, wxDefaultSize, 0,
                          wxDefaultValidator, "button");
  buttonRow->Add(ok, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
  auto* cancel = new wxButton(this, wxID_CANCEL, _("&Cancel"), wxDefaultPosition, wxDefaultSize, 0,
                              wxDefaultValidator, "button");
  buttonRow->Add(cancel, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);

  // Both lists hold the same choices, so one count serves for both.
  const int n = int(xChoice->GetCount());
  // The correction is made in the static itself, so it remains even if the dialog is cancelled. An
  // index 7 remembered from a trial with three markers becomes 0 when the next trial has two,
  // hence six choices.
  if (LastXVariable < 0 || LastXVariable >= n) LastXVariable = 0;
  if (LastYVariable < 0 || LastYVariable >= n) LastYVariable = 1;
  xChoice->SetSelection(LastXVariable);
  yChoice->SetSelection(LastYVariable);
}

void XYGraphDlg::OnOK(wxCommandEvent& event) {
  LastXVariable = xChoice->GetSelection();
  LastYVariable = yChoice->GetSelection();
  // Skip passes the event on to wxDialog, whose own handler ends the modal loop with wxID_OK;
  // without it the dialog would stay open.
  event.Skip();
}

void XYGraphDlg::OnCancel(wxCommandEvent& event) {
  // Nothing is stored, so the indices of the last OK stay; wxDialog does the closing.
  event.Skip();
}
