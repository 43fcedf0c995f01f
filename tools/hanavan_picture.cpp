// hanavan_picture: draws where the measurements of a Hanavan model are taken, for the Modelling
// help book.
//
//   xvfb-run build/tools/hanavan_picture help/MODEL/images/hanavan-measurements.png
//
// A front view of the body and a side view of the foot; each measurement is marked with its
// place in the measurement file (H[k]): a red ring for a circumference, a blue arrow for a
// width, a green bar for a length. The labels match the table of the help page and the names
// that Hanavan.zlt asks for.
#include <wx/app.h>
#include <wx/bitmap.h>
#include <wx/dcmemory.h>
#include <wx/image.h>

#include <cstdio>
#include <vector>

namespace {

const wxColour kBody(226, 226, 226), kOutline(150, 150, 150);
const wxColour kRing(200, 30, 30), kWidth(30, 80, 200), kLength(20, 140, 40);

// The slot number in a small disc of the mark's colour.
void Label(wxDC& dc, int x, int y, int slot, const wxColour& colour) {
  dc.SetPen(wxPen(colour));
  dc.SetBrush(*wxWHITE_BRUSH);
  dc.DrawCircle(x, y, 11);
  const wxString text = wxString::Format("%d", slot);
  const wxSize size = dc.GetTextExtent(text);
  dc.SetTextForeground(colour);
  dc.DrawText(text, x - size.x / 2, y - size.y / 2);
}

// A circumference across a limb or the trunk at height y, from x0 to x1; its label at lx, at
// the height ly (y when not given).
void Ring(wxDC& dc, int x0, int x1, int y, int slot, int lx, int ly = -1) {
  if (ly < 0) ly = y;
  dc.SetPen(wxPen(kRing, 2));
  dc.SetBrush(*wxTRANSPARENT_BRUSH);
  dc.DrawEllipse(x0, y - 4, x1 - x0, 8);
  dc.DrawLine(lx < x0 ? lx + 11 : lx - 11, ly, lx < x0 ? x0 : x1, y);
  Label(dc, lx, ly, slot, kRing);
}

// A width from x0 to x1 at height y, label above its middle's right.
void Width(wxDC& dc, int x0, int x1, int y, int slot, int lx) {
  dc.SetPen(wxPen(kWidth, 2));
  dc.DrawLine(x0, y, x1, y);
  const wxPoint left[] = {{x0, y}, {x0 + 7, y - 4}, {x0 + 7, y + 4}};
  const wxPoint right[] = {{x1, y}, {x1 - 7, y - 4}, {x1 - 7, y + 4}};
  dc.SetBrush(wxBrush(kWidth));
  dc.DrawPolygon(3, left);
  dc.DrawPolygon(3, right);
  dc.DrawLine(x1, y, lx - 11, y);
  Label(dc, lx, y, slot, kWidth);
}

// A length from y0 to y1 at x (vertical), or from x0 to x1 at y (horizontal).
void Length(wxDC& dc, int x, int y0, int y1, int slot) {
  dc.SetPen(wxPen(kLength, 2));
  dc.DrawLine(x, y0, x, y1);
  dc.DrawLine(x - 5, y0, x + 5, y0);
  dc.DrawLine(x - 5, y1, x + 5, y1);
  Label(dc, x, (y0 + y1) / 2, slot, kLength);
}
void LengthAcross(wxDC& dc, int x0, int x1, int y, int slot) {
  dc.SetPen(wxPen(kLength, 2));
  dc.DrawLine(x0, y, x1, y);
  dc.DrawLine(x0, y - 5, x0, y + 5);
  dc.DrawLine(x1, y - 5, x1, y + 5);
  Label(dc, (x0 + x1) / 2, y, slot, kLength);
}

void Shape(wxDC& dc, const std::vector<wxPoint>& points) {
  dc.SetPen(wxPen(kOutline));
  dc.SetBrush(wxBrush(kBody));
  dc.DrawPolygon(static_cast<int>(points.size()), points.data());
}

// The body seen from the front, arms hanging; x mirrors about the middle at 300.
void Body(wxDC& dc) {
  const int m = 300;
  auto mirror = [m](std::vector<wxPoint> p) {
    for (wxPoint& q : p) q.x = 2 * m - q.x;
    return p;
  };
  // Legs, arms (the figure's right side on the picture's left), then the trunk and head.
  const std::vector<wxPoint> leg = {{246, 360}, {298, 360}, {290, 520}, {284, 650}, {292, 668},
                                    {292, 684}, {240, 684}, {252, 650}, {253, 520}, {241, 420}};
  const std::vector<wxPoint> arm = {{232, 150}, {214, 170}, {200, 265}, {190, 355}, {180, 372},
                                    {182, 430}, {200, 436}, {210, 372}, {214, 355}, {226, 268},
                                    {238, 200}};
  Shape(dc, leg);
  Shape(dc, mirror(leg));
  Shape(dc, arm);
  Shape(dc, mirror(arm));
  Shape(dc, {{288, 120}, {312, 120}, {314, 140}, {286, 140}});
  Shape(dc, {{240, 140}, {360, 140}, {362, 165}, {355, 230}, {352, 300}, {362, 360}, {238, 360},
             {248, 300}, {245, 230}, {238, 165}});
  dc.SetPen(wxPen(kOutline));
  dc.SetBrush(wxBrush(kBody));
  dc.DrawEllipse(m - 34, 30, 68, 90);
  // The joints the segments run between.
  dc.SetPen(wxPen(kOutline, 1, wxPENSTYLE_DOT));
  for (int y : {230, 300}) dc.DrawLine(246, y, 354, y);
}

// The foot from its inner side, heel on the left, at (x, y) its sole's heel end.
void FootSide(wxDC& dc, int x, int y) {
  Shape(dc, {{x + 20, y - 110}, {x + 56, y - 110}, {x + 60, y - 50}, {x + 120, y - 30},
             {x + 200, y - 16}, {x + 214, y - 6}, {x + 212, y}, {x, y}, {x - 4, y - 24},
             {x + 16, y - 50}});
  Ring(dc, x + 12, x + 64, y - 52, 18, x - 30);
  // Ring on the foot's sections: the ball and the toe roots, with their widths beside.
  dc.SetPen(wxPen(kRing, 2));
  dc.SetBrush(*wxTRANSPARENT_BRUSH);
  dc.DrawEllipse(x + 140, y - 28, 10, 28);
  dc.DrawEllipse(x + 176, y - 20, 10, 20);
  Label(dc, x + 145, y - 46, 19, kRing);
  Label(dc, x + 183, y - 38, 20, kRing);
  LengthAcross(dc, x - 4, x + 214, y + 20, 5);
}

// The foot from above: the widths at the ball and at the toe roots.
void FootTop(wxDC& dc, int x, int y) {
  Shape(dc, {{x, y + 20}, {x + 10, y + 4}, {x + 40, y}, {x + 130, y - 6}, {x + 170, y},
             {x + 180, y + 20}, {x + 170, y + 40}, {x + 130, y + 46}, {x + 40, y + 40},
             {x + 10, y + 36}});
  dc.SetPen(wxPen(kWidth, 2));
  dc.DrawLine(x + 125, y - 6, x + 125, y + 46);
  dc.DrawLine(x + 155, y - 2, x + 155, y + 42);
  Label(dc, x + 125, y + 62, 32, kWidth);
  Label(dc, x + 155, y + 62, 33, kWidth);
}

void Legend(wxDC& dc, int x, int y) {
  const struct {
    const wxColour& colour;
    const char* text;
  } rows[] = {{kRing, "circumference"}, {kWidth, "width"}, {kLength, "length"}};
  dc.SetTextForeground(*wxBLACK);
  dc.DrawText("H[k]: place in the measurement file", x, y);
  for (int i = 0; i < 3; ++i) {
    dc.SetPen(wxPen(rows[i].colour, 3));
    dc.DrawLine(x, y + 30 + 22 * i, x + 30, y + 30 + 22 * i);
    dc.SetTextForeground(rows[i].colour);
    dc.DrawText(rows[i].text, x + 40, y + 22 + 22 * i);
  }
}

void Draw(wxDC& dc) {
  dc.SetBackground(*wxWHITE_BRUSH);
  dc.Clear();
  dc.SetFont(wxFont(wxFontInfo(9).Family(wxFONTFAMILY_SWISS)));
  Body(dc);
  // Head.
  Length(dc, 360, 30, 120, 8);
  Ring(dc, 266, 334, 75, 25, 225);
  // Trunk: circumferences on the left, widths on the right, lengths further right.
  const struct {
    int y, x0, x1, ring, width;
  } levels[] = {{165, 238, 362, 26, 35}, {230, 245, 355, 27, 36}, {300, 248, 352, 28, 37},
                {360, 238, 362, 29, 38}};
  for (const auto& l : levels) {
    Ring(dc, l.x0, l.x1, l.y, l.ring, 160);
    Width(dc, l.x0, l.x1, l.y + 12, l.width, 400);
  }
  Length(dc, 430, 140, 230, 10);
  Length(dc, 430, 230, 300, 11);
  Length(dc, 430, 300, 360, 12);
  // The figure's right arm (on the picture's left).
  Ring(dc, 214, 238, 190, 17, 120);
  Ring(dc, 200, 226, 266, 16, 120);
  Ring(dc, 190, 214, 350, 14, 120, 330);
  Ring(dc, 181, 207, 400, 13, 120, 395);
  Length(dc, 80, 150, 265, 4);
  Length(dc, 80, 265, 360, 2);
  Length(dc, 80, 360, 436, 1);
  // The figure's right leg.
  Ring(dc, 241, 298, 420, 24, 160);
  Width(dc, 241, 298, 436, 34, 400);
  Ring(dc, 253, 290, 520, 23, 160);
  Ring(dc, 254, 286, 630, 21, 160);
  Length(dc, 226, 360, 520, 7);
  Length(dc, 226, 520, 650, 6);
  // The foot, from the side and from above.
  FootSide(dc, 470, 690);
  FootTop(dc, 470, 440);
  dc.SetTextForeground(*wxBLACK);
  dc.DrawText("right foot from above", 490, 400);
  dc.DrawText("right foot from its inner side", 470, 550);
  Legend(dc, 440, 30);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: hanavan_picture out.png\n");
    return 2;
  }
  wxApp::SetInstance(new wxApp);
  if (!wxEntryStart(argc, argv)) {
    std::fprintf(stderr, "no display: run under xvfb-run\n");
    return 1;
  }
  wxInitAllImageHandlers();
  wxBitmap bitmap(700, 740, 24);
  {
    wxMemoryDC dc(bitmap);
    Draw(dc);
  }
  const bool saved = bitmap.ConvertToImage().SaveFile(argv[1], wxBITMAP_TYPE_PNG);
  wxEntryCleanup();
  return saved ? 0 : 1;
}
