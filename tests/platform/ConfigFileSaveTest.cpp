// The settings file written through the safe writer: its folder made, the reason of a failure
// given, and the configuration left with nothing to write a second time.
#include <gtest/gtest.h>
#include <unistd.h>
#include <wx/fileconf.h>
#include <wx/log.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "platform/ConfigFileSave.h"
#include "platform/SafeFile.h"

namespace {

namespace fs = std::filesystem;

class Errors : public wxLog {
 public:
  Errors() : old_(wxLog::SetActiveTarget(this)) {}
  ~Errors() override { wxLog::SetActiveTarget(old_); }
  std::vector<std::string> messages;

 protected:
  void DoLogRecord(wxLogLevel level, const wxString& message, const wxLogRecordInfo&) override {
    if (level <= wxLOG_Error) messages.push_back(message.utf8_string());
  }

 private:
  wxLog* old_;
};

std::unique_ptr<wxFileConfig> ConfigAt(const std::string& path) {
  auto config = std::make_unique<wxFileConfig>("VarodynTest", "Test", path, wxString(),
                                               wxCONFIG_USE_LOCAL_FILE);
  config->Write("/Update/host", "example.org:8080");
  return config;
}

TEST(ConfigFileSave, WritesTheFileOrSaysWhyAndWritesNothingMore) {
  char pattern[] = "/tmp/varodyn-config-XXXXXX";
  const fs::path dir = mkdtemp(pattern);
  const std::string path = (dir / "config" / "Varodyn.conf").string();
  {
    auto config = ConfigAt(path);
    wxString error;
    ASSERT_TRUE(platform::SaveConfigFile(*config, path, &error)) << error;
  }
  std::string text;
  ASSERT_TRUE(platform::ReadWholeFile(path, text));
  EXPECT_NE(text.find("host=example.org:8080"), std::string::npos) << text;

  // A folder that cannot be made: a file stands where it should be.
  std::ofstream(dir / "blocker") << "x";
  const std::string blocked = (dir / "blocker" / "Varodyn.conf").string();
  {
    Errors log;
    auto config = ConfigAt(blocked);
    wxString error;
    EXPECT_FALSE(platform::SaveConfigFile(*config, blocked, &error));
    EXPECT_EQ(error.utf8_string(), "Unable to save " + blocked + ": Not a directory");
    config.reset();  // the configuration's own write would complain without a reason
    EXPECT_TRUE(log.messages.empty()) << log.messages.front();
  }
  fs::remove_all(dir);
}

}  // namespace
