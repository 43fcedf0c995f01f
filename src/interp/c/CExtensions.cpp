/*
 * Keeps the table of loaded extension libraries and turns it into the headers and symbols of one
 * run. Loading looks for the library's name in the table, opens the file, binds its four exports
 * and puts the record in the first empty slot, which then owns it. For a run, Prepare writes the
 * host's own header and those of the extensions into a fresh temporary folder and gathers their
 * functions by name. It must come before Setup, which calls the functions that Prepare collected.
 */
#include "interp/c/CExtensions.h"

#include <stdlib.h>
#include <wx/filename.h>
#include <wx/intl.h>
#include <wx/log.h>

#include <array>
#include <cstring>
#include <fstream>

#include "interp/c/CConsole.h"
#include "interp/c/CEngine.h"

namespace {

std::array<std::unique_ptr<CExtension>, kCExtensionSlots>& Slots() {
  static std::array<std::unique_ptr<CExtension>, kCExtensionSlots> slots;
  return slots;
}

wxString NamePart(const std::string& path) { return wxFileName(wxString::FromUTF8(path)).GetName(); }

// A header name becomes a file in the run's folder: only a plain file name may, never a path.
bool PlainFileName(const char* name) {
  if (!name || !*name || std::strchr(name, '/') || std::strchr(name, '\\')) return false;
  return std::strcmp(name, ".") != 0 && std::strcmp(name, "..") != 0;
}

// The header's text: the definitions, then the prototypes, read once per run.
std::string HeaderText(const char* definitions, const CHeaderRow* rows, size_t count) {
  std::string text = "#pragma once\n";
  if (definitions) text += std::string(definitions) + "\n";
  // The host's table is ended by count, an extension's by its null prototype, since Prepare passes
  // SIZE_MAX for it.
  for (size_t i = 0; i < count && rows[i].prototype; ++i) text += std::string(rows[i].prototype) + "\n";
  return text;
}

bool WriteFile(const std::string& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << text;
  // Flushing before the test brings out errors, such as a full disk, that buffered output would
  // not show yet.
  return bool(out.flush());
}

}  // namespace

CExtension::CExtension(const std::string& path) : m_fileName(path) {
  wxLogNull quiet;  // a failed load is reported on the console instead
  // wxDL_NOW resolves the library's symbols at once, so a missing one fails the load here and not
  // in the middle of a run.
  m_module.Load(wxString::FromUTF8(path), wxDL_NOW | wxDL_QUIET);
  if (m_module.IsLoaded()) m_valid = BindExports();
}

bool CExtension::BindExports() {
  if (!m_module.IsLoaded()) return false;
  wxLogNull quiet;
  GetHeaderFileName = reinterpret_cast<HeaderNameFunction>(m_module.GetSymbol("GetHeaderFileName"));
  GetFunctionList = reinterpret_cast<FunctionListFunction>(m_module.GetSymbol("GetFunctionList"));
  GetDefinitions = reinterpret_cast<DefinitionsFunction>(m_module.GetSymbol("GetDefinitions"));
  SetupFunc = reinterpret_cast<SetupFunction>(m_module.GetSymbol("SetupFunc"));
  return GetHeaderFileName && GetFunctionList && GetDefinitions && SetupFunc;
}

void InitCExtensions() {
  // release drops the pointer without running the destructor, so the libraries stay mapped and
  // their function pointers stay usable.
  for (auto& slot : Slots()) (void)slot.release();  // emptied, nothing unloaded
}

int FindCExtension(const char* path) {
  if (!path) return -1;
  const wxString name = NamePart(path);
  for (int i = 0; i < kCExtensionSlots; ++i) {
    const auto& slot = Slots()[size_t(i)];
    // With "/a/Gait.so" in slot 0, a search for "/b/gait.so" gives 0: folder and extension are
    // dropped and case is ignored.
    if (slot && NamePart(slot->FileName()).IsSameAs(name, false)) return i;
  }
  return -1;
}

int AddCExtension(CExtension* extension) {
  // Ownership is taken before the search, so a full table deletes the extension on return and the
  // caller must not touch it after -1.
  std::unique_ptr<CExtension> owned(extension);
  if (!owned) return -1;
  for (int i = 0; i < kCExtensionSlots; ++i) {
    auto& slot = Slots()[size_t(i)];
    if (!slot) {
      slot = std::move(owned);
      return i;
    }
  }
  return -1;
}

int LoadCExtension(const char* path) {
  if (!path || !*path) return -1;
  // The table is asked before the disk: a library already loaded under this name is found even if
  // path names no file.
  const int known = FindCExtension(path);
  if (known >= 0) return known;
  if (!wxFileName::FileExists(wxString::FromUTF8(path))) return -1;
  auto extension = std::make_unique<CExtension>(path);
  if (!extension->IsLoaded() || !extension->IsValid()) {
    const std::string line = std::string(path) + _(" is not a valid extension\n").utf8_str().data();
    PutConsoleBytes(line.data(), line.size());
    return -1;  // unloaded with the record
  }
  return AddCExtension(extension.release());
}

int GetCExtensionCount() {
  int count = 0;
  for (const auto& slot : Slots()) count += slot ? 1 : 0;
  return count;
}

std::string GetCExtensionFileName(int slot) {
  if (slot < 0 || slot >= kCExtensionSlots || !Slots()[size_t(slot)]) return {};
  return Slots()[size_t(slot)]->FileName();
}

void CloseCExtensions() {
  for (auto& slot : Slots()) slot.reset();
}

CRunHeaders::~CRunHeaders() {
  // The name is empty until mkdtemp has succeeded, so an object that made no folder removes
  // nothing.
  if (!m_folder.empty()) wxFileName::Rmdir(wxString::FromUTF8(m_folder), wxPATH_RMDIR_RECURSIVE);
}

bool CRunHeaders::Prepare(CEngineSetup& setup, std::string* message) {
  std::string pattern = wxFileName::GetTempDir().utf8_str().data();
  pattern += "/varodyn-c-XXXXXX";
  // mkdtemp replaces the six X in place and creates the folder for this user alone, so pattern
  // holds the real name afterwards.
  if (!mkdtemp(pattern.data())) {
    if (message) *message = "cannot make the folder of the run's headers in " + pattern + "\n";
    return false;
  }
  // Stored before the first file is written, so the destructor also clears the folder of a run
  // whose headers failed.
  m_folder = pattern;

  const std::vector<CHeaderRow>& api = CHostApiRows();
  bool written = WriteFile(m_folder + "/" + kCHostApiHeader, HeaderText(nullptr, api.data(), api.size()));
  for (const CHeaderRow& row : api) m_functions[CPrototypeName(row.prototype)] = row.function;

  for (const auto& slot : Slots()) {
    if (!slot || !slot->IsLoaded() || !slot->IsValid()) continue;
    const char* header = slot->GetHeaderFileName();
    const char* definitions = slot->GetDefinitions();
    const CHeaderRow* rows = slot->GetFunctionList();
    if (!header || !rows) continue;
    if (!PlainFileName(header)) {
      const std::string line = slot->FileName() + ": the header name \"" + header + "\" is not a plain file name\n";
      PutConsoleBytes(line.data(), line.size());
      continue;
    }
    // WriteFile stands left of && so that this header is still written after an earlier one
    // failed; one failure keeps written false.
    written = WriteFile(m_folder + "/" + header, HeaderText(definitions, rows, SIZE_MAX)) && written;
    for (size_t i = 0; rows[i].prototype; ++i) {
      const std::string name = CPrototypeName(rows[i].prototype);
      // Assignment lets a later slot replace a function of the same name from a lower slot or the
      // host's API.
      if (!name.empty() && rows[i].function) m_functions[name] = rows[i].function;
    }
    m_setups.push_back(slot->SetupFunc);
  }
  if (!written) {
    if (message) *message = "cannot write the run's headers in " + m_folder + "\n";
    return false;
  }

  setup.includeFolders.insert(setup.includeFolders.begin(), m_folder);
  for (const auto& [name, function] : m_functions) {
    bool taken = false;  // the host's own functions (printf, exit) keep their names
    for (const CHostSymbol& s : setup.symbols) taken = taken || name == s.name;
    // The symbol borrows its name from the map's key, so this object must live as long as the
    // setup's symbols are in use.
    if (!taken) setup.symbols.push_back({name.c_str(), function});
  }
  return true;
}

void CRunHeaders::Setup(void* host) const {
  // Runs in slot order, as Prepare collected them.
  for (CExtension::SetupFunction setup : m_setups) setup(host);
}
