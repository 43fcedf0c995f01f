#include "host/html/BrowserLaunch.h"

#include <wx/utils.h>

BrowserLauncher& BrowserLaunch() {
  // The toolkit passes the location to the desktop's opener as one argument, through no shell.
  static BrowserLauncher launcher = [](const wxString& location) {
    return wxLaunchDefaultBrowser(location);
  };
  return launcher;
}
