/*
 * Loads shared libraries that add functions and objects to the script interpreter and keeps them
 * in a fixed table, whose slot number is the handle for all queries. LoadJSExtension builds a
 * JSExtension, which looks up the library's exports and reads its names, and gives it a slot only
 * if it is valid. RegisterJSExtensions then installs all loaded libraries in a state. The
 * functions a state receives live in the libraries, so a library must stay loaded while any state
 * can still call them. CleanupJSExtensions only calls the libraries' own clean-up, and
 * CloseJSExtensions empties the table.
 */
#include "interp/js/JSExtension.h"

#include <wx/dynlib.h>
#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/intl.h>
#include <wx/log.h>

#include <cstring>
#include <iostream>

#include "interp/js/JSGuard.h"
#include "interp/js/JSRunner.h"

namespace {

constexpr int kNameSize = 1024;

// The table owns the extensions; resetting a slot destroys its extension.
std::unique_ptr<JSExtension> g_table[kJSExtensionSlots];

// The pointer is borrowed and holds only until the slot is reset. Null covers both a slot out of
// range and an empty one.
const JSExtension* Slot(int slot) {
  return slot >= 0 && slot < kJSExtensionSlots ? g_table[slot].get() : nullptr;
}

// Gives null for a missing symbol, quietly, since exports are optional. The cast checks nothing: T
// must match the library's real signature.
template <typename T>
T Export(wxDynamicLibrary& library, const char* name) {
  wxLogNull quiet;
  return reinterpret_cast<T>(library.GetSymbol(name));
}

// The interpreter keeps the name pointer of a host function: the copy lives in the state's
// own memory, released with it.
const char* StateCopy(js_State* J, const char* text) {
  const size_t size = std::strlen(text) + 1;
  auto* copy = static_cast<char*>(JSHostRealloc(J, nullptr, size));
  std::memcpy(copy, text, size);
  return copy;
}

}  // namespace

JSExtension::JSExtension(const wxString& path)
    : m_fileName(path), m_baseName(wxFileName(path).GetName().utf8_string()) {
  {
    wxLogNull quiet;  // a failed load is reported below, not by a log box
    auto library = std::make_unique<wxDynamicLibrary>();
    // wxDL_NOW resolves all symbols at once, so a missing dependency fails here and not in the
    // middle of a script. wxDL_VERBATIM uses the path as given, without adding a platform suffix.
    if (library->Load(path, wxDL_NOW | wxDL_VERBATIM)) m_library = std::move(library);
  }
  if (m_library) m_valid = BindExports();
  if (!m_valid) {
    std::cout << path.utf8_string() << _(" is not a valid extension").utf8_string() << std::endl;
    m_library.reset();
    // The addresses point into the library just released, so they are cleared with it; Register
    // and Cleanup test them before use.
    m_exports = Exports();
  }
}

JSExtension::~JSExtension() = default;

wxString JSExtension::GetBaseName() const {
  return wxString::FromUTF8(m_baseName);
}

// Valid means that at least one function or object could be named. Each group needs both its count
// and its lookup export; a library may offer just one group.
bool JSExtension::BindExports() {
  wxDynamicLibrary& lib = *m_library;
  m_exports.functionCount = Export<FunctionCount>(lib, "js_ext_function_count");
  m_exports.function = Export<Function>(lib, "js_ext_function");
  m_exports.objectCount = Export<ObjectCount>(lib, "js_ext_object_count");
  m_exports.objectName = Export<ObjectName>(lib, "js_ext_object_name");
  m_exports.objectFunctionCount = Export<ObjectFunctionCount>(lib, "js_ext_object_function_count");
  m_exports.objectFunctionDesc = Export<ObjectFunctionDesc>(lib, "js_ext_object_function_desc");
  m_exports.initObjects = Export<InitObjects>(lib, "js_init_objects");
  m_exports.cleanup = Export<CleanupFunction>(lib, "js_cleanup");
  int offers = 0;
  if (m_exports.functionCount && m_exports.function) {
    m_functionTotal = m_exports.functionCount();
    for (int i = 0; i < m_functionTotal; ++i) {
      char name[kNameSize] = {};
      char description[kNameSize] = {};
      int length = 0;
      // A null function is skipped but still counted in the total. With 3 reported and number 1
      // null, the name list holds 2 entries, so its positions need not be the library's indexes.
      if (!m_exports.function(i, name, description, &length)) continue;
      // Ends the texts even if the library filled the buffers without a terminator.
      name[kNameSize - 1] = description[kNameSize - 1] = '\0';
      m_functionNames.Add(wxString::FromUTF8(name));
      m_functionDescriptions.Add(wxString::FromUTF8(description));
      ++offers;
    }
  }
  if (m_exports.objectCount && m_exports.objectName) {
    m_objectTotal = m_exports.objectCount();
    for (int i = 0; i < m_objectTotal; ++i) {
      char name[kNameSize] = {};
      if (!m_exports.objectName(i, name)) continue;
      name[kNameSize - 1] = '\0';
      m_objectNames.Add(wxString::FromUTF8(name));
      ++offers;
    }
  }
  return offers > 0;
}

wxArrayString JSExtension::GetObjectFunctionDescriptions(int object) const {
  wxArrayString descriptions;
  // The object index is the library's own, checked against the count it reported when it was
  // loaded.
  if (object < 0 || object >= m_objectTotal || !m_exports.objectFunctionCount ||
      !m_exports.objectFunctionDesc)
    return descriptions;
  const int count = m_exports.objectFunctionCount(object);
  for (int i = 0; i < count; ++i) {
    const char* text = m_exports.objectFunctionDesc(object, i);
    // A null description becomes an empty text, so that positions in the list stay equal to the
    // function indexes.
    descriptions.Add(text ? wxString::FromUTF8(text) : wxString());
  }
  return descriptions;
}

// May raise through the interpreter; no C++ object lives across its calls.
void JSExtension::Register(js_State* J) const {
  if (!m_library) return;
  if (m_exports.functionCount && m_exports.function) {
    const int count = m_exports.functionCount();
    if (count > 0) {
      // One global object, named after the library file, holds all its functions: "motion.so"
      // gives motion. A library that reports no functions gets no such object.
      js_newobject(J);
      for (int i = 0; i < count; ++i) {
        char name[kNameSize] = {};
        int length = 0;
        // Here the description is passed as null, while BindExports passes a buffer, so a
        // library's js_ext_function has to accept both.
        js_CFunction function = m_exports.function(i, name, nullptr, &length);
        if (!function) continue;
        name[kNameSize - 1] = '\0';
        const char* kept = StateCopy(J, name);
        // Pushes the function above the object; js_defproperty then attaches it to the object at
        // -2 and pops it, so the stack is level again for the next round.
        js_newcfunction(J, function, kept, length);
        js_defproperty(J, -2, kept, JS_DONTENUM);
      }
      js_defglobal(J, m_baseName.c_str(), JS_DONTENUM);
    }
  }
  if (m_exports.objectCount && m_exports.initObjects) {
    const int count = m_exports.objectCount();
    // The library builds and publishes its objects itself; only the index is handed over.
    for (int i = 0; i < count; ++i) m_exports.initObjects(J, i);
  }
}

void JSExtension::Cleanup() const {
  if (m_exports.cleanup) m_exports.cleanup();
}

void InitJSExtensions() {
  // Drops the extensions without calling their clean-up export, so CleanupJSExtensions has to come
  // first where that is wanted.
  for (auto& slot : g_table) slot.reset();
}

int LoadJSExtension(const wxString& path) {
  if (path.empty()) return -1;
  // Asked before the file is looked for, so a name already loaded returns its slot even when the
  // path leads to another folder or the file is gone.
  const int found = FindJSExtension(path);
  if (found >= 0) return found;
  if (!wxFileExists(path)) return -1;
  auto extension = std::make_unique<JSExtension>(path);
  if (!extension->IsLoaded() || !extension->IsValid()) return -1;
  return AddJSExtension(std::move(extension));
}

int FindJSExtension(const wxString& path) {
  const wxString base = wxFileName(path).GetName();
  // Only the name without folder and suffix counts, and case is ignored: "b/Motion.so" finds a
  // loaded "a/motion.so".
  for (int slot = 0; slot < kJSExtensionSlots; ++slot)
    if (g_table[slot] && g_table[slot]->GetBaseName().IsSameAs(base, false)) return slot;
  return -1;
}

// Takes ownership and uses the lowest free slot. If the table is full, the extension is destroyed
// on return. Duplicates are not looked for here; LoadJSExtension does that first.
int AddJSExtension(std::unique_ptr<JSExtension> extension) {
  for (int slot = 0; slot < kJSExtensionSlots; ++slot)
    if (!g_table[slot]) {
      g_table[slot] = std::move(extension);
      return slot;
    }
  return -1;
}

void RegisterJSExtensions(js_State* J) {
  for (int slot = 0; slot < kJSExtensionSlots; ++slot) {
    const JSExtension* extension = g_table[slot].get();
    if (!extension || !extension->IsLoaded()) continue;
    // One library's failure leaves the others registered.
    const int top = js_gettop(J);
    // An error raised in Register lands here. The stack is cut back to its height before the try,
    // whatever the report leaves on it, so the next library starts level. js_endtry belongs to the
    // normal path only, because a raise has already closed the try.
    if (JS_HOST_TRY(J)) {
      ReportJSUncaught(J, false, true);
      js_pop(J, js_gettop(J) - top);
      continue;
    }
    extension->Register(J);
    js_endtry(J);
  }
}

void CleanupJSExtensions() {
  // The libraries stay loaded and in their slots, so they can be registered again afterwards.
  for (const auto& slot : g_table)
    if (slot) slot->Cleanup();
}

void CloseJSExtensions() {
  InitJSExtensions();
}

int GetJSExtensionCount() {
  int count = 0;
  for (const auto& slot : g_table)
    if (slot) ++count;
  return count;
}

wxString GetJSExtensionFileName(int slot) {
  // An empty result stands for an unknown slot, here and in the list queries below, where it can
  // also mean that the library has nothing to list.
  const JSExtension* e = Slot(slot);
  return e ? e->GetFileName() : wxString();
}

wxArrayString GetJSExtensionFunctionNames(int slot) {
  const JSExtension* e = Slot(slot);
  return e ? e->GetFunctionNames() : wxArrayString();
}

wxArrayString GetJSExtensionFunctionDescriptions(int slot) {
  const JSExtension* e = Slot(slot);
  return e ? e->GetFunctionDescriptions() : wxArrayString();
}

wxArrayString GetJSExtensionObjectNames(int slot) {
  const JSExtension* e = Slot(slot);
  return e ? e->GetObjectNames() : wxArrayString();
}

wxArrayString GetJSExtensionObjectFunctions(int slot, int object) {
  const JSExtension* e = Slot(slot);
  return e ? e->GetObjectFunctionDescriptions(object) : wxArrayString();
}
