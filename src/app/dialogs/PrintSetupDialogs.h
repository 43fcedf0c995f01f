// The toolkit's print set-up and page set-up dialogs, each behind a replaceable function so that
// tests answer them without a modal window.
#pragma once

#include <functional>

class wxPageSetupDialogData;
class wxPrintDialogData;
class wxWindow;

// Runs a print dialog over parent on data; false when the user cancels, otherwise data holds
// what the dialog ended with.
using PrintSetupQuestion = std::function<bool(wxWindow* parent, wxPrintDialogData& data)>;
PrintSetupQuestion& PrintSetupPrompt();

// Runs a page set-up dialog over parent on data; data holds what the dialog ended with, whatever
// the answer.
using PageSetupQuestion = std::function<void(wxWindow* parent, wxPageSetupDialogData& data)>;
PageSetupQuestion& PageSetupPrompt();
