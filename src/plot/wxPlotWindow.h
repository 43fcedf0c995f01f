// The plot widget: an ordered list of curves drawn against time (or one value against another)
// in a horizontally scrollable area, with optional axis strips, a title, event marks, a time
// selection and a current curve. The window owns its curves; a subclass (the motion plot page)
// supplies the samples, the cursor texts, the measurements and the undo states.
//
// Coordinates: the area scrolls horizontally in units of 30 pixels. Sample i of a time curve
// lies at the absolute pixel x = i x zoom x areaWidth / sampleCount; the drawing code gives every
// mapping (PlotGeometry.h).
#pragma once
#include <wx/arrstr.h>
#include <wx/dynarray.h>
#include <wx/font.h>
#include <wx/scrolwin.h>

#include <vector>

#include "plot/wxPlotCurve.h"
#include "plot/wxPlotEvent.h"

class wxFrame;
class wxPlotArea;
class wxPlotXAxisArea;
class wxPlotYAxisArea;
class wxStaticText;
class wxBoxSizer;

// Style bits of wxPlotWindow; the other bits go to the scrolled window.
enum {
  wxPLOT_X_AXIS = 0x0004,  // a time-axis strip under the area
  wxPLOT_Y_AXIS = 0x0008,  // a value-axis strip left of the area
};

// The command the frame receives when a plot asks every plot to take the shared zoom.
constexpr int kPlotSharedZoomCommand = 6925;

// Time display of the x strip and of the percent mapping.
enum { kPlotTimeFrames = 0, kPlotTimeSeconds = 1, kPlotTimePercent = 2 };

class wxPlotWindow : public wxScrolledWindow {
 public:
  // Display switches of every plot window in the program (loaded and saved by the frame).
  static bool SameZoomX;        // ZoomIn/ZoomOut also give every plot the new zoom
  static bool SameZoomY;        // value zoom acts on all curves instead of the current one
  static bool CursorLocked;     // the area scrolls to keep the cursor visible when not playing
  static bool ShowPoints;       // samples drawn as squares; point drags move single samples
  static bool ShowGridX;        // vertical grid for the current curve
  static bool ShowGridY;        // horizontal grid for the current curve
  static bool DrawEventLabels;  // event marks carry their label
  static bool DrawEventTimes;   // event marks are drawn at all
  static bool FastPolyDraw;     // dense curves drawn decimated to min/max pairs
  static double SharedZoomX;    // the horizontal zoom last set by ZoomIn/ZoomOut of any plot
  static int DefaultUnit;       // unit given to every new curve

  wxPlotWindow();
  wxPlotWindow(wxWindow* parent, bool xyPlot, int id = wxID_ANY,
               const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxDefaultSize,
               long style = wxPLOT_X_AXIS | wxPLOT_Y_AXIS);
  bool Create(wxWindow* parent, bool xyPlot, int id = wxID_ANY,
              const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxDefaultSize,
              long style = wxPLOT_X_AXIS | wxPLOT_Y_AXIS);
  // Curves still listed are not deleted here: the subclass removes them with DeleteCurve first.
  ~wxPlotWindow() override;

  // Overridable operations with the widget's own behaviour.
  virtual void OnKey(wxKeyEvent& event) { event.Skip(); }
  virtual void SetCursorTime(double seconds);
  virtual double GetCursorTime();
  virtual int GetCursorPixel();
  // Draws the y strip, the x strip and the area into dc, each at its place in this window and
  // showing what the screen shows (the area at its scroll position).
  virtual void DrawAll(wxDC& dc, bool all);
  virtual void SetPlotBackgroundColour(const wxColour& colour);
  virtual wxColour GetPlotBackgroundColour() { return m_bkColour; }
  virtual void SetEventColour(const wxColour& colour);
  virtual wxColour GetEventColour() { return m_eventColour; }
  virtual wxColour GetLabelColour() { return m_labelColour; }
  virtual wxColour GetInvalidColour() { return m_invalidColour; }
  virtual void SetLabelColour(const wxColour& colour);
  virtual void SetInvalidColour(const wxColour& colour);
  virtual void SetAxisColour(const wxColour& colour);
  virtual wxColour GetAxisColour() { return m_axisColour; }
  virtual void AddEventMark(const wxString& label, int frame, const wxString& context);
  virtual wxString GetCursorText() { return wxString(); }
  virtual wxString GetCurveCursorText(wxPlotCurve*) { return wxString(); }
  virtual bool IsPlaying() { return m_playing; }
  virtual wxString GetTitle() { return m_title; }
  virtual void SetTitle(const wxString& title);
  virtual void SameScale();
  virtual void SameScaleAndOffset();
  virtual void UpdateTitleFromCurves();
  virtual void ShowStatistics(wxPlotCurve*) {}
  virtual void AddValue(wxPlotCurve*) {}
  virtual void NewValueLine(wxPlotCurve*) {}
  virtual bool IsXYPlot() { return m_xyPlot; }
  virtual bool CanSwapCurves() { return false; }
  virtual bool SwapCurves() { return false; }
  virtual bool HasEditableCurve();
  virtual bool SaveUndoState(const wxString& /*label*/) { return false; }
  virtual double GetSelectionStart() { return m_selectionStart; }
  virtual double GetSelectionEnd() { return m_selectionEnd; }
  virtual void SetSelectionStart(double t) { m_selectionStart = t; }
  virtual void SetSelectionEnd(double t) { m_selectionEnd = t; }
  virtual double GetDuration() { return m_duration; }

  // Curve list.
  void AddCurve(wxPlotCurve* curve);
  void DeleteCurve(wxPlotCurve* curve);
  wxPlotCurve* GetCurve(int index);
  int GetCurveCount() const { return static_cast<int>(m_curves.size()); }
  wxPlotCurve* FindCurve(const wxString& label);
  void SetCurrentCurve(wxPlotCurve* curve);
  wxPlotCurve* GetCurrentCurve() { return m_current; }

  // Titles.
  void SetTitleAndStyle(const wxString& title, wxFont font, wxColour colour);
  void LayoutTitle();
  wxStaticText* GetTitleControl() { return m_titleCtrl; }

  void RefreshAll();

  // Scaling and zoom.
  void UpdateScrollbars();
  void SetZoomX(double zoom);
  double GetZoomX() const { return m_zoom; }
  void ZoomIn();
  void ZoomOut();
  void ResetZoom();
  void ApplySharedZoom();
  void ZoomCurves(double factor, bool vertical);
  void ZoomCurve(wxPlotCurve* curve, double factor, bool refresh, bool vertical);
  void Enlarge() { ZoomCurves(1.5, true); }
  void Shrink() { ZoomCurves(0.6666, true); }
  void MoveCurveUp();
  void MoveCurveDown();
  void AutoScaleCurrent();
  void ApplySameScale();
  void ApplySameScaleAndOffset();

  void AddCurrentValue();
  void AddValueLine();
  void ShowCurrentStatistics();
  void SetTimeDisplay(int type);
  int GetTimeDisplay() const { return m_timeDisplay; }
  void SetEventTimeStep(double secondsPerFrame);
  double GetEventTimeStep() const { return m_eventTimeStep; }
  // Event marks: label, frame number and context ("Left", "Right" or other) of each.
  int GetEventCount() const { return static_cast<int>(m_eventFrames.size()); }
  const wxArrayString& GetEventLabels() const { return m_eventLabels; }
  const wxArrayInt& GetEventFrames() const { return m_eventFrames; }
  const wxArrayString& GetEventContexts() const { return m_eventContexts; }

  // Set by the subclass: the plot's time span, whether its 3D view plays, and the main frame
  // that receives the shared-zoom command.
  void SetDuration(double seconds) { m_duration = seconds; }
  void SetPlaying(bool playing) { m_playing = playing; }
  void SetFrame(wxFrame* frame) { m_frame = frame; }

  wxPlotArea* GetPlotArea() { return m_area; }
  wxPlotXAxisArea* GetXAxisArea() { return m_xAxis; }
  wxPlotYAxisArea* GetYAxisArea() { return m_yAxis; }
  // Horizontal view start in pixels.
  int GetViewX() const;

  // Context-menu commands of the area (ids in PlotGeometry.h).
  void OnCutData(wxCommandEvent& event);
  void OnCopyData(wxCommandEvent& event);
  void OnPasteData(wxCommandEvent& event);
  void OnSwapData(wxCommandEvent& event);
  void OnSaveData(wxCommandEvent& event);
  void OnStartSelection(wxCommandEvent& event);
  void OnEndSelection(wxCommandEvent& event);
  void OnResetSelection(wxCommandEvent& event);
  void OnClearSelection(wxCommandEvent& event);
  void OnReconstructSelection(wxCommandEvent& event);
  void OnSetValue(wxCommandEvent& event);

 protected:
  void OnScroll(wxScrollWinEvent& event);
  void OnSize(wxSizeEvent& event);
  // Refresh helpers that skip strips the style did not ask for.
  void RefreshXAxis();
  void RefreshYAxis();
  void RefreshArea();

  double m_eventTimeStep = 1.0;        // seconds per frame of the event marks
  double m_zoom = 1.0;                 // width of the whole curve in area widths
  double m_duration = 0;               // seconds
  std::vector<wxPlotCurve*> m_curves;  // drawing and hit-test order; owned
  wxPlotArea* m_area = nullptr;
  wxPlotXAxisArea* m_xAxis = nullptr;
  wxPlotYAxisArea* m_yAxis = nullptr;
  wxPlotCurve* m_current = nullptr;
  bool m_playing = false;
  wxString m_title;
  wxFont m_titleFont;
  wxColour m_titleColour;
  wxStaticText* m_titleCtrl = nullptr;
  wxBoxSizer* m_columnSizer = nullptr;
  wxBoxSizer* m_titleRow = nullptr;
  wxColour m_bkColour, m_eventColour, m_axisColour, m_labelColour, m_invalidColour;
  wxArrayString m_eventLabels;
  wxArrayInt m_eventFrames;
  wxArrayString m_eventContexts;
  wxFrame* m_frame = nullptr;  // not owned
  bool m_xyPlot = false;
  double m_selectionStart = -1;  // seconds; -1: not set
  double m_selectionEnd = -1;
  bool m_destroying = false;
  int m_timeDisplay = kPlotTimeSeconds;

 private:
  void ZoomBy(double factor);

  wxDECLARE_DYNAMIC_CLASS(wxPlotWindow);
  wxDECLARE_EVENT_TABLE();
};
