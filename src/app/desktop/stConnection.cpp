#include <wx/app.h>
#include <wx/dialog.h>
#include <wx/intl.h>
#include <wx/log.h>
#include <wx/modalhook.h>
#include <wx/toplevel.h>

#include <set>
#include <vector>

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
  // Runs step once the last modal window has closed.
  void AfterTheLast(HandOverTaking step) { waiting_.push_back(std::move(step)); }

 protected:
  int Enter(wxDialog* dialog) override {
    open_.insert(dialog);
    return wxID_NONE;
  }
  void Exit(wxDialog* dialog) override {
    open_.erase(dialog);
    if (!open_.empty() || waiting_.empty() || !wxTheApp) return;
    // After the box's own loop has ended, not from inside it.
    wxTheApp->CallAfter([steps = std::move(waiting_)] {
      for (const HandOverTaking& step : steps) step();
    });
    waiting_.clear();
  }

 private:
  std::multiset<const wxDialog*> open_;
  std::vector<HandOverTaking> waiting_;
};

OpenModalWindows openModalWindows;

bool ModalWindowShown() {
  if (openModalWindows.Any()) return true;
  for (wxWindow* window : wxTopLevelWindows) {
    // dynamic_cast: the toolkit's cast macro converts the pointer before it checks the type.
    auto* dialog = dynamic_cast<wxDialog*>(window);
    if (dialog && dialog->IsModal()) return true;
  }
  return false;
}

void OpenHandedOver(const std::string& bytes) {
  // The launch confirmed between the answer and now, and a modal window may have opened
  // meanwhile: bringing the window forward from inside its loop ends the program.
  if (ModalWindowShown()) {
    openModalWindows.AfterTheLast([bytes] { OpenHandedOver(bytes); });
    return;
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
  if (!frame) return;
  if (frame->IsIconized()) frame->Iconize(false);
  // The toolkit's request for attention runs the main loop's pending window events first, and
  // ends the program when there is no main loop yet: a launch handed over while this one still
  // starts (its loading yields). The window is then just being shown, and comes forward anyway.
  if (!frame->IsActive() && wxTheApp->IsMainLoopRunning()) frame->RequestUserAttention();
  if (readable && !path.empty()) frame->OpenFile(path, 0);
}

}  // namespace

HandOverTaking TakeHandOver(const std::string& bytes) {
  if (ModalWindowShown()) return HandOverTaking();
  return [bytes] { OpenHandedOver(bytes); };
}
