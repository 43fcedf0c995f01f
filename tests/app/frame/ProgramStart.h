// The program's application object started in the test's process with a command line, as the
// program starts; for the road tests that walk the running program.
#pragma once

#include <wx/app.h>
#include <wx/ffile.h>
#include <wx/stdpaths.h>

#include <string>
#include <vector>

#include "AppTestSupport.h"

namespace apptest {

// The settings a road test starts the program with: the window at the top left of the screen,
// and no question about file associations. False when the file cannot be written.
inline bool WriteRoadSettings(const wxString& configFile) {
  wxFFile file(configFile, "w");
  return file.IsOpened() &&
         file.Write("[MainFrame]\nx=0\ny=0\nw=1000\nh=700\nIsMaximized=0\n"
                    "[environment]\ncheck_associations=0\n");
}

// The program's application object, started with a command line and ended as the program ends
// it; the test process's own application stays the running one. Start-up changes the file layout
// of the standard paths, the install folder and the configuration: all put back afterwards.
class ProgramStart {
 public:
  explicit ProgramStart(const std::vector<std::string>& arguments)
      : previousApp_(wxApp::GetInstance()),
        previousLayout_(wxStandardPaths::Get().GetFileLayout()),
        app_(new MyApp),
        arguments_(arguments) {
    wxApp::SetInstance(previousApp_);
    for (std::string& argument : arguments_) argv_.push_back(argument.data());
    argv_.push_back(nullptr);
    app_->argc = static_cast<int>(arguments_.size());
    app_->argv.Init(app_->argc, argv_.data());
  }
  ~ProgramStart() {
    if (auto* frame = Frame()) delete frame;
    if (started_) app_->OnExit();
    delete app_;
    wxApp::SetInstance(previousApp_);
    wxHandleFatalExceptions(false);
    wxStandardPaths::Get().SetFileLayout(previousLayout_);
    ApplicationInstallDir().clear();
  }
  bool Start() { return started_ = app_->OnInit(); }
  MyFrame* Frame() const { return dynamic_cast<MyFrame*>(app_->GetTopWindow()); }

 private:
  wxAppConsole* previousApp_;
  wxStandardPaths::FileLayout previousLayout_;
  MyApp* app_;
  std::vector<std::string> arguments_;
  std::vector<char*> argv_;
  bool started_ = false;
};

}  // namespace apptest
