/*
 * Selects the first page whose text equals the translated caption; without a match the selection
 * stays as it is.
 */
#include "app/frame/BookPages.h"

#include <wx/bookctrl.h>
#include <wx/intl.h>

void ShowBookPage(wxBookCtrlBase* book, const char* caption) {
  if (!book || !caption) return;
  const wxString wanted = wxGetTranslation(caption);
  for (size_t i = 0; i < book->GetPageCount(); ++i)
    if (book->GetPageText(i) == wanted) {
      book->SetSelection(i);
      return;
    }
}
