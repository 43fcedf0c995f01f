// The application object: the allocator's policy, the command line, the single instance, the
// locale, the configuration store, the install folder and the main frame. The program's main
// (VarodynMain.cpp) makes it the wx application.
#pragma once

#include <wx/debugrpt.h>
#include <wx/glcanvas.h>
#include <wx/intl.h>
#include <wx/string.h>

#include <memory>

class MyFrame;
class SingleInstance;

class MyApp : public wxGLApp {
 public:
  MyApp();
  ~MyApp() override;
  // Start-up: false when the command line is refused or this launch handed its file to the
  // window that already runs; the program then ends without a window.
  bool OnInit() override;
  // Shut-down: the hand-over server and the lock go, the settings are written.
  int OnExit() override;
  // A fatal signal: the crash report is offered.
  void OnFatalException() override;
  void OnInitCmdLine(wxCmdLineParser& parser) override;
  bool OnCmdLineParsed(wxCmdLineParser& parser) override;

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
  // The lock and hand-over server of the single instance, null unless this window keeps it.
  std::unique_ptr<SingleInstance> m_instance;
  MyFrame* m_frame = nullptr;
};

// The install folder of the program, filled by start-up before the main frame is made; the frame
// falls back to the working folder while it is empty.
wxString& ApplicationInstallDir();
