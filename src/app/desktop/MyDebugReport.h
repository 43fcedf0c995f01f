// The crash report: the toolkit's standard files, a time stamp, compressed into one archive and
// uploaded with curl to the report server ("/Update/report_server" + "/report/"). Without a
// report server the archive is only kept: a report can hold the user's data, so nothing leaves
// the machine unless an address was set.
#pragma once

#include <wx/debugrpt.h>

class MyDebugReport : public wxDebugReportUpload {
 public:
  MyDebugReport();
  // False when no report server is set: processing then only compresses.
  bool Uploads() const { return !m_url.empty(); }

  bool OnServerReply(const wxArrayString& reply) override;

 protected:
  bool DoProcess() override;

 private:
  wxString m_url;  // the upload address with the action, empty when none
};
