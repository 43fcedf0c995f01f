// The application object: the locale, the configuration store, the install folder and the main
// frame. The program's main (VarodynMain.cpp) makes it the wx application.
#pragma once

#include <wx/glcanvas.h>
#include <wx/intl.h>
#include <wx/snglinst.h>
#include <wx/string.h>

class MyFrame;
class wxServer;

class MyApp : public wxGLApp {
 public:
  MyApp();
  bool OnInit() override;
  int OnExit() override;

  // The folder of the running program, without a trailing separator.
  static wxString GetProgramDirectory();

 private:
  wxLocale m_locale;
  wxSingleInstanceChecker* m_checker = nullptr;  // made by start-up when one instance is kept
  wxServer* m_server = nullptr;                  // the hand-over server of that instance
  wxString m_savedDecimalSeparator;
  bool m_decimalSeparatorChanged = false;
  MyFrame* m_frame = nullptr;
};

// The install folder of the program, filled by start-up before the main frame is made; the frame
// falls back to the working folder while it is empty.
wxString& ApplicationInstallDir();
