#include "plot/commands/PlotPagePictures.h"

namespace {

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

wxBitmap GenericPlotPicture() {
  return wxBitmap(kGenericPlot);
}
