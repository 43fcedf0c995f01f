// The main frame's first show. Where a window manager gives the frames' extents, wx defers the
// first show until it knows them and meanwhile marks the toolkit window 2 pixels wide (so that
// realising it lays nothing out); the toolkit then lays the window out once at that width, and
// the menu bar, which needs some 470 pixels, makes it say on the terminal that the window's box
// is asked to share out less room than its children need. Given the frame's own size first, that
// first layout is made for a window as large as it will be.
#pragma once

class wxTopLevelWindow;

// Shows the window, its toolkit window laid out at its size from the start.
void ShowAtItsSize(wxTopLevelWindow* window);
