// The program's PATH gains each folder once, with ":", and only when PATH exists.
#include <gtest/gtest.h>
#include <wx/utils.h>

#include "platform/PathVariable.h"

namespace {

wxString Path() {
  wxString path;
  return wxGetEnv("PATH", &path) ? path : wxString("(unset)");
}

TEST(PathVariable, AppendsAFolderOnce) {
  const wxString saved = Path();
  wxSetEnv("PATH", "/usr/bin:/bin");
  platform::AppendToPathVariable("/opt/r/lib");
  platform::AppendToPathVariable("/opt/r/lib");
  platform::AppendToPathVariable("/bin");
  platform::AppendToPathVariable("");
  EXPECT_EQ(Path(), "/usr/bin:/bin:/opt/r/lib");
  // A folder that only begins like a listed one is another folder.
  platform::AppendToPathVariable("/opt/r");
  EXPECT_EQ(Path(), "/usr/bin:/bin:/opt/r/lib:/opt/r");
  wxUnsetEnv("PATH");
  platform::AppendToPathVariable("/opt/r/lib");
  EXPECT_EQ(Path(), "(unset)");
  wxSetEnv("PATH", saved);
}

}  // namespace
