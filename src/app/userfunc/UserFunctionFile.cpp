/*
 * Feeds the lines in file order to one calculator, so a line can read what earlier ones stored,
 * and counts failures for the result.
 */
#include "app/userfunc/UserFunctionFile.h"

#include <wx/log.h>
#include <wx/textfile.h>
#include <wx/translation.h>

#include "app/userfunc/UserFunctionCalc.h"
#include "platform/Text8.h"

bool RunUserFunctionFile(TDataFile* trial, int first, int last, const wxString& path,
                         bool checkOnly, bool report, CUserFunctionSink& sink) {
  // Missing names are created in a checking run too.
  CUserFunctionCalc calc(trial, first, true, sink);
  wxTextFile file;
  bool opened = false;
  {
    // Confined to this block, or it would swallow the message below.
    wxLogNull quiet;  // the reason is ours to give
    opened = file.Open(path);
  }
  if (!opened) {
    wxLogMessage(_("Unable to open User Function File"));
    return false;
  }
  int lines = 0;
  int failures = 0;
  for (size_t i = 0; i < file.GetLineCount(); ++i) {
    const wxString& line = file.GetLine(i);
    ++lines;
    if (calc.EvaluateLine(platform::FromWx(line).c_str(), first, last, checkOnly)) continue;
    ++failures;
    // Read now, since the next line resets the code.
    const int code = calc.GetError(nullptr);
    wxLogError(_("Error %d : %s - line : <%s>"), code, UserFunctionErrorText(code), line);
  }
  file.Close();
  // Comments and empty lines count as successes; a file without lines gives 0 < 0 and marks
  // nothing.
  if (!checkOnly && failures < lines) sink.SetModified();
  if (failures == 0 && report) wxLogMessage(_("No error"));
  return failures == 0;
}
