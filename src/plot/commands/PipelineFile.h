// Pipeline files (.pip): the entry count N on the first line, then one entry per line, each line
// ending in a line feed. Text is UTF-8; a carriage return before the line feed is not part of
// the line, so files written with CRLF line ends read the same.
#pragma once

#include <wx/arrstr.h>
#include <wx/string.h>

// The longest entry kept: a longer line keeps its first kPipelineEntryLength bytes (cut at a
// character boundary) and the next line is the next entry.
constexpr int kPipelineEntryLength = 255;

// Writes the entries (replacing the file only once the whole file is written). False, with the
// file as it was, when it cannot be written.
bool WritePipelineFile(const wxString& path, const wxArrayString& entries);

// Reads the entries of a pipeline file into entries (emptied first). A count that is not a
// number, or not above 0, gives no entry; reading stops at the end of the file, whatever the
// count promised. False, entries untouched, when the file cannot be opened or read.
bool ReadPipelineFile(const wxString& path, wxArrayString& entries);
