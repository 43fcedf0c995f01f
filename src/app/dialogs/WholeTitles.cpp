#include "app/dialogs/WholeTitles.h"

#include <wx/app.h>
#include <wx/dialog.h>
#include <wx/modalhook.h>
#include <wx/msgdlg.h>
#include <wx/weakref.h>

#include "app/dialogs/ToolkitWindows.h"
#include "platform/gui/TitleBarWidth.h"

namespace {

// A dialog of wx's own: its size is wx's to set before it shows.
void WidenOwn(wxDialog* dialog, int needed) {
  const wxRect now = dialog->GetRect();
  if (now.width >= needed) return;
  dialog->SetSize(now.x - (needed - now.width) / 2, now.y, needed, now.height);
}

// A message box of the toolkit's own, up on the screen: only the toolkit can size it.
void WidenToolkits(wxDialog* box, int needed) {
#ifdef __WXGTK__
  void* window = box->GetHandle();
  if (!window || !Toolkit().Ok() || !Toolkit().sizeRequest) return;
  int x = 0, y = 0, width = 0, height = 0;
  Toolkit().getSize(window, &width, &height);
  if (width <= 0 || width >= needed) return;
  Toolkit().getPosition(window, &x, &y);
  Toolkit().sizeRequest(window, needed, -1);
  Toolkit().move(window, x - (needed - width) / 2, y);
#else
  (void)box;
  (void)needed;
#endif
}

class WholeTitlesHook : public wxModalDialogHook {
 protected:
  int Enter(wxDialog* dialog) override {
    const wxString title = dialog->GetTitle();
    if (title.empty()) return wxID_NONE;
    const int needed = TitleBarWidth(title);
    if (!dynamic_cast<wxMessageDialog*>(dialog)) {
      WidenOwn(dialog, needed);
      return wxID_NONE;
    }
    // The toolkit makes its box as the box is shown, and runs the events of this program while
    // the box waits for its answer.
    if (wxTheApp)
      wxTheApp->CallAfter([box = wxWeakRef<wxDialog>(dialog), needed] {
        if (box) WidenToolkits(box.get(), needed);
      });
    return wxID_NONE;
  }
  void Exit(wxDialog*) override {}
};

}  // namespace

void KeepTitlesWhole() {
  static WholeTitlesHook* hook = nullptr;
  if (hook) return;
  // Lives as long as the program: the toolkit keeps the list of hooks until it ends.
  hook = new WholeTitlesHook;
  hook->Register();
}
