/*
 * Checks how the engine finds, loads, queries and closes extension libraries, using real shared
 * objects from a test folder. Each of those objects can call back into ZeltTestEvent, which
 * appends to the global events list, so a test proves what ran, and in what order, by comparing
 * that list. Functions the libraries bring are fetched from the engine's registry with Registered
 * and run through a real call node with Call. The fixture resets the shared table, search paths,
 * parser and events around each test, because all of them outlive a single test.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "ScriptTestSupport.h"
#include "TreeTestSupport.h"
#include "script/values/CArray.h"
#include "script/values/CString.h"
#include "script/CalcPlus.h"
#include "script/ext/ExtExports.h"
#include "script/ext/ExtLibraries.h"
#include "script/tree/FunctionRegistry.h"
#include "script/tree/Var.h"
#include "script/tree/XCall.h"
#include "script/tree/XFunction.h"
#include "script/files/ZeltPaths.h"

using namespace zelt_test;

namespace {

// Entries read "library:what", in the order the libraries reported them. A test that cares only
// about later steps clears the list first.
std::vector<std::string> events;

const std::string kDir = ZELT_TEST_EXTENSIONS;
const wxString kDirWx = ZELT_TEST_EXTENSIONS;
std::string Lib(const char* name) {
  return kDir + "/" + name + ".so";
}

// Answers null for a name that is not registered. The downcast is unchecked, so ask only for
// functions that come from an extension.
XUserFunction* Registered(const char* name) {
  auto* entry = static_cast<LexFunc*>(XUserFunction::funcs(name));
  return entry ? static_cast<XUserFunction*>(entry->func) : nullptr;
}

// Calls f with one argument; answers the call's error flag and its value.
std::pair<int, double> Call(XFunction* f, Expression* arg) {
  XCall call(f);
  if (arg) call.Add(arg);
  call.Calculate();
  // Only the lowest flag bit is kept, and a call that left no value counts as 0. The number is
  // read out here because the call node dies on return.
  return {call.flags & 1, call.value ? call.value->value() : 0};
}

std::vector<std::string> Strings(CArray& a) {
  std::vector<std::string> texts;
  // The cast is unchecked: the array must hold strings only.
  for (int i = 0; i < a.size(); ++i) texts.push_back(static_cast<const char*>(a.At(i)->data()));
  return texts;
}

// The table and the paths are process-wide: every test starts and ends with nothing loaded.
class Extensions : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    CloseExtension(true);
    SetParser(nullptr);
    SetZeltExtensionPaths(wxArrayString(1, &kDirWx));
    // Cleared last, since closing libraries left from before adds close events of its own.
    events.clear();
  }
  void TearDown() override {
    // A test that stops at a failed ASSERT may leave the parser pointing at its own local script,
    // so it is cleared here too.
    SetParser(nullptr);
    CloseExtension(true);
    SetZeltPrgmPath(wxString());
    SetZeltExtensionPaths(wxArrayString());
    EngineTest::TearDown();
  }
};

}  // namespace

// Test extensions report here what the engine made them do.
extern "C" __attribute__((visibility("default"))) void ZeltTestEvent(const char* library,
                                                                     const char* what) {
  // Both texts are copied, so an event stays readable after the library that reported it has been
  // unloaded.
  events.push_back(std::string(library) + ":" + what);
}

TEST_F(Extensions, ALibraryNamedBareOrByPathTakesOneSlotAndServesItsFunctions) {
  const auto cwd = std::filesystem::current_path();
  const int slot = InstallExtLibrary("zext_valid.dll");  // found as zext_valid.so
  ASSERT_GE(slot, 0);
  EXPECT_EQ(std::filesystem::current_path(), cwd);  // loading leaves the current folder alone
  // The absolute path and the name without a suffix must resolve to the library already held: same
  // slot, and still a single init event.
  EXPECT_EQ(InstallExtLibrary(Lib("zext_valid").c_str()), slot);
  EXPECT_EQ(InstallExtLibrary("zext_valid"), slot);
  EXPECT_EQ(events, std::vector<std::string>{"valid:init"});
  EXPECT_EQ(GetExtensionNumber(), 1);
  // The check ignores case but goes by the .dll spelling, so the same library asked for as .so
  // counts as not loaded.
  EXPECT_TRUE(IsLibraryLoaded("ZEXT_Valid.DLL"));
  EXPECT_FALSE(IsLibraryLoaded("zext_valid.so"));
  EXPECT_FALSE(IsLibraryLoaded(nullptr));

  // No GetName, no GetHelpFile: the path is its name, and it has no help file.
  EXPECT_EQ(std::string(GetLibraryName(slot)), Lib("zext_valid"));
  EXPECT_EQ(std::string(GetLibraryFileName(0)), Lib("zext_valid"));
  EXPECT_EQ(std::string(GetLibraryShortFileName(0)), "zext_valid.so");
  EXPECT_EQ(std::string(GetHelpFile(slot)), "");

  EXPECT_EQ(GetFunctionCount(slot), 2);
  CArray list;
  // The list starts with an entry that must vanish: each query replaces the contents instead of
  // appending, which also lets the descriptions reuse the list of names.
  list.add(new CString("stale"));
  GetFunctionList(slot, &list);
  EXPECT_EQ(Strings(list), (std::vector<std::string>{"ExtTwice", "ExtShout"}));
  GetFunctionsDescription(slot, &list);
  EXPECT_EQ(Strings(list),
            (std::vector<std::string>{"twice its argument", "tells the test program"}));
  char name[kExtNameSize] = "stale";
  GetFunctionName(slot, 1, name);
  EXPECT_STREQ(name, "ExtShout");
  // With two functions the valid positions are 0 and 1. Position 2 must empty the buffer, not
  // leave "ExtShout" from the call before.
  GetFunctionName(slot, 2, name);
  EXPECT_STREQ(name, "");
  EXPECT_STREQ(GetFunctionDescription(slot, 0), "twice its argument");
  EXPECT_STREQ(GetFunctionDescription(slot, 2), "");

  // The library calls it "ExtTwice"; finding it in lower case shows that the lookup ignores case.
  XUserFunction* twice = Registered("exttwice");
  ASSERT_NE(twice, nullptr);
  EXPECT_EQ(Call(twice, Real(1.25)), std::make_pair(0, 2.5));
}

TEST_F(Extensions, EmptySlotsAndPositionsAnswerNothing) {
  // -1 and kExtSlots lie just outside the table, whose slots run from 0 to kExtSlots - 1; 0 is a
  // real slot with nothing in it.
  for (int slot : {-1, 0, 5, kExtSlots}) {
    // EXPECT_STREQ tells null from "", so these checks also promise callers a string they can use
    // without a null test.
    EXPECT_STREQ(GetLibraryName(slot), "");
    EXPECT_STREQ(GetHelpFile(slot), "");
    EXPECT_EQ(GetFunctionCount(slot), 0);
    EXPECT_STREQ(GetFunctionDescription(slot, 0), "");
    EXPECT_FALSE(CloseExtLibrary(slot));
  }
  EXPECT_STREQ(GetLibraryFileName(0), "");
  EXPECT_STREQ(GetLibraryShortFileName(0), "");
  EXPECT_EQ(InstallExtLibrary(nullptr), -1);
  EXPECT_EQ(LoadExtLibrary(nullptr), -1);
}

// A library planted in the working folder (or the program folder, which falls back to it) must
// not run: a name that is not an absolute path is looked for in the extension folders only.
TEST_F(Extensions, NamesAreLookedForInTheExtensionPathsInOrderNeverTheWorkingFolder) {
  TempDir work;
  std::filesystem::create_directories(work.path() + "/sub");
  // All three are copies of zext_valid, even the one called zext_named.so. If a planted copy ran
  // it would report "valid:init", which tells it apart from the real zext_named.
  for (const char* planted : {"/planted.so", "/sub/planted.so", "/zext_named.so"})
    std::filesystem::copy_file(Lib("zext_valid"), work.path() + planted);
  const auto cwd = std::filesystem::current_path();
  std::filesystem::current_path(work.path());
  SetZeltPrgmPath(platform::ToWx(work.path()));
  wxArrayString paths;
  paths.Add(wxString());  // an empty entry is not the working folder
  paths.Add(platform::ToWx(work.path() + "/none"));
  SetZeltExtensionPaths(paths);
  EXPECT_EQ(InstallExtLibrary("planted.dll"), -1);
  EXPECT_EQ(InstallExtLibrary("planted"), -1);
  EXPECT_EQ(InstallExtLibrary("sub/planted.so"), -1);
  EXPECT_EQ(InstallExtLibrary("./planted.so"), -1);
  // The streamed message is evaluated only when the check fails, so front() is never called on an
  // empty list.
  EXPECT_TRUE(events.empty()) << events.front();

  paths.Add(platform::ToWx(kDir + "/"));  // a separator already there is not doubled
  SetZeltExtensionPaths(paths);
  const int slot = InstallExtLibrary("zext_named.dll");
  // Restored before the ASSERT below, which returns at once on failure and would leave later tests
  // running in the temporary folder.
  std::filesystem::current_path(cwd);
  ASSERT_GE(slot, 0);
  EXPECT_STREQ(GetLibraryFileName(0), Lib("zext_named").c_str());
  // An absolute path is the author's explicit choice.
  EXPECT_EQ(std::count(events.begin(), events.end(), "valid:init"), 0);
  EXPECT_GE(InstallExtLibrary((work.path() + "/planted.so").c_str()), 0);
  EXPECT_EQ(events.back(), "valid:init");
}

TEST_F(Extensions, MissingUnloadableAndInvalidLibrariesAreReportedAndNotKept) {
  TempDir dir;
  const std::string fake = dir.File("fake.so", "not a shared object");
  struct Case {
    const char* what;
    std::function<int()> load;
    // Looked for anywhere in the captured output, so a path printed around it does not matter.
    const char* says;
  };
  // The lambdas capture this string and fake by reference and run only in the loop below, so both
  // must be variables that outlive it.
  const std::string noclose = Lib("zext_noclose");
  const Case cases[] = {
      {"installed, no such file", [] { return InstallExtLibrary("zext_none.dll"); }, ""},
      {"loaded, no such file", [] { return LoadExtLibrary("/nowhere/zext_none.so"); },
       "/nowhere/zext_none.so not found\n"},
      {"not a library", [&] { return InstallExtLibrary(fake.c_str()); }, " loading extension : "},
      {"installed, no CloseLibrary", [&] { return InstallExtLibrary(noclose.c_str()); },
       " is not a valid extension\n"},
      {"loaded, no CloseLibrary", [&] { return LoadExtLibrary(noclose.c_str()); },
       " : error loading laibrary\n"},
  };
  for (const Case& c : cases) {
    testing::internal::CaptureStdout();
    // EXPECT rather than ASSERT: returning here would leave the capture of stdout open.
    EXPECT_EQ(c.load(), -1) << c.what;
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_NE(out.find(c.says), std::string::npos) << c.what << ": " << out;
  }
  EXPECT_EQ(GetExtensionNumber(), 0);
  EXPECT_FALSE(IsLibraryLoaded("zext_noclose.dll"));
  // Nothing of the refused library ran: not its GetName, not its InitLibrary.
  EXPECT_TRUE(events.empty()) << events.front();
  EXPECT_EQ(Registered("ExtNoClose"), nullptr);
}

TEST_F(Extensions, OptionalEntryPointsNameTheLibraryAndReceiveWhatIsHandedOver) {
  CalcPlus script;
  CalcPlus* parser = &script;
  SetParser(parser);
  const int slot = InstallExtLibrary("zext_named.dll");
  ASSERT_GE(slot, 0);
  char text[64];
  // Formatted with the same %p the expected event needs, so the address can be compared as text.
  std::snprintf(text, sizeof text, "named:parser %p", static_cast<void*>(parser));
  // The order matters: the library is asked for its name with the path already in the buffer, then
  // gets the parser set earlier, and only then is initialised.
  EXPECT_EQ(events,
            (std::vector<std::string>{"named:name was " + Lib("zext_named"), text, "named:init"}));
  EXPECT_STREQ(GetLibraryName(slot), "Named extension");
  EXPECT_STREQ(GetHelpFile(slot), "named-help.html");
  EXPECT_STREQ(GetLibraryFileName(0), Lib("zext_named").c_str());

  events.clear();
  SetParser(nullptr);
  int window = 0;
  LibSetParentWindow(&window);
  // A null in passed means that no call may reach the library. Null and texts shorter than two
  // characters are dropped, and a missing final slash is added: "/src" arrives as "/src/", while
  // "x" does not arrive. Six calls thus give three events.
  struct {
    const char* given;
    const char* passed;
  } paths[] = {{"/src/", "/src/"}, {"/src", "/src/"}, {"ab", "ab/"},
               {"x", nullptr},     {"", nullptr},     {nullptr, nullptr}};
  for (const auto& p : paths) SetZeltSourcePathToExtension(p.given);
  std::snprintf(text, sizeof text, "named:window %p", static_cast<void*>(&window));
  std::vector<std::string> expected = {"named:parser (nil)", text};
  for (const auto& p : paths)
    if (p.passed) expected.push_back(std::string("named:source ") + p.passed);
  EXPECT_EQ(events, expected);
}

TEST_F(Extensions, ResetKeepsInstalledLibrariesAndCloseFollowsTheSlotRules) {
  const int installed = InstallExtLibrary("zext_valid.dll");
  const int loaded = LoadExtLibrary(Lib("zext_named").c_str());
  ASSERT_GE(installed, 0);
  ASSERT_GE(loaded, 0);
  testing::internal::CaptureStdout();
  // A second load of the same path answers the slot it already has and says so on stdout.
  EXPECT_EQ(LoadExtLibrary(Lib("zext_named").c_str()), loaded);
  EXPECT_NE(testing::internal::GetCapturedStdout().find(" already installed\n"), std::string::npos);

  // Only what came in through LoadExtLibrary is dropped. The installed library stays, and the
  // single close below refuses it as well.
  ResetExtension();
  EXPECT_EQ(GetExtensionNumber(), 1);
  EXPECT_TRUE(IsLibraryLoaded("zext_valid.dll"));
  EXPECT_FALSE(IsLibraryLoaded("zext_named.dll"));
  EXPECT_FALSE(CloseExtLibrary(installed));

  const int again = LoadExtLibrary(Lib("zext_named").c_str());
  EXPECT_TRUE(CloseExtLibrary(again));
  EXPECT_FALSE(CloseExtLibrary(again));

  events.clear();
  CloseExtension(false);  // closes, keeps
  EXPECT_EQ(events, std::vector<std::string>{"valid:close"});
  EXPECT_EQ(GetExtensionNumber(), 1);
  CloseExtension(true);  // closes, and closes again on release
  // The list was not cleared in between: one close from the first call plus two from the second
  // make three.
  EXPECT_EQ(events, (std::vector<std::string>{"valid:close", "valid:close", "valid:close"}));
  EXPECT_EQ(GetExtensionNumber(), 0);
}

TEST_F(Extensions, FunctionsOfAReleasedLibraryFailSafelyAndComeBackWithIt) {
  ASSERT_GE(LoadExtLibrary(Lib("zext_valid").c_str()), 0);
  // Kept across the release on purpose; the node must outlive its library for the call further
  // down to be possible.
  XUserFunction* before = Registered("ExtTwice");
  ASSERT_NE(before, nullptr);
  ResetExtension();
  EXPECT_EQ(Registered("ExtTwice"), nullptr);
  EXPECT_EQ(Registered("ExtShout"), nullptr);

  // A tree compiled while the library was there still points at the node: the call is a
  // run-time error, not a jump into unloaded code.
  EXPECT_EQ(Call(before, Real(2)).first, 1);
  EXPECT_TRUE(GetRunTimeError());
  // The error state is global, so it is cleared before the calls that are expected to succeed.
  ResetRunTimeError();

  ASSERT_GE(LoadExtLibrary(Lib("zext_valid").c_str()), 0);
  XUserFunction* after = Registered("ExtTwice");
  ASSERT_NE(after, nullptr);
  EXPECT_EQ(Call(after, Real(2)), std::make_pair(0, 4.0));
  // The result is ignored; the event it leaves is the proof that the reloaded code ran.
  Call(Registered("ExtShout"), nullptr);
  EXPECT_EQ(events.back(), "valid:shout");
}

TEST_F(Extensions, EntryPointsComeFromTheExtensionItselfNotFromItsDependencies) {
  const int slot = InstallExtLibrary(Lib("zext_dep").c_str());
  ASSERT_GE(slot, 0);
  // A symbol lookup through a library handle also searches the libraries it depends on. An entry
  // point found that way must be rejected, or a help file belonging to a dependency could show up
  // here.
  EXPECT_STREQ(GetHelpFile(slot), "");
}

TEST_F(Extensions, AFullTableRefusesALibraryBeforeInitialisingIt) {
  // Links of distinct names to one file: each is a library of its own to the table.
  TempDir dir;
  // Runs to kExtSlots inclusive, making one link more than the table can hold; the last one is the
  // library to be refused.
  for (int i = 0; i <= kExtSlots; ++i)
    std::filesystem::create_symlink(Lib("zext_valid"),
                                    dir.path() + "/v" + std::to_string(i) + ".so");
  for (int i = 0; i < kExtSlots; ++i)
    ASSERT_EQ(InstallExtLibrary((dir.path() + "/v" + std::to_string(i) + ".so").c_str()), i);
  EXPECT_EQ(events.size(), size_t(kExtSlots));
  const std::string last = dir.path() + "/v" + std::to_string(kExtSlots) + ".so";
  EXPECT_EQ(InstallExtLibrary(last.c_str()), -1);
  EXPECT_EQ(LoadExtLibrary(last.c_str()), -1);
  EXPECT_EQ(events.size(), size_t(kExtSlots));  // no InitLibrary for the refused one

  // The third element is a guard: with a limit of 2 the call fills two entries and must leave it
  // at -1, although the table holds more.
  int slots[3] = {-1, -1, -1};
  EXPECT_EQ(GetExtensionIndex(slots, 2), 2);
  EXPECT_EQ(slots[0], 0);
  EXPECT_EQ(slots[1], 1);
  EXPECT_EQ(slots[2], -1);
  EXPECT_EQ(GetExtensionNumber(), kExtSlots);
}

TEST_F(Extensions, InitForgetsTheTableWithoutUnloadingAnything) {
  ASSERT_GE(InstallExtLibrary("zext_valid.dll"), 0);
  InitExtension();
  EXPECT_EQ(GetExtensionNumber(), 0);
  EXPECT_FALSE(IsLibraryLoaded("zext_valid.dll"));
  EXPECT_EQ(events, std::vector<std::string>{"valid:init"});  // not closed
  // The function is still registered and its code still mapped, so the call works (3 gives 6) even
  // though the table no longer knows the library.
  XUserFunction* twice = Registered("ExtTwice");
  ASSERT_NE(twice, nullptr);
  EXPECT_EQ(Call(twice, Real(3)), std::make_pair(0, 6.0));
}
