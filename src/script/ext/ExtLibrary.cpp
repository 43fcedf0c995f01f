#include "script/ext/ExtLibrary.h"

#include <dlfcn.h>
#include <link.h>
#include <wx/intl.h>

#include <cstring>
#include <filesystem>
#include <iostream>

#include "platform/Paths.h"
#include "platform/Text8.h"
#include "platform/TextCase.h"
#include "script/tree/FunctionRegistry.h"

namespace {

std::string Tr(const char* text) {
  return platform::FromWx(wxGetTranslation(text));
}

// A text of a record, which the library may have filled to the last byte.
std::string Bounded(const char* text, size_t size) {
  return std::string(text, strnlen(text, size));
}

}  // namespace

ExtLibrary::ExtLibrary(const std::string& path, CalcPlus* parser) : fileName(path) {
  if (!platform::FileExists(path)) {
    std::cout << Tr("<ext> Unable to find : ") << path << std::endl;
    return;
  }
  // The library's own dependencies are found through its run path, so the current directory
  // is left alone. dlopen gets an absolute path: a bare file name would make it search the
  // system's library folders instead of the file that was found.
  dllName = platform::SplitPath(path).name + ".dll";
  platform::CopyBounded(name, sizeof name, path.c_str());
  std::error_code error;
  const std::string absolute = std::filesystem::absolute(path, error).string();
  module = dlopen(error ? path.c_str() : absolute.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!module) {
    const char* reason = dlerror();
    std::cout << Tr("<ext> Error ") << (reason ? reason : "") << Tr(" loading extension : ") << path
              << std::endl;
    return;
  }
  Bind(parser);
}

ExtLibrary::~ExtLibrary() {
  // Only a library that was initialised is closed; one refused as invalid never was.
  if (valid && closeLibrary) closeLibrary();
  for (XUserFunction* node : registered_) RetireHostFunction(node);
  if (module) dlclose(module);
}

void* ExtLibrary::OwnSymbol(const char* symbol) const {
  void* address = dlsym(module, symbol);
  if (!address) return nullptr;
  struct link_map* own = nullptr;
  struct link_map* found = nullptr;
  Dl_info info;
  if (dlinfo(module, RTLD_DI_LINKMAP, &own) != 0 ||
      !dladdr1(address, &info, reinterpret_cast<void**>(&found), RTLD_DL_LINKMAP) || found != own)
    return nullptr;
  return address;
}

void ExtLibrary::Bind(CalcPlus* parser) {
  getExportFunctions = reinterpret_cast<ExtGetExportFunctions>(OwnSymbol("GetExportFunctions"));
  initLibrary = reinterpret_cast<ExtInitLibrary>(OwnSymbol("InitLibrary"));
  closeLibrary = reinterpret_cast<ExtCloseLibrary>(OwnSymbol("CloseLibrary"));
  getName = reinterpret_cast<ExtGetName>(OwnSymbol("GetName"));
  getHelpFile = reinterpret_cast<ExtGetHelpFile>(OwnSymbol("GetHelpFile"));
  setExtParser = reinterpret_cast<ExtSetExtParser>(OwnSymbol("SetExtParser"));
  setParentWindow = reinterpret_cast<ExtSetParentWindow>(OwnSymbol("SetParentWindow"));
  setSourcePath = reinterpret_cast<ExtSetSourcePath>(OwnSymbol("SetSourcePath"));
  valid = getExportFunctions && initLibrary && closeLibrary;
  if (!valid) {
    // Nothing of a refused library runs: its owner releases it without closing it.
    std::cout << Tr("<EXT> *** Error on : ") << fileName << Tr(" is not a valid extension")
              << std::endl;
    return;
  }
  if (getName) {
    getName(name);
    name[sizeof name - 1] = 0;
  }
  if (setExtParser) setExtParser(parser);
  if (getHelpFile) {
    if (const char* help = getHelpFile()) {
      helpFile = std::make_unique<char[]>(kExtLibraryNameSize);
      platform::CopyBounded(helpFile.get(), kExtLibraryNameSize, help);
    }
  }
  initLibrary();
  Register();
}

std::vector<const ExportedFunction*> ExtLibrary::Functions() const {
  std::vector<const ExportedFunction*> records;
  if (!getExportFunctions) return records;
  int n = 0;
  const ExportedFunction* first = getExportFunctions(&n);
  if (!first) return records;
  for (int i = 0; i < n; ++i) records.push_back(first + i);
  return records;
}

void ExtLibrary::Register() {
  count = 0;
  for (const ExportedFunction* record : Functions()) {
    const std::string functionName = Bounded(record->name, sizeof record->name);
    // A name that is already registered keeps its first registration.
    if (XUserFunction* node = RegisterHostFunction(functionName.c_str(), record->function,
                                                   record->args, record->procedure))
      registered_.push_back(node);
    ++count;
  }
}
