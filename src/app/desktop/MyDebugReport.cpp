#include "app/desktop/MyDebugReport.h"

#include <wx/config.h>
#include <wx/datetime.h>
#include <wx/debug.h>
#include <wx/ffile.h>
#include <wx/filename.h>
#include <wx/log.h>
#include <wx/process.h>
#include <wx/txtstrm.h>
#include <wx/utils.h>

#include <sys/stat.h>
#include <unistd.h>
#include <wx/stdpaths.h>

#include "app/MyApp.h"
#include "app/dialogs/ShellPrompts.h"
#include "platform/RuntimeFolder.h"

namespace {

wxString ReportAddress() {
  wxConfigBase* config = wxConfigBase::Get(false);
  const wxString server = config ? config->Read("/Update/report_server", wxString()) : wxString();
  return server.empty() ? server : server + "/report/";
}

wxArrayString ReadLines(wxInputStream* in) {
  wxArrayString lines;
  if (!in) return lines;
  wxTextInputStream text(*in);
  while (true) {
    const wxString line = text.ReadLine();
    if (in->Eof() && line.empty()) break;
    lines.Add(line);
  }
  return lines;
}

}  // namespace

wxString CrashReportFolder() {
  const std::string data = wxStandardPaths::Get().GetUserDataDir().utf8_string();
  const std::string folder = data + "/crash-reports";
  mkdir(data.c_str(), 0700);
  mkdir(folder.c_str(), 0700);
  // A folder an earlier version made open to others is closed, when it is the user's own.
  struct stat info;
  if (lstat(folder.c_str(), &info) == 0 && S_ISDIR(info.st_mode) && info.st_uid == geteuid())
    chmod(folder.c_str(), 0700);
  std::string why;
  if (!platform::IsPrivateFolder(folder, &why)) {
    wxLogError(_("Unable to keep the report: %s."), wxString::FromUTF8(why));
    return wxString();
  }
  return wxString::FromUTF8(folder);
}

// The toolkit's upload needs some address: without one, a placeholder that is never used.
MyDebugReport::MyDebugReport()
    : wxDebugReportUpload(ReportAddress().empty() ? wxString("/") : ReportAddress(), "report:file",
                          "action", "curl") {
  const wxString address = ReportAddress();
  if (!address.empty()) {
    m_url = address + "action";
  } else {
    // Kept after the report ends, where only the user can read it.
    m_keptIn = CrashReportFolder();
    if (!m_keptIn.empty()) SetCompressedFileDirectory(m_keptIn);
  }
}

bool MyDebugReport::OnServerReply(const wxArrayString& reply) {
  if (reply.IsEmpty()) {
    wxLogError(_("Didn't receive the expected server reply."));
    return false;
  }
  wxString text = "Server replied:\n";
  for (const wxString& line : reply) text << '\t' << line << '\n';
  wxLogMessage("%s", text);
  return true;
}

// The toolkit's upload, with curl's arguments passed one by one rather than through a command
// line, so that a blank or a quote in the address or the archive's path cannot add options.
bool MyDebugReport::DoProcess() {
  // Without a private folder to keep it in, no archive is made at all.
  if (m_url.empty() && m_keptIn.empty()) return false;
  if (!wxDebugReportCompress::DoProcess()) return false;
  chmod(GetCompressedFileName().utf8_string().c_str(), 0600);
  if (m_url.empty()) {
    wxLogMessage(_("Report generated in \"%s\"."), GetCompressedFileName());
    return true;
  }
  const wxString form = "report:file=@" + GetCompressedFileName();
  const wchar_t* argv[] = {L"curl", L"-F", form.wc_str(), m_url.wc_str(), nullptr};
  wxProcess process;
  process.Redirect();
  const long rc = wxExecute(argv, wxEXEC_SYNC | wxEXEC_NODISABLE, &process);
  const wxArrayString output = ReadLines(process.GetInputStream());
  const wxArrayString errors = ReadLines(process.GetErrorStream());
  if (rc == -1) {
    wxLogError(_("Failed to execute curl, please install it in PATH."));
    return false;
  }
  if (rc != 0) {
    for (const wxString& line : errors) wxLogError("%s", line);
    wxLogError(_("Failed to upload the debug report (error code %d)."), static_cast<int>(rc));
    return false;
  }
  return OnServerReply(output);
}

void MyApp::GenerateReport(wxDebugReport::Context context) {
  MyDebugReport report;
  // The list of loaded libraries is read from /proc/self/maps, whose unusual layouts (the address
  // sanitizer's, for one) trip a toolkit assertion; a report made while the program is failing
  // must not open an assertion box of its own.
  const wxAssertHandler_t assertHandler = wxSetAssertHandler(nullptr);
  report.AddAll(context);
  wxSetAssertHandler(assertHandler);
  const wxString name = "timestamp.my";
  wxFFile stamp(wxFileName(report.GetDirectory(), name).GetFullPath(), "w");
  if (stamp.IsOpened()) {
    stamp.Write(wxDateTime::Now().Format("%Y-%m-%d %H:%M:%S"));
    stamp.Close();
  }
  report.AddFile(name, "timestamp of this report");
  if (!ReportPreviewPrompt()(report)) return;
  if (report.Process() && report.Uploads()) wxLogMessage(_("Report successfully uploaded."));
}
