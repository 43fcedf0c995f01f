// The values the user picks from plots: one list of text lines for the whole program, shared by
// every plot page and kept for the program run. Each line holds tab-separated fields (a name, a
// time and one or two values per pick) and may be empty; the plot pages append lines and extend
// the last one, the frame's values panel shows, removes, clears and saves them. GUI thread only.
#pragma once
#include <wx/arrstr.h>

// The one list (made on first use).
wxArrayString& SelectedValues();
