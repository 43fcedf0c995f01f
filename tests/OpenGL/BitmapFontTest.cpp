// The bitmap font by its lit pixels and raster moves: where text starts and ends for each
// alignment, what blanks, long text and high codes do, and the GL state around the call. Glyph
// shapes are never compared.
#include <gtest/gtest.h>
#include <wx/string.h>

#include <algorithm>
#include <string>

#include "GLTestContext.h"
#include "OpenGL/BitmapFont.h"
#include "OpenGL/FontEncodings.h"

namespace {

using gltest::Rgba;

constexpr float kRange = gltest::kWidth / 2;  // one unit per pixel, origin at pixel 128

class BitmapFontTest : public gltest::GLTest {
 protected:
  void SetUp() override {
    GLTest::SetUp();
    font_ = CreateBitmapFont("Times", 20, white_, 0, 0);
    ASSERT_NE(font_, nullptr);
  }
  void TearDown() override {
    DeleteBitmapFont(font_);
    GLTest::TearDown();
  }

  // Draws text at the origin in green and gives the lit columns' range [first, last] (first >
  // last when nothing is lit), the lit pixel count and the raster x after the call: the call
  // restores the raster position of its alignment move (it belongs to the current attributes),
  // so that is where the text starts.
  struct Drawn {
    int first = gltest::kWidth, last = -1, lit = 0;
    float rasterX = 0;
  };
  Drawn DrawAt(int align, const std::string& text, BitmapFont* font = nullptr) {
    Drawn d;
    const auto image = gltest::RenderPixels(
        [&] {
          glColor3f(0, 1, 0);
          glRasterPos2f(0, 0);
          DrawBitmapText(font ? font : font_, align, "%s", text.c_str());
          GLfloat raster[4];
          glGetFloatv(GL_CURRENT_RASTER_POSITION, raster);
          d.rasterX = raster[0];
        },
        kRange);
    for (int y = 0; y < gltest::kHeight; ++y) {
      for (int x = 0; x < gltest::kWidth; ++x) {
        if (gltest::PixelAt(image, x, y).g > 0) {
          d.first = std::min(d.first, x);
          d.last = std::max(d.last, x);
          ++d.lit;
        }
      }
    }
    return d;
  }

  int Width(const std::string& text) const {
    int w = 0;
    for (unsigned char c : text) w += font_->widths[c];
    return w;
  }

  const float white_[4] = {1, 1, 1, 1};
  BitmapFont* font_ = nullptr;
};

TEST_F(BitmapFontTest, AlignmentPlacesTheText) {
  // A text of odd width, so that centring shows its rounding.
  std::string text;
  for (const char* t : {"Hi", "H", "Hx", "HH", "Hil", "Hxi", "Hxl"}) {
    if (Width(t) % 2 == 1) {
      text = t;
      break;
    }
  }
  ASSERT_FALSE(text.empty()) << "no odd-width sample";
  const int w = Width(text);
  const int origin = gltest::kWidth / 2;
  const struct {
    int align, start;
  } cases[] = {{1, origin}, {-1, origin - w}, {0, origin - (w - 1) / 2}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.align);
    const Drawn d = DrawAt(c.align, text);
    ASSERT_GT(d.lit, 0);
    EXPECT_GE(d.first, c.start);
    EXPECT_LT(d.last, c.start + w);
    EXPECT_LE(d.first, c.start + 3);  // the first glyph starts at the box's left edge
    EXPECT_FLOAT_EQ(d.rasterX, c.start);
  }
}

TEST_F(BitmapFontTest, EmptyTextDrawsAndMovesNothing) {
  for (int align : {-1, 0, 1}) {
    const Drawn d = DrawAt(align, "");
    EXPECT_EQ(d.lit, 0);
    EXPECT_FLOAT_EQ(d.rasterX, gltest::kWidth / 2);
  }
  DrawBitmapText(nullptr, 1, "%s", "x");  // ignored
  DrawBitmapText(font_, 1, nullptr);
}

TEST_F(BitmapFontTest, BlanksAdvanceAndLongTextIsCut) {
  ASSERT_GT(font_->widths[' '], 0);
  EXPECT_EQ(DrawAt(1, " ").lit, 0);
  // Spaces before a letter move it right by their widths.
  const Drawn letter = DrawAt(1, "I");
  const Drawn spaced = DrawAt(1, "   I");
  EXPECT_EQ(spaced.first - letter.first, 3 * font_->widths[' ']);
  // Centred, the spaces count in the width.
  EXPECT_FLOAT_EQ(DrawAt(0, "   I").rasterX, gltest::kWidth / 2 - Width("   I") / 2);

  // One bitmap per character drawn: the first 1023 of 2000.
  const auto fed = gltest::CaptureFeedback([&] {
    glRasterPos2f(0, 0);
    DrawBitmapText(font_, 1, "%s", std::string(2000, '.').c_str());
  });
  EXPECT_EQ(gltest::CountTokens(fed, GL_BITMAP_TOKEN), 1023);
}

TEST_F(BitmapFontTest, HighCodesHaveTheirOwnGlyphs) {
  const unsigned char e = 'e', eAcute = 0xE9, euro = 0x80;
  EXPECT_GT(font_->widths[eAcute], 0);
  EXPECT_GT(font_->widths[euro], 0);
  const Drawn plain = DrawAt(1, std::string(1, char(e)));
  const Drawn accented = DrawAt(1, std::string(1, char(eAcute)));
  EXPECT_GT(accented.lit, plain.lit);  // the accent adds pixels
  EXPECT_LT(accented.last, gltest::kWidth / 2 + font_->widths[eAcute]);
  // Centred, the text moves by half its own width.
  EXPECT_FLOAT_EQ(DrawAt(0, std::string(1, char(eAcute))).rasterX,
                  gltest::kWidth / 2 - font_->widths[eAcute] / 2);
  EXPECT_GT(DrawAt(1, std::string(1, char(euro))).lit, 0);
  // Control codes draw nothing and do not move.
  EXPECT_EQ(font_->widths[7], 0);
}

TEST_F(BitmapFontTest, GlyphsTakeTheColourBeforeTheRasterPosition) {
  const auto image = gltest::RenderPixels(
      [&] {
        glColor3f(1, 0, 1);
        glRasterPos2f(0, 0);
        glColor3f(0, 1, 0);  // after the raster position: not used
        DrawBitmapText(font_, 1, "%s", "W");
      },
      kRange);
  int magenta = 0, other = 0;
  for (const Rgba& p : image) {
    if (p.r == 0 && p.g == 0 && p.b == 0) continue;
    (p.r == 255 && p.g == 0 && p.b == 255 ? magenta : other)++;
  }
  EXPECT_GT(magenta, 10);
  EXPECT_EQ(other, 0);
}

TEST_F(BitmapFontTest, LightingAndTexturingAsBefore) {
  for (bool on : {false, true}) {
    SCOPED_TRACE(on);
    if (on) {
      glEnable(GL_LIGHTING);
      glEnable(GL_TEXTURE_2D);
    } else {
      glDisable(GL_LIGHTING);
      glDisable(GL_TEXTURE_2D);
    }
    glColor3f(0.25f, 0.5f, 0.75f);
    glRasterPos2f(0, 0);
    DrawBitmapText(font_, 1, "%s", "ab");
    EXPECT_EQ(glIsEnabled(GL_LIGHTING), on);
    EXPECT_EQ(glIsEnabled(GL_TEXTURE_2D), on);
    GLfloat colour[4];
    glGetFloatv(GL_CURRENT_COLOR, colour);
    EXPECT_FLOAT_EQ(colour[1], 0.5f);  // the font colour does not stay
  }
}

TEST_F(BitmapFontTest, WeightsAndFaces) {
  const float white[4] = {1, 1, 1, 1};
  BitmapFont* asked2 = CreateBitmapFont("Times", 20, white, 2, 0);  // below 100: normal
  BitmapFont* bold = CreateBitmapFont("Times", 20, white, 700, 0);
  ASSERT_NE(asked2, nullptr);
  ASSERT_NE(bold, nullptr);
  EXPECT_EQ(DrawAt(1, "WWW", asked2).lit, DrawAt(1, "WWW").lit);
  EXPECT_GT(DrawAt(1, "WWW", bold).lit, DrawAt(1, "WWW").lit);
  DeleteBitmapFont(asked2);
  DeleteBitmapFont(bold);

  // "symbol" in any case takes the symbol encoding.
  BitmapFont* upper = CreateBitmapFont("SYMBOL", 20, white, 0, 0);
  BitmapFont* lower = CreateBitmapFont("symbol", 20, white, 0, 0);
  ASSERT_NE(upper, nullptr);
  ASSERT_NE(lower, nullptr);
  EXPECT_TRUE(std::equal(upper->widths, upper->widths + 256, lower->widths));
  EXPECT_EQ(DrawAt(1, "abg", upper).lit, DrawAt(1, "abg", lower).lit);
  EXPECT_GT(upper->widths[0xA5], 0);  // infinity
  DeleteBitmapFont(upper);
  DeleteBitmapFont(lower);
  DeleteBitmapFont(nullptr);
}

TEST_F(BitmapFontTest, NoListsGiveNoFont) {
  const float white[4] = {1, 1, 1, 1};
  glBegin(GL_POINTS);  // glGenLists fails inside begin/end
  BitmapFont* font = CreateBitmapFont("Times", 20, white, 0, 0);
  glEnd();
  EXPECT_EQ(font, nullptr);
  while (glGetError() != GL_NO_ERROR) {
  }
}

TEST(FontEncodings, Tables) {
  EXPECT_EQ(Windows1252ToUnicode('A'), 0x41u);
  EXPECT_EQ(Windows1252ToUnicode(0x80), 0x20ACu);  // euro
  EXPECT_EQ(Windows1252ToUnicode(0x81), 0u);       // unassigned
  EXPECT_EQ(Windows1252ToUnicode(0xE9), 0xE9u);
  EXPECT_EQ(Windows1252ToUnicode(0x0A), 0u);
  EXPECT_EQ(SymbolToUnicode('a'), 0x3B1u);  // alpha
  EXPECT_EQ(SymbolToUnicode('W'), 0x3A9u);  // Omega
  EXPECT_EQ(SymbolToUnicode('q'), 0x3B8u);  // theta
  EXPECT_EQ(SymbolToUnicode('1'), 0x31u);
  EXPECT_EQ(SymbolToUnicode(0xA5), 0x221Eu);  // infinity
  EXPECT_EQ(ToWindows1252(wxString::FromUTF8("a\xC3\xA9\xE2\x82\xAC\xE2\x88\x9E%")),
            std::string("a\xE9\x80?%"));
}

}  // namespace
