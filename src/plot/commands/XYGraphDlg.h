// The dialog of the XY graph: two choices of marker coordinates ("LHEE.x", "LHEE.y", "LHEE.z",
// then the next marker's three...), X then Y, over OK and Cancel. OK remembers the two indices
// for the rest of the program run; the next dialog starts with them.
#pragma once

#include <wx/arrstr.h>
#include <wx/dialog.h>

class wxChoice;

class XYGraphDlg : public wxDialog {
 public:
  enum { ID_X_CHOICE = 10001, ID_Y_CHOICE = 10002, ID_DIALOG = 10003 };

  // The indices chosen at the last OK: 0 and 1 at program start. An index outside the next
  // dialog's list falls back to 0 (X) or 1 (Y).
  static int LastXVariable;
  static int LastYVariable;

  XYGraphDlg() = default;
  XYGraphDlg(wxWindow* parent, const wxArrayString& choices, wxWindowID id = ID_DIALOG,
             const wxString& title = wxEmptyString, const wxPoint& pos = wxDefaultPosition,
             const wxSize& size = wxDefaultSize, long style = wxDEFAULT_DIALOG_STYLE);
  bool Create(wxWindow* parent, const wxArrayString& choices, wxWindowID id = ID_DIALOG,
              const wxString& title = wxEmptyString, const wxPoint& pos = wxDefaultPosition,
              const wxSize& size = wxDefaultSize, long style = wxDEFAULT_DIALOG_STYLE);
  void CreateControls(const wxArrayString& choices);

  void OnOK(wxCommandEvent& event);
  void OnCancel(wxCommandEvent& event);

  wxChoice* GetXChoice() const { return xChoice; }
  wxChoice* GetYChoice() const { return yChoice; }

 private:
  wxChoice* xChoice = nullptr;
  wxChoice* yChoice = nullptr;

  wxDECLARE_DYNAMIC_CLASS(XYGraphDlg);
  wxDECLARE_EVENT_TABLE();
};
