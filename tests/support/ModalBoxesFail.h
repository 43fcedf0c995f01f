// A modal box (a message box, a question, a file dialog, any ShowModal) that no test answers
// fails the running test at once, with what the box says, and is answered with Cancel: nobody
// would ever click it, and the test program would hang until ctest's timeout. Boxes a test
// expects are answered by wxTEST_DIALOG or by a hook of its own, registered later and so asked
// first; a test that shows a real modal window on purpose, and ends it itself, holds a
// LetModalWindowsShow meanwhile. Every main of the window tests keeps one ModalBoxesFail for
// the whole run.
#pragma once

#include <gtest/gtest.h>
#include <wx/dialog.h>
#include <wx/filedlg.h>
#include <wx/modalhook.h>
#include <wx/msgdlg.h>
#include <wx/stattext.h>

#include <string>

class ModalBoxesFail : public wxModalDialogHook {
 public:
  ModalBoxesFail() { Register(); }
  ~ModalBoxesFail() override { Unregister(); }

  // True while a test lets real modal windows show.
  static bool& Shown() {
    static bool shown = false;
    return shown;
  }

  // The title and the text of a box, for the failure.
  static std::string Described(wxDialog* dialog) {
    std::string text = "\"" + dialog->GetTitle().utf8_string() + "\"";
    if (auto* box = dynamic_cast<wxMessageDialogBase*>(dialog)) {
      text += ": " + box->GetMessage().utf8_string();
      if (!box->GetExtendedMessage().empty()) text += " " + box->GetExtendedMessage().utf8_string();
      return text;
    }
    if (auto* files = dynamic_cast<wxFileDialogBase*>(dialog))
      return text + ": file dialog \"" + files->GetMessage().utf8_string() + "\"";
    // Other dialogs say what they ask in their labels.
    for (wxWindow* child : dialog->GetChildren())
      if (auto* label = dynamic_cast<wxStaticText*>(child))
        text += " " + label->GetLabel().utf8_string();
    return text;
  }

 protected:
  int Enter(wxDialog* dialog) override {
    if (Shown()) return wxID_NONE;
    ADD_FAILURE() << "a modal box opened that no test answers: " << Described(dialog);
    return wxID_CANCEL;
  }
  void Exit(wxDialog*) override {}
};

// Lets real modal windows show for the length of a scope.
class LetModalWindowsShow {
 public:
  LetModalWindowsShow() : previous_(ModalBoxesFail::Shown()) { ModalBoxesFail::Shown() = true; }
  ~LetModalWindowsShow() { ModalBoxesFail::Shown() = previous_; }
  LetModalWindowsShow(const LetModalWindowsShow&) = delete;
  LetModalWindowsShow& operator=(const LetModalWindowsShow&) = delete;

 private:
  bool previous_;
};
