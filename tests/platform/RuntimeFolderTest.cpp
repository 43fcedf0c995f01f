// The private run-time folder: only a real folder of this user, closed to everyone else, passes.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/RuntimeFolder.h"

namespace fs = std::filesystem;

namespace {

// Gives each test a scratch folder of its own and puts XDG_RUNTIME_DIR back afterwards, because
// the environment is shared by the whole process and the tests here change it.
class RuntimeFolder : public ::testing::Test {
 protected:
  void SetUp() override {
    char templ[] = "/tmp/varodyn-runtime-XXXXXX";
    ASSERT_TRUE(mkdtemp(templ));
    root = templ;
    const char* set = std::getenv("XDG_RUNTIME_DIR");
    // Unset and empty are different states, so whether the variable existed is kept apart from its
    // value; the value is copied because a later setenv may invalidate getenv's pointer.
    hadRuntime = set != nullptr;
    if (set) savedRuntime = set;
  }
  void TearDown() override {
    if (hadRuntime)
      setenv("XDG_RUNTIME_DIR", savedRuntime.c_str(), 1);
    else
      unsetenv("XDG_RUNTIME_DIR");
    fs::remove_all(root);
  }
  std::string Folder(const char* name, mode_t mode) {
    const std::string path = root + "/" + name;
    fs::create_directory(path);
    // The mode is set in a separate step because the umask could clear bits at creation; chmod
    // gives exactly the bits asked for, 01777 included.
    chmod(path.c_str(), mode);
    return path;
  }

  std::string root, savedRuntime;
  bool hadRuntime = false;
};

TEST_F(RuntimeFolder, OnlyThisUsersClosedFolderPasses) {
  const std::string good = Folder("good", 0700);
  const std::string link = root + "/link";
  // The link leads to a folder that passes, so a check that followed links would wrongly accept
  // it.
  fs::create_directory_symlink(good, link);
  const std::string file = root + "/file";
  {
    std::FILE* f = std::fopen(file.c_str(), "w");
    std::fclose(f);
  }
  // With the mode a private folder needs, the file can be refused only for not being a folder.
  chmod(file.c_str(), 0700);
  struct Case {
    const char* name;
    std::string path;
    bool set;
    std::string expected;
    const char* reason;
  };
  // The Folder calls run while this table is built, so every folder exists before the first case.
  const Case cases[] = {
      {"private folder", good, true, good, ""},
      {"trailing separator", good + "/", true, good, ""},
      {"not set", "", false, "", "not set"},
      {"empty", "", true, "", "not set"},
      {"relative", "runtime", true, "", "not an absolute path"},
      {"missing", root + "/missing", true, "", "No such file"},
      {"a file", file, true, "", "not a folder"},
      {"symbolic link to a private folder", link, true, "", "not a folder"},
      {"group may enter", Folder("group", 0710), true, "", "mode is not 0700"},
      {"others may read", Folder("others", 0704), true, "", "mode is not 0700"},
      {"sticky and open", Folder("sticky", 01777), true, "", "mode is not 0700"},
      {"closed even to the owner", Folder("closed", 0500), true, "", "mode is not 0700"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.set)
      setenv("XDG_RUNTIME_DIR", c.path.c_str(), 1);
    else
      unsetenv("XDG_RUNTIME_DIR");
    std::string why;
    EXPECT_EQ(platform::UserRuntimeFolder(&why), c.expected);
    // An empty reason is found at position 0 of any text, so the passing rows do not constrain the
    // message.
    EXPECT_NE(why.find(c.reason), std::string::npos) << why;
  }
}

// Another user's folder, however closed, is not this user's: only root can make one here.
TEST_F(RuntimeFolder, AnotherUsersFolderFails) {
  if (geteuid() != 0) GTEST_SKIP() << "changing a folder's owner needs root";
  // Mode 0700 leaves the owner as the only ground for refusal.
  const std::string other = Folder("other", 0700);
  ASSERT_EQ(chown(other.c_str(), 65534, 65534), 0);
  std::string why;
  EXPECT_FALSE(platform::IsPrivateFolder(other, &why));
  EXPECT_NE(why.find("another user"), std::string::npos) << why;
}

}  // namespace
