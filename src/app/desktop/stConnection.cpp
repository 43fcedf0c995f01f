#include <wx/app.h>
#include <wx/dialog.h>
#include <wx/intl.h>
#include <wx/log.h>
#include <wx/modalhook.h>
#include <wx/toplevel.h>

#include <set>

#include "app/desktop/HandOverMessage.h"
#include "app/desktop/stServer.h"
#include "app/frame/MyFrame.h"

namespace {

// The modal windows open in this process. The toolkit's message boxes and file dialogs are the
// desktop's own windows here: no dialog among the top-level windows says that it is modal while
// one is open, and a hand-over taken then brought the window forward from inside the box's loop,
// which ended the program (the file-association question at start-up). Made with the program,
// before any box, and so asked after every later hook: a box it counts is shown.
class OpenModalWindows : public wxModalDialogHook {
 public:
  OpenModalWindows() { Register(); }
  ~OpenModalWindows() override { Unregister(); }
  bool Any() const { return !open_.empty(); }

 protected:
  int Enter(wxDialog* dialog) override {
    open_.insert(dialog);
    return wxID_NONE;
  }
  void Exit(wxDialog* dialog) override { open_.erase(dialog); }

 private:
  std::multiset<const wxDialog*> open_;
};

const OpenModalWindows openModalWindows;

}  // namespace

bool TakeHandOver(const std::string& bytes) {
  if (openModalWindows.Any()) return false;
  for (wxWindow* window : wxTopLevelWindows) {
    // dynamic_cast: the toolkit's cast macro converts the pointer before it checks the type.
    auto* dialog = dynamic_cast<wxDialog*>(window);
    if (dialog && dialog->IsModal()) return false;
  }
  // The conversion gives nothing for bytes that are not UTF-8, and a zero byte is in no name:
  // no guessed name is opened.
  const wxString path = wxString::FromUTF8(bytes.data(), bytes.size());
  const bool readable = bytes.find('\0') == std::string::npos && (bytes.empty() || !path.empty());
  if (!readable)
    wxLogWarning(
        _("Unable to open the file handed over by another launch: its name is not UTF-8 text "
          "(%s)."),
        wxString::FromUTF8(EscapedBytes(bytes)));

  auto* frame = dynamic_cast<MyFrame*>(wxTheApp ? wxTheApp->GetTopWindow() : nullptr);
  if (!frame) return true;
  if (frame->IsIconized()) frame->Iconize(false);
  if (!frame->IsActive()) frame->RequestUserAttention();
  // The launch waits for this answer, and opening a trial can take seconds: the file opens
  // right after the answer has gone, unless the window closes first.
  if (readable && !path.empty()) frame->CallAfter([frame, path] { frame->OpenFile(path, 0); });
  return true;
}
