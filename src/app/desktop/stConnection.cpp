#include <wx/app.h>
#include <wx/intl.h>
#include <wx/log.h>

#include <cstring>

#include "app/frame/MyFrame.h"
#include "app/desktop/stServer.h"

bool stConnection::OnExecute(const wxString&, const void* data, size_t size, wxIPCFormat) {
  const char* bytes = static_cast<const char*>(data);
  const size_t length = bytes ? strnlen(bytes, size) : 0;
  const wxString path = wxString::FromUTF8(bytes, length);
  // The conversion gives nothing for bytes that are not UTF-8: no guessed name is opened.
  const bool readable = length == 0 || !path.empty();
  if (!readable)
    wxLogWarning(
        _("Unable to open the file handed over by another launch: its name is not "
          "UTF-8 text."));

  auto* frame = dynamic_cast<MyFrame*>(wxTheApp ? wxTheApp->GetTopWindow() : nullptr);
  if (!frame) return true;
  if (frame->IsIconized()) frame->Iconize(false);
  if (!frame->IsActive()) frame->RequestUserAttention();
  if (readable && !path.empty()) frame->OpenFile(path, 0);
  return true;
}
