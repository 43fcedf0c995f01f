// The time line of the message pane: a ruler over the frames of the attached canvas's data
// object, the selected frame range, the trial's events as icons in three lanes (Left, Right and
// the rest) and the current frame as a bar. A double click or a drag moves the canvas to the
// frame under the mouse through the main frame's GotoTimeLineFrame command; characters typed
// here go to the canvas's key handler, so that the playback shortcuts keep working. It never
// changes the trial.
//
// Every attach reads the frame count and rate anew; the positions come from TimeLineScale.h.
// GUI thread only.
#pragma once

#include <wx/colour.h>
#include <wx/window.h>

#include <vector>

#include "app/panes/TimeLineLabels.h"

class MyFrame;
class myGLCanvas;
class object3D;
class wxDC;

class CTimeLine : public wxWindow {
 public:
  CTimeLine();
  CTimeLine(wxWindow* parent, wxWindowID id, const wxPoint& pos = wxDefaultPosition,
            const wxSize& size = wxDefaultSize, long style = 0);

  void SetOwnerFrame(MyFrame* frame) { m_frame = frame; }
  // Attaches a canvas (null detaches: then the caller repaints). A canvas that is destroyed
  // while attached detaches itself, so closing its page never leaves the time line pointing at it.
  void SetCanvas(myGLCanvas* canvas);
  myGLCanvas* GetCanvas() const { return m_canvas; }
  void SetDisplayType(int type);
  void SetDrawEvent(bool on);
  void SetDrawEventName(bool on);
  int GetDisplayType() const { return m_displayType; }
  bool GetDrawEvent() const { return m_drawEvents; }
  bool GetDrawEventName() const { return m_drawEventNames; }
  // Repaints without erasing.
  void Redraw() { Refresh(false); }

  // The frame under the mouse at the last double click or drag.
  int GetPickedFrame() const { return m_pickedFrame; }
  int GetFrameCount() const { return m_frameCount; }
  int GetLabelStep() const { return m_labelStep; }
  double GetPixelsPerFrame() const { return m_pixelsPerFrame; }

  // The whole control, size pixels large, drawn into dc (the paint handler draws through a
  // buffered context; tests draw into a memory context).
  void Draw(wxDC& dc, const wxSize& size);

 private:
  object3D* DataObject() const;
  // Frames between ticks at this width: round times when the ruler reads seconds.
  int LabelStep(int width) const;
  // The display type the ruler shows (TimeLineShownDisplay).
  int ShownDisplayType() const;
  void DrawRuler(wxDC& dc, int x0, int x1, int height);
  void DrawCursorMarks(wxDC& dc, int x0, int height);
  // An event's name, written beside its icon in the icon's colour once every icon is drawn
  // (TimeLineLabels.h decides where and how much of it).
  struct EventName {
    TimeLineMark mark;
    int y;
    wxColour colour;
  };
  // The icons of the events; their names are added to names.
  void DrawExtendedEvents(wxDC& dc, object3D* data, int size, std::vector<EventName>& names);
  void DrawSimpleEvents(wxDC& dc, object3D* data, int size, std::vector<EventName>& names);
  // One event icon around (x, y); shape 0 rectangle, 1 diamond, 2 triangle with stem, 3 square,
  // anything else a circle.
  void DrawEventIcon(wxDC& dc, int shape, int x, int y, int size);
  void DrawEventNames(wxDC& dc, const std::vector<EventName>& names, int size);
  // The picked frame goes to the main frame (nothing without frames or owner frame).
  void GotoFrameAt(int x);

  void OnMouseMove(wxMouseEvent& event);
  void OnMouseClick(wxMouseEvent& event);
  void OnChar(wxKeyEvent& event);
  void OnPaint(wxPaintEvent& event);
  void OnSize(wxSizeEvent& event);
  void OnCanvasDestroyed(wxWindowDestroyEvent& event);

  MyFrame* m_frame = nullptr;
  myGLCanvas* m_canvas = nullptr;
  wxColour m_cursorColour{0, 255, 255};
  wxColour m_backgroundColour{64, 64, 64};
  wxColour m_trackColour{96, 96, 96};
  wxColour m_rangeColour{0, 0, 155};
  wxColour m_eventBandColour{0, 0, 200};
  double m_pixelsPerFrame = 1.0;
  int m_trackWidth = 0;
  int m_trackHeight = 0;
  int m_frameCount = 0;
  int m_labelStep = 1;
  int m_lastMouseX = 0;
  int m_lastMouseY = 0;
  int m_pickedFrame = 0;
  int m_cursorX = -1;
  bool m_drawEventNames = true;
  bool m_drawEvents = true;
  // 0 when the trial's rate is unknown (no number, or 0): the ruler then counts frames.
  double m_frameRate = 0;
  int m_displayType = 1;

  wxDECLARE_DYNAMIC_CLASS(CTimeLine);
  wxDECLARE_EVENT_TABLE();
};
