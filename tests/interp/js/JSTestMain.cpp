// GoogleTest main for the JavaScript host: starts the toolkit on the display, so that a running
// script's window and its safe yields work as in the program; a modal box no test answers fails
// the running test.
#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/init.h>
#include <wx/log.h>

#include <cstdio>

#include "../../support/ModalBoxesFail.h"
#include "../../support/NoTestDisplay.h"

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
  wxLog::EnableLogging(false);
  const ModalBoxesFail modalBoxes;
  const int rc = RUN_ALL_TESTS();
  wxTheApp->OnExit();
  wxEntryCleanup();
  return rc;
}
