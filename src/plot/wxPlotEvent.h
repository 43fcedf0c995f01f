// The notification a plot window sends about its curves: selection and clicks. It is a command
// event, so it climbs from the plot window to its parents (the main frame handles clicks); it is
// always processed at once by the sender, never queued.
#pragma once
#include <wx/event.h>

class wxPlotCurve;

class wxPlotEvent : public wxNotifyEvent {
 public:
  wxPlotEvent(wxEventType type = wxEVT_NULL, int id = 0) : wxNotifyEvent(type, id) {}

  wxPlotCurve* GetCurve() const { return m_curve; }
  void SetCurve(wxPlotCurve* curve) { m_curve = curve; }
  double GetZoom() const { return m_zoom; }
  void SetZoom(double zoom) { m_zoom = zoom; }
  // Sample index in the curve and its time (index x the curve's time step).
  int GetPosition() const { return m_position; }
  void SetPosition(int position) { m_position = position; }
  double GetTime() const { return m_time; }
  void SetTime(double time) { m_time = time; }

  // A copy keeps the curve, zoom, position and time, so a queued copy carries the same news.
  wxEvent* Clone() const override { return new wxPlotEvent(*this); }

 private:
  wxPlotCurve* m_curve = nullptr;  // not owned
  double m_zoom = 1.0;
  int m_position = 0;
  double m_time = 0;
};

// Allocated in this order: SELECTING, SELECTED, CLICK, DCLICK.
// SELECTING: a click is about to make a curve current; a veto keeps the current one.
// SELECTED: the current curve changed. CLICK: a single click on a curve.
// DCLICK: a double click on a curve, or one step of a drag of the time cursor.
wxDECLARE_EVENT(PLOT_CURVE_SELECTING, wxPlotEvent);
wxDECLARE_EVENT(PLOT_CURVE_SELECTED, wxPlotEvent);
wxDECLARE_EVENT(PLOT_CURVE_CLICK, wxPlotEvent);
wxDECLARE_EVENT(PLOT_CURVE_DCLICK, wxPlotEvent);
