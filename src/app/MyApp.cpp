#include "app/MyApp.h"

#include <wx/filename.h>
#include <wx/stdpaths.h>

MyApp::MyApp() = default;

wxString MyApp::GetProgramDirectory() {
  return wxFileName(wxStandardPaths::Get().GetExecutablePath()).GetPath();
}

wxString& ApplicationInstallDir() {
  static wxString folder;
  return folder;
}
