// The file and folder built-ins of the files set: the file and folder dialogs (modal, without a
// parent, starting in the current folder), the program's well-known folders, the current
// folder, and the tests and listings of files. A cancelled dialog gives an empty result.
#include <wx/dir.h>
#include <wx/dirdlg.h>
#include <wx/filedlg.h>
#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/intl.h>
#include <wx/log.h>
#include <wx/stdpaths.h>

#include "host/BuiltinCall.h"
#include "host/FileBuiltins.h"
#include "host/FolderWalk.h"
#include "host/ScriptHost.h"
#include "platform/Text8.h"
#include "script/StopRequest.h"
#include "script/files/ZeltPaths.h"
#include "script/values/Values.h"

namespace file_builtins {

namespace {

const char* const kAllFiles = "All files (*.*)|*.*";

void SetText(XUserFunction* f, const wxString& text) {
  *builtin::Result<CString>(f, kTypeString) = platform::FromWx(text).c_str();
}

// The call's Array, emptied.
CArray* EmptyArray(XUserFunction* f) {
  auto* a = builtin::Result<CArray>(f, kTypeArray);
  a->clear();
  return a;
}

void Append(CArray* a, const wxString& text) {
  a->add(new CString(platform::FromWx(text).c_str()));
}

// Argument i when it is a String, else the fallback: a missing slot or another type selects it.
wxString OptionalText(XUserFunction* f, int i, const wxString& fallback) {
  const CType* v = f->Args() > i ? f->Arg(i) : nullptr;
  return v && v->type() == kTypeString ? platform::ToWx(builtin::Text(v)) : fallback;
}

// The path of the String argument i, false (reported) when it is no String.
bool PathArg(XUserFunction* f, int i, wxString& path) {
  CType* v = builtin::Arg(f, i, kTypeString);
  if (!v) return false;
  path = platform::ToWx(builtin::Text(v));
  return true;
}

// The dialog's one path, or an empty text when it was cancelled.
wxString ShowFileDialog(const wxString& title, const wxString& wildcard, long style) {
  wxFileDialog dialog(nullptr, title, wxGetCwd(), wxString(), wildcard, style);
  return dialog.ShowModal() == wxID_OK ? dialog.GetPath() : wxString();
}

}  // namespace

int GetFileName(XUserFunction* f) {
  SetText(f, wxString());
  const wxString wildcard = OptionalText(f, 0, kAllFiles);
  const wxString title = OptionalText(f, 1, wxGetTranslation("Choose file"));
  SetText(f, ShowFileDialog(title, wildcard, wxFD_OPEN));
  return 0;
}

int GetNewFileName(XUserFunction* f) {
  SetText(f, wxString());
  const wxString wildcard = OptionalText(f, 0, kAllFiles);
  SetText(f, ShowFileDialog(wxGetTranslation("Choose file"), wildcard,
                            wxFD_SAVE | wxFD_OVERWRITE_PROMPT));
  return 0;
}

int GetFileList(XUserFunction* f) {
  CArray* list = EmptyArray(f);
  const wxString wildcard = OptionalText(f, 0, kAllFiles);
  const wxString title = OptionalText(f, 1, wxGetTranslation("Select files"));
  wxFileDialog dialog(nullptr, title, wxGetCwd(), wxString(), wildcard, wxFD_OPEN | wxFD_MULTIPLE,
                      wxDefaultPosition, wxDefaultSize, "filedlg");
  if (dialog.ShowModal() != wxID_OK) return 0;
  wxArrayString paths;
  dialog.GetPaths(paths);
  for (const wxString& path : paths) Append(list, path);
  return 0;
}

// The chosen folder becomes the current one here rather than through the dialog's own style,
// which only acts when the native dialog itself was accepted.
int GetDirectory(XUserFunction* f) {
  const wxString message = OptionalText(f, 0, wxDirSelectorPromptStr);
  const wxString start = OptionalText(f, 1, wxString());
  wxDirDialog dialog(nullptr, message, start, wxDD_DEFAULT_STYLE | wxDD_CHANGE_DIR);
  wxString chosen;
  if (dialog.ShowModal() == wxID_OK) chosen = dialog.GetPath();
  if (!chosen.empty()) {
    wxLogNull quiet;
    wxSetWorkingDirectory(chosen);
  }
  SetText(f, chosen);
  return 0;
}

// This system has no folder of the operating system's own: its root stands for it.
int GetOsDirectory(XUserFunction* f) {
  SetText(f, "/");
  return 0;
}

int GetCurrentDirectory(XUserFunction* f) {
  SetText(f, wxGetCwd());
  return 0;
}

int GetProgDirectory(XUserFunction* f) {
  wxString folder = GetScriptProgramFolder();
  if (!folder.EndsWith("/")) folder += "/";
  SetText(f, folder);
  return 0;
}

int GetSourceDirectory(XUserFunction* f) {
  SetText(f, GetZeltSourcePath());
  return 0;
}

int GetUserDirectory(XUserFunction* f) {
  SetText(f, wxStandardPaths::Get().GetUserDataDir());
  return 0;
}

int GetTempDirectory(XUserFunction* f) {
  SetText(f, wxFileName::GetTempDir());
  return 0;
}

int SetCurrentDirectory(XUserFunction* f) {
  builtin::ProcedureResult(f);
  wxString path;
  if (!PathArg(f, 0, path)) return 1;
  wxLogNull quiet;
  wxSetWorkingDirectory(path);
  return 0;
}

int FileExists(XUserFunction* f) {
  wxString path;
  if (!PathArg(f, 0, path)) return 1;
  *builtin::Result<CBool>(f, kTypeBool) = wxFileName::FileExists(path) ? 1 : 0;
  return 0;
}

// Symbolic links are not followed, so a link that leads back up cannot make the listing endless.
int GetDirectoryList(XUserFunction* f) {
  wxString folder, pattern;
  if (!PathArg(f, 0, folder) || !PathArg(f, 1, pattern)) return 1;
  CArray* list = EmptyArray(f);
  const CType* deep = f->Args() > 2 ? f->Arg(2) : nullptr;
  const bool recursive = deep && deep->type() == kTypeBool && deep->value() != 0;
  const int flags = wxDIR_FILES | wxDIR_NO_FOLLOW | (recursive ? wxDIR_DIRS : 0);
  wxLogNull quiet;
  if (!wxDir::Exists(folder)) return 0;
  wxArrayString files;
  if (!WalkFolderFiles(folder, pattern, flags, files, [] { return StopRequested(); }))
    return HostFunctionStopped() ? 1 : 0;
  for (const wxString& file : files) Append(list, file);
  return 0;
}

}  // namespace file_builtins
