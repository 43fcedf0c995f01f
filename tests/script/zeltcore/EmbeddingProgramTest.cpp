// A program that embeds the language through zeltcore alone, in the order the library expects:
// paths and settings, host functions, extension libraries, then runs with a new parser each,
// and shut-down.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "CoreTestSupport.h"
#include "script/values/CScalars.h"
#include "script/CalcPlus.h"
#include "script/ErrorReport.h"
#include "script/ext/ExtLibraries.h"
#include "script/tree/FunctionRegistry.h"
#include "script/RunTimeError.h"
#include "script/files/ScriptFiles.h"
#include "script/tree/XFunction.h"
#include "script/files/ZeltPaths.h"

namespace {

constexpr int kReports = 8;

int HostAdd(XUserFunction* f) {
  if (f->CheckArgs(kTypeNumber, kTypeNumber)) return 1;
  delete f->value;
  f->value = new CLong(int32_t(f->Arg(0)->value() + f->Arg(1)->value()));
  return 0;
}

int HostFail(XUserFunction* f) {
  RunTimeErrorFunction("refused by the host", f->GetName());
  return 1;
}

struct Outcome {
  int result = -1;
  int count = 0;
  TErrorReport reports[kReports] = {};
  std::string printed;
};

class EmbeddingProgram : public ::testing::Test {
 protected:
  void TearDown() override {
    SetParser(nullptr);
    CloseExtension(true);
    std::filesystem::remove_all(dir_);
  }

  std::string Script(const char* name, const std::string& text) {
    const std::string path = dir_ + "/" + name;
    std::ofstream(path) << text;
    return path;
  }

  // One run, steps 5 to 7: a clean error state, a new parser made current, Run, and the
  // parser given up again. Before it is, the script function "hook" is called back when the
  // script has one.
  Outcome RunScript(const std::string& path, bool callHook = false) {
    Outcome o;
    ResetRunTimeError();
    ResetUserError();
    auto* parser = new CalcPlus(path.c_str());
    SetParser(parser);
    testing::internal::CaptureStdout();
    o.result = parser->Run(o.reports, o.count, kReports);
    if (callHook) CallBack("hook");
    o.printed = testing::internal::GetCapturedStdout();
    SetParser(nullptr);
    delete parser;
    ResetExtension();
    CloseAll();
    return o;
  }

  std::string dir_ = [] {
    char templ[] = "/tmp/zelt-embed-XXXXXX";
    return std::string(mkdtemp(templ));
  }();
};

}  // namespace

TEST_F(EmbeddingProgram, FollowsTheCallingOrderFromStartToShutDown) {
  std::vector<std::string>& events = ExtensionEvents();
  events.clear();
  CallBack("hook");  // no parser yet: nothing happens

  // Paths: the install folder, with the test extensions as the host's own extension folder.
  wxArrayString extensionPaths;
  extensionPaths.Add(ZELT_TEST_EXTENSIONS);
  SetZeltExtensionPaths(extensionPaths);
  InitZeltPath(dir_);
  SetFormat(5);
  SetDebug(true);

  RegFunc("hostadd", HostAdd, 2, 0);
  RegFunc("hostfail", HostFail, 0, 0);
  TMarkList* functions = InitFuncList();

  InitExtension();
  const int named = InstallExtLibrary("zext_named.dll");
  ASSERT_GE(named, 0);
  int window = 0;
  LibSetParentWindow(&window);
  SetZeltSourcePathToExtension(dir_.c_str());
  EXPECT_EQ(events.back(), "named:source " + dir_ + "/");

  // First run: the script loads an extension itself and uses it beside a host function.
  Outcome first = RunScript(Script("first.zlt",
                                   "#use \"zext_valid\"\n"
                                   "PROCEDURE hook()\n"
                                   "  PRINT 'hook ran', ENDL;\n"
                                   "END;\n"
                                   "PROCEDURE MAIN()\n"
                                   "  PRINT ExtTwice(21), ' ', hostadd(2, 3), ENDL;\n"
                                   "END;\n"),
                            true);
  EXPECT_EQ(first.result, 0);
  EXPECT_EQ(first.count, 0);
  EXPECT_EQ(first.printed, "42 5\nhook ran\n");
  EXPECT_EQ(functions->GetCount(), 2);             // hook and MAIN
  EXPECT_TRUE(IsLibraryLoaded("zext_valid.dll"));  // installed by #use: the reset keeps it
  EXPECT_TRUE(IsLibraryLoaded("zext_named.dll"));

  // Second run, new parser: the registrations and installed libraries of the first serve it.
  Outcome second = RunScript(Script("second.zlt",
                                    "PROCEDURE MAIN()\n"
                                    "  PRINT ExtTwice(1.5), ENDL;\n"
                                    "END;\n"));
  EXPECT_EQ(second.result, 0);
  EXPECT_EQ(second.printed, "3\n");

  // A compile error comes back as records; a run-time error as the error state.
  Outcome broken = RunScript(Script("broken.zlt",
                                    "PROCEDURE MAIN()\n"
                                    "  x := ;\n"
                                    "END;\n"));
  EXPECT_EQ(broken.result, 1);
  ASSERT_GT(broken.count, 0);
  EXPECT_EQ(broken.reports[0].line, 2);
  Outcome failing = RunScript(Script("failing.zlt",
                                     "PROCEDURE MAIN()\n"
                                     "  hostfail();\n"
                                     "END;\n"));
  EXPECT_EQ(failing.result, 0);
  EXPECT_TRUE(GetRunTimeError());
  EXPECT_EQ(GetRunTimeErrorLine(), 2);
  EXPECT_NE(GetRunTimeErrorFile().Find("failing.zlt"), wxNOT_FOUND);

  // The named extension received each run's parser and gave it up again.
  int handedOver = 0;
  for (const std::string& e : events)
    if (e.rfind("named:parser 0x", 0) == 0) ++handedOver;
  EXPECT_EQ(handedOver, 4);
  EXPECT_EQ(events.back(), "named:parser (nil)");

  // Shut-down.
  CloseExtension(true);
  DeleteFuncList();
  EXPECT_EQ(GetExtensionNumber(), 0);
  EXPECT_EQ(GetFuncList(), nullptr);
  SetZeltExtensionPaths(wxArrayString());
}

TEST_F(EmbeddingProgram, AScriptOfTheLanguageAloneNeedsNoHostSetUp) {
  Outcome o = RunScript(Script("plain.zlt",
                               "PROCEDURE MAIN()\n"
                               "  VAR a := {1, 2, 3};\n"
                               "  PRINT a[2] * 2, ENDL;\n"
                               "END;\n"));
  EXPECT_EQ(o.result, 0);
  EXPECT_EQ(o.printed, "6\n");
}
