// GoogleTest main of the GL suites: starts wx on the display (the bitmap font draws its glyphs
// with wx fonts) and sends log messages to stderr, so that a warning never opens a modal box;
// a modal box that no test answers fails the running test. Listing the tests starts nothing.
// Mesa's software renderer draws on the test thread alone: its worker threads, alive at exit,
// made LeakSanitizer's end-of-process scan crash now and then.
#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/init.h>
#include <wx/log.h>

#include <cstdio>
#include <cstdlib>

#include "WxAssertFails.h"
#include "ModalBoxesFail.h"
#include "NoTestDisplay.h"

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  if (::testing::GTEST_FLAG(list_tests)) return RUN_ALL_TESTS();
  setenv("LP_NUM_THREADS", "0", 0);
  wxApp::SetInstance(new wxApp);
  if (!wxEntryStart(argc, argv)) return ReportNoTestDisplay();
  wxTheApp->CallOnInit();
  FailTestsOnWxAssertions();
  delete wxLog::SetActiveTarget(new wxLogStderr);
  const ModalBoxesFail modalBoxes;
  const int rc = RUN_ALL_TESTS();
  delete wxLog::SetActiveTarget(nullptr);
  wxTheApp->OnExit();
  wxEntryCleanup();
  return rc;
}
