// The small modal dialog in which the user names an extended event of a trial and chooses its
// context and its icon. It only lays out the controls: the caller presets them, runs the dialog
// and reads them back after OK; the trial is never changed here.
#pragma once

#include <wx/dialog.h>

class TDataFile;
class wxChoice;
class wxTextCtrl;

class ExtendedEventDlg : public wxDialog {
 public:
  ExtendedEventDlg() = default;  // two-step creation: Create comes later
  // The trial may be null: both choices are then empty.
  ExtendedEventDlg(wxWindow* parent, TDataFile* trial, wxWindowID id, const wxString& caption,
                   const wxPoint& pos, const wxSize& size, long style);

  // The dialog is fitted to its rows whatever size is passed, and centred.
  bool Create(wxWindow* parent, TDataFile* trial, wxWindowID id, const wxString& caption,
              const wxPoint& pos, const wxSize& size, long style);
  // Name (10001), context (10002: one item per event context of the trial, in order) and icon
  // id (10003: "Id 0" to "Id n-1" for n contexts), then OK and Cancel.
  void CreateControls(TDataFile* trial);

  wxTextCtrl* eventNameText = nullptr;
  wxChoice* contextChoice = nullptr;
  wxChoice* iconChoice = nullptr;

 private:
  // OK and Cancel go on to the dialog's own handling, which ends the modal loop.
  void OnButton(wxCommandEvent& event);

  wxDECLARE_DYNAMIC_CLASS(ExtendedEventDlg);
  wxDECLARE_EVENT_TABLE();
};
