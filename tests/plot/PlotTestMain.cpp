// GoogleTest main for the plot window tests: starts wx on the display (Xvfb under scripts/test)
// and records log messages instead of showing them, so a warning never opens a modal box.
#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/init.h>

#include <cstdio>

#include "PlotTestSupport.h"
#include "../support/WxAssertFails.h"
#include "../support/ModalBoxesFail.h"
#include "../support/NoTestDisplay.h"

// Leaks of the toolkit's system libraries (fonts, GTK, GLib) at exit are not ours.
extern "C" const char* __lsan_default_suppressions() {
  return "leak:libfontconfig\nleak:libglib\nleak:libgobject\nleak:libgtk\nleak:libgdk\n"
         "leak:libpango\nleak:libcairo\nleak:libatk\nleak:libX11\nleak:libgio\nleak:libdbus\n";
}

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  if (::testing::GTEST_FLAG(list_tests)) return RUN_ALL_TESTS();  // no display needed
  wxApp::SetInstance(new wxApp);
  if (!wxEntryStart(argc, argv)) return ReportNoTestDisplay();
  wxTheApp->CallOnInit();
  FailTestsOnWxAssertions();
  delete wxLog::SetActiveTarget(&TestLog());
  const ModalBoxesFail modalBoxes;
  const int rc = RUN_ALL_TESTS();
  wxLog::SetActiveTarget(nullptr);
  wxTheApp->OnExit();
  wxEntryCleanup();
  return rc;
}
