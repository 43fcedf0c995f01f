// GL text drawn as bitmaps: a font turned into 256 display lists, one per character code, by
// rendering each glyph with a wx font. Codes are Windows-1252 characters (the symbol face takes
// the symbol encoding, where Latin letter codes give Greek letters).
#pragma once

#include <GL/gl.h>

struct BitmapFont {
  GLuint listBase;  // first of 256 consecutive lists, one per code
  int widths[256];  // advance of each code in pixels
  int height;       // requested pixel height
  float colour[4];  // made current while text is drawn
};

// The font of the 3D view, through which scene objects draw their labels; null when there is
// none (then nothing is drawn).
extern BitmapFont* CurrentBitmapFont;

// Builds the font in the current GL context from a wx font of face faceName and pixel height
// height. Weight follows the GDI scale (below 100 draws normal); italic when not 0. Null when no
// display lists are available. Needs wx started (the glyphs are drawn on a memory DC).
BitmapFont* CreateBitmapFont(const char* faceName, int height, const float colour[4], int weight,
                             int italic);
// Deletes the lists and the record; null is ignored.
void DeleteBitmapFont(BitmapFont* font);

// Draws the printf-formatted text (at most 1023 bytes) at the current raster position: align < 0
// ends it there, 0 centres it, > 0 starts it there. The glyphs take the colour current when the
// raster position was set; lighting and texturing are as before the call. Nothing for a null font
// or format. Pass names as the argument of "%s", never as the format.
void DrawBitmapText(BitmapFont* font, int align, const char* format, ...)
    __attribute__((format(printf, 3, 4)));
