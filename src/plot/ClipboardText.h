// Text for the system clipboard, as the plot measurements and the table export leave it.
#pragma once
#include <wx/string.h>

// Replaces the clipboard's content with text. False, and the clipboard left alone, when it
// cannot be opened (also when it is open already, which a second Open would only assert).
bool PutTextOnClipboard(const wxString& text);
