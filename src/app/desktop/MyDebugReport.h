// The crash report: the toolkit's standard files, a time stamp, compressed into one archive and
// uploaded with curl to the report server ("/Update/report_server" + "/report/"). Without a
// report server the archive is only kept: a report can hold the user's data, so nothing leaves
// the machine unless an address was set, and the archive is kept in a folder of the user's
// (CrashReportFolder), readable by the user only.
#pragma once

#include <wx/debugrpt.h>

// "crash-reports" in the program's data folder, made when missing and closed to other users
// (0700); empty, with the reason logged, when it is not a private folder of this user.
wxString CrashReportFolder();

class MyDebugReport : public wxDebugReportUpload {
 public:
  MyDebugReport();
  // False when no report server is set: processing then only compresses.
  bool Uploads() const { return !m_url.empty(); }

  bool OnServerReply(const wxArrayString& reply) override;

 protected:
  bool DoProcess() override;

 private:
  wxString m_url;     // the upload address with the action, empty when none
  wxString m_keptIn;  // where the archive is kept without upload; empty: nowhere private
};
