/*
 * Builds the dialog from a trial's context labels: one pass over them yields the items of both
 * choices, and a helper then stacks the name, the two choices and the buttons as centred rows.
 * Construction with arguments runs straight through Create, which makes the window, fills it and
 * only then fits it. After default construction the control pointers stay null until the caller
 * runs Create. The trial is read only while the controls are built and no pointer to it is kept.
 */
#include "app/dialogs/ExtendedEventDlg.h"

#include <wx/button.h>
#include <wx/choice.h>
#include <wx/intl.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "C3DFile/DataFile.h"
#include "platform/Text8.h"

wxIMPLEMENT_DYNAMIC_CLASS(ExtendedEventDlg, wxDialog);

wxBEGIN_EVENT_TABLE(ExtendedEventDlg, wxDialog) EVT_BUTTON(wxID_OK, ExtendedEventDlg::OnButton)
    EVT_BUTTON(wxID_CANCEL, ExtendedEventDlg::OnButton) wxEND_EVENT_TABLE()

        ExtendedEventDlg::ExtendedEventDlg(wxWindow* parent, TDataFile* trial, wxWindowID id,
                                           const wxString& caption, const wxPoint& pos,
                                           const wxSize& size, long style) {
  Create(parent, trial, id, caption, pos, size, style);
}

bool ExtendedEventDlg::Create(wxWindow* parent, TDataFile* trial, wxWindowID id,
                              const wxString& caption, const wxPoint& pos, const wxSize& size,
                              long style) {
  // Command events left unhandled stop at this dialog instead of climbing to its parent.
  SetExtraStyle(GetExtraStyle() | wxWS_EX_BLOCK_EVENTS);
  wxDialog::Create(parent, id, caption, pos, size, style, "dialog");
  CreateControls(trial);
  // Fitting has to follow CreateControls, which installs the sizer; centring comes last because it
  // depends on the fitted size.
  GetSizer()->Fit(this);
  GetSizer()->SetSizeHints(this);
  Centre(wxBOTH);
  return true;
}

void ExtendedEventDlg::CreateControls(TDataFile* trial) {
  wxArrayString contexts, icons;
  if (trial && trial->contextLabels)
    for (int i = 0; i < trial->contextLabels->count; ++i) {
      const TLabelItem* item = trial->contextLabels->GetItem(i);
      // A null label still adds an empty name, so a selection index stays the context's index in
      // the trial.
      contexts.Add(item ? platform::ToWx(item->GetName()) : wxString());
      icons.Add(wxString::Format(_("Id %d"), i));
    }

  auto* top = new wxBoxSizer(wxVERTICAL);
  SetSizer(top);
  // One row: its label (when it has one) and its controls, each bordered and centred.
  auto row = [&](const wxString& label, std::initializer_list<wxWindow*> controls) {
    auto* line = new wxBoxSizer(wxHORIZONTAL);
    top->Add(line, 0, wxALIGN_CENTER_HORIZONTAL | wxALL, 5);
    if (!label.empty())
      line->Add(new wxStaticText(this, wxID_STATIC, label), 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    for (wxWindow* control : controls) line->Add(control, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
  };

  eventNameText = new wxTextCtrl(this, 10001, wxString(), wxDefaultPosition, wxDefaultSize, 0,
                                 wxDefaultValidator, "text");
  eventNameText->SetToolTip(_("Insert Event name here"));
  row(_("Event Name"), {eventNameText});

  contextChoice = new wxChoice(this, 10002, wxDefaultPosition, wxDefaultSize, contexts, 0);
  contextChoice->SetToolTip(_("Select context for this event"));
  // An empty choice has no item 0 to select, so it is left without a selection.
  if (!contexts.empty()) contextChoice->SetSelection(0);
  row(_("Context"), {contextChoice});

  iconChoice = new wxChoice(this, 10003, wxDefaultPosition, wxDefaultSize, icons, 0);
  iconChoice->SetToolTip(_("Select icon ID"));
  if (!icons.empty()) iconChoice->SetSelection(0);
  row(_("Icon Id"), {iconChoice});

  auto* ok = new wxButton(this, wxID_OK, _("&OK"), wxDefaultPosition, wxDefaultSize, 0);
  // Enter in the name presses OK, as in any dialog that asks for one line.
  ok->SetDefault();
  row(wxString(),
      {ok, new wxButton(this, wxID_CANCEL, _("&Cancel"), wxDefaultPosition, wxDefaultSize, 0)});
}

void ExtendedEventDlg::OnButton(wxCommandEvent& event) {
  event.Skip();
}
