// C scripts made of several files: the frame's project list handed to the C interpreter with the
// script, and the project file (".cmk") that a clean run leaves beside the script and that
// opening the script reads back.
#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/log.h>

#include <climits>
#include <iostream>
#include <string>
#include <vector>

#include "app/frame/MyFrame.h"
#include "interp/c/CPlatform.h"
#include "interp/c/CRunner.h"
#include "platform/SafeFile.h"
#include "platform/Text8.h"

namespace {

// The project file of a script: its path with the extension replaced by ".cmk".
wxString ProjectFileOf(const wxString& path) {
  wxFileName name(path);
  name.SetExt("cmk");
  return name.GetFullPath();
}

std::vector<std::string> Strings8(const wxArrayString& list) {
  std::vector<std::string> out;
  out.reserve(list.size());
  for (const wxString& item : list) out.push_back(platform::FromWx(item));
  return out;
}

// The setting is in KiB; a value whose byte count does not fit the interpreter's int is taken
// as the largest that does (the interpreter raises small ones to its minimum).
int StackBytes(int kib) {
  const long long bytes = static_cast<long long>(kib) * 1024;
  return bytes > INT_MAX ? INT_MAX : static_cast<int>(bytes);
}

}  // namespace

int MyFrame::RunCScript(const wxString& path, int run) {
  const wxString folder = wxGetCwd();  // a script may change it
  SetCLibPaths(Strings8(m_cLibraryDirs));
  SetCIncludePaths(Strings8(m_cIncludeDirs));
  const int stack = StackBytes(m_cStackSize);
  const std::string script = platform::FromWx(path);

  int r = 0;
  if (m_cProject.empty() || run == 0) {
    r = PicocRunFile(script.c_str(), stack, run);
  } else {
    // Names are compared exactly: on this system two names that differ by case are two files.
    std::vector<std::string> files = Strings8(m_cProject);
    if (m_cProject.Index(path, true) == wxNOT_FOUND) files.push_back(script);
    std::vector<const char*> names;
    for (const std::string& file : files) names.push_back(file.c_str());
    r = PicocRunFiles(names.data(), static_cast<int>(names.size()), stack, run);
    if (r == 0) SaveCProject(path);
  }
  if (!folder.empty()) wxSetWorkingDirectory(folder);
  return r;
}

bool MyFrame::SaveCProject(const wxString& path) {
  if (m_cProject.empty()) return false;
  std::string text;
  for (const wxString& file : m_cProject) text += platform::FromWx(file) + "\r\n";
  // Written whole or not at all: a failed write keeps the previous project file, and says why
  // although the run that wrote it logs nothing of its own.
  std::string error;
  if (platform::WriteWholeFile(platform::FromWx(ProjectFileOf(path)), text, &error)) return true;
  const bool logging = wxLog::EnableLogging(true);
  wxLogError("%s", wxString::FromUTF8(error));
  wxLog::EnableLogging(logging);
  return false;
}

bool MyFrame::LoadCProject(const wxString& path, bool refreshTree) {
  const wxString project = ProjectFileOf(path);
  std::string text;
  if (!wxFileName::FileExists(project) || !platform::ReadWholeFile(platform::FromWx(project), text))
    return false;
  if (text.compare(0, 3, "\xEF\xBB\xBF") == 0) text.erase(0, 3);

  wxArrayString kept;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(start, end - start);
    start = end + 1;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    const wxString file = platform::ToWx(line);
    std::cout << (" > " + file).utf8_string() << '\n';
    if (!file.empty() && wxFileName::FileExists(file) && kept.Index(file, true) == wxNOT_FOUND)
      kept.Add(file);
  }
  std::cout.flush();
  if (kept.empty()) return false;
  m_cProject = kept;
  if (refreshTree) FillCLibraryTree();
  return true;
}
