// C extension libraries: shared libraries that each give C scripts one includable header.
//
// A library exports four functions by name (all four, or it is refused):
//   const char* GetHeaderFileName(void);      the header name scripts include, a plain file name
//   const CHeaderRow* GetFunctionList(void);  rows {plain C function, prototype}, ended by a row
//                                             whose prototype is null
//   const char* GetDefinitions(void);         C source put at the head of the header, or null
//   void SetupFunc(void* host);               called once per run before compiling, with an
//                                             opaque handle of the host
// The texts must stay valid while the library is loaded: they are read anew for every run.
// Each run writes every header (definitions, then the prototypes) into a private include folder
// searched first, and adds each function under the name its prototype declares. Headers are
// written from slot 0 upwards, so a higher slot hides a lower one of the same header name, and
// any extension header hides "vdAPI.h".
//
// The table has 1024 slots for the whole program, filled from slot 0 without gaps. GUI thread
// only.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include <wx/dynlib.h>

#include "interp/c/CHostApi.h"

constexpr int kCExtensionSlots = 1024;

class CExtension {
 public:
  using HeaderNameFunction = const char* (*)();
  using FunctionListFunction = const CHeaderRow* (*)();
  using DefinitionsFunction = const char* (*)();
  using SetupFunction = void (*)(void* host);

  // Loads the library at path (never throws; IsLoaded tells).
  explicit CExtension(const std::string& path);
  // True when all four exports were found.
  bool BindExports();

  const std::string& FileName() const { return m_fileName; }
  bool IsLoaded() const { return m_module.IsLoaded(); }
  bool IsValid() const { return m_valid; }

  HeaderNameFunction GetHeaderFileName = nullptr;
  FunctionListFunction GetFunctionList = nullptr;
  DefinitionsFunction GetDefinitions = nullptr;
  SetupFunction SetupFunc = nullptr;

 private:
  std::string m_fileName;
  wxDynamicLibrary m_module;
  bool m_valid = false;
};

// Empties every slot without unloading anything.
void InitCExtensions();
// The slot of the library (an already loaded one of the same name counts), or -1; a library
// that cannot be loaded or lacks an export is reported on the console and not kept.
int LoadCExtension(const char* path);
// The first slot whose file's name (no folder, no extension) equals path's, case ignored; -1.
int FindCExtension(const char* path);
// Puts the extension in the first empty slot; -1 for null or a full table (then deleted).
int AddCExtension(CExtension* extension);
int GetCExtensionCount();
// Empty for an empty slot or one outside the table.
std::string GetCExtensionFileName(int slot);
// Unloads every library and empties the table.
void CloseCExtensions();

struct CEngineSetup;

// The headers of one run: "vdAPI.h" and every loaded extension's header, written into a private
// folder that goes with the object. Prepare puts the folder first in the setup's include
// folders and adds the functions; Setup calls each extension's SetupFunc.
class CRunHeaders {
 public:
  CRunHeaders() = default;
  CRunHeaders(const CRunHeaders&) = delete;
  CRunHeaders& operator=(const CRunHeaders&) = delete;
  ~CRunHeaders();

  // False (with message) when the folder cannot be made or written.
  bool Prepare(CEngineSetup& setup, std::string* message);
  void Setup(void* host) const;

 private:
  std::string m_folder;
  std::map<std::string, const void*> m_functions;  // the symbols' names live here
  std::vector<CExtension::SetupFunction> m_setups;
};
