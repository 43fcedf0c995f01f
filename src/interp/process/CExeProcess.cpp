#include "interp/process/CExeProcess.h"

#include <wx/cmdline.h>
#include <wx/filename.h>
#include <wx/stream.h>
#include <wx/tokenzr.h>
#include <wx/utils.h>

#include <iostream>
#include <string>
#include <vector>

#include "host/ProcessHost.h"
#include "platform/PathVariable.h"
#include "platform/Text8.h"

CExeProcess::CExeProcess(ProcessHost* host, wxTextCtrl* console, const wxString& executable,
                         const wxString& arguments)
    : MyPipedProcess(host, console, 3) {
  if (!executable.empty()) m_startable = ResolveCommand(executable, arguments);
}

bool CExeProcess::LookupAppPath(const wxString& executable) {
  wxString path;
  if (!wxGetEnv("PATH", &path)) return false;
  wxStringTokenizer folders(path, ":");
  while (folders.HasMoreTokens()) {
    const wxString folder = folders.GetNextToken();
    if (!folder.empty() && wxFileName::IsFileExecutable(folder + "/" + executable)) {
      m_folder = folder;
      return true;
    }
  }
  return false;
}

bool CExeProcess::ResolveCommand(const wxString& executable, const wxString& arguments) {
  if (executable.empty()) return false;
  m_folder = wxFileName(executable).GetPath(wxPATH_GET_VOLUME);
  if (m_folder.empty()) {
    // A launch of a program that is not there still gives a process id here: look it up first.
    if (!LookupAppPath(executable)) return false;
    m_name = m_folder + "/" + executable;
  } else {
    if (!wxFileName::IsFileExecutable(executable)) return false;
    m_name = executable;
    platform::AppendToPathVariable(m_folder);
  }
  m_arguments = arguments;
  m_commandLine = arguments.empty() ? m_name : m_name + " " + arguments;
  return true;
}

bool CExeProcess::Start() {
  if (!m_startable || m_childAlive) return m_running;
  // The program by its resolved path, and the arguments split as a shell would split them,
  // without a shell: nothing in them is run as a command.
  std::vector<std::string> words{platform::FromWx(m_name)};
  for (const wxString& word :
       wxCmdLineParser::ConvertStringToArgs(m_arguments, wxCMD_LINE_SPLIT_UNIX))
    words.push_back(platform::FromWx(word));
  std::vector<const char*> argv;
  for (const std::string& word : words) argv.push_back(word.c_str());
  argv.push_back(nullptr);
  // The toolkit tells the end of a child that ends at once from inside wxExecute when it
  // finds it already gone: the child counts as alive from before the call, so that such an
  // end is kept, not overwritten as a child still running that will never be heard of again.
  m_childAlive = true;
  m_processId = wxExecute(argv.data(), wxEXEC_ASYNC, this);
  if (m_processId <= 0) {
    m_childAlive = false;
    m_startable = false;
    return m_running;
  }
  const bool ended = !m_childAlive;
  m_startable = ended || wxProcess::Exists(int(m_processId));
  if (!m_startable || !m_host) return m_running;
  m_host->AddProcess(this);
  m_running = true;
  // Already ended: what it wrote is read and its end announced now, as its notice would have.
  if (ended) Stop();
  return true;
}

bool CExeProcess::SendLine(const wxString& text) {
  if (text.empty() || !m_running) return m_running;
  m_lastLine = text;
  // A child that has just ended leaves a closed pipe: the toolkit ignores SIGPIPE, so the write
  // only fails.
  if (wxOutputStream* input = GetOutputStream()) {
    const std::string bytes = platform::FromWx(text) + "\n";
    input->Write(bytes.data(), bytes.size());
  }
  return m_running;
}

void CExeProcess::Stop() {
  if (!m_running || m_processId < 0) return;
  Drain();
  if (m_host) m_host->RemoveProcess(this);
  m_running = false;
  Announce();
}

void CExeProcess::OnTerminate(int /*pid*/, int /*status*/) {
  m_childAlive = false;
  Stop();
  if (m_released) delete this;
}

void CExeProcess::Release() {
  m_released = true;
  if (!m_childAlive) delete this;
}

void CExeProcess::AddLine(const wxString& text, bool isError) {
  if (m_console)
    MyPipedProcess::AddLine(text, isError);
  else
    std::cout << platform::FromWx(text) << std::endl;
}
