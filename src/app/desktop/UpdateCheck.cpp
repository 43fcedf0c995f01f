// The "Check for update" command: the newest version's number is read from the update server
// ("/Update/host", optionally with ":port"; the file "/varodyn/version.txt") and compared with
// this program's.
#include <wx/config.h>
#include <wx/log.h>
#include <wx/protocol/http.h>
#include <wx/sstream.h>
#include <wx/utils.h>

#include <memory>

#include "app/frame/MyFrame.h"
#include "app/dialogs/ShellPrompts.h"

namespace {

const char kProgramVersion[] = "1.9";

// A decimal number and nothing else: digits with at most one point.
bool ReadDecimal(const wxString& text, double* value) {
  bool digit = false, point = false;
  for (wxUniChar c : text) {
    if (c >= '0' && c <= '9')
      digit = true;
    else if (c == '.' && !point)
      point = true;
    else
      return false;
  }
  return digit && text.ToCDouble(value);
}

}  // namespace

bool MyFrame::CheckForUpdate(wxString& version) {
  version.clear();
  wxBusyCursor busy;
  wxString host = wxConfigBase::Get()->Read("/Update/host", wxString());
  unsigned short port = 80;
  wxString portText;
  const wxString name = host.BeforeLast(':', &portText);
  unsigned long number = 0;
  if (!name.empty() && portText.ToULong(&number) && number > 0 && number < 65536) {
    host = name;
    port = static_cast<unsigned short>(number);
  }

  wxHTTP http;
  http.SetHeader("Content-type", "text/html; charset=utf-8");
  http.SetTimeout(2);
  // An empty host contacts nothing: it fails like a name that does not resolve.
  if (host.empty() || !http.Connect(host, port)) {
    wxLogError(_("Unable to connect %s"), host);
  } else {
    std::unique_ptr<wxInputStream> in(http.GetInputStream("/varodyn/version.txt"));
    if (!in || http.GetResponse() != 200) {
      wxLogError(_("Unable to read version info from %s"), host);
    } else {
      wxStringOutputStream out;
      in->Read(out);
      version = out.GetString();
      version.Trim(true).Trim(false);
    }
  }
  http.Close();

  if (version.empty()) {
    wxLogError(_("Unable to find version info from %s"), host);
    return false;
  }
  double newest = 0, current = 0;
  if (ReadDecimal(version, &newest) && ReadDecimal(kProgramVersion, &current) && newest > current)
    return true;
  wxLogMessage("%s %s", "Varodyn", _("is up-to-date !"));
  return false;
}

void MyFrame::OnCheckForUpdate(wxCommandEvent&) {
  wxString version;
  if (!CheckForUpdate(version)) return;
  if (ShellQuestionPrompt()(_("A new version exists.\nDownload the new version ") + version,
                            "Varodyn", wxYES_NO, this) != wxYES)
    return;
  const wxString page = wxConfigBase::Get()->Read("/Update/download_page", wxString());
  if (!page.empty()) wxLaunchDefaultBrowser(page);
}
