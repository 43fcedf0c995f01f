// Handing an address or a folder to the desktop: the system's default browser, which shows a web
// page in the browser and a local folder in the file manager. A replaceable function, so that
// tests see what would be opened without starting a program.
#pragma once

#include <wx/string.h>

#include <functional>

using BrowserLauncher = std::function<bool(const wxString& location)>;
BrowserLauncher& BrowserLaunch();
