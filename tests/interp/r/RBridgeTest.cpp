// The R bridge: finding, loading and binding R's library with their messages, and R itself
// where r-base-core is installed (the suite RBridgeWithR runs in a process of its own, as R
// starts once per process).
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/utils.h>

#include <clocale>
#include <cstdlib>
#include <sstream>
#include <string>

#include "interp/r/RBridge.h"

namespace {

// Sets an environment variable while it lives.
class ScopedEnv {
 public:
  // A null value unsets the variable while the object lives. The old value is copied into a
  // string, because the pointer from getenv may go stale once setenv changes the environment.
  ScopedEnv(const char* name, const char* value) : m_name(name) {
    const char* old = std::getenv(name);
    m_had = old != nullptr;
    if (old) m_old = old;
    if (value)
      setenv(name, value, 1);
    else
      unsetenv(name);
  }
  // Puts back what the constructor found, also over changes made in between, such as the load
  // counter the fake library rewrites.
  ~ScopedEnv() {
    if (m_had)
      setenv(m_name.c_str(), m_old.c_str(), 1);
    else
      unsetenv(m_name.c_str());
  }

 private:
  std::string m_name, m_old;
  // Tells a variable that was unset from one that was set to an empty text, so the first is unset
  // again, not left empty.
  bool m_had = false;
};

// An unset variable reads as empty, since a std::string must not be built from a null pointer.
std::string EnvText(const char* name) {
  const char* value = std::getenv(name);
  return value ? value : "";
}

TEST(RBridge, WithoutRItFailsWithAMessageAndTriesAgain) {
  char pattern[] = "/tmp/varodyn-r-XXXXXX";
  const std::string empty = mkdtemp(pattern);
  struct Case {
    // A home folder that does not exist gives the short message; one that exists without
    // lib/libR.so gives the path that was tried.
    std::string home, message;
  } cases[] = {
      {empty + "/missing", "<R> Failed to find the R library\n"},
      {empty, "<R> Failed to find the R library : " + empty + "/lib/libR.so\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.home);
    ScopedEnv home("R_HOME", c.home.c_str());
    std::ostringstream console;
    RBridge bridge(false, console);
    EXPECT_FALSE(bridge.Open());
    EXPECT_FALSE(bridge.Open());
    // The message is there twice because the second Open looks again and does not remember the
    // first failure.
    EXPECT_EQ(console.str(), c.message + c.message);
    EXPECT_FALSE(bridge.IsOpen());
    console.str("");
    EXPECT_FALSE(bridge.Eval("x <- 1"));
    EXPECT_EQ(console.str(), "");
  }
  // wxRmdir removes only an empty folder, which is enough as the test puts nothing in it.
  wxRmdir(empty);
}

TEST(RBridge, AMissingEntryPointFailsTheBindAndTheNextOpenBindsWithoutReloading) {
  ScopedEnv home("R_HOME", FAKE_R_HOME);
  ScopedEnv loads("FAKE_R_LOADS", "0");
  const std::string expected =
      "<R> Unable to find symbol : Rf_lang2\n<R> Error loading R library\n";
  std::ostringstream console;
  RBridge bridge(false, console);
  EXPECT_FALSE(bridge.Open());
  EXPECT_EQ(console.str(), expected);
  // The library's constructor raises the counter from 0 to 1 as it loads. A second load after an
  // unload would make it 2, so the same check after the next Open shows that the library stayed
  // loaded.
  EXPECT_EQ(EnvText("FAKE_R_LOADS"), "1");
  const std::string path = EnvText("PATH");
  // The colons around PATH let a first or last entry match too, and only as a whole entry.
  EXPECT_NE((":" + path + ":").find(std::string(":") + FAKE_R_HOME + "/lib:"), std::string::npos);
  EXPECT_FALSE(bridge.Open());
  EXPECT_EQ(console.str(), expected + expected);
  EXPECT_EQ(EnvText("FAKE_R_LOADS"), "1");
  EXPECT_EQ(EnvText("PATH"), path);  // the folder is listed once
  EXPECT_FALSE(bridge.IsOpen());
}

bool HaveR() {
  wxArrayString output, errors;
  // A synchronous wxExecute returns the exit code, or -1 when the command cannot be started, so
  // only 0 counts as installed.
  return wxExecute("R RHOME", output, errors, wxEXEC_SYNC | wxEXEC_NOEVENTS) == 0;
}

TEST(RBridgeWithR, EvaluatesInOneGlobalEnvironmentAndReportsErrors) {
  if (!HaveR()) GTEST_SKIP() << "R is not installed (r-base-core)";
  ScopedEnv home("R_HOME", nullptr);  // found through "R RHOME"
  std::ostringstream console;
  RBridge bridge(false, console);
  ASSERT_TRUE(bridge.Open()) << console.str();
  EXPECT_TRUE(bridge.Open());
  EXPECT_EQ(bridge.GetVersion().rfind("R version 4.", 0), 0u) << bridge.GetVersion();
  EXPECT_TRUE(bridge.Eval("x <- 41"));
  // The name is kept here because the file is looked for again after Close, which must have
  // deleted it.
  const wxString file = bridge.GetScriptFile();
  struct stat info {};
  ASSERT_EQ(stat(file.utf8_str(), &info), 0);
  // The mask drops the file type bits; 0600 lets only the owner read and write the script.
  EXPECT_EQ(info.st_mode & 0777, 0600u);
  EXPECT_TRUE(bridge.Eval("stopifnot(x == 41)\ny <- x + 1"));
  EXPECT_FALSE(bridge.Eval("stop('wrong on purpose')"));
  EXPECT_FALSE(bridge.Eval("this is not R"));
  // y is 41 + 1 from the earlier script, so the two failed scripts did not disturb the
  // environment.
  EXPECT_TRUE(bridge.Eval("stopifnot(y == 42)"));
  // A script that sets the locale leaves the program's numbers alone.
  EXPECT_TRUE(bridge.Eval("invisible(Sys.setlocale('LC_ALL', 'C.UTF-8'))"));
  // With a null locale setlocale only asks. Another numeric locale could turn the decimal point
  // into a comma in the program's own number texts.
  EXPECT_STREQ(std::setlocale(LC_NUMERIC, nullptr), "C");
  bridge.Close();
  EXPECT_FALSE(bridge.IsOpen());
  EXPECT_FALSE(wxFileExists(file));
  EXPECT_FALSE(bridge.Eval("y"));
  // R kept running: opening again finds what the earlier scripts left.
  ASSERT_TRUE(bridge.Open());
  EXPECT_TRUE(bridge.Eval("stopifnot(y == 42)"));
  EXPECT_EQ(console.str(), "");
  EXPECT_STREQ(std::setlocale(LC_NUMERIC, nullptr), "C");
}

}  // namespace
