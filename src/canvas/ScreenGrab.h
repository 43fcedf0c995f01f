// The pixels the screen shows in a rectangle, read from the display server when asked.
#pragma once

#include <wx/gdicmn.h>
#include <wx/image.h>

// An image of rect's size (screen coordinates) holding what the screen shows there now, black
// where the rectangle leaves the screen. On X11 it reads the root window directly: a screen
// device context of the toolkit keeps a shared-memory copy of its first read and gives that copy
// back to every later read of the process, so a second grab would show the screen as it was at
// the first. Elsewhere it falls back to the screen device context.
wxImage GrabScreen(const wxRect& rect);
