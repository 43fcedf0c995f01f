#include "script/ext/ExtLibraries.h"

#include <wx/filefn.h>
#include <wx/intl.h>

#include <array>
#include <cstring>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "platform/Paths.h"
#include "platform/Text8.h"
#include "platform/TextCase.h"
#include "script/values/CArray.h"
#include "script/values/CString.h"
#include "script/CalcPlus.h"
#include "script/ext/ExtLibrary.h"
#include "script/files/ZeltPaths.h"

namespace {

struct Slot {
  std::unique_ptr<ExtLibrary> library;
  bool installed = false;
};

struct Extensions {
  std::array<Slot, kExtSlots> table;
  // Libraries that InitExtension took out of the table: they stay loaded, as their functions
  // stay registered, until the process ends.
  std::vector<std::unique_ptr<ExtLibrary>> forgotten;
};

// Built on first use, so it goes before the registry at exit and can still retire into it the
// functions of the libraries left loaded.
Extensions& State() {
  static Extensions state;
  return state;
}

std::array<Slot, kExtSlots>& Table() {
  return State().table;
}

std::string Bounded(const char* text, size_t size) {
  return std::string(text, strnlen(text, size));
}

std::string Tr(const char* text) {
  return platform::FromWx(wxGetTranslation(text));
}

ExtLibrary* At(int slot) {
  if (slot < 0 || slot >= kExtSlots) return nullptr;
  return Table()[size_t(slot)].library.get();
}

// The n-th occupied slot in slot order, or null.
ExtLibrary* Nth(int n) {
  if (n < 0) return nullptr;
  for (Slot& s : Table())
    if (s.library && n-- == 0) return s.library.get();
  return nullptr;
}

int FirstEmpty() {
  for (size_t i = 0; i < Table().size(); ++i)
    if (!Table()[i].library) return int(i);
  return -1;
}

// Scripts name libraries after their Windows file name: "name.dll" stands for "name.so".
std::string LibraryFile(const char* name) {
  std::string file = name;
  const size_t n = file.size();
  if (n > 4 && platform::EqualNoCase(file.substr(n - 4), ".dll")) file.replace(n - 4, 4, ".so");
  return file;
}

// The slot of a loaded library with the same base file name as name, folder and letter case
// ignored, or -1.
int FindExtension(const std::string& name) {
  const std::string dll = platform::SplitPath(name).name + ".dll";
  for (size_t i = 0; i < Table().size(); ++i) {
    const ExtLibrary* lib = Table()[i].library.get();
    if (lib && platform::EqualNoCase(lib->dllName, dll)) return int(i);
  }
  return -1;
}

std::string InFolder(const wxString& folder, const std::string& name) {
  std::string dir = platform::FromWx(folder);
  if (dir.back() != '/') dir += '/';
  return dir + name;
}

// The file that InstallExtLibrary loads: an absolute path as it stands (the author's explicit
// choice), any other name in the first extension folder that has it, user's before install's.
// Never the working folder: a library planted there would run its constructors on loading.
// Empty when none has.
std::string Locate(const std::string& name) {
  if (!name.empty() && name.front() == '/') return platform::FileExists(name) ? name : std::string();
  for (const wxString& folder : GetZeltExtensionPaths()) {
    if (folder.empty()) continue;
    const std::string path = InFolder(folder, name);
    if (platform::FileExists(path)) return path;
  }
  return std::string();
}

// Loads the library into slot, which the caller found empty. A library that is not valid is
// released again and the slot stays empty.
bool Put(int slot, const std::string& path, bool installed) {
  auto lib = std::make_unique<ExtLibrary>(path, GetParser());
  if (!lib->valid) return false;
  Table()[size_t(slot)] = Slot{std::move(lib), installed};
  return true;
}

// The records of a loaded library, or an empty list.
std::vector<const ExportedFunction*> Records(int slot) {
  const ExtLibrary* lib = At(slot);
  return lib ? lib->Functions() : std::vector<const ExportedFunction*>();
}

void FillList(int slot, CArray* list, bool descriptions) {
  if (!At(slot) || !list) return;
  list->clear();
  for (const ExportedFunction* r : Records(slot)) {
    const char* text = descriptions ? r->description : r->name;
    const size_t size = descriptions ? sizeof r->description : sizeof r->name;
    list->add(new CString(Bounded(text, size).c_str()));
  }
}

}  // namespace

void InitExtension() {
  for (Slot& s : Table()) {
    if (s.library) State().forgotten.push_back(std::move(s.library));
    s.installed = false;
  }
}

int InstallExtLibrary(const char* name) {
  if (!name) return -1;
  const std::string file = LibraryFile(name);
  const int known = FindExtension(file);
  if (known >= 0) return known;
  const std::string path = Locate(file);
  if (path.empty()) return -1;
  // Room is checked first, so that no library is initialised only to be thrown away.
  const int slot = FirstEmpty();
  if (slot < 0 || !Put(slot, path, true)) return -1;
  return slot;
}

int LoadExtLibrary(const char* name) {
  if (!name) return -1;
  std::cout << "LoadExtLibrary " << name << std::endl;
  const std::string file = LibraryFile(name);
  const int known = FindExtension(file);
  if (known >= 0) {
    std::cout << name << Tr(" already installed\n") << std::flush;
    return known;
  }
  if (!platform::FileExists(file)) {
    std::cout << name << Tr(" not found\n") << std::flush;
    return -1;
  }
  const int slot = FirstEmpty();
  if (slot < 0) return -1;
  if (!Put(slot, file, false)) {
    std::cout << name << Tr(" : error loading laibrary\n") << name << Tr(" not found\n")
              << std::flush;
    return -1;
  }
  return slot;
}

bool IsLibraryLoaded(const char* fileName) {
  if (!fileName) return false;
  for (const Slot& s : Table())
    if (s.library && platform::EqualNoCase(s.library->dllName.c_str(), fileName)) return true;
  return false;
}

void SetParserExtension(CalcPlus* parser) {
  for (const Slot& s : Table())
    if (s.library && s.library->setExtParser) s.library->setExtParser(parser);
}

void LibSetParentWindow(void* window) {
  for (const Slot& s : Table())
    if (s.library && s.library->setParentWindow) s.library->setParentWindow(window);
}

void SetZeltSourcePathToExtension(const char* path) {
  if (!path || strlen(path) < 2) return;
  std::string folder = path;
  if (folder.back() != '/') folder += '/';
  for (const Slot& s : Table())
    if (s.library && s.library->setSourcePath) s.library->setSourcePath(folder.c_str());
}

void ResetExtension() {
  for (Slot& s : Table())
    if (s.library && !s.installed) s.library.reset();
}

void CloseExtension(bool unload) {
  for (Slot& s : Table()) {
    if (!s.library) continue;
    if (s.library->closeLibrary) s.library->closeLibrary();
    if (unload) {
      s.library.reset();
      s.installed = false;
    }
  }
}

bool CloseExtLibrary(int slot) {
  if (!At(slot) || Table()[size_t(slot)].installed) return false;
  Table()[size_t(slot)].library.reset();
  return true;
}

int GetExtensionNumber() {
  int n = 0;
  for (const Slot& s : Table())
    if (s.library) ++n;
  return n;
}

int GetExtensionIndex(int* slots, int max) {
  if (!slots) return 0;
  int n = 0;
  for (int i = 0; i < kExtSlots && n < max; ++i)
    if (At(i)) slots[n++] = i;
  return n;
}

const char* GetLibraryName(int slot) {
  const ExtLibrary* lib = At(slot);
  return lib ? lib->name : "";
}

const char* GetLibraryFileName(int n) {
  const ExtLibrary* lib = Nth(n);
  return lib ? lib->fileName.c_str() : "";
}

const char* GetLibraryShortFileName(int n) {
  static char buffer[kExtLibraryNameSize];
  const std::string path = GetLibraryFileName(n);
  const std::string shortName =
      path.size() < 3 ? path : platform::SplitPath(path).name + platform::SplitPath(path).extension;
  platform::CopyBounded(buffer, sizeof buffer, shortName.c_str());
  return buffer;
}

const char* GetHelpFile(int slot) {
  const ExtLibrary* lib = At(slot);
  return lib && lib->helpFile ? lib->helpFile.get() : "";
}

int GetFunctionCount(int slot) {
  const ExtLibrary* lib = At(slot);
  return lib ? lib->count : 0;
}

void GetFunctionList(int slot, CArray* list) {
  FillList(slot, list, false);
}

void GetFunctionsDescription(int slot, CArray* list) {
  FillList(slot, list, true);
}

void GetFunctionName(int slot, int i, char* buffer) {
  if (!buffer) return;
  buffer[0] = 0;
  const auto records = Records(slot);
  if (i >= 0 && size_t(i) < records.size())
    platform::CopyBounded(buffer, kExtNameSize,
                          Bounded(records[size_t(i)]->name, kExtNameSize).c_str());
}

const char* GetFunctionDescription(int slot, int i) {
  static char buffer[2048];
  buffer[0] = 0;
  const auto records = Records(slot);
  if (i >= 0 && size_t(i) < records.size()) {
    const std::string text = Bounded(records[size_t(i)]->description, kExtDescriptionSize);
    platform::CopyBounded(buffer, sizeof buffer, text.c_str());
  }
  return buffer;
}
