#include "OpenGL/BitmapFont.h"

#include <wx/bitmap.h>
#include <wx/dcmemory.h>
#include <wx/font.h>
#include <wx/image.h>

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <new>
#include <vector>

#include "OpenGL/FontEncodings.h"

BitmapFont* CurrentBitmapFont = nullptr;

namespace {

constexpr int kCodes = 256;

wxFontWeight WxWeight(int weight) {
  if (weight < 100) return wxFONTWEIGHT_NORMAL;  // 0 asks for the default
  const int nearest = std::clamp((weight + 50) / 100 * 100, 100, 900);
  return static_cast<wxFontWeight>(nearest);
}

// One glyph as glBitmap wants it: rows of 1-bit pixels, bottom row first, each row padded to a
// whole byte.
struct Glyph {
  int width = 0, height = 0;
  std::vector<GLubyte> bits;
};

Glyph RenderGlyph(wxMemoryDC& dc, wxBitmap& canvas, const wxString& text, int width, int height) {
  dc.SetBackground(*wxBLACK_BRUSH);
  dc.Clear();
  dc.DrawText(text, 0, 0);
  dc.SelectObject(wxNullBitmap);
  const wxImage image = canvas.ConvertToImage();
  dc.SelectObject(canvas);

  Glyph g;
  g.width = width;
  g.height = height;
  const int rowBytes = (width + 7) / 8;
  g.bits.assign(static_cast<size_t>(rowBytes) * height, 0);
  bool lit = false;
  for (int row = 0; row < height; ++row) {
    const int y = height - 1 - row;  // bottom-up
    for (int x = 0; x < width; ++x) {
      if (image.GetRed(x, y) > 127) {
        g.bits[row * rowBytes + x / 8] |= 0x80 >> (x % 8);
        lit = true;
      }
    }
  }
  if (!lit) {
    // Mesa drops the advance of an empty bitmap compiled into a list: a blank glyph is one
    // blank pixel.
    g.width = g.height = 1;
    g.bits.assign(1, 0);
  }
  return g;
}

}  // namespace

BitmapFont* CreateBitmapFont(const char* faceName, int height, const float colour[4], int weight,
                             int italic) {
  auto* font = new (std::nothrow) BitmapFont();
  if (!font) return nullptr;
  font->listBase = glGenLists(kCodes);
  if (font->listBase == 0) {
    delete font;
    return nullptr;
  }
  const char* face = faceName ? faceName : "";
  const bool symbol = strcasecmp(face, "symbol") == 0;

  wxFont wxfont(wxFontInfo(wxSize(0, std::max(height, 1)))
                    .FaceName(wxString::FromUTF8(face))
                    .Italic(italic != 0));
  wxfont.SetWeight(WxWeight(weight));

  // One canvas big enough for the widest glyph.
  wxBitmap probe(1, 1, 24);
  wxMemoryDC dc(probe);
  dc.SetFont(wxfont);
  wxString texts[kCodes];
  wxCoord maxWidth = 1, cell = 1, descent = 0;
  for (int code = 0; code < kCodes; ++code) {
    const wxUniChar c = symbol ? SymbolToUnicode(code) : Windows1252ToUnicode(code);
    if (c != 0 && c >= 0x20) texts[code] = wxString(c);
    wxCoord w = 0, h = 0, d = 0;
    if (!texts[code].empty()) dc.GetTextExtent(texts[code], &w, &h, &d);
    font->widths[code] = w;
    maxWidth = std::max(maxWidth, w);
  }
  dc.GetTextExtent("Mg", nullptr, &cell, &descent);
  dc.SelectObject(wxNullBitmap);

  wxBitmap canvas(maxWidth, cell, 24);
  dc.SelectObject(canvas);
  dc.SetFont(wxfont);
  dc.SetTextForeground(*wxWHITE);
  dc.SetTextBackground(*wxBLACK);

  glPushClientAttrib(GL_CLIENT_PIXEL_STORE_BIT);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glPixelStorei(GL_UNPACK_LSB_FIRST, GL_FALSE);
  glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
  glPixelStorei(GL_UNPACK_SKIP_ROWS, 0);
  glPixelStorei(GL_UNPACK_SKIP_PIXELS, 0);
  for (int code = 0; code < kCodes; ++code) {
    const int w = font->widths[code];
    glNewList(font->listBase + code, GL_COMPILE);
    if (w > 0) {
      const Glyph g = RenderGlyph(dc, canvas, texts[code], w, cell);
      // The baseline sits at the raster position: descent rows hang below it.
      glBitmap(g.width, g.height, 0, g.height == 1 ? 0 : descent, w, 0, g.bits.data());
    }
    glEndList();
  }
  glPopClientAttrib();
  dc.SelectObject(wxNullBitmap);

  font->height = height;
  std::copy(colour, colour + 4, font->colour);
  return font;
}

void DeleteBitmapFont(BitmapFont* font) {
  if (!font) return;
  glDeleteLists(font->listBase, kCodes);
  delete font;
}

void DrawBitmapText(BitmapFont* font, int align, const char* format, ...) {
  if (!font || !format) return;
  char text[1024];
  va_list args;
  va_start(args, format);
  std::vsnprintf(text, sizeof text, format, args);
  va_end(args);
  const size_t length = std::strlen(text);
  if (length == 0) return;

  int width = 0;
  for (size_t i = 0; i < length; ++i) width += font->widths[static_cast<unsigned char>(text[i])];
  if (align < 0) {
    glBitmap(0, 0, 0, 0, static_cast<GLfloat>(-width), 0, nullptr);
  } else if (align == 0) {
    glBitmap(0, 0, 0, 0, static_cast<GLfloat>(-(width / 2)), 0, nullptr);
  }

  // GL_ENABLE_BIT too, so that 2D texturing comes back as the caller had it.
  GLfloat colour[4];
  glGetFloatv(GL_CURRENT_COLOR, colour);
  glPushAttrib(GL_CURRENT_BIT | GL_LIGHTING_BIT | GL_LIST_BIT | GL_ENABLE_BIT);
  glDisable(GL_LIGHTING);
  glDisable(GL_TEXTURE_2D);
  glColor4fv(font->colour);
  glListBase(font->listBase);
  glCallLists(static_cast<GLsizei>(length), GL_UNSIGNED_BYTE, text);
  glPopAttrib();
  // Mesa 22 keeps the font colour current after the pop when lighting comes back on.
  glColor4fv(colour);
}
