// The registration table of the files set: every name in its fixed order, with its argument
// count and whether it is a procedure. Three pairs of names share one callback.
#include "host/FileBuiltins.h"

#include <iterator>

#include "host/BuiltinSets.h"
#include "host/BuiltinTable.h"
#include "script/tree/FunctionRegistry.h"

namespace {

using namespace file_builtins;

using namespace builtin_kind;

const BuiltinRow kFileBuiltins[] = {
    {"GetFileName", GetFileName, 2, F},
    {"GetNewFileName", GetNewFileName, 1, F},
    {"GetWindowsDirectory", GetOsDirectory, 0, F},
    {"GetOsDirectory", GetOsDirectory, 0, F},
    {"GetCurrentDirectory", GetCurrentDirectory, 0, F},
    {"GetProgDirectory", GetProgDirectory, 0, F},
    {"GetSourceDirectory", GetSourceDirectory, 0, F},
    {"GetUserDirectory", GetUserDirectory, 0, F},
    {"GetFileList", GetFileList, 2, F},
    {"SelectFileList", GetFileList, 2, F},
    {"GetTempDirectory", GetTempDirectory, 0, F},
    {"GetDirectory", GetDirectory, 2, F},
    {"SetCurrentDirectory", SetCurrentDirectory, 1, P},
    {"Wait", Wait, 1, P},
    {"GetTickCount", GetTickCount, 0, F},
    {"FileExists", FileExists, 1, F},
    {"GetDirectoryList", GetDirectoryList, 3, F},
    {"Installlibrary", InstallLibrary, 1, F},
    {"loadlibrary", LoadLibrary, 1, F},
    {"getLibraryfunctions", GetLibraryFunctions, 1, F},
    {"getLibraryname", GetLibraryName, 1, F},
    {"getlibrarydescription", GetLibraryDescription, 1, F},
    {"closelibrary", CloseLibrary, 1, F},
};

static_assert(std::size(kFileBuiltins) == 23, "the files set has 23 names");

}  // namespace

void RegisterFileFunctions() {
  RegisterBuiltinRows(kFileBuiltins);
}
