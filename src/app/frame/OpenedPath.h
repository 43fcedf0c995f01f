// The path under which an opened file is shown and kept (page, status bar, recent files).
#pragma once

#include <wx/string.h>

// requested made absolute against the working folder, with its "." and ".." parts taken out
// where the shorter path names the same file. Where it would not (a ".." after a symbolic link
// to a folder climbs out of the link's target, not back to the folder the text names), or where
// the file does not exist, the absolute path keeps its parts as given: the text never chooses
// another file than the one asked for.
wxString OpenedPath(const wxString& requested);
