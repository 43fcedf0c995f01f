// libFuzzer target: the Zelt compiler (lexer, preprocessor, grammar and linker) on arbitrary
// script text. The text is written to a scratch .zlt file and compiled and linked by a fresh
// parser, as a host does; it is never run, since a valid script may loop for ever. Any crash,
// leak, hang or sanitizer report is a fault; error records are the expected outcome.
#include <stdlib.h>
#include <unistd.h>
#include <wx/arrstr.h>
#include <wx/log.h>

#include <cstdint>
#include <cstdio>
#include <string>

#include "script/values/CScalars.h"
#include "script/CalcPlus.h"
#include "script/tree/FunctionRegistry.h"
#include "script/RunTimeError.h"
#include "script/tree/XFunction.h"
#include "script/files/ZeltPaths.h"
#include "FuzzScratch.h"

namespace {

constexpr int kMaxReports = 300;

// A header the seeds include; its folder is the only include and extension folder, so that no
// script can load a library.
constexpr const char* kHeader =
    "#define HEADERVALUE 40\n"
    "FUNCTION fromheader(x)\n"
    "  RETURN x + HEADERVALUE;\n"
    "END;\n";

std::string& Folder() {
  static std::string folder;
  return folder;
}

// Host functions named like those of the golden scripts' runner; never called.
int HostStub(XUserFunction*) {
  return 0;
}

void WriteFile(const std::string& path, const void* data, size_t size) {
  if (FILE* f = fopen(path.c_str(), "wb")) {
    if (size) fwrite(data, 1, size, f);
    fclose(f);
  }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  Folder() = fuzz::Scratch::Folder("varodyn-fuzz-zelt").string();
  WriteFile(Folder() + "/golden.zlh", kHeader, std::char_traits<char>::length(kHeader));
  wxArrayString folders;
  folders.Add(Folder());
  SetZeltPrgmPath(Folder());
  SetZeltIncludePaths(folders);
  SetZeltExtensionPaths(wxArrayString());
  wxLog::EnableLogging(false);
  RegFunc("twice", HostStub, 1, 0);
  RegFunc("fvector", HostStub, 1, 0);
  RegFunc("fail", HostStub, 1, 0);
  RegProc("callback", HostStub, 1);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (Folder().empty()) return 0;
  const std::string path = Folder() + "/input.zlt";
  WriteFile(path, data, size);
  {
    TErrorReport reports[kMaxReports] = {};
    int count = 0;
    CalcPlus parser(path.c_str());
    SetParser(&parser);
    parser.Make(reports, count, kMaxReports);  // Compile, and Link when Compile succeeds
    SetParser(nullptr);
  }
  // What a host puts back before its next script: a missing MAIN leaves a run-time error.
  ResetRunTimeError();
  ResetUserError();
  SetDebug(true);
  SetFormat(kZeltDefaultFormat);
  return 0;
}
