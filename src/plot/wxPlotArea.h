// The drawing surface of a plot window: curves, grids, zero line, event marks, selection and
// time cursor, and the target of the mouse. It draws in absolute pixels of the scrolled extent
// (column x of the whole curve, not of the window); the owner prepares the device context for
// the scroll position.
#pragma once
#include <wx/window.h>

#include <functional>
#include <vector>

class wxMenu;
class wxPlotCurve;
class wxPlotWindow;
struct PlotTimeScale;

class wxPlotArea : public wxWindow {
 public:
  wxPlotArea() = default;
  explicit wxPlotArea(wxPlotWindow* owner);

  virtual void DrawXYCurve(wxDC& dc, wxPlotCurve* curve, int index, bool drawCursor);
  // A time curve between the absolute columns xMin and xMax (-1: the visible edge).
  virtual void DrawCurve(wxDC& dc, wxPlotCurve* curve, int index, bool drawCursor, int xMin,
                         int xMax);
  // Hook for curves of on and off segments; no such curve exists.
  virtual void DrawOnOffCurve() {}
  virtual void DrawEvents(wxDC& dc);
  virtual void DrawSelection(wxDC& dc);
  virtual void DrawCurveEvents(wxDC& dc, wxPlotCurve* curve);
  virtual void DrawGridY(wxDC& dc, wxPlotCurve* curve);
  virtual void DrawGridX(wxDC& dc, wxPlotCurve* curve);
  virtual int GetCursorPixel() { return m_cursorPixel; }
  virtual void SetCursorTime(double seconds);
  virtual double GetCursorTime() { return m_cursorTime; }

  // all = false: the columns of the update region, as the paint handler does; all = true: the
  // whole visible content, for a copy of the window (the caller sets the device origin).
  void Draw(wxDC& dc, bool all);
  // The absolute columns rx .. rx + rw - 1 as one rectangle of an update region is painted:
  // zero line, the other curves, the current curve last, then events and selection.
  void DrawColumns(wxDC& dc, int rx, int rw);

  // Pieces of dense curves left out of the last pass because later curves paint over them
  // wholly (the picture is the same). Tests switch the leaving out off to compare pictures.
  int GetPiecesLeftOut() const { return m_piecesLeftOut; }
  static bool LeaveOutOverdrawn;

  // Shows the context menu; tests replace it to read the menu instead of opening it.
  static std::function<void(wxWindow* window, wxMenu& menu, const wxPoint& at)> PopupMenuHook;

  void OnPaint(wxPaintEvent& event);
  void OnMouse(wxMouseEvent& event);
  void OnMouseMove(wxMouseEvent& event);
  void OnChar(wxKeyEvent& event);

 private:
  struct CurveRun;
  // What DrawCurve draws of a time curve between the columns xMin and xMax (-1: the visible
  // edge); false when it draws nothing.
  bool RunOf(wxPlotCurve* curve, int xMin, int xMax, CurveRun& run);
  // Curves of one pass in drawing order, each drawn as DrawCurve or DrawXYCurve would.
  void DrawPass(wxDC& dc, const std::vector<wxPlotCurve*>& order, bool allCursors, int xMin,
                int xMax, bool& anyXY);
  // Before a pass: the decimated polylines of its time curves, and which of their pieces the
  // curves drawn later paint over wholly (PlotOverdraw). Nothing is planned where the picture
  // could depend on what is left out: a device context that scales, blends or combines, or a
  // pass in which the view may scroll after the cursor.
  struct PassCurve;
  std::vector<PassCurve> PlanPass(wxDC& dc, const std::vector<wxPlotCurve*>& order,
                                  bool allCursors, int xMin, int xMax);
  int CursorPixelOf(const PlotTimeScale& scale) const;
  // Lines through samples from .. to - 1 of a time curve, dotted in the invalid colour.
  void DrawInvalidPart(wxDC& dc, wxPlotCurve* curve, const PlotTimeScale& scale, int from, int to);
  // While playing (or with the cursor locked) the view jumps a page when the cursor leaves it.
  void FollowCursor(int cursorPixel);
  // The first curve, in list order, whose value at the column absX lies within 9 pixels of absY;
  // an XY curve is hit by the sample drawn nearest to the point, 9 pixels at most on each axis.
  wxPlotCurve* CurveAt(int absX, int absY, int& sample);
  int XYSampleAt(wxPlotCurve* curve, int x, int y);
  void Hover(int absX, int absY);
  void Drag(wxMouseEvent& event, int absX, int absY);
  void ShowContextMenu(const wxPoint& at);
  bool ScaleOf(wxPlotCurve* curve, PlotTimeScale& scale);

  wxPlotWindow* m_owner = nullptr;
  int m_cursorPixel = 0;      // absolute x of the time cursor, from the last drawing
  double m_cursorTime = 0;    // seconds
  bool m_cursorGrab = false;  // the mouse hovers over the time cursor
  int m_lastMouseX = 0, m_lastMouseY = 0;
  bool m_dragging = false;  // second and later motion events of a drag

  // What the pass being drawn planned for the curve being drawn; null outside a pass.
  const PassCurve* m_passCurve = nullptr;
  int m_piecesLeftOut = 0;

  wxDECLARE_DYNAMIC_CLASS(wxPlotArea);
  wxDECLARE_EVENT_TABLE();
};
