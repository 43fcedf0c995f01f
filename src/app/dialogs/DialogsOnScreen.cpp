#include "app/dialogs/DialogsOnScreen.h"

#include <wx/dialog.h>
#include <wx/frame.h>
#include <wx/display.h>
#include <wx/modalhook.h>
#include <wx/utils.h>
#include <wx/weakref.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "app/dialogs/ToolkitWindows.h"
#include "app/frame/FrameGeometry.h"

wxRect FittedInto(const wxRect& window, const wxRect& area) {
  wxRect fitted(window.GetPosition(),
                wxSize(std::min(window.width, area.width), std::min(window.height, area.height)));
  fitted.x = std::clamp(fitted.x, area.x, area.GetRight() + 1 - fitted.width);
  fitted.y = std::clamp(fitted.y, area.y, area.GetBottom() + 1 - fitted.height);
  return fitted;
}

namespace {

// Whether a window manager places the windows: not on an X display where none has announced
// itself (the toolkit then names it "unknown"); always on another kind of display, whose
// compositor places them.
bool WindowManagerPlaces() {
#ifdef __WXGTK__
  if (wxGetDisplayInfo().type != wxDisplayX11) return true;
  const ToolkitWindowCalls& calls = Toolkit();
  if (!calls.defaultScreen || !calls.managerName) return true;
  void* screen = calls.defaultScreen();
  const char* name = screen ? calls.managerName(screen) : nullptr;
  return !name || std::strcmp(name, "unknown") != 0;
#else
  return true;
#endif
}

// Where the window is on the screen, as the toolkit has it where it can tell.
wxRect ScreenRectOf(wxWindow* window) {
#ifdef __WXGTK__
  if (Toolkit().Ok() && window->GetHandle()) {
    wxRect rect;
    Toolkit().getPosition(window->GetHandle(), &rect.x, &rect.y);
    Toolkit().getSize(window->GetHandle(), &rect.width, &rect.height);
    return rect;
  }
#endif
  return window->GetScreenRect();
}

// Through wx, which lays the dialog's own windows out for the size, and through the toolkit for
// a dialog of its own, whose place and size wx does not know.
void Place(wxWindow* window, const wxRect& rect) {
  window->SetSize(rect);
#ifdef __WXGTK__
  if (Toolkit().Ok() && window->GetHandle()) {
    Toolkit().resize(window->GetHandle(), rect.width, rect.height);
    Toolkit().move(window->GetHandle(), rect.x, rect.y);
  }
#endif
}

void PullInside(wxWindow* window) {
  if (!window->IsShown()) return;
  const wxRect now = ScreenRectOf(window);
  const wxPoint centre = now.GetPosition() + now.GetSize() / 2;
  const wxRect fitted = FittedInto(now, WorkAreaAt(centre.x, centre.y));
  if (fitted != now) Place(window, fitted);
}

// The toolkit's own dialogs (the file chooser) take their size as they are shown: the dialog
// is looked at once it is shown, once more when the events of showing it are handled, and each
// time its size changes.
void OnShown(wxShowEvent& event) {
  event.Skip();
  auto* window = dynamic_cast<wxWindow*>(event.GetEventObject());
  if (!window || !event.IsShown()) return;
  PullInside(window);
  window->CallAfter([window] { PullInside(window); });
}

void OnSized(wxSizeEvent& event) {
  event.Skip();
  if (auto* window = dynamic_cast<wxWindow*>(event.GetEventObject())) PullInside(window);
}

// Whether a window manager would keep the window above the one it belongs to: a dialog, or a
// window that floats over its parent (the Stop window of a running script).
bool KeptAboveItsParent(wxWindow* window) {
  return window->GetParent() &&
         (dynamic_cast<wxDialog*>(window) || window->HasFlag(wxFRAME_FLOAT_ON_PARENT));
}

class DialogsOnScreenHook : public wxModalDialogHook {
 protected:
  int Enter(wxDialog* dialog) override {
    m_open.emplace_back(dialog);
    // A window manager places dialogs with their frames, which only it knows.
    if (WindowManagerPlaces()) return wxID_NONE;
    dialog->Bind(wxEVT_SHOW, &OnShown);
    dialog->Bind(wxEVT_SIZE, &OnSized);
    return wxID_NONE;
  }
  void Exit(wxDialog* dialog) override {
    dialog->Unbind(wxEVT_SHOW, &OnShown);
    dialog->Unbind(wxEVT_SIZE, &OnSized);
    // A dialog another hook answered never came back here; one destroyed meanwhile is gone.
    m_open.erase(std::remove_if(m_open.begin(), m_open.end(),
                                [dialog](const wxWeakRef<wxDialog>& open) {
                                  return !open || open.get() == dialog;
                                }),
                 m_open.end());
    if (!WindowManagerPlaces()) RestoreStack(dialog);
  }

 private:
  // A message box raises the window it belongs to (the main window) as it opens. Where no
  // window manager keeps dialogs above their windows, that window then covers the dialogs
  // still open under the box (a script's question, its gauge, its Stop window), and once the
  // box is gone it takes no input while they wait for theirs: they come back on top, the
  // innermost modal dialog last, so that it takes the input.
  void RestoreStack(wxDialog* closed) {
    for (wxWindow* window : wxTopLevelWindows)
      if (window != closed && window->IsShown() && KeptAboveItsParent(window) && !IsOpen(window))
        window->Raise();
    for (const wxWeakRef<wxDialog>& open : m_open)
      if (open && open.get() != closed && open->GetHandle()) open->Raise();
  }

  bool IsOpen(const wxWindow* window) const {
    return std::any_of(m_open.begin(), m_open.end(),
                       [window](const wxWeakRef<wxDialog>& open) { return open.get() == window; });
  }

  // The modal dialogs showing, the innermost last.
  std::vector<wxWeakRef<wxDialog>> m_open;
};

}  // namespace

void KeepDialogsOnScreen() {
  static DialogsOnScreenHook* hook = nullptr;
  if (hook) return;
  // Lives as long as the program: the toolkit keeps the list of hooks until it ends.
  hook = new DialogsOnScreenHook;
  hook->Register();
}
