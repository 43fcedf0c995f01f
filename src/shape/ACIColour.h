// The 256 colours of a DXF colour index: 1 to 9 the named colours, 10 to 249 twenty-four hues
// in five values and two saturations, 250 to 255 greys, 0 white.
#pragma once

#include <wx/colour.h>

// The opaque colour of index col. An index outside 0 to 255 never reads outside the table: a
// negative one (a layer switched off keeps its colour negated) gives the colour of its absolute
// value, anything else colour 7.
wxColour ACIColourToRGB(int col);
