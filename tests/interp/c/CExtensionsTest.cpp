// C extension libraries: the table, loading rules and the headers a run offers. The libraries
// are built by the test tree from extension/TestExtension.c.
#include <gtest/gtest.h>

#include <string>

#include "CTestSupport.h"
#include "interp/c/CExtensions.h"
#include "interp/c/CRunner.h"

namespace {

std::string Extension(const std::string& relative) {
  return std::string(VARODYN_TEST_C_EXTENSIONS) + "/" + relative;
}

// Each test starts and ends with an empty table.
class CExtensions : public ::testing::Test {
 protected:
  void SetUp() override { CloseCExtensions(); }
  void TearDown() override { CloseCExtensions(); }

  // Runs a script of main's body that includes header; answers the console.
  static std::string Run(const std::string& header, const std::string& body) {
    ScriptFolder folder;
    const std::string path = folder.Write(
        "ext.c", "#include <stdio.h>\n#include \"" + header + "\"\nint main(void) {\n" + body + "\nreturn 0;\n}\n");
    ConsoleCapture console;
    const int result = PicocRunFile(path.c_str(), kTestStack, 1);
    return console.Text() + (result == 0 ? "" : " [" + std::to_string(result) + "] " + ReadRecord().message);
  }
};

TEST_F(CExtensions, OneSlotPerLibraryName) {
  EXPECT_EQ(LoadCExtension(Extension("a/Tools.so").c_str()), 0);
  EXPECT_EQ(LoadCExtension(Extension("a/Tools.so").c_str()), 0);  // the same path
  EXPECT_EQ(LoadCExtension(Extension("b/tools.so").c_str()), 0);  // same name, other folder
  EXPECT_EQ(GetCExtensionCount(), 1);
  EXPECT_EQ(GetCExtensionFileName(0), Extension("a/Tools.so"));
  // the second library was never loaded: a script still reaches the first
  EXPECT_EQ(Run("tools.h", "printf(\"%d\", ext_which());"), "1");
}

TEST_F(CExtensions, RefusedLibraries) {
  ConsoleCapture console;
  const std::string three = Extension("e/three.so");
  EXPECT_EQ(LoadCExtension(three.c_str()), -1);
  EXPECT_EQ(console.Text(), three + " is not a valid extension\n");
  EXPECT_EQ(LoadCExtension(Extension("a/missing.so").c_str()), -1);
  EXPECT_EQ(LoadCExtension(""), -1);
  EXPECT_EQ(LoadCExtension(nullptr), -1);
  EXPECT_EQ(AddCExtension(nullptr), -1);
  const std::string notLibrary = std::string(VARODYN_TEST_SOURCE_DIR) + "/CExtensionsTest.cpp";
  EXPECT_EQ(LoadCExtension(notLibrary.c_str()), -1);
  EXPECT_EQ(GetCExtensionCount(), 0);
  EXPECT_EQ(console.Text(), three + " is not a valid extension\n" + notLibrary + " is not a valid extension\n");
}

TEST_F(CExtensions, CountAndFileNames) {
  EXPECT_EQ(LoadCExtension(Extension("a/Tools.so").c_str()), 0);
  EXPECT_EQ(LoadCExtension(Extension("c/more.so").c_str()), 1);
  EXPECT_EQ(LoadCExtension(Extension("d/api.so").c_str()), 2);
  EXPECT_EQ(GetCExtensionCount(), 3);
  EXPECT_EQ(GetCExtensionFileName(1), Extension("c/more.so"));
  EXPECT_EQ(GetCExtensionFileName(3), "");
  EXPECT_EQ(GetCExtensionFileName(1024), "");
  EXPECT_EQ(GetCExtensionFileName(-1), "");
}

TEST_F(CExtensions, HeadersOfARun) {
  ASSERT_EQ(LoadCExtension(Extension("a/Tools.so").c_str()), 0);
  ASSERT_EQ(LoadCExtension(Extension("c/more.so").c_str()), 1);
  // the higher slot's header, with its definitions; each run calls SetupFunc once, with a handle
  EXPECT_EQ(Run("tools.h", "printf(\"%d %d %d %d\", ext_which(), EXT_DEFINED, ext_twice(4), ext_host_seen());"),
            "3 1 8 1");
  const std::string first = Run("tools.h", "printf(\"%d\", ext_setups());");
  EXPECT_EQ(Run("tools.h", "printf(\"%d\", ext_setups());"), std::to_string(std::stoi(first) + 1));
  // without the extension, "vdAPI.h" is the host's
  EXPECT_EQ(Run("vdAPI.h", "printf(\"%d\", vdGetMarkerCount());"), "0");
  ASSERT_EQ(LoadCExtension(Extension("d/api.so").c_str()), 2);
  EXPECT_EQ(Run("vdAPI.h", "printf(\"%d\", ext_which());"), "4");
}

// A header name becomes a file of the run's folder: a path would write outside it.
TEST_F(CExtensions, HeaderNameThatIsAPathIsSkipped) {
  const std::string escape = Extension("f/escape.so");
  ASSERT_EQ(LoadCExtension(escape.c_str()), 0);
  EXPECT_EQ(Run("vdAPI.h", "printf(\"%d\", vdGetMarkerCount());"),
            escape + ": the header name \"../escape.h\" is not a plain file name\n0");
}

}  // namespace
