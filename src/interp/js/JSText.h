// Texts from the interpreter into the toolkit. The interpreter encodes a character outside the
// basic plane as two separately encoded surrogates (and a zero character as C0 80), which a
// strict UTF-8 decoder refuses as a whole; this one joins the pairs and replaces what cannot
// be read by U+FFFD, so that no text is lost.
#pragma once

#include <wx/string.h>

wxString JSTextToWx(const char* text);
