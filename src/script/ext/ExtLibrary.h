// ExtLibrary: one loaded Zelt extension library. Creating it loads the file, binds its entry
// points, and, when the library has the three required ones, lets it initialise and registers
// its functions; destroying it closes the library, takes its functions out of the registry and
// unloads it.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "script/ext/ExtExports.h"

class ExtLibrary {
 public:
  // Loads the library at path; a valid one receives parser (possibly null) through
  // SetExtParser. Failures are written to the standard output and leave the object not valid.
  ExtLibrary(const std::string& path, CalcPlus* parser);
  ~ExtLibrary();
  ExtLibrary(const ExtLibrary&) = delete;
  ExtLibrary& operator=(const ExtLibrary&) = delete;

  // The records the library gives now (none when it gives a null array or a count below 1).
  std::vector<const ExportedFunction*> Functions() const;

  void* module = nullptr;  // null when the library was not loaded
  bool valid = false;      // the required entry points were found

  ExtGetExportFunctions getExportFunctions = nullptr;
  ExtInitLibrary initLibrary = nullptr;
  ExtCloseLibrary closeLibrary = nullptr;
  ExtGetName getName = nullptr;
  ExtGetHelpFile getHelpFile = nullptr;
  ExtSetExtParser setExtParser = nullptr;
  ExtSetParentWindow setParentWindow = nullptr;
  ExtSetSourcePath setSourcePath = nullptr;

  char name[kExtLibraryNameSize] = {};  // the path, or the library's own display name
  std::string fileName;                 // the path as it was loaded
  int count = 0;                        // records registered
  std::string dllName;                  // base file name + ".dll", as scripts name libraries
  std::unique_ptr<char[]> helpFile;     // kExtLibraryNameSize bytes, or null

 private:
  void Bind(CalcPlus* parser);
  // The address of the entry point defined in this library's own file; null when the library
  // lacks it, even when a library it depends on (the engine itself) has one of that name.
  void* OwnSymbol(const char* symbol) const;
  void Register();

  // The registry nodes made from this library's records, retired on release.
  std::vector<XUserFunction*> registered_;
};
