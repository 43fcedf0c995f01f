// The desktop toolkit's own window calls, looked up in its library, which is loaded already:
// the toolkit's dialogs (the file chooser, the message box) are its own windows, whose place and
// size the wx window never learns nor sets.
#pragma once

#ifdef __WXGTK__
#include <dlfcn.h>

struct ToolkitWindowCalls {
  using Get = void (*)(void* window, int* a, int* b);
  using Set = void (*)(void* window, int a, int b);
  Get getSize = reinterpret_cast<Get>(dlsym(RTLD_DEFAULT, "gtk_window_get_size"));
  Get getPosition = reinterpret_cast<Get>(dlsym(RTLD_DEFAULT, "gtk_window_get_position"));
  Set move = reinterpret_cast<Set>(dlsym(RTLD_DEFAULT, "gtk_window_move"));
  Set resize = reinterpret_cast<Set>(dlsym(RTLD_DEFAULT, "gtk_window_resize"));
  // The least size of a window that is not resizable, as the toolkit's message boxes are not.
  Set sizeRequest = reinterpret_cast<Set>(dlsym(RTLD_DEFAULT, "gtk_widget_set_size_request"));
  using Screen = void* (*)();
  using Name = const char* (*)(void* screen);
  Screen defaultScreen = reinterpret_cast<Screen>(dlsym(RTLD_DEFAULT, "gdk_screen_get_default"));
  Name managerName =
      reinterpret_cast<Name>(dlsym(RTLD_DEFAULT, "gdk_x11_screen_get_window_manager_name"));
  bool Ok() const { return getSize && getPosition && move && resize; }
};

inline const ToolkitWindowCalls& Toolkit() {
  static const ToolkitWindowCalls calls;
  return calls;
}
#endif
