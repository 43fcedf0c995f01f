// The application object: the locale, the configuration store, the install folder and the main
// frame. The program's main (VarodynMain.cpp) makes it the wx application.
#pragma once

#include <wx/debugrpt.h>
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

  // File associations (FileAssociations.cpp): the start-up check and the types it writes.
  static void CheckAssociations();
  static bool IsAssociated(const wxString& extension, const wxString& exePath, int icon,
                           bool checkCommand);
  static void WriteAssociation(const wxString& extension, const wxString& description,
                               const wxString& exePath, int icon, bool withCommand);
  static void RegisterFileTypes();
  static bool HasFileAssociation(const wxString& extension, const wxString& description,
                                 const wxString& exePath, int icon, bool withCommand);
  static void SetFileAssociation(const wxString& extension, const wxString& description,
                                 const wxString& exePath, int icon, bool withCommand);

  // The crash report (MyDebugReport.cpp): built, previewed and uploaded.
  static void GenerateReport(wxDebugReport::Context context);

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
