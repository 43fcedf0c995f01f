// The main of the frame tests: a home of their own (HOME and the XDG folders in a scratch folder,
// removed at the end, so that the frame's user folders never touch the real ones), wx started on
// the display, a log target that keeps every message (a logged warning never opens a box), and
// a failed wx assertion or a modal box that no test answers failing the running test.
#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/debug.h>
#include <wx/ffile.h>
#include <wx/image.h>
#include <wx/init.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "AppTestSupport.h"
#include "app/desktop/AppStartUp.h"
#include "platform/LargeBlocks.h"
#include "../../support/WxAssertFails.h"
#include "../../support/ModalBoxesFail.h"
#include "../../support/NoTestDisplay.h"

namespace apptest {

std::vector<std::string>& CapturedLog() {
  static std::vector<std::string> messages;
  return messages;
}

std::string& TestHome() {
  static std::string home;
  return home;
}

namespace {

class CapturingLog : public wxLog {
 protected:
  void DoLogTextAtLevel(wxLogLevel, const wxString& text) override {
    CapturedLog().push_back(text.utf8_string());
    std::fprintf(stderr, "log: %s\n", static_cast<const char*>(text.utf8_str()));
  }
};

// HOME, the XDG folders and the documents folder inside a scratch folder.
bool MakeTestHome() {
  char templ[] = "/tmp/varodyn-home-XXXXXX";
  if (!mkdtemp(templ)) return false;
  const std::string home = templ;
  TestHome() = home;
  namespace fs = std::filesystem;
  for (const char* sub : {".config", ".local/share", ".cache", "Documents", "runtime"})
    fs::create_directories(home + "/" + sub);
  fs::permissions(home + "/runtime", fs::perms::owner_all, fs::perm_options::replace);
  setenv("HOME", home.c_str(), 1);
  setenv("XDG_CONFIG_HOME", (home + "/.config").c_str(), 1);
  setenv("XDG_DATA_HOME", (home + "/.local/share").c_str(), 1);
  setenv("XDG_CACHE_HOME", (home + "/.cache").c_str(), 1);
  setenv("XDG_RUNTIME_DIR", (home + "/runtime").c_str(), 1);
  wxFFile dirs(home + "/.config/user-dirs.dirs", "w");
  return dirs.IsOpened() && dirs.Write("XDG_DOCUMENTS_DIR=\"$HOME/Documents\"\n");
}

}  // namespace
}  // namespace apptest

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  if (::testing::GTEST_FLAG(list_tests)) return RUN_ALL_TESTS();
  if (!apptest::MakeTestHome()) {
    std::fprintf(stderr, "unable to make a scratch home folder\n");
    return 1;
  }
  setenv("LP_NUM_THREADS", "0", 0);
  // The allocator's policy as the program sets it when it starts.
  platform::KeepLargeBlocksInOwnMappings();
  // The toolkit's windows as the program has them.
  UseScreenVisualForWindows();
  wxApp::SetInstance(new wxApp);
  if (!wxEntryStart(argc, argv)) return ReportNoTestDisplay();
  wxTheApp->CallOnInit();
  wxInitAllImageHandlers();
  delete wxLog::SetActiveTarget(new apptest::CapturingLog);
  FailTestsOnWxAssertions();
  const ModalBoxesFail modalBoxes;
  const int rc = RUN_ALL_TESTS();
  delete wxLog::SetActiveTarget(nullptr);
  wxTheApp->OnExit();
  wxEntryCleanup();
  std::error_code ignored;
  std::filesystem::remove_all(apptest::TestHome(), ignored);
  return rc;
}
