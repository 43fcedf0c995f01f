// Running a whole user-function file over a trial, as the program's "Run User Function"
// command does once it has found its canvas and trial, checked that the file exists and, for a
// computing run, recorded its one undo point.
#pragma once
#include <wx/string.h>

#include "app/userfunc/UserFunctionSink.h"

class TDataFile;

// Runs every line of the text file at path (UTF-8 or a byte-order-marked Unicode encoding; CR,
// LF or CRLF line ends) over frames first .. last of trial. A failing line is logged as an
// error ("Error %d : %s - line : <%s>") and skipped. Unless checkOnly, the trial is marked
// modified through sink when at least one line succeeded; with report, "No error" is logged
// when none failed. A file that cannot be read is logged and changes nothing. True when the
// file was read and no line failed.
bool RunUserFunctionFile(TDataFile* trial, int first, int last, const wxString& path,
                         bool checkOnly, bool report, CUserFunctionSink& sink);
