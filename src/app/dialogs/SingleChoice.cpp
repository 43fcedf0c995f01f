#include "app/dialogs/SingleChoice.h"

#include <wx/choicdlg.h>
#include <wx/listbox.h>

#include <algorithm>

namespace {

constexpr int kMostRowsShown = 12;

wxListBox* ListOf(wxSingleChoiceDialog& dialog) {
  for (wxWindow* child : dialog.GetChildren())
    if (auto* list = dynamic_cast<wxListBox*>(child)) return list;
  return nullptr;
}

// The rows a list shows are only known once it is on the screen; the list is grown by the rows
// it lacks, each as high as the ones it shows.
void GrowList(wxSingleChoiceDialog& dialog) {
  wxListBox* list = ListOf(dialog);
  if (!list) return;
  const int wanted = std::min(static_cast<int>(list->GetCount()), kMostRowsShown);
  const int shown = list->GetCountPerPage();
  if (shown <= 0 || shown >= wanted) return;
  const int rowHeight = (list->GetClientSize().y + shown - 1) / shown;
  list->SetMinSize(wxSize(list->GetSize().x, list->GetSize().y + (wanted - shown) * rowHeight));
  dialog.Fit();
  dialog.Layout();
}

}  // namespace

int AskSingleChoice(const wxString& message, const wxString& caption, const wxArrayString& choices,
                    int initialSelection) {
  wxSingleChoiceDialog dialog(nullptr, message, caption, choices);
  dialog.SetSelection(initialSelection);
  dialog.Centre(wxBOTH);
  dialog.Bind(wxEVT_SHOW, [&dialog](wxShowEvent& event) {
    event.Skip();
    if (event.IsShown()) dialog.CallAfter([&dialog] { GrowList(dialog); });
  });
  return dialog.ShowModal() == wxID_OK ? dialog.GetSelection() : -1;
}
