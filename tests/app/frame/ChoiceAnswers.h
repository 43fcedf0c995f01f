// Answers for the toolkit's name and choice boxes under wxTEST_DIALOG, each noting what the box
// showed when it opened.
#pragma once

#include <gtest/gtest.h>
#include <wx/choicdlg.h>
#include <wx/listbox.h>
#include <wx/stattext.h>
#include <wx/testing.h>
#include <wx/textdlg.h>

#include <string>
#include <vector>

namespace apptest {

// What a box showed: title, message, its list (choice boxes) or text (name box), and the
// preselected entry of a single choice.
struct ShownBox {
  std::string title, message, text;
  std::vector<std::string> offered;
  int preselected = -1;

  void Note(wxDialog* dialog) {
    *this = ShownBox();
    title = dialog->GetTitle().utf8_string();
    for (wxWindow* child : dialog->GetChildren()) {
      if (auto* list = dynamic_cast<wxListBox*>(child))
        for (unsigned i = 0; i < list->GetCount(); ++i)
          offered.push_back(list->GetString(i).utf8_string());
      if (auto* label = dynamic_cast<wxStaticText*>(child))
        message = label->GetLabel().utf8_string();
    }
  }
};

// The name box answered with a text (OK), or cancelled when answer is null.
class EnterName : public wxExpectModalBase<wxTextEntryDialog, EnterName> {
 public:
  EnterName(ShownBox& shown, const char* answer) : m_shown(shown), m_answer(answer) {}

 protected:
  int OnInvoked(wxTextEntryDialog* dialog) const override {
    m_shown.Note(dialog);
    m_shown.text = dialog->GetValue().utf8_string();
    if (!m_answer) return wxID_CANCEL;
    dialog->SetValue(wxString::FromUTF8(m_answer));
    return wxID_OK;
  }

 private:
  ShownBox& m_shown;
  const char* m_answer;
};

// A multiple choice answered with the entries at positions (OK, an empty list too), or
// cancelled when cancel is set.
class ChooseEntries : public wxExpectModalBase<wxMultiChoiceDialog, ChooseEntries> {
 public:
  ChooseEntries(ShownBox& shown, std::vector<int> positions, bool cancel = false)
      : m_shown(shown), m_positions(std::move(positions)), m_cancel(cancel) {}

 protected:
  int OnInvoked(wxMultiChoiceDialog* dialog) const override {
    m_shown.Note(dialog);
    if (m_cancel) return wxID_CANCEL;
    wxArrayInt chosen;
    for (int p : m_positions) chosen.Add(p);
    dialog->SetSelections(chosen);
    dialog->TransferDataFromWindow();  // what its OK button does
    return wxID_OK;
  }

 private:
  ShownBox& m_shown;
  std::vector<int> m_positions;
  bool m_cancel;
};

// A single choice answered with one position, or cancelled with -1.
class ChooseOne : public wxExpectModalBase<wxSingleChoiceDialog, ChooseOne> {
 public:
  ChooseOne(ShownBox& shown, int position) : m_shown(shown), m_position(position) {}

 protected:
  int OnInvoked(wxSingleChoiceDialog* dialog) const override {
    m_shown.Note(dialog);
    m_shown.preselected = dialog->GetSelection();
    if (m_position < 0) return wxID_CANCEL;
    dialog->SetSelection(m_position);
    return wxID_OK;
  }

 private:
  ShownBox& m_shown;
  int m_position;
};

// Stands for "no box at all": a box that opens is cancelled and fails the test.
class NoBox : public wxExpectModalBase<wxDialog, NoBox> {
 protected:
  int OnInvoked(wxDialog* dialog) const override {
    ADD_FAILURE() << "unexpected box \"" << dialog->GetTitle() << "\"";
    return wxID_CANCEL;
  }
};

}  // namespace apptest
