// The two axis strips of a plot window: the time (or X value) axis under the area and the value
// axis left of it. They stay in place while the area scrolls, and draw ticks and labels of the
// current curve with the small stock font on the plot background.
#pragma once
#include <wx/window.h>

class wxPlotWindow;

class wxPlotXAxisArea : public wxWindow {
 public:
  wxPlotXAxisArea() = default;
  explicit wxPlotXAxisArea(wxPlotWindow* owner);
  void Draw(wxDC& dc, bool all);
  void OnPaint(wxPaintEvent& event);
  void OnMouse(wxMouseEvent&) {}

 private:
  wxPlotWindow* m_owner = nullptr;
  wxDECLARE_DYNAMIC_CLASS(wxPlotXAxisArea);
  wxDECLARE_EVENT_TABLE();
};

class wxPlotYAxisArea : public wxWindow {
 public:
  wxPlotYAxisArea() = default;
  explicit wxPlotYAxisArea(wxPlotWindow* owner);
  void Draw(wxDC& dc, bool all);
  void OnPaint(wxPaintEvent& event);
  void OnMouse(wxMouseEvent&) {}

 private:
  wxPlotWindow* m_owner = nullptr;
  wxDECLARE_DYNAMIC_CLASS(wxPlotYAxisArea);
  wxDECLARE_EVENT_TABLE();
};
