// The toolkit's single-choice box with a list tall enough to show every entry (up to a dozen;
// longer lists scroll): the toolkit sizes the list from the font alone, which leaves the last
// of a few entries half hidden under themes with taller rows.
#pragma once

#include <wx/arrstr.h>
#include <wx/string.h>

// The chosen index, or -1 when the box is cancelled. No parent; centred on the screen.
int AskSingleChoice(const wxString& message, const wxString& caption, const wxArrayString& choices,
                    int initialSelection);
