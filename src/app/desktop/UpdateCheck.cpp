// The "Check for update" command: the newest version's number is read from the update server
// ("/Update/host", optionally with ":port"; the file "/varodyn/version.txt") on a thread of its
// own, within an overall deadline and at most 64 bytes (VersionFetch.h), and compared with this
// program's on the window's thread.
#include <wx/app.h>
#include <wx/config.h>
#include <wx/log.h>
#include <wx/toplevel.h>
#include <wx/utils.h>

#include <algorithm>
#include <thread>

#include "app/desktop/HandOverMessage.h"
#include "app/desktop/VersionFetch.h"
#include "app/frame/MyFrame.h"
#include "app/dialogs/ShellPrompts.h"

namespace {

const char kProgramVersion[] = "1.9";

}  // namespace

void MyFrame::CheckForUpdate(std::function<void(bool newer, const wxString& version)> done) {
  wxString host = wxConfigBase::Get()->Read("/Update/host", wxString());
  if (host.empty()) {
    // Nothing to ask: say so instead of a failure naming a blank host.
    wxLogError(
        _("No update server is set (setting \"/Update/host\"): unable to check for a new version"));
    done(false, wxString());
    return;
  }
  unsigned short port = 80;
  wxString portText;
  const wxString name = host.BeforeLast(':', &portText);
  unsigned long number = 0;
  if (!name.empty() && portText.ToULong(&number) && number > 0 && number < 65536) {
    host = name;
    port = static_cast<unsigned short>(number);
  }
  // The thread owns copies only and never touches this window: its answer goes to the
  // application, which hands it on only while this window is still one of its windows.
  const wxWindow* const self = this;
  std::thread([self, host, port, done = std::move(done)] {
    const VersionFetch fetched = FetchVersionText(host.utf8_string(), port);
    wxTheApp->CallAfter([self, host, fetched, done] {
      if (std::find(wxTopLevelWindows.begin(), wxTopLevelWindows.end(), self) ==
          wxTopLevelWindows.end())
        return;
      if (fetched.outcome == VersionFetch::kNoConnection)
        wxLogError(_("Unable to connect %s"), host);
      else if (fetched.outcome == VersionFetch::kNoAnswer)
        wxLogError(_("Unable to read version info from %s"), host);
      double newest = 0, current = 0;
      std::string version;
      const bool isVersion = ReadVersionNumber(fetched.body, &newest, &version);
      if (version.empty()) {
        wxLogError(_("Unable to find version info from %s"), host);
        done(false, wxString());
        return;
      }
      if (!isVersion) {
        wxLogError(_("The answer of %s is not a version number: %s"), host,
                   wxString::FromUTF8(EscapedBytes(version)));
        done(false, wxString());
        return;
      }
      const bool newer = ReadVersionNumber(kProgramVersion, &current, nullptr) && newest > current;
      if (!newer) wxLogMessage("%s %s", "Varodyn", _("is up-to-date !"));
      done(newer, wxString::FromUTF8(version));
    });
  }).detach();
}

void MyFrame::OnCheckForUpdate(wxCommandEvent&) {
  CheckForUpdate([this](bool newer, const wxString& version) {
    if (!newer) return;
    if (ShellQuestionPrompt()(_("A new version exists.\nDownload the new version ") + version,
                              "Varodyn", wxYES_NO, this) != wxYES)
      return;
    const wxString page = wxConfigBase::Get()->Read("/Update/download_page", wxString());
    if (!page.empty()) wxLaunchDefaultBrowser(page);
  });
}
