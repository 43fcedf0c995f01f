#include "plot/wxPlotAxisAreas.h"

#include <wx/dcbuffer.h>

#include "plot/wxPlotWindow.h"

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
  SetBackgroundStyle(wxBG_STYLE_PAINT);
}

void wxPlotXAxisArea::OnPaint(wxPaintEvent&) {
  wxAutoBufferedPaintDC dc(this);
  Draw(dc, false);
}

void wxPlotXAxisArea::Draw(wxDC& dc, bool) {
  const wxSize size = GetClientSize();
  dc.SetBrush(wxBrush(m_owner->GetPlotBackgroundColour()));
  dc.SetPen(*wxTRANSPARENT_PEN);
  dc.DrawRectangle(0, 0, size.x, size.y);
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

void wxPlotYAxisArea::Draw(wxDC& dc, bool) {
  if (!m_owner->GetCurrentCurve()) return;
  const wxSize size = GetClientSize();
  dc.SetBrush(wxBrush(m_owner->GetPlotBackgroundColour()));
  dc.SetPen(*wxTRANSPARENT_PEN);
  dc.DrawRectangle(0, 0, size.x, size.y);
}
