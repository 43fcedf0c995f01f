/*
 * Draws the small icons of the program's trees with plain wxDC calls and packs them into image
 * lists. MakeTreeImages lists the Picture values a tree needs, PictureBitmap paints each one on a
 * fresh 16 x 16 bitmap through Draw, and the background colour then becomes the transparent mask.
 * Draw leaves shapes shared by several pictures to helpers that set their own pens and brushes. A
 * tree finds a picture by its place in the list, which equals the Picture value for the data tree
 * only.
 */
#include "app/pictures/TreePictures.h"

#include <wx/dcmemory.h>
#include <wx/imaglist.h>

#include <cmath>
#include <vector>

namespace {

// The order up to kGreyPyramid is fixed: the data tree's list is filled by counting through these
// values, so a picture inserted there shifts the index of every later one. The values after it may
// move freely, since the other trees name their pictures one by one.
enum Picture {
  kDocument,
  kPoints,
  kGraphs,
  kBars,
  kDarkBlueArrows,
  kUpDownArrows,
  kGreyArrows,
  kPlate,
  kScope,
  kGreenRays,
  kDottedLine,
  kRedRays,
  kBolt,
  kGreenArrow,
  kClipboard,
  kDiagonal,
  kFilmStrip,
  kFilmFrame,
  kStar,
  kEventMarks,  // 9 marks follow: 3 shapes by 3 colours
  kGreyPyramid = kEventMarks + 9,
  kBlueTriangle,
  kBlueSphere,
  kRedSphere,
  kGreenPyramid,
  kBookPen,
  kGear,
  kDocumentGear,
};

// Pixels of exactly this colour become transparent, so a picture must not use it for anything that
// should show.
const wxColour kMask(255, 0, 255);

// The heads stand side by side: o is 2 for the first and 8 for the second, so the second one's
// base begins at the x where the first one's tip ends.
void Arrows(wxDC& dc, const wxColour& first, const wxColour& second, bool vertical) {
  const wxColour colours[] = {first, second};
  for (int i = 0; i < 2; ++i) {
    dc.SetBrush(wxBrush(colours[i]));
    dc.SetPen(wxPen(colours[i]));
    const int o = 2 + 6 * i;
    const wxPoint right[] = {{o, 3}, {o + 6, 8}, {o, 13}};
    const wxPoint up[] = {{3, 14 - o}, {8, 8 - o}, {13, 14 - o}};
    dc.DrawPolygon(3, vertical ? up : right);
  }
}

void Document(wxDC& dc) {
  dc.SetBrush(*wxWHITE_BRUSH);
  dc.SetPen(*wxBLACK_PEN);
  dc.DrawRectangle(3, 1, 10, 14);
  dc.SetPen(wxPen(wxColour(128, 128, 128)));
  for (int y = 4; y < 13; y += 3) dc.DrawLine(5, y, 11, y);
}

// The eight teeth are lines from the centre, 45 degrees apart, reaching two pixels beyond r. They
// come first so that the disc covers their inner part and only the ends stick out.
void Gear(wxDC& dc, int cx, int cy, int r) {
  dc.SetPen(wxPen(wxColour(80, 80, 80), 2));
  for (int i = 0; i < 8; ++i) {
    const double a = i * M_PI / 4;
    dc.DrawLine(cx, cy, cx + std::lround((r + 2) * std::cos(a)),
                cy + std::lround((r + 2) * std::sin(a)));
  }
  dc.SetPen(*wxBLACK_PEN);
  dc.SetBrush(wxBrush(wxColour(160, 160, 160)));
  dc.DrawCircle(cx, cy, r);
  // The hub is filled with the mask colour, which makes it a hole, through the page too when the
  // gear lies on a document. The integer division gives radius 1 for both sizes used, 5 and 3.
  dc.SetBrush(wxBrush(kMask));
  dc.DrawCircle(cx, cy, r / 3);
}

// Two faces share the edge from (8, 1) to (10, 14); the right one is darkened (a lightness below
// 100 darkens) to give depth.
void Pyramid(wxDC& dc, const wxColour& colour) {
  dc.SetPen(*wxBLACK_PEN);
  dc.SetBrush(wxBrush(colour));
  const wxPoint side[] = {{8, 1}, {1, 14}, {10, 14}};
  dc.DrawPolygon(3, side);
  dc.SetBrush(wxBrush(colour.ChangeLightness(70)));
  const wxPoint shade[] = {{8, 1}, {10, 14}, {15, 11}};
  dc.DrawPolygon(3, shade);
}

// The rays run from 5 to 8 pixels off the centre, so a radius below 5 keeps a gap between dot and
// rays. The ray to the right ends at x = 16, just outside the bitmap, and is clipped.
void Rays(wxDC& dc, const wxColour& colour, int radius) {
  dc.SetPen(wxPen(colour));
  for (int i = 0; i < 8; ++i) {
    const double a = i * M_PI / 4;
    dc.DrawLine(8 + std::lround(5 * std::cos(a)), 8 + std::lround(5 * std::sin(a)),
                8 + std::lround(8 * std::cos(a)), 8 + std::lround(8 * std::sin(a)));
  }
  dc.SetBrush(wxBrush(colour));
  dc.DrawCircle(8, 8, radius);
}

// Expects a surface already cleared to kMask; a value without a branch here would leave it so, a
// wholly transparent picture.
void Draw(wxDC& dc, int picture) {
  const wxColour red(220, 0, 0), green(0, 170, 0), blue(0, 0, 220), yellow(230, 200, 0);
  if (picture >= kEventMarks && picture < kEventMarks + 9) {
    const wxColour colours[] = {red, green, yellow};
    // The offset from kEventMarks counts shapes fastest: the remainder by 3 is the shape, the
    // quotient the colour. Picture 23 has offset 4, so shape 1 and colour 1, a green diamond.
    const int shape = (picture - kEventMarks) % 3;
    dc.SetBrush(wxBrush(colours[(picture - kEventMarks) / 3]));
    dc.SetPen(*wxBLACK_PEN);
    const wxPoint diamond[] = {{8, 1}, {1, 8}, {8, 15}, {15, 8}};
    const wxPoint arrow[] = {{8, 1}, {1, 9}, {5, 9}, {5, 15}, {11, 15}, {11, 9}, {15, 9}};
    if (shape == 0) dc.DrawRectangle(3, 3, 10, 10);
    if (shape == 1) dc.DrawPolygon(4, diamond);
    if (shape == 2) dc.DrawPolygon(7, arrow);
    return;
  }
  switch (picture) {
    case kDocument:
      Document(dc);
      break;
    case kPoints: {
      const wxPoint points[] = {{2, 12}, {6, 4}, {10, 10}, {14, 3}};
      const wxColour colours[] = {red, green, blue, yellow};
      dc.SetPen(*wxBLACK_PEN);
      dc.DrawLines(4, points);
      for (int i = 0; i < 4; ++i) {
        dc.SetBrush(wxBrush(colours[i]));
        dc.DrawCircle(points[i], 2);
      }
      break;
    }
    case kGraphs: {
      const wxPoint a[] = {{1, 12}, {5, 6}, {9, 9}, {14, 2}};
      const wxPoint b[] = {{1, 6}, {5, 12}, {9, 4}, {14, 13}};
      dc.SetPen(wxPen(blue, 2));
      dc.DrawLines(4, a);
      dc.SetPen(wxPen(red, 2));
      dc.DrawLines(4, b);
      break;
    }
    case kBars:
      dc.SetPen(wxPen(blue, 3));
      dc.DrawLine(2, 13, 13, 13);
      dc.SetPen(wxPen(green, 3));
      dc.DrawLine(2, 13, 11, 3);
      break;
    case kDarkBlueArrows:
      Arrows(dc, wxColour(40, 40, 80), blue, false);
      break;
    case kUpDownArrows: {
      dc.SetBrush(wxBrush(red));
      dc.SetPen(wxPen(red));
      const wxPoint up[] = {{8, 1}, {3, 7}, {13, 7}};
      const wxPoint down[] = {{8, 15}, {3, 9}, {13, 9}};
      dc.DrawPolygon(3, up);
      dc.DrawPolygon(3, down);
      break;
    }
    case kGreyArrows:
      Arrows(dc, *wxBLACK, wxColour(150, 150, 150), false);
      break;
    case kPlate:
      dc.SetBrush(wxBrush(yellow));
      dc.SetPen(*wxBLACK_PEN);
      dc.DrawRectangle(1, 5, 14, 8);
      dc.SetPen(wxPen(red, 2));
      dc.DrawLine(8, 9, 14, 9);
      dc.DrawLine(8, 9, 8, 1);
      break;
    case kScope:
      dc.SetBrush(wxBrush(wxColour(20, 60, 20)));
      dc.SetPen(*wxBLACK_PEN);
      dc.DrawRectangle(1, 2, 14, 12);
      dc.SetPen(wxPen(wxColour(0, 255, 0)));
      // One pixel of x is one radian, so about two waves fit. Each piece starts where the last
      // ended: the first goes from (2, 4) to (3, 7). The swing of 4 about y = 8 stays inside the
      // screen's frame.
      for (int x = 2; x < 14; ++x)
        dc.DrawLine(x, 8 - std::lround(4 * std::sin(x)), x + 1,
                    8 - std::lround(4 * std::sin(x + 1)));
      break;
    case kGreenRays:
      Rays(dc, green, 3);
      break;
    case kDottedLine:
      dc.SetPen(*wxBLACK_PEN);
      for (int x = 1; x < 15; x += 3) dc.DrawRectangle(x, 7, 2, 2);
      break;
    case kRedRays:
      Rays(dc, red, 4);
      break;
    case kBolt: {
      dc.SetBrush(wxBrush(blue));
      dc.SetPen(*wxBLACK_PEN);
      const wxPoint triangle[] = {{8, 1}, {1, 14}, {15, 14}};
      dc.DrawPolygon(3, triangle);
      dc.SetPen(wxPen(yellow, 2));
      const wxPoint bolt[] = {{9, 4}, {6, 9}, {10, 9}, {7, 13}};
      dc.DrawLines(4, bolt);
      break;
    }
    case kGreenArrow: {
      dc.SetBrush(wxBrush(green));
      dc.SetPen(*wxBLACK_PEN);
      const wxPoint arrow[] = {{1, 5}, {8, 5}, {8, 1}, {15, 8}, {8, 15}, {8, 11}, {1, 11}};
      dc.DrawPolygon(7, arrow);
      break;
    }
    case kClipboard:
      dc.SetBrush(wxBrush(wxColour(180, 130, 70)));
      dc.SetPen(*wxBLACK_PEN);
      dc.DrawRectangle(2, 2, 12, 13);
      dc.SetBrush(*wxWHITE_BRUSH);
      dc.DrawRectangle(4, 4, 8, 9);
      dc.SetPen(wxPen(green, 2));
      dc.DrawLine(5, 8, 7, 11);
      dc.DrawLine(7, 11, 11, 5);
      break;
    case kDiagonal:
      dc.SetPen(wxPen(red, 2));
      dc.DrawLine(2, 14, 14, 2);
      break;
    case kFilmStrip:
    case kFilmFrame: {
      // The strip fills the whole width and holds two pictures, at x = 2 and 9; the single frame
      // is 10 wide from x = 3 and holds one.
      const bool strip = picture == kFilmStrip;
      dc.SetBrush(*wxBLACK_BRUSH);
      dc.SetPen(*wxBLACK_PEN);
      dc.DrawRectangle(strip ? 0 : 3, 2, strip ? 16 : 10, 12);
      dc.SetBrush(*wxWHITE_BRUSH);
      for (int x = strip ? 1 : 4; x < (strip ? 15 : 12); x += 3) {
        dc.DrawRectangle(x, 3, 2, 2);
        dc.DrawRectangle(x, 11, 2, 2);
      }
      dc.SetBrush(wxBrush(wxColour(120, 160, 220)));
      dc.DrawRectangle(strip ? 2 : 5, 6, strip ? 5 : 6, 4);
      if (strip) dc.DrawRectangle(9, 6, 5, 4);
      break;
    }
    case kStar: {
      std::vector<wxPoint> star;
      for (int i = 0; i < 10; ++i) {
        // Ten corners 36 degrees apart alternate between radius 7 (tips) and 3 (notches). The
        // start at -90 degrees points up because y grows downwards: the first corner is (8, 1),
        // the second (10, 6).
        const double a = -M_PI / 2 + i * M_PI / 5, r = i % 2 ? 3 : 7;
        star.emplace_back(8 + std::lround(r * std::cos(a)), 8 + std::lround(r * std::sin(a)));
      }
      dc.SetBrush(*wxBLACK_BRUSH);
      dc.SetPen(*wxBLACK_PEN);
      dc.DrawPolygon(static_cast<int>(star.size()), star.data());
      break;
    }
    case kGreyPyramid:
      Pyramid(dc, wxColour(150, 150, 150));
      break;
    case kBlueTriangle: {
      dc.SetBrush(wxBrush(blue));
      dc.SetPen(*wxBLACK_PEN);
      const wxPoint triangle[] = {{8, 2}, {2, 14}, {14, 14}};
      dc.DrawPolygon(3, triangle);
      break;
    }
    case kBlueSphere:
    case kRedSphere:
      dc.SetBrush(wxBrush(picture == kBlueSphere ? blue : red));
      dc.SetPen(*wxBLACK_PEN);
      dc.DrawCircle(8, 8, 6);
      dc.SetBrush(*wxWHITE_BRUSH);
      // The highlight needs a white pen as well, else the black outline would swallow a dot this
      // small.
      dc.SetPen(*wxWHITE_PEN);
      dc.DrawCircle(6, 6, 1);
      break;
    case kGreenPyramid:
      Pyramid(dc, green);
      break;
    case kBookPen:
      dc.SetBrush(*wxWHITE_BRUSH);
      dc.SetPen(*wxBLACK_PEN);
      dc.DrawRectangle(1, 4, 7, 10);
      dc.DrawRectangle(8, 4, 7, 10);
      dc.SetPen(wxPen(blue, 2));
      dc.DrawLine(9, 12, 15, 1);
      break;
    case kGear:
      Gear(dc, 8, 8, 5);
      break;
    case kDocumentGear:
      Document(dc);
      Gear(dc, 10, 10, 3);
      break;
  }
}

wxBitmap PictureBitmap(int picture) {
  wxBitmap bitmap(16, 16, 24);
  {
    // The inner block ends the DC's life before the mask is made: a bitmap should not be used
    // elsewhere while it is still selected into a DC.
    wxMemoryDC dc(bitmap);
    dc.SetBackground(wxBrush(kMask));
    dc.Clear();
    Draw(dc, picture);
  }
  // The mask is built from the finished pixels, and the bitmap takes ownership of it.
  bitmap.SetMask(new wxMask(bitmap, kMask));
  return bitmap;
}

}  // namespace

// The order in which pictures are pushed is the index the tree builders rely on, so new ones
// belong at the end of a tree's list.
wxImageList* MakeTreeImages(TreePictures tree) {
  std::vector<int> pictures;
  switch (tree) {
    case TreePictures::Data:
      // Stops before kGreyPyramid and so takes in the nine event marks, 28 pictures in all.
      for (int i = kDocument; i < kGreyPyramid; ++i) pictures.push_back(i);
      break;
    case TreePictures::Model:
      pictures = {kGreyPyramid, kBlueTriangle, kBlueSphere, kRedSphere, kGreenPyramid};
      break;
    case TreePictures::Functions:
      pictures = {kDocument, kBookPen, kGear};
      break;
    case TreePictures::Libraries:
      // The first three match the function tree, so indexes 0 to 2 mean the same in both.
      pictures = {kDocument, kBookPen, kGear, kDocumentGear};
      break;
  }
  // The third argument asks for masks; without it the transparent parts would be lost.
  auto* images = new wxImageList(16, 16, true, static_cast<int>(pictures.size()));
  for (int picture : pictures) images->Add(PictureBitmap(picture));
  return images;
}
