// Every modal dialog kept within the client area of its display once it is shown. Without a
// window manager nothing places a dialog: the toolkit's file chooser opened larger than a
// 1024 x 768 screen, centred over the frame, with its buttons past the screen's edge.
#pragma once

#include <wx/gdicmn.h>

// The place of a window within area: no larger than it, and moved inside it the least way.
wxRect FittedInto(const wxRect& window, const wxRect& area);

// From here on, each modal dialog shown where no window manager places it is pulled inside its
// display's client area whenever it is shown or sized beyond it, and once it closes the dialogs
// and floating windows still open come back above the main window, which a message box raises
// as it opens. Once is enough; later calls do nothing.
void KeepDialogsOnScreen();
