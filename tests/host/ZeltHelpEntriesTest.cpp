// The Zelt help book against the host's registration: each built-in set has its page, whose
// entries are the set's functions in the order they are registered, and the book's index leads
// to every one of them, so that the context help finds any function a script can call.
#include <gtest/gtest.h>
#include <wx/arrstr.h>

#include <string>
#include <vector>

#include "ZeltHelpBook.h"
#include "host/ScriptHost.h"
#include "script/tree/FunctionRegistry.h"

namespace {

// The pages of the five sets, in the order InitScriptHost registers the sets.
const char* const kZeltSetPages[] = {"core.html", "data.html", "file.html", "ole.html", "gui.html"};

TEST(ZeltHelpBook, EverySetPageListsItsFunctionsInRegistrationOrder) {
  InitScriptHost(wxString());
  wxArrayString registered;
  GetRegisteredFunctionNames(registered);
  // The suite's own "probe", registered by whichever test of the program ran a script first,
  // is none of the host's.
  const int probe = registered.Index("probe");
  if (probe != wxNOT_FOUND) registered.RemoveAt(size_t(probe));
  ASSERT_GT(registered.size(), 200u);

  const std::string folder = zelt_help::BookFolder(VARODYN_TEST_SOURCE_DIR);
  std::vector<std::string> documented;
  for (const char* page : kZeltSetPages) {
    const std::vector<std::string> entries =
        zelt_help::EntryAnchors(zelt_help::ReadPage(folder + page));
    EXPECT_FALSE(entries.empty()) << page;
    documented.insert(documented.end(), entries.begin(), entries.end());
  }
  // Registration gives lower-cased names; the anchors are written lower-cased too.
  ASSERT_EQ(documented.size(), registered.size());
  for (size_t i = 0; i < registered.size(); ++i)
    EXPECT_EQ(documented[i], registered[i].utf8_string()) << "entry " << i;
}

TEST(ZeltHelpBook, TheIndexLeadsToEveryFunction) {
  const std::string folder = zelt_help::BookFolder(VARODYN_TEST_SOURCE_DIR);
  const std::set<std::string> targets =
      zelt_help::IndexTargets(zelt_help::ReadPage(folder + "Zelt.hhk"));
  for (const char* page : kZeltSetPages)
    for (const std::string& name : zelt_help::EntryAnchors(zelt_help::ReadPage(folder + page)))
      EXPECT_TRUE(targets.count(std::string(page) + "#" + name)) << page << "#" << name;
}

}  // namespace
