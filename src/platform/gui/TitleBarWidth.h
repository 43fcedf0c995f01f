// How wide a window must be for a window manager to show its whole title: the title in the bold
// face title bars use, with room for the window's icon and its buttons beside it. Without that
// room the manager cuts the title short ("Create ...w model").
#pragma once

#include <wx/string.h>

int TitleBarWidth(const wxString& title);
