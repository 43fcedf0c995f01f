/*
 * Paints the tick marks and number labels of the current curve into two strips beside the plot.
 * Each paint handler opens a buffered device context and passes it to Draw, which the plot
 * window's DrawAll also calls with its own context. Draw keeps no state between calls: it asks the
 * owner for the curve, colours, zoom and scroll position each time, so a change there needs a
 * Refresh of the strip to show. The visible pixels are first turned into a value range,
 * PlotTickRule picks round positions in it, and each one is mapped back to a pixel.
 */
#include "plot/wxPlotAxisAreas.h"

#include <wx/dcbuffer.h>

#include <cmath>

#include "plot/PlotGeometry.h"
#include "plot/ShortenedText.h"
#include "plot/wxPlotWindow.h"

namespace {

// A label centred under the tick at column t.
void DrawCentredLabel(wxDC& dc, const wxString& text, int t) {
  // With a text 30 pixels wide and t = 100 the label starts at column 85. Its middle sits at y =
  // 15, below the ticks, which end at y = 7.
  wxCoord tw = 0, th = 0;
  dc.GetTextExtent(text, &tw, &th);
  dc.DrawText(text, t - tw / 2, 15 - th / 2);
}

}  // namespace

wxIMPLEMENT_DYNAMIC_CLASS(wxPlotXAxisArea, wxWindow);
wxIMPLEMENT_DYNAMIC_CLASS(wxPlotYAxisArea, wxWindow);

// clang-format off
wxBEGIN_EVENT_TABLE(wxPlotXAxisArea, wxWindow)
  EVT_PAINT(wxPlotXAxisArea::OnPaint)
  EVT_LEFT_DOWN(wxPlotXAxisArea::OnMouse)
wxEND_EVENT_TABLE()

wxBEGIN_EVENT_TABLE(wxPlotYAxisArea, wxWindow)
  EVT_PAINT(wxPlotYAxisArea::OnPaint)
  EVT_LEFT_DOWN(wxPlotYAxisArea::OnMouse)
wxEND_EVENT_TABLE()
    // clang-format on

    wxPlotXAxisArea::wxPlotXAxisArea(wxPlotWindow* owner)
    : wxWindow(owner, wxID_ANY, wxDefaultPosition, wxSize(-1, 40), 0, "plotxaxisarea"),
      m_owner(owner) {
  SetMinSize(wxSize(-1, 40));
  SetFont(*wxSMALL_FONT);
  // wxAutoBufferedPaintDC needs this style. The system then erases nothing, so Draw has to fill
  // the background itself.
  SetBackgroundStyle(wxBG_STYLE_PAINT);
}

void wxPlotXAxisArea::OnPaint(wxPaintEvent&) {
  wxAutoBufferedPaintDC dc(this);
  Draw(dc, false);
}

void wxPlotXAxisArea::Draw(wxDC& dc, bool) {
  const wxSize size = GetClientSize();
  const int w = size.x;
  // The background goes down before the check for a current curve, so a window that has lost its
  // last curve shows an empty strip and not stale ticks.
  dc.SetBrush(wxBrush(m_owner->GetPlotBackgroundColour()));
  dc.SetPen(*wxTRANSPARENT_PEN);
  dc.DrawRectangle(0, 0, size.x, size.y);
  wxPlotCurve* current = m_owner->GetCurrentCurve();
  if (!current) return;
  dc.SetPen(wxPen(m_owner->GetAxisColour(), 1, wxPENSTYLE_SOLID));
  dc.SetTextForeground(m_owner->GetAxisColour());
  dc.SetFont(GetFont());

  if (current->HasX()) {
    if (!PlotSpanUsable(current->m_startX, current->m_endX)) return;
    // A positive offset moves the curve right, so smaller values come into view at the left edge.
    // With m_offsetX = 50, w = 500 and a range of 0 to 10, s is 1 and the strip runs from -1 to 9.
    const double s =
        static_cast<double>(current->m_offsetX) / w * (current->m_endX - current->m_startX);
    const double lo = current->m_startX - s, hi = current->m_endX - s;
    for (double u : PlotTickRule(lo, hi).values) {
      const int t = PlotXYPixel(*current, u, w);
      // Ticks close to an edge are dropped, because half of their centred label would be cut off
      // there.
      if (10 < t && t < w - 7) {
        dc.DrawLine(t, 0, t, 7);
        DrawCentredLabel(dc, PlotTickLabel(u, hi - lo), t);
      }
    }
    return;
  }

  const int display = m_owner->GetTimeDisplay();
  PlotTimeScale scale;
  if (!PlotTimeScaleOf(*current, m_owner->GetDuration(), display == kPlotTimePercent,
                       m_owner->GetZoomX(), w, scale))
    return;
  const double step = current->GetTimeStep();
  // A time step divided by scale.pps gives the time of one pixel: 0.01 s at 2 pixels per sample is
  // 0.005 s. With viewX = 300 and w = 400 the strip then runs from 1.5 to 3.5 seconds.
  const double secondsPerPixel = step / scale.pps;
  const int viewX = m_owner->GetViewX();
  double left = viewX * secondsPerPixel, right = (viewX + w) * secondsPerPixel;
  if (display == kPlotTimePercent) {
    // Percentages refer to the current curve's own length. For 1000 samples of 0.01 s, whole is 10
    // s, and 1.5 to 3.5 seconds become 15 to 35.
    const double whole = step * current->GetLength();
    left = left * 100 / whole;
    right = right * 100 / whole;
  } else if (display == kPlotTimeFrames) {
    // Both ends are rounded to whole frames before the ticks are chosen: 1.5 s of a 10 s scale
    // with 1000 samples gives 150.
    left = std::floor(left / scale.duration * scale.samples + 0.5);
    right = std::floor(right / scale.duration * scale.samples + 0.5);
  }
  for (double v : PlotTickRule(left, right).values) {
    // For v = 2 between 1.5 and 3.5 on 400 pixels, 100 goes into PlotPixel and one column is taken
    // off its result.
    const int t = PlotPixel(std::ceil((v - left) / (right - left) * w)) - 1;
    if (4 < t && t < w - 25) {
      dc.DrawLine(t, 1, t, 7);
      DrawCentredLabel(dc, PlotTickLabel(v, right - left), t);
    }
  }
}

wxPlotYAxisArea::wxPlotYAxisArea(wxPlotWindow* owner)
    : wxWindow(owner, wxID_ANY, wxDefaultPosition, wxSize(60, -1), 0, "plotyaxisarea"),
      m_owner(owner) {
  SetMinSize(wxSize(60, -1));
  SetFont(*wxSMALL_FONT);
  SetBackgroundStyle(wxBG_STYLE_PAINT);
}

void wxPlotYAxisArea::OnPaint(wxPaintEvent&) {
  wxAutoBufferedPaintDC dc(this);
  Draw(dc, false);
}

// Nothing at all, not even the background, without a current curve.
void wxPlotYAxisArea::Draw(wxDC& dc, bool) {
  wxPlotCurve* current = m_owner->GetCurrentCurve();
  if (!current) return;
  const wxSize size = GetClientSize();
  const int w = size.x, h = size.y;
  dc.SetBrush(wxBrush(m_owner->GetPlotBackgroundColour()));
  dc.SetPen(*wxTRANSPARENT_PEN);
  dc.DrawRectangle(0, 0, w, h);
  dc.SetPen(wxPen(m_owner->GetAxisColour(), 1, wxPENSTYLE_SOLID));
  dc.SetTextForeground(m_owner->GetAxisColour());
  dc.SetFont(GetFont());
  // An unusable value range leaves out just the ticks; the curve's label below is still drawn.
  if (PlotSpanUsable(current->m_startY, current->m_endY)) {
    // The vertical offset lifts the curve, so values below m_startY appear at the bottom. With
    // m_offsetY = 25, h = 250 and a range of 0 to 10 the strip covers -1 to 9.
    const double s =
        static_cast<double>(current->m_offsetY) / h * (current->m_endY - current->m_startY);
    const double lo = current->m_startY - s, hi = current->m_endY - s;
    for (double v : PlotTickRule(lo, hi).values) {
      const int t = PlotYPixel(*current, v, h);
      if (10 < t && t < h - 7) {
        dc.DrawLine(w - 7, t, w - 1, t);
        const wxString text = PlotTickLabel(v, hi - lo);
        wxCoord tw = 0, th = 0;
        dc.GetTextExtent(text, &tw, &th);
        // The text ends at w - 7, where its tick begins, so numbers of different widths line up on
        // the right.
        dc.DrawText(text, w - tw - 7, t - th / 2);
      }
    }
  }
  const wxString label = current->GetLabel();
  if (label.empty()) return;
  // A label wider than the strip keeps its end, the marker and component that tell the curves
  // apart, after a shortened trial name.
  const auto width = [&dc](const wxString& text) { return dc.GetTextExtent(text).x; };
  dc.DrawText(width(label) <= w ? label : ShortenedTextEnd(label, w, width), 0, 0);
}
