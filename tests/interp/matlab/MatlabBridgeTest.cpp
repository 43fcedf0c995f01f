// The MATLAB bridge on engine libraries of our own: one connection, the remembered folder,
// vectors in and out, closing, and an engine library without one of its entry points.
#include <gtest/gtest.h>
#include <wx/utils.h>

#include <cstdlib>
#include <sstream>
#include <string>

#include "interp/matlab/MatlabBridge.h"

namespace {

int Opens() {
  const char* opens = std::getenv("FAKE_ENG_OPENS");
  return opens ? std::atoi(opens) : 0;
}

int PathCount(const std::string& folder) {
  const std::string path = ":" + std::string(std::getenv("PATH")) + ":";
  int n = 0;
  for (size_t at = path.find(":" + folder + ":"); at != std::string::npos;
       at = path.find(":" + folder + ":", at + 1))
    ++n;
  return n;
}

TEST(MatlabBridge, OneConnectionFromTheRememberedFolder) {
  std::ostringstream console;
  MatlabBridge bridge(console);
  const int before = Opens();
  ASSERT_TRUE(bridge.Open(FAKE_ENGINE_FOLDER));
  EXPECT_TRUE(bridge.Open(""));
  EXPECT_EQ(Opens(), before + 1);
  EXPECT_EQ(PathCount(FAKE_ENGINE_FOLDER), 1);
  EXPECT_TRUE(bridge.Close());
  EXPECT_FALSE(bridge.Close());
  EXPECT_FALSE(bridge.IsOpen());
  // An empty folder keeps the remembered one, and a new connection starts.
  ASSERT_TRUE(bridge.Open(""));
  EXPECT_EQ(Opens(), before + 2);
  EXPECT_EQ(bridge.GetFolder(), FAKE_ENGINE_FOLDER);
  EXPECT_EQ(PathCount(FAKE_ENGINE_FOLDER), 1);
  EXPECT_EQ(console.str(), "");
}

TEST(MatlabBridge, VectorsGoInAsColumnsAndComeBackAsFirstColumns) {
  MatlabBridge bridge;
  ASSERT_TRUE(bridge.Open(FAKE_ENGINE_FOLDER));
  const double values[] = {1.5, -2, 3e10};
  EXPECT_EQ(bridge.PutVector(values, 3, "v"), 0);
  int count = -1;
  auto back = bridge.GetVector(&count, "v");
  ASSERT_EQ(count, 3);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(back[i], values[i]);
  // A row of three: its first column is one value.
  EXPECT_EQ(bridge.Eval("row = [7 8 9]"), 0);
  back = bridge.GetVector(&count, "row");
  ASSERT_EQ(count, 1);
  EXPECT_EQ(back[0], 7);
  // A variable the engine does not have gives nothing, not a buffer of 20000 values.
  EXPECT_EQ(bridge.GetVector(&count, "missing"), nullptr);
  EXPECT_EQ(count, 0);
  ASSERT_TRUE(bridge.Close());
  EXPECT_EQ(bridge.Eval("row = [1]"), -1);
  EXPECT_EQ(bridge.PutVector(values, 3, "v"), -1);
  count = -1;
  EXPECT_EQ(bridge.GetVector(&count, "v"), nullptr);
  EXPECT_EQ(count, 0);
}

TEST(MatlabBridge, WithoutALibraryOrAnEntryPointItStaysClosed) {
  std::ostringstream console;
  MatlabBridge bridge(console);
  EXPECT_FALSE(bridge.Open(""));  // no folder was ever given
  EXPECT_FALSE(bridge.Open("/nonexistent-engine-folder"));
  EXPECT_EQ(console.str(), "");
  MatlabBridge partial(console);
  const int before = Opens();
  EXPECT_FALSE(partial.Open(FAKE_ENGINE_NO_GETFULL));
  EXPECT_EQ(console.str(), "<Matlab> Unable to find symbol : engGetFull\n");
  // The connection that started is kept, not started again, and ended with the bridge.
  EXPECT_FALSE(partial.Open(""));
  EXPECT_EQ(Opens(), before + 1);
  EXPECT_FALSE(partial.Close());
}

}  // namespace
