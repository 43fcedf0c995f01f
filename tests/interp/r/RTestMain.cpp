// GoogleTest main for the bridges: a console application object, which wxExecute needs; the
// program's temporary folder goes at the end as in the program.
#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/init.h>

#include "platform/TempFolder.h"

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  wxApp::SetInstance(new wxAppConsole);
  wxInitializer toolkit(argc, argv);
  if (!toolkit.IsOk()) return 1;
  const int rc = RUN_ALL_TESTS();
  platform::RemoveProgramTempDir();
  return rc;
}
