// The 8-bit character sets of the bitmap font: Windows-1252 for text faces and the symbol
// encoding for the symbol face. Codes without a character give 0.
#pragma once

#include <string>

class wxString;

unsigned Windows1252ToUnicode(int code);
unsigned SymbolToUnicode(int code);

// The Windows-1252 bytes of text; characters outside the set become '?'.
std::string ToWindows1252(const wxString& text);
