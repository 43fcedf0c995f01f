// Extension libraries of the JavaScript host: shared libraries, chosen by the user, that export
// interpreter host functions and objects through up to eight optional entry points. A table of
// 1024 slots holds the loaded ones (filled as a prefix, emptied only all together); every run
// registers what they offer into its fresh state and calls their clean-up entry at its end.
#pragma once

#include <mujs.h>
#include <wx/arrstr.h>
#include <wx/string.h>

#include <memory>
#include <string>

class wxDynamicLibrary;

constexpr int kJSExtensionSlots = 1024;

class JSExtension {
 public:
  // Loads the library by its path and binds its exports; a library that offers nothing is
  // reported on the standard output and unloaded again.
  explicit JSExtension(const wxString& path);
  ~JSExtension();
  JSExtension(const JSExtension&) = delete;
  JSExtension& operator=(const JSExtension&) = delete;

  bool IsLoaded() const { return m_library != nullptr; }
  bool IsValid() const { return m_valid; }
  const wxString& GetFileName() const { return m_fileName; }
  // File name without folder and extension: the name of its global object.
  wxString GetBaseName() const;
  const wxArrayString& GetFunctionNames() const { return m_functionNames; }
  const wxArrayString& GetFunctionDescriptions() const { return m_functionDescriptions; }
  const wxArrayString& GetObjectNames() const { return m_objectNames; }
  wxArrayString GetObjectFunctionDescriptions(int object) const;

  // Defines its functions as one global object named after the library, then its objects.
  void Register(js_State* J) const;
  void Cleanup() const;

 private:
  bool BindExports();

  using FunctionCount = int (*)();
  using Function = js_CFunction (*)(int index, char* name, char* description, int* length);
  using ObjectCount = int (*)();
  using ObjectName = bool (*)(int index, char* name);
  using ObjectFunctionCount = int (*)(int object);
  using ObjectFunctionDesc = const char* (*)(int object, int index);
  using InitObjects = void (*)(js_State* J, int object);
  using CleanupFunction = void (*)();

  wxString m_fileName;
  std::string m_baseName;  // UTF-8, the global's name in every state
  std::unique_ptr<wxDynamicLibrary> m_library;
  // The exports, each null when the library does not have it.
  struct Exports {
    FunctionCount functionCount = nullptr;
    Function function = nullptr;
    ObjectCount objectCount = nullptr;
    ObjectName objectName = nullptr;
    ObjectFunctionCount objectFunctionCount = nullptr;
    ObjectFunctionDesc objectFunctionDesc = nullptr;
    InitObjects initObjects = nullptr;
    CleanupFunction cleanup = nullptr;
  } m_exports;
  bool m_valid = false;
  wxArrayString m_functionNames, m_functionDescriptions, m_objectNames;
  int m_functionTotal = 0, m_objectTotal = 0;
};

// Empties the table (the main frame's constructor).
void InitJSExtensions();
// The slot of the library: an already loaded one of the same base name (case ignored), else a
// new slot for a valid library; -1 when the path is empty or missing, the library is not
// valid or the table is full.
int LoadJSExtension(const wxString& path);
int FindJSExtension(const wxString& path);
int AddJSExtension(std::unique_ptr<JSExtension> extension);
void RegisterJSExtensions(js_State* J);
// Every loaded library's clean-up entry, in slot order (the end of every run).
void CleanupJSExtensions();
// Unloads every library and empties the table (the main frame's destructor).
void CloseJSExtensions();

// For the extension tree: empty results for an empty slot or one outside the table.
int GetJSExtensionCount();
wxString GetJSExtensionFileName(int slot);
wxArrayString GetJSExtensionFunctionNames(int slot);
wxArrayString GetJSExtensionFunctionDescriptions(int slot);
wxArrayString GetJSExtensionObjectNames(int slot);
wxArrayString GetJSExtensionObjectFunctions(int slot, int object);
