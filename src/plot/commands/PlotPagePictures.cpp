/*
 * Holds the small pictures of plot pages as XPM text and turns them into bitmaps. A caller that
 * knows the order of a plot gets a picture name from PlotPictureOfOrder and passes it to
 * PlotPageBitmap, which builds a new bitmap from the matching table at each call.
 * GenericPlotPicture is the short way to the fallback picture.
 */
#include "plot/commands/PlotPagePictures.h"

#include "plot/page/MyPlotC3D.h"

namespace {

// A rising curve. The first string gives width, height, number of colours and characters per
// pixel: 20 x 18 pixels, 3 colours, 1 character. Exactly 3 colour lines and 18 rows of 20
// characters must follow, so a change to the drawing has to keep these numbers in step. The blank
// is mapped to None, which leaves those pixels transparent.
const char* const kPosition[] = {
    "20 18 3 1",
    "  c None",
    "b c #000080",
    "r c #C00000",
    "                    ",
    "   b                ",
    "  bbb               ",
    " b b b              ",
    "   b               r",
    "   b              r ",
    "   b             r  ",
    "   b            r   ",
    "   b          rr    ",
    "   b         r      ",
    "   b       rr       ",
    "   b      r         ",
    "   b     r          ",
    "   b    r           ",
    "   b  rr            ",
    "   b r              ",
    "   b                ",
    "                    ",
};

// A single hump, the shape of the slope of a curve that rises and levels off, as dots.
const char* const kVelocity[] = {
    "20 18 3 1",
    "  c None",
    "b c #000080",
    "r c #C00000",
    "                    ",
    "   b                ",
    "  bbb               ",
    " b b b              ",
    "   b                ",
    "   b       rrr      ",
    "   b      r   r     ",
    "   b     r     r    ",
    "   b                ",
    "   b    r       r   ",
    "   b                ",
    "   b   r         r  ",
    "   b                ",
    "   b  r           r ",
    "   b                ",
    "   b r             r",
    "   b                ",
    "                    ",
};

// A hump followed by a dip: the slope of the velocity picture's hump, first above and then below
// zero.
const char* const kAcceleration[] = {
    "20 18 3 1",
    "  c None",
    "b c #000080",
    "r c #C00000",
    "                    ",
    "   b                ",
    "  bbb               ",
    " b b b  rr          ",
    "   b   r  r         ",
    "   b                ",
    "   b  r    r        ",
    "   b                ",
    "   b                ",
    "   b r      r      r",
    "   b                ",
    "   b                ",
    "   b         r    r ",
    "   b                ",
    "   b          r  r  ",
    "   b           rr   ",
    "   b                ",
    "                    ",
};

// Bars of uneven height across a horizontal base line, in black instead of the red of the pictures
// above.
const char* const kEmg[] = {
    "20 18 3 1",
    "  c None",
    "b c #000080",
    "k c #000000",
    "                    ",
    "   b                ",
    "  bbb               ",
    " b b b      k       ",
    "   b    k   k       ",
    "   b    k   k   k   ",
    "   b    k   k   k   ",
    "   b    k   k k k   ",
    "   b  k k   k k k k ",
    "   b  k k k k k k k ",
    "   b  k k k k k k k ",
    "   b  k k k k k k k ",
    "   b kkkkkkkkkkkkkkk",
    "   b  k k k k k k k ",
    "   b  k k k k k k k ",
    "   b    k   k   k   ",
    "   b    k   k   k   ",
    "                    ",
};

// Three curves in red, black and blue. The two further colours raise the count in the first string
// to 5, so the rows start after five colour lines here.
const char* const kThreeCurves[] = {
    "20 18 5 1",
    "  c None",
    "b c #000080",
    "r c #D00000",
    "k c #000000",
    "u c #0000D0",
    "                    ",
    "   b                ",
    "  bbb               ",
    " b b b rr        rr ",
    "   b  r  r      r  r",
    "   b r    r    r    ",
    "   b       r  r     ",
    "   b kkk    rr kkk  ",
    "   b    k     k   k ",
    "   b                ",
    "   b     k   k     k",
    "   b u    kkk uu    ",
    "   b  u      u  u   ",
    "   b   u    u    u  ",
    "   b    u  u      u ",
    "   b     uu        u",
    "   b                ",
    "                    ",
};
// One wave in a muted blue, also the picture for any value that PlotPageBitmap has no case for.
const char* const kGenericPlot[] = {
    "20 18 3 1",
    "  c None",
    "b c #000080",
    "g c #7090B0",
    "                    ",
    "   b                ",
    "  bbb               ",
    " b b b              ",
    "   b                ",
    "   b                ",
    "   b                ",
    "   b                ",
    "   b                ",
    "   b                ",
    "   b                ",
    "   b   ggg         g",
    "   b  g   g       g ",
    "   b g     g     g  ",
    "   bg       g   g   ",
    "   b         ggg    ",
    "   b                ",
    "                    ",
};

}  // namespace

wxBitmap PlotPageBitmap(PlotPicture picture) {
  switch (picture) {
    case PlotPicture::Position:
      return wxBitmap(kPosition);
    case PlotPicture::Velocity:
      return wxBitmap(kVelocity);
    case PlotPicture::Acceleration:
      return wxBitmap(kAcceleration);
    case PlotPicture::Emg:
      return wxBitmap(kEmg);
    case PlotPicture::ThreeCurves:
      return wxBitmap(kThreeCurves);
    // Leaves the switch for the shared return below, so a value outside the enumeration also
    // yields a valid picture.
    case PlotPicture::Generic:
      break;
  }
  return wxBitmap(kGenericPlot);
}

// Orders 0, 1 and 2 choose their picture whatever the other arguments are. kEmgOrder counts only
// with emg set; without it, as for any other order, the caller's own choice in other comes back.
// As a case label kEmgOrder must stay different from 0, 1 and 2, or the switch does not compile.
PlotPicture PlotPictureOfOrder(int order, PlotPicture other, bool emg) {
  switch (order) {
    case 0:
      return PlotPicture::Position;
    case 1:
      return PlotPicture::Velocity;
    case 2:
      return PlotPicture::Acceleration;
    case kEmgOrder:
      return emg ? PlotPicture::Emg : other;
  }
  return other;
}

// Lets a caller get the fallback bitmap without naming a PlotPicture value.
wxBitmap GenericPlotPicture() {
  return PlotPageBitmap(PlotPicture::Generic);
}
