// The drawing surface of a plot window: curves, grids, zero line, event marks, selection and
// time cursor, and the target of the mouse. It draws in absolute pixels of the scrolled extent;
// the owner prepares the device context for the scroll position.
#pragma once
#include <wx/window.h>

class wxPlotCurve;
class wxPlotWindow;

class wxPlotArea : public wxWindow {
 public:
  wxPlotArea() = default;
  explicit wxPlotArea(wxPlotWindow* owner);

  virtual int GetCursorPixel() { return m_cursorPixel; }
  virtual void SetCursorTime(double seconds);
  virtual double GetCursorTime() { return m_cursorTime; }

  // all = false: the columns of the update region, as the paint handler does; all = true: the
  // whole visible content, for a copy of the window (the caller sets the device origin).
  void Draw(wxDC& dc, bool all);

  void OnPaint(wxPaintEvent& event);
  void OnChar(wxKeyEvent& event);

 private:
  wxPlotWindow* m_owner = nullptr;
  int m_cursorPixel = 0;    // absolute x of the time cursor, from the last drawing
  double m_cursorTime = 0;  // seconds

  wxDECLARE_DYNAMIC_CLASS(wxPlotArea);
  wxDECLARE_EVENT_TABLE();
};
