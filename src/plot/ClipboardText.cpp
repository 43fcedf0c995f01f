/*
 * Opens the shared clipboard, hands it the text and closes it again.
 */
#include "plot/ClipboardText.h"

#include <wx/clipbrd.h>
#include <wx/dataobj.h>

bool PutTextOnClipboard(const wxString& text) {
  if (wxTheClipboard->IsOpened() || !wxTheClipboard->Open()) return false;
  // The clipboard takes ownership of the data object, so it is not deleted here.
  wxTheClipboard->SetData(new wxTextDataObject(text));
  wxTheClipboard->Close();
  return true;
}
