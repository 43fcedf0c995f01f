// Vd's file, folder and timing services: dialogs, folder walks, temporary files, and a sleep
// that the Stop button can end.
#include <wx/dir.h>
#include <wx/dirdlg.h>
#include <wx/filedlg.h>
#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/intl.h>
#include <wx/log.h>
#include <wx/stdpaths.h>
#include <wx/time.h>
#include <wx/utils.h>

#include <algorithm>

#include "host/FolderWalk.h"
#include "interp/js/JSData.h"
#include "interp/js/JSDataMethods.h"
#include "interp/js/JSGuard.h"

// The static is returned by reference, so assigning to the result replaces the dialog for all
// later calls until it is assigned again.
JSPathQuestion& JSDirectoryPrompt() {
  static JSPathQuestion prompt = [](const JSFileQuestion& question) {
    wxArrayString chosen;
    // wxDD_CHANGE_DIR makes the chosen folder the working directory as well, so a later
    // GetCurrentDirectory reports it and AskFile starts there by default.
    wxDirDialog dialog(nullptr, question.message, question.folder,
                       wxDD_DEFAULT_STYLE | wxDD_CHANGE_DIR);
    if (dialog.ShowModal() == wxID_OK) chosen.Add(dialog.GetPath());
    return chosen;
  };
  return prompt;
}

JSPathQuestion& JSFilePrompt() {
  static JSPathQuestion prompt = [](const JSFileQuestion& question) {
    wxArrayString chosen;
    wxFileDialog dialog(nullptr, question.message, question.folder, wxEmptyString,
                        question.filter,
                        wxFD_DEFAULT_STYLE | wxFD_OPEN | (question.several ? wxFD_MULTIPLE : 0),
                        wxDefaultPosition, wxDefaultSize,
                        question.several ? "filedlg" : wxFileDialogNameStr);
    if (dialog.ShowModal() != wxID_OK) return chosen;
    // wxWidgets wants GetPaths for a dialog with wxFD_MULTIPLE and GetPath for one without, so the
    // call must follow the style set above.
    if (question.several)
      dialog.GetPaths(chosen);
    else
      chosen.Add(dialog.GetPath());
    return chosen;
  };
  return prompt;
}

namespace jsdata {
namespace {

// Argument k's text, null when it is undefined. The texts of all arguments are taken before any
// object with a destructor exists: a text conversion may raise.
const char* TextOrNull(js_State* J, int k) { return js_isundefined(J, k) ? nullptr : Text(J, k); }

// Only a null text, from an undefined argument, takes the fallback. An empty string given by the
// script is kept as it is.
wxString Or(const char* text, const wxString& fallback) {
  return text ? wxString::FromUTF8(text) : fallback;
}

void PushPaths(js_State* J, const wxArrayString& paths) {
  // No paths give undefined, not an empty array, so a script must test the result before it reads
  // a length.
  if (paths.empty()) {
    js_pushundefined(J);
    return;
  }
  js_newarray(J);
  for (size_t i = 0; i < paths.size(); ++i) {
    // The UTF-8 buffer is a temporary that lasts until the end of this statement, which is enough
    // because js_pushstring copies the text.
    js_pushstring(J, paths[i].utf8_str().data());
    js_setindex(J, -2, int(i));
  }
}

void AskFile(js_State* J, bool several) {
  const char* filter = TextOrNull(J, 1);
  const char* title = TextOrNull(J, 2);
  const char* folder = TextOrNull(J, 3);
  JSFileQuestion question;
  question.filter = Or(filter, "All files (*.*)|*.*");
  question.message = Or(title, several ? _("Choose files") : _("Choose file"));
  question.folder = Or(folder, wxGetCwd());
  question.several = several;
  // Goes through the replaceable prompt, so a test's answer takes the same path as a real dialog.
  // An empty answer means cancelled and ends as undefined in both branches.
  const wxArrayString chosen = JSFilePrompt()(question);
  if (several)
    PushPaths(J, chosen);
  else
    PushWxText(J, chosen.empty() ? wxString() : chosen[0]);
}

}  // namespace

void GetDirectory(js_State* J) {
  const char* message = TextOrNull(J, 1);
  const char* folder = TextOrNull(J, 2);
  JSFileQuestion question;
  question.message = Or(message, "Select a directory");
  question.folder = Or(folder, wxEmptyString);
  const wxArrayString chosen = JSDirectoryPrompt()(question);
  // Only the first path counts; a cancelled dialog gives an empty text, which PushWxText turns
  // into undefined.
  PushWxText(J, chosen.empty() ? wxString() : chosen[0]);
}

void GetFileName(js_State* J) { AskFile(J, false); }
void GetFileList(js_State* J) { AskFile(J, true); }

// False, with nothing pushed, when Stop ended the walk.
bool PushDirList(js_State* J) {
  const char* patternText = Text(J, 1);
  const char* folderText = Text(J, 2);
  const bool recursive = js_toboolean(J, 3);
  const wxString pattern = wxString::FromUTF8(patternText);
  const wxString folder = wxString::FromUTF8(folderText);
  wxArrayString files;
  // A folder that does not exist skips the walk and gives undefined, just like a walk without
  // matches. The callback lets the walk notice Stop while it is still running.
  if (wxDirExists(folder) &&
      !WalkFolderFiles(folder, pattern, wxDIR_FILES | (recursive ? wxDIR_DIRS : 0), files,
                       [J] { return JSStopPending(J); }))
    return false;
  PushPaths(J, files);
  return true;
}

void GetDirList(js_State* J) {
  // The raise waits until PushDirList has returned, because it jumps out without running
  // destructors and the strings and file list there would leak.
  if (!PushDirList(J)) JSCheckPoint(J);  // raises "Script stopped by the user"
}

void GetTmpDirectory(js_State* J) { PushWxText(J, wxFileName::GetTempDir()); }

void GetTmpFileName(js_State* J) {
  wxLogNull quiet;
  // The file is created, not just named, and it is left to the script to remove it. The closing
  // "/" matters: without it the last folder of the path would be taken as the start of the file
  // name. A failure gives an empty name and so undefined.
  PushWxText(J, wxFileName::CreateTempFileName(wxFileName::GetTempDir() + "/"));
}

void SetCurrentDirectory(js_State* J) {
  wxLogNull quiet;
  js_pushboolean(J, wxSetWorkingDirectory(wxString::FromUTF8(Text(J, 1))));
}

void GetCurrentDirectory(js_State* J) { PushWxText(J, wxGetCwd()); }
// The application's own data folder for this user, not the home directory.
void GetUserDirectory(js_State* J) { PushWxText(J, wxStandardPaths::Get().GetUserDataDir()); }
void FileExists(js_State* J) { js_pushboolean(J, wxFileExists(wxString::FromUTF8(Text(J, 1)))); }
void DirExists(js_State* J) { js_pushboolean(J, wxDirExists(wxString::FromUTF8(Text(J, 1)))); }

void MakeDirectory(js_State* J) {
  wxLogNull quiet;
  // Only the last folder of the path is made; its parent must exist. On Unix the mode 0777 is
  // narrowed by the process's umask.
  js_pushboolean(J, wxMkdir(wxString::FromUTF8(Text(J, 1)), 0777));
}

void RemoveDirectory(js_State* J) {
  const wxString path = wxString::FromUTF8(Text(J, 1));
  wxLogNull quiet;
  // The check makes a missing path or a plain file return false without trying. wxRmdir removes
  // only empty folders, so one with contents also gives false.
  js_pushboolean(J, wxDirExists(path) && wxRmdir(path));
}

void RemoveFile(js_State* J) {
  const wxString path = wxString::FromUTF8(Text(J, 1));
  wxLogNull quiet;
  // Folders fail the first test, so this cannot remove one.
  js_pushboolean(J, wxFileExists(path) && wxRemoveFile(path));
}

// Milliseconds by the local clock, fit for differences between two calls. The count is far below
// 2^53, so the double holds it exactly.
void GetTickCount(js_State* J) { js_pushnumber(J, double(wxGetLocalTimeMillis().GetValue())); }

// In slices of at most 100 ms with a check point between them, so that Stop ends a long sleep.
void MilliSleep(js_State* J) {
  // A sleep of 250 runs as 100, 100 and 50, with a check point after each of the first two. Zero
  // or a negative time returns at once.
  long left = Int(J, 1);
  while (left > 0) {
    const long slice = std::min(left, 100L);
    wxMilliSleep(slice);
    left -= slice;
    if (left > 0) JSCheckPoint(J);
  }
  js_pushundefined(J);
}

}  // namespace jsdata
