// The hand-over client of a later launch: one connection to the running window's socket, one
// message with the file's path (HandOverMessage.h), one byte of answer, and the confirmation
// that makes a file taken.
#pragma once

#include <wx/string.h>

#include <string>

// Sends path (its bytes as given, normally UTF-8; empty: only bring the window forward) to the
// server listening on socketPath. True exactly when the window will open it; false when it will
// not: nothing listens, a modal dialog is open there, no answer came within a few seconds (a
// window that answers later opens nothing), or the path is longer than a hand-over carries.
// Logs nothing.
bool HandOverFile(const wxString& socketPath, const std::string& path);
