#include "app/dialogs/AboutBox.h"

#include <wx/icon.h>
#include <wx/intl.h>
#include <wx/utils.h>

extern "C" {
#include <libavcodec/avcodec.h>
}

#include "app/StandIns.h"
#include "app/pictures/VarodynIcon.xpm"
#include "host/ScriptHost.h"

namespace {

constexpr const char* kWebSite = "https://corvenna.example/varodyn";

}  // namespace

wxAboutDialogInfo MakeAboutInfo() {
  wxAboutDialogInfo info;
  info.SetName("Varodyn");
  info.SetVersion("1.9");
  info.SetWebSite(kWebSite, kWebSite);
  // Without an icon of its own the toolkit's about box shows a missing-image picture.
  info.SetIcon(wxIcon(varodyn_icon_xpm));
  const wxVersionInfo wx = wxGetLibraryVersionInfo();
  // The codec library this program runs with, not the one some other build was made against.
  const unsigned codec = avcodec_version();
  wxString text = _("Kinematics and Kinetics motion analysis.");
  text += "\n\n";
  text += wxString::Format("Script Zelt \t\tv%.1f\n", GetScriptVersionNumber());
  // C scripts are compiled by the tcc library the program is linked with.
  text += "Script C \t\tlibtcc\n";
  text += "JavaScript\t\tECMA-262\n";
  text += "\n";
  text += wxString::Format("wxWidgets \t\t%d.%d.%d\n", wx.GetMajor(), wx.GetMinor(), wx.GetMicro());
  text += wxString::Format("libavcodec\t\t%u.%u.%u\n", AV_VERSION_MAJOR(codec),
                           AV_VERSION_MINOR(codec), AV_VERSION_MICRO(codec));
  text += _("CPU Target\t\tx64\n");
  info.SetDescription(text);
  return info;
}

AboutPresenter& AboutBoxPrompt() {
  static AboutPresenter show = [](const wxAboutDialogInfo& info) { wxAboutBox(info, nullptr); };
  return show;
}
