#pragma once
// What a test program says when it cannot start on the test display. The test command runs a
// failed suite once more only when its output holds this line (tests/support/run-suites): a
// display that did not come up is not the suite's fault, anything else is.
#include <cstdio>
#include <cstdlib>

inline int ReportNoTestDisplay() {
  const char* display = std::getenv("DISPLAY");
  std::fprintf(stderr,
               "varodyn-test: the test display could not be reached (DISPLAY \"%s\"): run the "
               "tests under scripts/test or xvfb-run\n",
               display ? display : "");
  return 1;
}
