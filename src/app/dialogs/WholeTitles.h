// Every modal dialog as wide as its title needs under a window manager, which otherwise cuts a
// title longer than the dialog's contents ("Create ...w model" over a two-line question).
#pragma once

// From here on, each modal dialog narrower than its title is widened about its centre as it is
// shown; the toolkit's message boxes once they are up, since the toolkit makes them only then.
// Once is enough; later calls do nothing.
void KeepTitlesWhole();
