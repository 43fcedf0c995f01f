// A label shortened to a width: the longest start (or end) of it with an ellipsis that fits,
// keeping at least three letters, or nothing. Text widths come from the caller (a device context's
// measure), so that it works apart from any window.
#pragma once

#include <wx/string.h>

#include <functional>

// The longest start of text, with "…", at most room wide; empty when not even three letters fit
// (or the text has no more than three).
wxString ShortenedText(const wxString& text, int room,
                       const std::function<int(const wxString&)>& width);

// The longest end of text after "…", at most room wide, for a name whose end tells it apart
// (a curve's marker and component after its trial's name); empty as above.
wxString ShortenedTextEnd(const wxString& text, int room,
                          const std::function<int(const wxString&)>& width);
