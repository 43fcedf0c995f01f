// The extension-library built-ins: loading by path or by name, what a library offers, and
// unloading, with the engine's own test extensions.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "CoreBuiltinsSupport.h"
#include "FileBuiltinsSupport.h"
#include "script/ext/ExtLibraries.h"
#include "script/files/ZeltPaths.h"

using namespace host_test;
using namespace core_test;
using namespace files_test;

namespace {

namespace fs = std::filesystem;

// Runs Zelt scripts that load, question and close extension libraries, then checks what they
// probed and printed. The libraries sit in a table that outlasts a script run, so one loaded by a
// first script is still there when the next is compiled, and the fixture empties the table around
// each test. RunMain runs a script, and Probed() then holds that run's values in call order,
// without those of earlier runs. The sizes are checked with ASSERT because the lines below index
// into that list.
const std::string kDir = HOST_TEST_EXTENSIONS;

// Each test starts and ends with no library in the table.
class Extensions : public CoreTest {
 protected:
  // The run starts the host; CloseExtension(true) then drops what is in the table, so that a
  // library left by an earlier test cannot change the slots.
  void SetUp() override {
    RunMain("");
    CloseExtension(true);
  }
  void TearDown() override {
    CloseExtension(true);
    CoreTest::TearDown();
  }
};

}  // namespace

TEST_F(Extensions, LoadingTwiceOrByAnotherCaseGivesTheSameSlot) {
  char folder[] = "/tmp/host-ext-XXXXXX";
  const fs::path dir = mkdtemp(folder);
  // The copy differs from the first library in folder and in letter case, yet loading it must give
  // the slot already taken.
  fs::copy_file(kDir + "/zext_valid.so", dir / "ZEXT_VALID.so");
  std::ofstream(dir / "fake.so") << "not a library";
  const std::string valid = kDir + "/zext_valid.so", other = (dir / "ZEXT_VALID.so").string();
  const ScriptRun run = RunMain("probe(loadlibrary('" + valid + "')); probe(loadlibrary('" + valid +
                                "'));\n" + "probe(loadlibrary('" + other +
                                "')); probe(loadlibrary('" + (dir / "none.so").string() + "'));\n" +
                                "probe(loadlibrary('" + (dir / "fake.so").string() + "'));");
  // Removed before the first ASSERT, which would leave the test and the folder behind.
  fs::remove_all(dir);
  ASSERT_FALSE(run.runTimeError) << run.errors;
  ASSERT_EQ(Probed().size(), 5u);
  const double slot = Probed()[0]->value();
  EXPECT_GE(slot, 0);
  EXPECT_EQ(Probed()[1]->value(), slot);
  EXPECT_EQ(Probed()[2]->value(), slot);
  EXPECT_EQ(Probed()[3]->value(), -1);
  EXPECT_EQ(Probed()[4]->value(), -1);
  EXPECT_NE(run.out.find(valid + " already installed"), std::string::npos) << run.out;
  // The message names the path the script passed, not the one the slot was first loaded from.
  EXPECT_NE(run.out.find(other + " already installed"), std::string::npos) << run.out;
  EXPECT_NE(run.out.find((dir / "none.so").string() + " not found"), std::string::npos);
  EXPECT_NE(run.out.find((dir / "fake.so").string() + " : error loading laibrary"),
            std::string::npos)
      << run.out;
}

TEST_F(Extensions, ALoadedLibraryTellsItsNameAndFunctionsAndEmptySlotsTellNothing) {
  // The variable a first takes the names of slot s and is then reused for s + 1, which holds no
  // library; a list that was not cleared would still show ExtTwice and ExtShout.
  const ScriptRun run = RunMain(
      "VAR s := loadlibrary('" + kDir +
      "/zext_valid.so'), a;\n"
      "probe(getLibraryname(s)); probe(getLibraryfunctions(s)); probe(getlibrarydescription(s));\n"
      "a := getLibraryfunctions(s); a := getLibraryfunctions(s + 1); probe(a);\n"
      "probe(getLibraryname(5000)); probe(getLibraryname(-1)); "
      "probe(getlibrarydescription(5000));");
  ASSERT_FALSE(run.runTimeError) << run.errors;
  ASSERT_EQ(Probed().size(), 7u);
  EXPECT_EQ(Text(*Probed()[0]), kDir + "/zext_valid.so");  // it has no name entry of its own
  EXPECT_EQ(Strings(*Probed()[1]), (std::vector<std::string>{"ExtTwice", "ExtShout"}));
  EXPECT_EQ(Strings(*Probed()[2]),
            (std::vector<std::string>{"twice its argument", "tells the test program"}));
  EXPECT_TRUE(Strings(*Probed()[3]).empty());  // emptied although the last call gave names
  EXPECT_EQ(Text(*Probed()[4]), "");
  EXPECT_EQ(Text(*Probed()[5]), "");
  EXPECT_TRUE(Strings(*Probed()[6]).empty());
}

TEST_F(Extensions, OnlyALoadedLibraryClosesAndItsFunctionsThenFailWithoutACrash) {
  // Installed from an extension folder by its bare name: it stays.
  const wxArrayString kept = GetZeltExtensionPaths();
  wxArrayString folders;
  folders.Add(wxString::FromUTF8(kDir));
  SetZeltExtensionPaths(folders);
  ScriptRun run =
      RunMain("VAR i := Installlibrary('zext_three.dll'), l := loadlibrary('" + kDir +
              "/zext_valid.so');\n"
              "probe(i); probe(closelibrary(i)); probe(closelibrary(l)); probe(closelibrary(l));\n"
              "probe(closelibrary(5000)); probe(closelibrary(-3));");
  // The search paths outlive this test, so they are put back before an ASSERT can end it.
  SetZeltExtensionPaths(kept);
  ASSERT_FALSE(run.runTimeError) << run.errors;
  ASSERT_EQ(Probed().size(), 6u);
  EXPECT_GE(Probed()[0]->value(), 0);
  // Starts at the second probe, the first being the slot i: the installed library refuses (0), the
  // loaded one closes once (1, then 0), and slots 5000 and -3 give 0.
  const int expected[] = {0, 1, 0, 0, 0};
  for (size_t i = 0; i < std::size(expected); ++i)
    EXPECT_EQ(Probed()[i + 1]->value(), expected[i]) << i;

  // A script compiled while the library was loaded calls its function after closing it (the
  // installed library, which has functions of the same names, goes first).
  CloseExtension(true);
  // This run leaves the library loaded, so ExtTwice is already known when the next script is
  // compiled.
  run = RunMain("VAR l := loadlibrary('" + kDir + "/zext_valid.so');");
  run = RunMain("VAR l := loadlibrary('" + kDir + "/zext_valid.so');\n" +
                "probe(ExtTwice(2)); probe(closelibrary(l)); probe(ExtTwice(3)); PRINT 'after';");
  // Two values, not three: the second ExtTwice call stops the script before its probe, and before
  // the PRINT.
  ASSERT_EQ(Probed().size(), 2u);
  EXPECT_EQ(Probed()[0]->value(), 4);
  EXPECT_EQ(Probed()[1]->value(), 1);
  EXPECT_TRUE(run.runTimeError);
  EXPECT_NE(run.errors.find("unloaded"), std::string::npos) << run.errors;
  EXPECT_EQ(run.out.find("after"), std::string::npos);
}

TEST_F(Extensions, SlotsAndNamesOfAnotherTypeAreRefused) {
  // A slot must be an integer: the Real 0.0 and the String '0' are refused, not converted. An
  // error ends the script, hence one run for each call.
  for (const char* call : {"loadlibrary(1)", "Installlibrary(NIL)", "closelibrary(0.0)",
                           "getLibraryname('0')", "getLibraryfunctions(0.0)"}) {
    const ScriptRun run = RunMain(std::string("VAR x := ") + call + "; PRINT 'after';");
    EXPECT_TRUE(run.runTimeError) << call;
    EXPECT_NE(run.errors.find("Wrong type or number of argument"), std::string::npos) << call;
    EXPECT_EQ(run.out.find("after"), std::string::npos) << call;
  }
}
