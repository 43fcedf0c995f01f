#include "app/frame/FirstShow.h"

#include <wx/toplevel.h>

#ifdef __WXGTK__
#include <dlfcn.h>
#endif

void ShowAtItsSize(wxTopLevelWindow* window) {
#ifdef __WXGTK__
  // The toolkit's own calls, looked up in its library, which wx has loaded already.
  struct Allocation {
    int x, y, width, height;
  };
  using Call = void (*)(void* widget, Allocation* allocation);
  static const auto get = reinterpret_cast<Call>(dlsym(RTLD_DEFAULT, "gtk_widget_get_allocation"));
  static const auto set = reinterpret_cast<Call>(dlsym(RTLD_DEFAULT, "gtk_widget_set_allocation"));
  void* widget = window->GetHandle();
  if (get && set && widget && !window->IsShown()) {
    Allocation now{};
    get(widget, &now);
    // Only a window the toolkit has not laid out yet (its first allocation is 1 x 1).
    const wxSize size = window->GetSize();
    if (now.width <= 1 && now.height <= 1 && size.x > 1 && size.y > 1) {
      Allocation whole{0, 0, size.x, size.y};
      set(widget, &whole);
    }
  }
#endif
  window->Show(true);
}
