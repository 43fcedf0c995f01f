#include "platform/gui/TitleBarWidth.h"

#include <wx/dcscreen.h>
#include <wx/settings.h>

namespace {

// The window's icon and its three buttons (iconify, maximize, close), with the bar's margins.
constexpr int kDecorationWidth = 120;

}  // namespace

int TitleBarWidth(const wxString& title) {
  wxFont font = wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT);
  font.MakeBold();
  wxScreenDC dc;
  dc.SetFont(font);
  return dc.GetTextExtent(title).x + kDecorationWidth;
}
