// The one conversion pair between the 8-bit texts kept inside the data and the engine (C3D
// labels, script strings) and wxString at the window boundary. Bytes that are valid UTF-8 are
// read as UTF-8; anything else is taken byte for byte as Latin-1, so a label written by an old
// Windows program never turns into an empty string.
#pragma once
#include <string>

#include <wx/string.h>

namespace platform {

wxString ToWx(const char* text);
wxString ToWx(const std::string& text);
// UTF-8 bytes of a wxString.
std::string FromWx(const wxString& text);
bool IsValidUtf8(const char* text, size_t length);
// At most max bytes of text, never ending inside a UTF-8 sequence (at most three continuation
// bytes are given back, so a Latin-1 text is cut near max as well).
std::string CutUtf8(std::string text, size_t max);

}  // namespace platform
