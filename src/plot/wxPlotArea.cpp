/*
 * Paints a plot window's curves with grid, cursor, events and selection, and turns mouse input
 * into selecting, zooming, shifting and editing. Painting runs from OnPaint through Draw and
 * DrawColumns to DrawPass, which first plans which polyline pieces later curves will cover, then
 * draws the curves in order. RunOf works out the visible samples for both steps, so that they
 * agree. Curves, zoom and scroll position come from the owner window; the cursor pixel, last mouse
 * position and drag flags are kept here, and Hover and OnMouse prepare them for Drag.
 */
#include "plot/wxPlotArea.h"

#include <wx/dcbuffer.h>
#include <wx/filename.h>
#include <wx/graphics.h>
#include <wx/intl.h>
#include <wx/menu.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "plot/PlotEventLabels.h"
#include "plot/PlotGeometry.h"
#include "plot/PlotOverdraw.h"
#include "plot/PlotSettings.h"
#include "plot/wxPlotAxisAreas.h"
#include "plot/wxPlotWindow.h"

namespace {

constexpr int kReach = 10;  // a curve is hit when the mouse is less than this many pixels away

// The test is case-sensitive and "Left" comes first, so a context holding both words gets the left
// colour. The reference points into the shared colour set, not to a copy.
const wxColour& EventColourOf(const wxString& context) {
  const PlotColours& colours = PlotClassColours();
  if (context.Contains("Left")) return colours.leftEvent;
  if (context.Contains("Right")) return colours.rightEvent;
  return colours.generalEvent;
}

// Draws the first count points as one polyline of a decimated run. Such a run goes up and down
// at every column, so it is a band of strokes where smoothing adds nothing but time: it is drawn
// without antialiasing, and in short pieces that share their end points, because the toolkit's
// stroker slows down steeply on long self-overlapping paths. The picture is the same polyline.
// The pieces marked in hidden (by later curves, PlotOverdraw) are left out.
void DrawPolyline(wxDC& dc, const std::vector<wxPoint>& points, size_t count,
                  const std::vector<char>* hidden = nullptr) {
  // A device context without a graphics context gives null here; the lines are then drawn with its
  // own settings.
  wxGraphicsContext* gc = dc.GetGraphicsContext();
  const wxAntialiasMode mode = gc ? gc->GetAntialiasMode() : wxANTIALIAS_DEFAULT;
  if (gc) gc->SetAntialiasMode(wxANTIALIAS_NONE);
  size_t piece = 0;
  // Stepping by one less than the piece size repeats the joint: with pieces of 100 points they
  // cover 0 to 99, 99 to 198 and so on. The piece number also advances for skipped pieces, which
  // keeps it in step with hidden.
  for (size_t start = 0; start + 1 < count; start += kPlotPolylinePiece - 1, ++piece) {
    if (hidden && piece < hidden->size() && (*hidden)[piece]) continue;
    const size_t n = std::min(kPlotPolylinePiece, count - start);
    dc.DrawLines(static_cast<int>(n), points.data() + start);
  }
  if (gc) gc->SetAntialiasMode(mode);
}

// Whether what the toolkit sets for a polyline here is what PlotOverdraw reckons with: pixels
// one to one (at most an integer shift), plain copying, and no blending.
bool PixelExact(wxDC& dc) {
  wxGraphicsContext* gc = dc.GetGraphicsContext();
  if (!gc || dc.GetLogicalFunction() != wxCOPY || gc->GetCompositionMode() != wxCOMPOSITION_OVER)
    return false;
  double sx = 0, sy = 0;
  dc.GetUserScale(&sx, &sy);
  if (sx != 1 || sy != 1) return false;
  dc.GetLogicalScale(&sx, &sy);
  if (sx != 1 || sy != 1) return false;
  wxDouble a, b, c, d, tx, ty;
  gc->GetTransform().Get(&a, &b, &c, &d, &tx, &ty);
  // The matrix must be the identity apart from a whole-pixel shift; a shift of 0.5 would spread
  // strokes over neighbouring pixels and make the coverage reckoning wrong.
  return a == 1 && b == 0 && c == 0 && d == 1 && tx == std::floor(tx) && ty == std::floor(ty);
}

// A point of an undecimated run; x < 0 means there is none yet.
struct RunPoint {
  wxPoint at{-1, 0};
  double value = 0;
};

}  // namespace

// When set, it receives the finished context menu in place of the normal popup.
std::function<void(wxWindow*, wxMenu&, const wxPoint&)> wxPlotArea::PopupMenuHook;
// When false, PlanPass returns an empty plan and each curve is drawn in full, with DrawCurve
// computing its own polyline.
bool wxPlotArea::LeaveOutOverdrawn = true;

wxIMPLEMENT_DYNAMIC_CLASS(wxPlotArea, wxWindow);

// clang-format off
wxBEGIN_EVENT_TABLE(wxPlotArea, wxWindow)
  EVT_PAINT(wxPlotArea::OnPaint)
  EVT_LEFT_DOWN(wxPlotArea::OnMouse)
  EVT_RIGHT_DOWN(wxPlotArea::OnMouse)
  EVT_LEFT_DCLICK(wxPlotArea::OnMouse)
  EVT_MOTION(wxPlotArea::OnMouseMove)
  EVT_CHAR(wxPlotArea::OnChar)
wxEND_EVENT_TABLE()
    // clang-format on

    wxPlotArea::wxPlotArea(wxPlotWindow* owner)
    : wxWindow(owner, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxSIMPLE_BORDER, "plotarea"),
      m_owner(owner) {
  // The system must not erase the background first: wxAutoBufferedPaintDC requires this style, and
  // Draw fills the whole background itself.
  SetBackgroundStyle(wxBG_STYLE_PAINT);
}

// Only stores the time and asks for a repaint; the cursor's pixel is worked out while the curves
// are drawn, because it depends on their scale.
void wxPlotArea::SetCursorTime(double seconds) {
  m_cursorTime = seconds;
  Refresh(false);
}

// Fills scale for the current zoom, time display and window width. On false the scale must not be
// used; callers skip the curve.
bool wxPlotArea::ScaleOf(wxPlotCurve* curve, PlotTimeScale& scale) {
  return PlotTimeScaleOf(*curve, m_owner->GetDuration(),
                         m_owner->GetTimeDisplay() == kPlotTimePercent, m_owner->GetZoomX(),
                         GetClientSize().x, scale);
}

// ---- painting ----

void wxPlotArea::OnPaint(wxPaintEvent&) {
  wxAutoBufferedPaintDC dc(this);
  Draw(dc, false);
}

// With all set, the curves are drawn in list order over the whole view, and only the current one
// handles the cursor. Otherwise just the columns of the update region are redrawn, with the
// current curve on top.
void wxPlotArea::Draw(wxDC& dc, bool all) {
  const int viewX = m_owner->GetViewX();
  const wxSize size = GetClientSize();
  // Shifts the origin by the scroll position, so x is counted from the start of the plot from here
  // on. That is why the background starts at viewX and why viewX is added to the region's columns.
  if (!all) m_owner->DoPrepareDC(dc);
  dc.SetBrush(wxBrush(m_owner->GetPlotBackgroundColour()));
  dc.SetPen(*wxTRANSPARENT_PEN);
  dc.DrawRectangle(viewX, 0, size.x, size.y);
  if (!all) {
    // Only the x range of each rectangle is used; its columns are redrawn over their full height.
    for (wxRegionIterator it(GetUpdateRegion()); it; ++it) {
      DrawColumns(dc, it.GetX() + viewX, it.GetWidth());
    }
    return;
  }
  std::vector<wxPlotCurve*> order;
  for (int i = 0; i < m_owner->GetCurveCount(); ++i) order.push_back(m_owner->GetCurve(i));
  bool anyXY = false;
  DrawPass(dc, order, false, -1, -1, anyXY);
  if (!anyXY) {
    DrawEvents(dc);
    DrawSelection(dc);
  }
}

// Redraws columns rx to rx + rw, asking for one more on the left and two more on the right so that
// lines crossing the border join up with what is already there.
void wxPlotArea::DrawColumns(wxDC& dc, int rx, int rw) {
  wxPlotCurve* current = m_owner->GetCurrentCurve();
  if (current && PlotSpanUsable(current->m_startY, current->m_endY)) {
    // The grey zero line belongs to the current curve's scale, and is drawn first so that the
    // curves lie over it.
    const int y = PlotYPixel(*current, 0, GetClientSize().y);
    dc.SetPen(*wxLIGHT_GREY_PEN);
    dc.DrawLine(rx - 1, y, rx + rw + 2, y);
  }
  std::vector<wxPlotCurve*> order;
  for (int i = 0; i < m_owner->GetCurveCount(); ++i) {
    if (m_owner->GetCurve(i) != current) order.push_back(m_owner->GetCurve(i));
  }
  // Drawn last, the current curve ends up on top of the others.
  if (current) order.push_back(current);
  bool anyXY = false;
  DrawPass(dc, order, true, rx - 1, rx + rw + 2, anyXY);
  // Events and selection are placed along a time axis, which has no meaning once an XY curve
  // shares the area.
  if (!anyXY) {
    DrawEvents(dc);
    DrawSelection(dc);
  }
}

// Filled by RunOf alone. PlanPass and DrawCurve both start from it, so a planned polyline has the
// same samples and grouping as the one that would be drawn.
struct wxPlotArea::CurveRun {
  PlotTimeScale scale;
  int first = 0, last = 0, length = 0;  // visible range and length of the curve
  int xMin = 0, xMax = 0;               // the columns asked for
  int i0 = 0, i1 = 0;                   // samples of the curve proper drawn
  int n = 1;                            // samples per decimation group; 1: every sample
  bool current = false;
};

// The plan of a pass, by drawing index.
struct wxPlotArea::PassCurve {
  std::vector<wxPoint> points;  // decimated polyline; empty when not planned
  std::vector<char> hidden;     // per piece of the polyline: painted over later
};

void wxPlotArea::DrawPass(wxDC& dc, const std::vector<wxPlotCurve*>& order, bool allCursors,
                          int xMin, int xMax, bool& anyXY) {
  // Kept here, not in the window: a paint nested in this one plans its own.
  const std::vector<PassCurve> pass = PlanPass(dc, order, allCursors, xMin, xMax);
  // The order index k links the curve to its entry in pass and also tells DrawCurve which curve
  // comes first. anyXY is only ever set to true here, so the caller must start it at false.
  wxPlotCurve* current = m_owner->GetCurrentCurve();
  for (size_t k = 0; k < order.size(); ++k) {
    wxPlotCurve* c = order[k];
    const bool cursor = allCursors || c == current;
    if (c->HasX()) {
      DrawXYCurve(dc, c, static_cast<int>(k), cursor);
      anyXY = true;
    } else {
      // The pointer leads into the local plan and is valid only during this call, so it is cleared
      // straight afterwards. It is null when there is no plan.
      m_passCurve = k < pass.size() ? &pass[k] : nullptr;
      DrawCurve(dc, c, static_cast<int>(k), cursor, xMin, xMax);
      m_passCurve = nullptr;
    }
  }
}

// The curves drawn later cover pixels for certain only with the pen DrawCurve gives the curve
// proper; that pen is solid and round, so it is opaque when its colour is.
std::vector<wxPlotArea::PassCurve> wxPlotArea::PlanPass(wxDC& dc,
                                                        const std::vector<wxPlotCurve*>& order,
                                                        bool allCursors, int xMin, int xMax) {
  std::vector<PassCurve> plan;
  m_piecesLeftOut = 0;
  // An empty plan is a valid answer: DrawPass then draws everything. With fewer than two curves
  // nothing can be covered by a later one.
  if (!LeaveOutOverdrawn || order.size() < 2 || !PixelExact(dc)) return plan;
  const int viewX = m_owner->GetViewX(), w = GetClientSize().x, h = GetClientSize().y;
  wxPlotCurve* current = m_owner->GetCurrentCurve();
  // The same condition under which DrawCurve calls FollowCursor; the two must be changed together.
  const bool follows = m_owner->IsPlaying() || wxPlotWindow::CursorLocked;
  std::vector<CurveRun> runs(order.size());
  std::vector<char> dense(order.size(), 0);
  for (size_t k = 0; k < order.size(); ++k) {
    wxPlotCurve* c = order[k];
    // XY curves and curves that cannot be scaled stay out of the plan: they hide nothing and have
    // nothing left out.
    if (c->HasX() || !RunOf(c, xMin, xMax, runs[k])) continue;
    // A cursor outside the view scrolls it in the middle of the pass: later curves would then
    // be drawn elsewhere than planned.
    if (follows && (allCursors || c == current)) {
      const int pixel = CursorPixelOf(runs[k].scale);
      if (pixel < viewX || pixel > viewX + w) return plan;
    }
    // Only decimated curves are planned. Others are drawn normally and are not counted as cover,
    // which may cost time but never removes a visible stroke.
    dense[k] = runs[k].n > 1;
  }
  // The value -1 stands for the edge of the view. Columns 99 to 202, for example, give a coverage
  // range of 97 to 205.
  const int from = (xMin == -1 ? viewX : xMin) - 2, to = (xMax == -1 ? viewX + w : xMax) + 3;
  PlotOverdraw later(from, to);
  plan.resize(order.size());
  // Goes from the last curve drawn to the first, so that later holds just the strokes of the
  // curves drawn after curve k.
  for (size_t k = order.size(); k-- > 0;) {
    if (!dense[k]) continue;
    const CurveRun& run = runs[k];
    PassCurve& pass = plan[k];
    pass.points = PlotDecimatedPoints(*order[k], run.i0, run.i1, run.n, run.scale.pps, h);
    if (pass.points.size() < 2) continue;
    // The last point of the list is left out, as in DrawCurve. Both must use the same count, or
    // the piece numbers in hidden would no longer match.
    const size_t count = pass.points.size() - 1;
    const int width = run.current ? 2 : 1;
    // Asked before the curve's own strokes are added; otherwise it would count as covered by
    // itself.
    pass.hidden = later.HiddenPieces(pass.points, count, width);
    m_piecesLeftOut += static_cast<int>(std::count(pass.hidden.begin(), pass.hidden.end(), 1));
    const wxColour& colour = run.current ? order[k]->m_penSelected.GetColour()
                                         : order[k]->m_pen.GetColour();
    // A translucent curve lets those below show through, so it is not added as cover, though its
    // own pieces may still be hidden by later opaque curves.
    if (colour.IsOk() && colour.Alpha() == wxALPHA_OPAQUE)
      later.AddStrokes(pass.points, count, width);
  }
  return plan;
}

// Works out which samples of the curve fall in the columns asked for. On false the run is not
// fully filled and the curve is not to be drawn.
bool wxPlotArea::RunOf(wxPlotCurve* curve, int xMin, int xMax, CurveRun& run) {
  if (!curve) return false;
  if (!ScaleOf(curve, run.scale) || !PlotSpanUsable(curve->m_startY, curve->m_endY)) return false;
  const int w = GetClientSize().x;
  const int viewX = m_owner->GetViewX();
  const double pps = run.scale.pps;
  run.length = curve->GetLength();
  const bool percent = m_owner->GetTimeDisplay() == kPlotTimePercent;
  // The percent display shows the whole curve, so the visible range becomes 0 to length - 1 and
  // DrawCurve finds no part outside it.
  run.first = percent ? 0 : curve->GetFirstIndex();
  run.last = percent ? run.length - 1 : curve->GetLastIndex();
  run.xMin = xMin == -1 ? viewX : xMin;
  run.xMax = xMax == -1 ? viewX + w : xMax;
  run.current = curve == m_owner->GetCurrentCurve();
  // The samples of the columns to draw.
  const int from = std::max({PlotPixel(std::floor(run.first * pps)), run.xMin, viewX});
  const int to = std::min({PlotPixel(std::floor(run.last * pps)), run.xMax, viewX + w});
  // Dividing by pps, the pixels per sample, turns columns back into samples. With pps 0.5, a view
  // from 100 to 500 and samples 0 to 1000, i0 is 100 / 0.5 = 200, and i1 is the smaller of 501 /
  // 0.5 = 1002 and 1000.
  run.i0 = PlotPixel(from / pps);
  run.i1 = PlotPixel(std::min((to + 1) / pps, static_cast<double>(run.last)));
  const bool decimate =
      PlotDecimates(curve->GetFastDraw(), curve->GetZeroIsGap(), wxPlotWindow::FastPolyDraw);
  // The group size depends on the samples in view and the window width, so it changes with zoom
  // and scroll.
  run.n = decimate ? PlotDecimation(run.i0, run.i1, w) : 1;
  return true;
}

// The cursor snaps to the nearest sample. At 2.504 s of a 10 s scale with 1000 samples and pps
// 0.5, 250.4 rounds to sample 250, which lies at pixel 125.
int wxPlotArea::CursorPixelOf(const PlotTimeScale& scale) const {
  const double sample = std::floor(m_cursorTime / scale.duration * scale.samples + 0.5);
  return PlotPixel(sample * scale.pps);
}

// Draws one curve over time: grid if it is current, the curve proper, the dotted parts outside the
// visible range, then the cursor. Columns of -1 mean the whole view; RunOf replaces them with real
// ones.
void wxPlotArea::DrawCurve(wxDC& dc, wxPlotCurve* curve, int index, bool drawCursor, int xMin,
                           int xMax) {
  CurveRun run;
  if (!RunOf(curve, xMin, xMax, run)) return;
  const PlotTimeScale& scale = run.scale;
  const wxSize size = GetClientSize();
  const int w = size.x, h = size.y;
  const double pps = scale.pps;
  const int first = run.first, last = run.last, length = run.length;
  const int i0 = run.i0, i1 = run.i1;
  xMin = run.xMin;
  xMax = run.xMax;
  const bool current = run.current;
  // Markers are a hundredth of the shorter side, at least 4 pixels, and half as large again for
  // the current curve: 800 by 600 gives 6, or 9 when current.
  int ps = std::max(std::min(w, h) / 100, 4);
  if (current) ps += ps / 2;
  const int half = ps / 2;
  if (current) {
    // The grid goes under the curve and changes the pen, so it must come before the curve's own
    // pen is set.
    if (wxPlotWindow::ShowGridY) DrawGridY(dc, curve);
    if (wxPlotWindow::ShowGridX) DrawGridX(dc, curve);
  }

  const wxColour colour = current ? curve->m_penSelected.GetColour() : curve->m_pen.GetColour();
  dc.SetPen(wxPen(colour, current ? 2 : 1, wxPENSTYLE_SOLID));
  if (wxPlotWindow::ShowPoints) dc.SetBrush(wxBrush(colour));
  const bool gap = curve->GetZeroIsGap();
  const int n = run.n;
  // Groups of more than one sample are drawn as a decimated polyline, without point markers.
  if (n > 1) {
    // The pass may have made the polyline already, from the same samples and columns.
    const bool planned = m_passCurve && !m_passCurve->points.empty();
    // Left empty when the plan supplies the points; the reference below then uses the plan's list
    // without copying it.
    const std::vector<wxPoint> made =
        planned ? std::vector<wxPoint>() : PlotDecimatedPoints(*curve, i0, i1, n, pps, h);
    const std::vector<wxPoint>& points = planned ? m_passCurve->points : made;
    // The check also protects the subtraction: the size is unsigned, and an empty list would wrap
    // to a huge count.
    if (!points.empty())
      DrawPolyline(dc, points, points.size() - 1, planned ? &m_passCurve->hidden : nullptr);
  } else {
    RunPoint previous;
    // Loads the value before the first drawn sample for the gap test only. The position stays at x
    // = -1, so no line leads into sample i0.
    if (i0 > 0) previous.value = curve->GetY(i0 - 1);
    for (int i = i0; i <= i1; ++i) {
      const double y = curve->GetY(i);
      // On a gap curve a segment needs a nonzero value at both ends: in 3, 0, 5, 6 only 5 and 6
      // are joined.
      const bool valid = !gap || (y != 0 && previous.value != 0);
      const wxPoint at(PlotSampleX(i, pps), PlotYPixel(*curve, y, h));
      if (previous.at.x >= 0 && valid) dc.DrawLine(previous.at, at);
      if (wxPlotWindow::ShowPoints && valid) dc.DrawRectangle(at.x - half, at.y - half, ps, ps);
      // Invalid samples are remembered too; the next sample needs to see the zero to know that it
      // follows a gap.
      previous = {at, y};
    }
  }

  // Before and after the curve proper, only where the columns reach.
  if (first > 0) {
    // Stops at the first visible sample or at the last column asked for, whichever comes first.
    // With first = 100, pps 2 and columns 50 to 150, the part runs from sample 25 up to 75.
    const double end =
        std::min(std::min<double>(xMax, std::floor(first * pps)) / pps, static_cast<double>(first));
    DrawInvalidPart(dc, curve, scale, PlotPixel(std::max(xMin, 0) / pps),
                    PlotPixel(std::ceil(end)));
  }
  if (last < length - 1) {
    // The same at the other end: with last = 300, length 500, pps 2 and columns 700 to 800, it
    // runs from sample 350 up to 400. If the columns end before this part, the range is empty and
    // nothing is drawn.
    const double end = std::min(std::min<double>(xMax, std::floor((length - 1) * pps)) / pps,
                                static_cast<double>(length - 1));
    DrawInvalidPart(dc, curve, scale,
                    PlotPixel(std::max<double>(std::floor(last * pps), xMin) / pps),
                    PlotPixel(std::ceil(end)));
  }

  if (drawCursor) {
    const double sample = std::floor(m_cursorTime / scale.duration * scale.samples + 0.5);
    // Kept for Hover, which compares the mouse with it. When several curves handle the cursor, the
    // one drawn last decides.
    m_cursorPixel = CursorPixelOf(scale);
    // Only the first curve of the pass draws the line, so it appears once however many curves
    // there are, and lies under the later ones.
    if (i0 < sample && sample < i1 && index == 0) {
      dc.SetPen(wxPen(m_owner->GetAxisColour(), 2, wxPENSTYLE_SOLID));
      dc.DrawLine(m_cursorPixel, 0, m_cursorPixel, h);
    }
    // This may scroll the view while the pass is still running, so positions taken from GetViewX
    // before it can be out of date afterwards.
    if (m_owner->IsPlaying() || wxPlotWindow::CursorLocked) FollowCursor(m_cursorPixel);
  }
}

void wxPlotArea::DrawInvalidPart(wxDC& dc, wxPlotCurve* curve, const PlotTimeScale& scale, int from,
                                 int to) {
  // The sample at to is not included, hence to - 1 below. Callers may pass an empty or reversed
  // range.
  if (to <= from) return;
  const wxSize size = GetClientSize();
  const double pps = scale.pps;
  dc.SetPen(wxPen(m_owner->GetInvalidColour(), 1, wxPENSTYLE_DOT));
  const bool gap = curve->GetZeroIsGap();
  // Here only the curve's own flag allows decimation.
  const int n =
      PlotDecimates(curve->GetFastDraw(), gap, false) ? PlotDecimation(from, to - 1, size.x) : 1;
  if (n > 1) {
    const std::vector<wxPoint> points = PlotDecimatedPoints(*curve, from, to - 1, n, pps, size.y);
    if (!points.empty()) DrawPolyline(dc, points, points.size() - 1);
    return;
  }
  RunPoint previous;
  // As in DrawCurve, the sample before the range matters only to the gap test.
  if (from > 0) previous.value = curve->GetY(from - 1);
  for (int i = from; i < to; ++i) {
    const double y = curve->GetY(i);
    const bool valid = !gap || (y != 0 && previous.value != 0);
    const wxPoint at(PlotSampleX(i, pps), PlotYPixel(*curve, y, size.y));
    if (previous.at.x > 0 && valid) dc.DrawLine(previous.at, at);
    previous = {at, y};
  }
}

// Scrolls only when the cursor has left the view, and then by about a whole view. With a width of
// 600, a cursor at 1500 beyond the right edge gives 50 units, so the view starts at 1500; one at
// 900 left of the view gives 10, so it starts at 300.
void wxPlotArea::FollowCursor(int cursorPixel) {
  const int viewX = m_owner->GetViewX(), w = GetClientSize().x;
  int units;
  if (cursorPixel < viewX)
    units = (cursorPixel - w) / 30;  // the cursor ends at the right edge
  else if (cursorPixel > viewX + w)
    units = cursorPixel / 30;  // the cursor ends at the left edge
  else
    return;
  // A cursor closer to the start than one view width gives a negative number, which is raised to
  // 0. The -1 leaves the vertical position alone.
  m_owner->Scroll(std::max(units, 0), -1);
  if (m_owner->GetXAxisArea()) m_owner->GetXAxisArea()->Refresh(false);
}

void wxPlotArea::DrawXYCurve(wxDC& dc, wxPlotCurve* curve, int, bool drawCursor) {
  // Both axes need a usable range here, because x is scaled from the curve's own values instead of
  // time.
  if (!curve || !PlotSpanUsable(curve->m_startY, curve->m_endY) ||
      !PlotSpanUsable(curve->m_startX, curve->m_endX))
    return;
  const wxSize size = GetClientSize();
  const int w = size.x, h = size.y;
  const bool current = curve == m_owner->GetCurrentCurve();
  int ps = std::max(std::min(w, h) / 100, 4);
  if (current) ps += ps / 2;
  const int half = ps / 2;
  if (current) {
    if (wxPlotWindow::ShowGridY) DrawGridY(dc, curve);
    if (wxPlotWindow::ShowGridX) DrawGridX(dc, curve);
  }
  const wxColour colour = current ? curve->m_penSelected.GetColour() : curve->m_pen.GetColour();
  dc.SetPen(wxPen(colour, current ? 2 : 1, wxPENSTYLE_SOLID));
  if (wxPlotWindow::ShowPoints) dc.SetBrush(wxBrush(colour));
  const bool gap = curve->GetZeroIsGap();
  const int first = curve->GetFirstIndex(), last = curve->GetLastIndex();
  const int length = curve->GetLength();

  // Lines through samples from..to; a missing sample breaks the line.
  auto run = [&](int from, int to, bool points) {
    bool havePrevious = false;
    wxPoint previous;
    for (int i = from; i <= to; ++i) {
      const double y = curve->GetY(i), u = curve->GetX(i);
      // A zero in either coordinate marks the sample as missing.
      if (gap && (y == 0 || u == 0)) {
        havePrevious = false;
        continue;
      }
      const wxPoint at(PlotXYPixel(*curve, u, w), PlotYPixel(*curve, y, h));
      if (havePrevious && previous.x != 0 && previous.y != 0) dc.DrawLine(previous, at);
      if (points) dc.DrawRectangle(at.x - half, at.y - half, ps, ps);
      previous = at;
      havePrevious = true;
    }
  };
  // The visible part uses the curve's pen, set above. The parts outside follow with the dotted pen
  // and without markers.
  run(first, last, wxPlotWindow::ShowPoints);
  if (first > 0 || last < length - 1) {
    dc.SetPen(wxPen(m_owner->GetInvalidColour(), 1, wxPENSTYLE_DOT));
    // If only one end lies outside, the call for the other gets an empty range: first = 0 gives 0
    // to -1.
    run(0, first - 1, false);
    run(last, length - 2, false);
  }
  if (wxPlotWindow::DrawEventTimes) DrawCurveEvents(dc, curve);

  if (drawCursor) {
    const double a = std::floor(m_cursorTime / curve->GetTimeStep() + 0.5);
    // Compared as a double before the cast, so a time far out of range, or not a number, is turned
    // away instead of overflowing the int.
    if (a >= first && a <= last) {
      const int sample = static_cast<int>(a);
      const double y = curve->GetY(sample), u = curve->GetX(sample);
      if (!(gap && (y == 0 || u == 0))) {
        const int px = PlotXYPixel(*curve, u, w), py = PlotYPixel(*curve, y, h);
        // Dashed lines across the whole area lead to both axes; the short solid cross drawn over
        // them marks the sample itself.
        dc.SetPen(wxPen(m_owner->GetAxisColour(), 1, wxPENSTYLE_LONG_DASH));
        dc.DrawLine(0, py, w, py);
        dc.DrawLine(px, 0, px, h);
        const int l = std::min(w, h) / 20;
        dc.SetPen(wxPen(m_owner->GetAxisColour(), 2, wxPENSTYLE_SOLID));
        dc.DrawLine(px - l, py, px + l, py);
        dc.DrawLine(px, py - l, px, py + l);
      }
    }
  }
}

// Draws event times as vertical lines over the full height, then writes the labels in a second
// step, once the positions of all the marks are known.
void wxPlotArea::DrawEvents(wxDC& dc) {
  const int count = m_owner->GetEventCount();
  if (!wxPlotWindow::DrawEventTimes || count == 0) return;
  const wxSize size = GetClientSize();
  const double step = m_owner->GetEventTimeStep();
  double span = m_owner->GetDuration();
  wxPlotCurve* current = m_owner->GetCurrentCurve();
  // In percent display the width stands for the current curve's length, not the plot's duration.
  if (m_owner->GetTimeDisplay() == kPlotTimePercent && current) span = current->GetLength() * step;
  // Written as a negated comparison so that a span that is not a number is refused along with zero
  // and negative ones, before the division.
  if (!(span > 0) || !std::isfinite(span)) return;
  dc.SetTextForeground(m_owner->GetLabelColour());
  const double zoom = m_owner->GetZoomX();
  std::vector<PlotEventMark> marks;
  for (int k = 0; k < count; ++k) {
    const double t = m_owner->GetEventFrames()[k] * step;
    if (t < 0) continue;
    dc.SetPen(wxPen(EventColourOf(m_owner->GetEventContexts()[k]), 1, wxPENSTYLE_LONG_DASH));
    // With zoom 2, a width of 800 and a span of 10 s, an event at 2.5 s lands at pixel 400.
    const int x = PlotPixel(std::floor(zoom * (size.x / span) * t + 0.5));
    dc.DrawLine(x, 0, x, size.y);
    // Labels alternate between two rows by event number. Events before time 0 are skipped, so
    // marks can be shorter than the event list, and its positions are not event numbers.
    marks.push_back({x, k % 2, m_owner->GetEventLabels()[k]});
  }
  if (!wxPlotWindow::DrawEventLabels) return;
  // Marks close together (a narrow plot, many events) would write their labels over each other.
  const int right = PlotPixel(std::floor(zoom * size.x));
  const std::vector<PlacedPlotLabel> labels =
      PlacePlotEventLabels(marks, dc.GetCharWidth(), right,
                           [&dc](const wxString& text) { return dc.GetTextExtent(text).x; });
  // Labels come back in the order of marks, one index serving both; an empty text means there is
  // nothing to write.
  for (size_t i = 0; i < labels.size(); ++i)
    if (!labels[i].text.empty())
      dc.DrawText(labels[i].text, labels[i].x, marks[i].row == 0 ? 20 : 40);
}

// On an XY curve an event is a small cross at the sample with the event's frame number, since
// there is no time axis for a full line.
void wxPlotArea::DrawCurveEvents(wxDC& dc, wxPlotCurve* curve) {
  const int count = m_owner->GetEventCount();
  if (!wxPlotWindow::DrawEventTimes || count == 0) return;
  const wxSize size = GetClientSize();
  const int c = std::min(size.x, size.y) / 40;
  dc.SetTextForeground(m_owner->GetLabelColour());
  for (int k = 0; k < count; ++k) {
    const int frame = m_owner->GetEventFrames()[k];
    // Frames outside the visible range are skipped, which also keeps the index within the curve's
    // visible samples.
    if (frame < curve->GetFirstIndex() || frame > curve->GetLastIndex()) continue;
    const double y = curve->GetY(frame), u = curve->GetX(frame);
    if (curve->GetZeroIsGap() && (y == 0 || u == 0)) continue;
    const int px = PlotXYPixel(*curve, u, size.x), py = PlotYPixel(*curve, y, size.y);
    dc.SetPen(wxPen(EventColourOf(m_owner->GetEventContexts()[k]), 1, wxPENSTYLE_LONG_DASH));
    dc.DrawLine(px, py - c, px, py + c);
    dc.DrawLine(px - c, py, px + c, py);
    if (wxPlotWindow::DrawEventLabels) {
      const wxString& label = m_owner->GetEventLabels()[k];
      // Centres the label from the average character width: 5 characters of 8 pixels start 20
      // pixels to the left. The position is then kept from going past the left edge.
      const int textX = px - dc.GetCharWidth() * static_cast<int>(label.length()) / 2;
      dc.DrawText(label, std::max(textX, 0), py + c);
    }
  }
}

// A selection end at time 0 (or unset, -1) is not drawn.
void wxPlotArea::DrawSelection(wxDC& dc) {
  const double duration = m_owner->GetDuration();
  // Rejects a duration that is not a number as well as zero, before it is used as a divisor.
  if (!(duration > 0)) return;
  const wxSize size = GetClientSize();
  const double zoom = m_owner->GetZoomX();
  dc.SetPen(wxPen(PlotClassColours().selection, 2, wxPENSTYLE_LONG_DASH));
  for (double t : {m_owner->GetSelectionStart(), m_owner->GetSelectionEnd()}) {
    if (!(t > 0)) continue;
    const int x = PlotPixel(std::floor(t * zoom * size.x / duration + 0.5));
    dc.DrawLine(x, 0, x, size.y);
  }
}

void wxPlotArea::DrawGridY(wxDC& dc, wxPlotCurve* curve) {
  if (!PlotSpanUsable(curve->m_startY, curve->m_endY)) return;
  const wxSize size = GetClientSize();
  const int viewX = m_owner->GetViewX();
  // Turns the curve's shift from pixels into values, so that ticks match what is in view. An
  // offset of 50 in a height of 500 with a range of 0 to 10 gives s = 1, and ticks are chosen for
  // -1 to 9.
  const double s =
      static_cast<double>(curve->m_offsetY) / size.y * (curve->m_endY - curve->m_startY);
  dc.SetPen(wxPen(m_owner->GetAxisColour(), 1, wxPENSTYLE_DOT));
  for (double v : PlotTickRule(curve->m_startY - s, curve->m_endY - s).values) {
    const int y = PlotYPixel(*curve, v, size.y);
    // Lines close to the top and bottom edges are left out.
    if (10 < y && y < size.y - 7) dc.DrawLine(viewX, y, viewX + size.x, y);
  }
}

void wxPlotArea::DrawGridX(wxDC& dc, wxPlotCurve* curve) {
  const wxSize size = GetClientSize();
  const int w = size.x;
  dc.SetPen(wxPen(m_owner->GetAxisColour(), 1, wxPENSTYLE_DOT));
  // An XY curve has its own horizontal scale and shift, and is not scrolled, so its lines use
  // window positions without viewX.
  if (curve->HasX()) {
    if (!PlotSpanUsable(curve->m_startX, curve->m_endX)) return;
    const double s = static_cast<double>(curve->m_offsetX) / w * (curve->m_endX - curve->m_startX);
    for (double u : PlotTickRule(curve->m_startX - s, curve->m_endX - s).values) {
      const int x = PlotXYPixel(*curve, u, w);
      if (10 < x && x < w - 7) dc.DrawLine(x, 0, x, size.y);
    }
    return;
  }
  const int viewX = m_owner->GetViewX();
  double lo = 0, hi = 100;  // percent display: the visible width always holds 0..100
  if (m_owner->GetTimeDisplay() != kPlotTimePercent) {
    PlotTimeScale scale;
    if (!PlotTimeScaleOf(*curve, m_owner->GetDuration(), false, m_owner->GetZoomX(), w, scale))
      return;
    // Seconds per sample over pixels per sample. A step of 0.01 s and pps 0.5 give 0.02 s per
    // pixel, so a view of 400 pixels starting at 100 shows 2 to 10 s.
    const double secondsPerPixel = curve->GetTimeStep() / scale.pps;
    lo = viewX * secondsPerPixel;
    hi = (viewX + w) * secondsPerPixel;
  }
  for (double v : PlotTickRule(lo, hi).values) {
    // The position is within the window; viewX is added when drawing. In a range of 2 to 10 over
    // 400 pixels, the tick at 4 falls at 100 - 1 = 99.
    const int b = PlotPixel(std::ceil((v - lo) / (hi - lo) * w)) - 1;
    if (4 < b && b < w - 25) dc.DrawLine(viewX + b, 0, viewX + b, size.y);
  }
}

// ---- mouse and keyboard ----

void wxPlotArea::OnChar(wxKeyEvent& event) {
  m_owner->OnKey(event);
}

// The sample of an XY curve drawn nearest to (x, y), within reach on both axes; -1 when none.
int wxPlotArea::XYSampleAt(wxPlotCurve* c, int x, int y) {
  if (!PlotSpanUsable(c->m_startY, c->m_endY) || !PlotSpanUsable(c->m_startX, c->m_endX))
    return -1;
  const wxSize size = GetClientSize();
  const bool gap = c->GetZeroIsGap();
  int best = -1;
  double nearest = 0;
  for (int k = c->GetFirstIndex(); k <= c->GetLastIndex(); ++k) {
    const double v = c->GetY(k), u = c->GetX(k);
    if (gap && (v == 0 || u == 0)) continue;
    const int dx = x - PlotXYPixel(*c, u, size.x), dy = y - PlotYPixel(*c, v, size.y);
    // Reach is a square, so a sample 9 pixels away on both axes still counts; the true distance
    // only chooses among those inside. On a tie the earlier sample wins.
    if (std::abs(dx) >= kReach || std::abs(dy) >= kReach) continue;
    const double d = std::hypot(dx, dy);
    if (best < 0 || d < nearest) {
      best = k;
      nearest = d;
    }
  }
  return best;
}

// Returns the first curve in list order within reach, not the nearest one. absX counts from the
// start of the plot, absY from the top of the window; sample is written only when a curve is
// found.
wxPlotCurve* wxPlotArea::CurveAt(int absX, int absY, int& sample) {
  const int h = GetClientSize().y;
  for (int i = 0; i < m_owner->GetCurveCount(); ++i) {
    wxPlotCurve* c = m_owner->GetCurve(i);
    if (c->HasX()) {
      // Drawn at (x, y) of each sample, not along time.
      const int k = XYSampleAt(c, absX, absY);
      if (k < 0) continue;
      sample = k;
      return c;
    }
    PlotTimeScale scale;
    if (!ScaleOf(c, scale) || !PlotSpanUsable(c->m_startY, c->m_endY)) continue;
    // Only the sample at the mouse's column is tested, by vertical distance.
    const int k = PlotSampleAt(absX, scale.pps);
    const int d = absY - PlotYPixel(*c, c->GetY(k), h);
    if (-kReach < d && d < kReach) {
      sample = k;
      return c;
    }
  }
  return nullptr;
}

void wxPlotArea::OnMouse(wxMouseEvent& event) {
  m_lastMouseX = event.GetX();
  m_lastMouseY = event.GetY();
  // A press starts a new drag, so the first edit step in Drag passes false to the curve.
  m_dragging = false;
  int sample = 0;
  wxPlotCurve* hit = CurveAt(m_owner->GetViewX() + event.GetX(), event.GetY(), sample);
  if (hit) {
    if (hit != m_owner->GetCurrentCurve()) {
      wxPlotEvent selecting(PLOT_CURVE_SELECTING, m_owner->GetId());
      selecting.SetEventObject(m_owner);
      selecting.SetCurve(hit);
      selecting.SetZoom(m_owner->GetZoomX());
      const bool processed = m_owner->GetEventHandler()->ProcessEvent(selecting);
      // The curve becomes current unless a handler processed the event and vetoed it. The click
      // event below is sent in either case.
      if (!processed || selecting.IsAllowed()) m_owner->SetCurrentCurve(hit);
    }
    wxPlotEvent click(event.ButtonDClick() ? PLOT_CURVE_DCLICK : PLOT_CURVE_CLICK,
                      m_owner->GetId());
    click.SetEventObject(m_owner);
    click.SetCurve(hit);
    click.SetZoom(m_owner->GetZoomX());
    click.SetPosition(sample);
    click.SetTime(sample * hit->GetTimeStep());
    m_owner->GetEventHandler()->ProcessEvent(click);
    return;
  }
  // Reached only when no curve was hit; a right press on a curve sends the click event instead.
  if (event.RightDown()) ShowContextMenu(event.GetPosition());
}

void wxPlotArea::OnMouseMove(wxMouseEvent& event) {
  const int absX = m_owner->GetViewX() + event.GetX(), absY = event.GetY();
  if (event.Dragging()) {
    Drag(event, absX, absY);
    return;
  }
  m_dragging = false;
  m_lastMouseX = event.GetX();
  m_lastMouseY = event.GetY();
  Hover(absX, absY);
}

void wxPlotArea::Hover(int absX, int absY) {
  // Decided while no button is held and left unchanged during a drag, so the cursor stays grabbed
  // even when the mouse gets ahead of it.
  m_cursorGrab = std::abs(absX - m_cursorPixel) <= 9;
  SetCursor(m_cursorGrab ? wxCursor(wxCURSOR_SIZEWE) : *wxSTANDARD_CURSOR);
  const int h = GetClientSize().y;
  for (int i = 0; i < m_owner->GetCurveCount(); ++i) {
    wxPlotCurve* c = m_owner->GetCurve(i);
    PlotTimeScale scale;
    // XY curves get no tooltip: the test below needs a sample for the mouse's column.
    if (c->HasX() || !ScaleOf(c, scale) || !PlotSpanUsable(c->m_startY, c->m_endY)) continue;
    const int k = PlotSampleAt(absX, scale.pps);
    const double t = k * c->GetTimeStep();
    const int d = absY - PlotYPixel(*c, c->GetYAtTime(t), h);
    if (-kReach < d && d < kReach) {
      wxString text;
      if (c->GetDataFileCount() > 0)
        text.Printf("%s:%s [%.3f,%g] {%d}", wxFileName(c->GetFileName()).GetName(), c->GetLabel(),
                    t, c->GetY(k), k);
      else
        text.Printf("%s [%.3f,%g] {%d}", c->GetLabel(), t, c->GetY(k), k);
      SetToolTip(text);
      // Replaces the pointer shape set above, but the cursor can still be grabbed: m_cursorGrab is
      // not changed.
      if (c == m_owner->GetCurrentCurve()) SetCursor(wxCursor(wxCURSOR_SIZENS));
      return;
    }
  }
  // Clears the text left from a curve the mouse has moved away from.
  SetToolTip(wxString());
}

// Handles one step of a drag. A grabbed cursor comes first, then the right, middle and left
// buttons. The distances are measured from the previous mouse event, not from the press.
void wxPlotArea::Drag(wxMouseEvent& event, int absX, int absY) {
  wxPlotCurve* current = m_owner->GetCurrentCurve();
  if (!current) return;
  const int dx = event.GetX() - m_lastMouseX, dy = event.GetY() - m_lastMouseY;
  const wxSize size = GetClientSize();
  PlotTimeScale scale;
  const bool timeScale = ScaleOf(current, scale);
  const double zoom = m_owner->GetZoomX();
  if (m_cursorGrab) {
    if (!current->HasX() && timeScale) {
      const int k = PlotSampleAt(absX, scale.pps);
      // Sends the same event as a double click on the curve and leaves m_cursorTime alone; moving
      // the cursor is up to the event's handler.
      wxPlotEvent move(PLOT_CURVE_DCLICK, m_owner->GetId());
      move.SetEventObject(m_owner);
      move.SetCurve(current);
      move.SetZoom(zoom);
      move.SetPosition(k);
      move.SetTime(k * current->GetTimeStep());
      m_owner->GetEventHandler()->ProcessEvent(move);
    }
  } else if (event.RightIsDown()) {
    if (dy < 0) m_owner->ZoomCurve(current, 1.25, true, true);
    if (dy > 0) m_owner->ZoomCurve(current, 0.75, true, true);
    // An XY curve's horizontal zoom is its own; for a time curve the plot's shared zoom is
    // changed.
    if (current->HasX()) {
      if (dx < 0) m_owner->ZoomCurve(current, 1.25, true, false);
      if (dx > 0) m_owner->ZoomCurve(current, 0.75, true, false);
    } else {
      // Steps in and out do not cancel: 1.25 times 0.75 asks for 0.9375 of the starting zoom.
      if (dx > 0) m_owner->SetZoomX(zoom * 1.25);
      if (dx < 0) m_owner->SetZoomX(zoom * 0.75);
    }
  } else if (event.MiddleIsDown()) {
    if (!current->HasX()) {
      if (dy > 0) m_owner->SetZoomX(zoom * 1.25);
      if (dy < 0) m_owner->SetZoomX(zoom * 0.75);
    }
  } else if (event.LeftIsDown()) {
    const int k = timeScale ? PlotSampleAt(absX, scale.pps) : 0;
    // Shifting and editing require the mouse to be within 9 pixels of the current curve's height
    // at this step, not just at the press.
    const bool near = timeScale && PlotSpanUsable(current->m_startY, current->m_endY) &&
                      std::abs(absY - PlotYPixel(*current, current->GetY(k), size.y)) <= 9;
    SetCursor(near ? wxCursor(wxCURSOR_SIZENS) : *wxSTANDARD_CURSOR);
    const bool edit = PlotProgramOptions().useEditData && event.AltDown() && current->IsEditable();
    const double time = k * current->GetTimeStep();
    if (dy != 0 && near) {
      if (edit) {
        // Mouse y grows downwards, hence the minus: 10 pixels down in a height of 500 is -0.02.
        const double fraction = -(static_cast<double>(dy) / size.y);
        // With points shown, the value at this time is moved; otherwise the whole curve is
        // shifted. m_dragging is false only on the first step, which lets the curve tell a new
        // edit from a continued one.
        if (wxPlotWindow::ShowPoints)
          current->MoveValueY(time, fraction, m_dragging);
        else
          current->AddOffsetY(fraction, m_dragging);
        m_owner->RefreshAll();
      } else {
        // Moves only the picture; the samples keep their values, so repainting this area and the
        // axis is enough.
        current->m_offsetY -= dy;  // the curve follows the mouse
        if (m_owner->GetYAxisArea()) m_owner->GetYAxisArea()->Refresh(false);
        Refresh(false);
      }
    }
    if (dx != 0 && current->HasX() && near) {
      if (edit) {
        const double fraction = -(static_cast<double>(dx) / size.x);
        if (wxPlotWindow::ShowPoints)
          current->MoveValueX(time, fraction, m_dragging);
        else
          current->AddOffsetX(fraction, m_dragging);
        m_owner->RefreshAll();
      } else {
        current->m_offsetX += dx;
        if (m_owner->GetXAxisArea()) m_owner->GetXAxisArea()->Refresh(false);
        Refresh(false);
      }
    }
  }
  // Updated at the end of the step, so that the next event measures only its own movement.
  m_lastMouseX = event.GetX();
  m_lastMouseY = event.GetY();
  m_dragging = true;
}

// Gathers what the curves and the selection allow into a state, from which the menu's entries are
// chosen each time it opens.
void wxPlotArea::ShowContextMenu(const wxPoint& at) {
  PlotMenuState state;
  for (int i = 0; i < m_owner->GetCurveCount(); ++i)
    state.anyClipboardData = state.anyClipboardData || m_owner->GetCurve(i)->HasClipboardData();
  state.anyEditableCurve = m_owner->HasEditableCurve();
  state.canSwap = m_owner->CanSwapCurves();
  state.selectionStart = m_owner->GetSelectionStart();
  state.selectionEnd = m_owner->GetSelectionEnd();
  wxMenu menu;
  for (const PlotMenuEntry& entry : PlotContextMenuEntries(state)) {
    if (entry.id == wxID_SEPARATOR)
      menu.AppendSeparator();
    else
      menu.Append(entry.id, wxGetTranslation(entry.label));
  }
  // The menu is a local object, so a hook must finish with it before returning.
  if (PopupMenuHook)
    PopupMenuHook(this, menu, at);
  else
    PopupMenu(&menu, at);
}
