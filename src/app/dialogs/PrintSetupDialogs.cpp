/*
 * Each accessor returns a reference to one function object made on its first call, so a function
 * assigned through that reference answers every later call.
 */
#include "app/dialogs/PrintSetupDialogs.h"

#include <wx/cmndata.h>
#include <wx/printdlg.h>

PrintSetupQuestion& PrintSetupPrompt() {
  static PrintSetupQuestion ask = [](wxWindow* parent, wxPrintDialogData& data) {
    wxPrintDialog dialog(parent, &data);
    if (dialog.ShowModal() == wxID_CANCEL) return false;
    // The dialog edits its own copy, so accepted choices reach the caller only through this
    // assignment.
    data = dialog.GetPrintDialogData();
    return true;
  };
  return ask;
}

PageSetupQuestion& PageSetupPrompt() {
  static PageSetupQuestion ask = [](wxWindow* parent, wxPageSetupDialogData& data) {
    wxPageSetupDialog dialog(parent, &data);
    dialog.ShowModal();
    data = dialog.GetPageSetupDialogData();
  };
  return ask;
}
