#include "plot/wxPlotArea.h"

#include <wx/dcbuffer.h>

#include "plot/wxPlotWindow.h"

wxIMPLEMENT_DYNAMIC_CLASS(wxPlotArea, wxWindow);

// clang-format off
wxBEGIN_EVENT_TABLE(wxPlotArea, wxWindow)
  EVT_PAINT(wxPlotArea::OnPaint)
  EVT_CHAR(wxPlotArea::OnChar)
wxEND_EVENT_TABLE()
    // clang-format on

    wxPlotArea::wxPlotArea(wxPlotWindow* owner)
    : wxWindow(owner, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxSIMPLE_BORDER, "plotarea"),
      m_owner(owner) {
  SetBackgroundStyle(wxBG_STYLE_PAINT);
}

void wxPlotArea::SetCursorTime(double seconds) {
  m_cursorTime = seconds;
  Refresh(false);
}

void wxPlotArea::OnPaint(wxPaintEvent&) {
  wxAutoBufferedPaintDC dc(this);
  Draw(dc, false);
}

void wxPlotArea::OnChar(wxKeyEvent& event) {
  m_owner->OnKey(event);
}

void wxPlotArea::Draw(wxDC& dc, bool all) {
  const int viewX = m_owner->GetViewX();
  const wxSize size = GetClientSize();
  if (!all) m_owner->DoPrepareDC(dc);
  dc.SetBrush(wxBrush(m_owner->GetPlotBackgroundColour()));
  dc.SetPen(*wxTRANSPARENT_PEN);
  dc.DrawRectangle(viewX, 0, size.x, size.y);
}
