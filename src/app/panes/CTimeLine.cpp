/*
 * Paints the whole control afresh from the attached canvas's data object and turns mouse positions
 * back into frames. SetCanvas takes a snapshot of frame count and rate, so it has to be called
 * again when these change; the current frame and the selected range are read at each paint. Draw
 * works out track size, label step and pixels per frame from the painted width and leaves them in
 * members. GotoFrameAt picks with that same scale, so a click lands on the frame last drawn there.
 */
#include "app/panes/CTimeLine.h"

#include <wx/dcbuffer.h>
#include <wx/settings.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "C3DFile/DataFile.h"
#include "app/frame/CommandIds.h"
#include "app/frame/MyFrame.h"
#include "app/panes/TimeLineScale.h"
#include "canvas/MotionView.h"
#include "platform/Text8.h"
#include "shape/trial/ShapeC3D.h"

namespace {

constexpr int kMargin = kTimeLineMargin;
const wxColour kLeftColour(255, 0, 0);
const wxColour kRightColour(0, 255, 0);
const wxColour kOtherColour(255, 255, 0);
// Marks events outside the selected range, and also the cursor triangles while the time line lacks
// the keyboard focus.
const wxColour kOutsideColour(128, 128, 128);

// The first three values are compared directly with the iconId of extended events, so they must
// not be renumbered.
enum EventShape { kBar = 0, kDiamond = 1, kArrow = 2, kSquare = 3, kCircle = 4 };

}  // namespace

wxIMPLEMENT_DYNAMIC_CLASS(CTimeLine, wxWindow);

wxBEGIN_EVENT_TABLE(CTimeLine, wxWindow) EVT_MOTION(CTimeLine::OnMouseMove)
    EVT_LEFT_UP(CTimeLine::OnMouseClick) EVT_LEFT_DOWN(CTimeLine::OnMouseClick)
        EVT_LEFT_DCLICK(CTimeLine::OnMouseClick) EVT_CHAR(CTimeLine::OnChar)
            EVT_PAINT(CTimeLine::OnPaint) EVT_SIZE(CTimeLine::OnSize) wxEND_EVENT_TABLE()

                CTimeLine::CTimeLine() = default;

CTimeLine::CTimeLine(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size,
                     long style) {
  // The whole control is painted at every paint, so the toolkit never erases it first.
  SetBackgroundStyle(wxBG_STYLE_PAINT);
  // The base class was default-constructed, so no native window exists until this call; the
  // background style is therefore already in place when it is made.
  Create(parent, id, pos, size, style, "timeline");
  SetBackgroundColour(m_backgroundColour);
}

// Asked of the canvas each time and never stored, so no pointer to a replaced data object is left
// behind. Callers must expect null.
object3D* CTimeLine::DataObject() const {
  return m_canvas ? m_canvas->GetMainShape() : nullptr;
}

void CTimeLine::OnCanvasDestroyed(wxWindowDestroyEvent& event) {
  event.Skip();
  // The event also comes up from the canvas's own child windows.
  if (!m_canvas || event.GetEventObject() != static_cast<wxObject*>(m_canvas)) return;
  m_canvas = nullptr;  // nothing of it may be touched any more, not even to unbind
  // With m_canvas already null, both arguments are equal in there, so the unbinding is skipped and
  // only the frame count and scale are reset.
  SetCanvas(nullptr);
  Refresh(false);
}

void CTimeLine::SetCanvas(myGLCanvas* canvas) {
  // Bound with this time line as the sink: if the time line goes first, the binding goes too.
  // The same canvas again keeps its binding: the time line is attached from inside the canvas's
  // own event handlers, and unbinding and binding there changes the table being dispatched.
  if (canvas != m_canvas) {
    if (m_canvas) m_canvas->Unbind(wxEVT_DESTROY, &CTimeLine::OnCanvasDestroyed, this);
    if (canvas) canvas->Bind(wxEVT_DESTROY, &CTimeLine::OnCanvasDestroyed, this);
  }
  // The defaults are set before the data is read, so a canvas without a data object, or with no
  // frames, leaves an empty time line and not the numbers of the previous canvas.
  m_canvas = canvas;
  m_pixelsPerFrame = 1.0;
  m_frameCount = 0;
  m_labelStep = 1;
  if (!canvas) return;
  const int width = GetClientSize().x;
  if (object3D* data = DataObject()) {
    m_frameCount = data->GetFrameCount();
    const double rate = data->GetRate();
    // Zero, negative, infinite and not-a-number rates all become 0, the one value that means
    // unknown.
    m_frameRate = rate > 0 && std::isfinite(rate) ? rate : 0;
    if (m_frameCount > 0) {
      // LabelStep reads m_frameCount and m_frameRate, so both must be set by now. The track width
      // used next is that of the last Draw, 0 before the first one; Draw computes the scale again.
      m_labelStep = LabelStep(width);
      m_pixelsPerFrame = TimeLinePixelsPerFrame(m_trackWidth, m_frameCount);
    }
  }
  Refresh(true);
}

int CTimeLine::LabelStep(int width) const {
  const int frames = TimeLineLabelStep(width, m_frameCount);
  return ShownDisplayType() == kShowSeconds ? TimeLineSecondsStep(frames, m_frameRate) : frames;
}

// m_displayType keeps what was asked for, even when an unknown rate forces another display, so the
// choice takes effect again with the next trial that has a rate.
int CTimeLine::ShownDisplayType() const {
  return TimeLineShownDisplay(m_displayType, m_frameRate);
}

void CTimeLine::SetDisplayType(int type) {
  // The label step depends on the type as well, but Draw recomputes it at the repaint.
  m_displayType = type;
  Refresh(false);
}

void CTimeLine::SetDrawEvent(bool on) {
  m_drawEvents = on;
  Refresh(false);
}

void CTimeLine::SetDrawEventName(bool on) {
  m_drawEventNames = on;
  Refresh(false);
}

// ---- Painting ----

void CTimeLine::OnPaint(wxPaintEvent&) {
  // This buffered context requires the paint background style set in the constructor.
  wxAutoBufferedPaintDC dc(this);
  Draw(dc, GetClientSize());
}

// Works from back to front: background, ruler, track, range, event band, icons, names and last the
// cursor bar. Each layer covers the ones before, so the order matters.
void CTimeLine::Draw(wxDC& dc, const wxSize& size) {
  const int width = size.x, height = size.y;
  dc.SetBrush(wxBrush(m_backgroundColour));
  dc.SetPen(*wxTRANSPARENT_PEN);
  dc.DrawRectangle(0, 0, width, height);
  m_trackWidth = width - 2 * kMargin;
  m_trackHeight = height - 2 * kMargin;
  object3D* data = DataObject();
  if (!data) return;

  if (m_frameCount > 1) {
    // The pane may have been narrowed since the canvas came (a first start lays the panes out
    // after it): ticks and labels follow the width painted now, so the labels never overlap.
    m_labelStep = LabelStep(width);
    m_pixelsPerFrame = TimeLinePixelsPerFrame(m_trackWidth, m_frameCount);
    DrawRuler(dc, kMargin, width - kMargin, height);
  }
  dc.SetFont(wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT));
  dc.SetBrush(wxBrush(m_trackColour));
  dc.SetPen(*wxBLACK_PEN);
  dc.DrawRectangle(kMargin, kMargin, m_trackWidth, m_trackHeight);
  // With one or two frames the plain track is all that is shown below the ruler: no range, events
  // or cursor bar.
  if (m_frameCount <= 2) return;

  const int h = m_trackHeight;
  const int first = data->GetFirstFrame(), last = data->GetLastFrame();
  const int rangeX = RoundHalfUp(first * m_pixelsPerFrame);
  // Both end frames belong to the range, hence the 1. At 2 pixels per frame, frames 10 to 19 start
  // 20 pixels into the track and take 20 pixels. The cap keeps rounding from making the range
  // wider than the track.
  const int rangeWidth = std::min(RoundHalfUp((last - first + 1) * m_pixelsPerFrame), m_trackWidth);
  dc.SetBrush(wxBrush(m_rangeColour));
  dc.DrawRectangle(kMargin + rangeX, kMargin, rangeWidth, h);

  // A tenth of the track height, at most 10: a track of 60 pixels gives 6, one of 200 gives 10.
  const int iconSize = std::min(RoundHalfUp(h / 10.0), 10);
  if (m_drawEvents && data->GetTypeName() == "c3d") {
    dc.SetBrush(wxBrush(m_eventBandColour));
    const int third = RoundHalfUp(h / 3.0);
    dc.DrawRectangle(kMargin + rangeX, kMargin + third, rangeWidth, third);
    std::vector<EventName> names;
    DrawExtendedEvents(dc, data, iconSize, names);
    DrawSimpleEvents(dc, data, iconSize, names);
    if (m_drawEventNames) DrawEventNames(dc, names, iconSize);
  }

  dc.SetBrush(wxBrush(m_cursorColour));
  // TimeLineFrameX already gives a position in the control, so no margin is added here, unlike for
  // rangeX. The bar is 4 pixels wide, centred on the frame.
  dc.DrawRectangle(TimeLineFrameX(data->GetCurrentFrame(), m_pixelsPerFrame) - 2, kMargin, 4, h);
}

void CTimeLine::DrawRuler(wxDC& dc, int x0, int x1, int height) {
  if (m_frameCount <= 0) return;
  // A track of 600 pixels and 300 frames gives 2 pixels per frame, which puts the tick of frame 50
  // at x0 + 100. The return above keeps a count of 0 from being divided by.
  const double spacing = static_cast<double>(x1 - x0) / m_frameCount;
  wxFont font = wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT);
  font.SetPointSize(8);
  font.SetWeight(wxFONTWEIGHT_LIGHT);
  dc.SetFont(font);
  const wxPen black(*wxBLACK), grey(wxColour(196, 196, 196));
  dc.SetPen(black);
  dc.DrawLine(x0, 2, x1, 2);
  dc.DrawLine(x0, height - 1, x1, height - 1);
  dc.SetTextForeground(*wxWHITE);

  const int shown = ShownDisplayType();
  ForEachTimeLineTick(m_frameCount, m_labelStep, shown, [&](int i, bool labelled) {
    const int x = RoundHalfUp(i * spacing) + x0;
    // The grey line one pixel to the left gives each black tick a light edge, at the top and the
    // bottom alike.
    dc.SetPen(grey);
    dc.DrawLine(x - 1, 1, x - 1, 5);
    dc.DrawLine(x - 1, height - 4, x - 1, height);
    dc.SetPen(black);
    dc.DrawLine(x, 1, x, 7);
    dc.DrawLine(x, height - 6, x, height);
    if (!labelled) return;
    const wxString label = TimeLineLabel(shown, i, m_frameCount, m_frameRate);
    const wxSize extent = dc.GetTextExtent(label);
    dc.DrawText(label, x - extent.x / 2, 6);
    dc.DrawText(label, x - extent.x / 2, height - extent.y - 6);
  });
  DrawCursorMarks(dc, x0, height);
}

void CTimeLine::DrawCursorMarks(wxDC& dc, int x0, int height) {
  object3D* data = DataObject();
  if (!data) return;
  const int x = RoundHalfUp(data->GetCurrentFrame() * m_pixelsPerFrame) + x0;
  // Remembered for OnMouseMove, which shows the resize pointer near this position.
  m_cursorX = x;
  dc.SetBrush(wxBrush(FindFocus() == this ? m_cursorColour : kOutsideColour));
  dc.SetPen(*wxBLACK_PEN);
  const wxPoint top[] = {{x - 5, 1}, {x + 5, 1}, {x, 10}};
  const wxPoint bottom[] = {{x - 5, height - 1}, {x + 5, height - 1}, {x, height - 11}};
  dc.DrawPolygon(3, top, 0, 0, wxODDEVEN_RULE);
  dc.DrawPolygon(3, bottom, 0, 0, wxODDEVEN_RULE);
}

void CTimeLine::DrawExtendedEvents(wxDC& dc, object3D* data, int size,
                                   std::vector<EventName>& names) {
  auto* trial = dynamic_cast<shapeC3D*>(data);
  const TLabelList* events = trial && trial->data ? trial->data->extEvents : nullptr;
  if (!events) return;
  const int first = data->GetFirstFrame(), last = data->GetLastFrame();
  dc.SetPen(*wxBLACK_PEN);
  for (int i = 0; i < events->count; ++i) {
    const TLabelItem* event = events->items[i];
    const int frame = event->id;
    if (frame < 0 || frame > m_frameCount) continue;
    // Lane 2 takes whatever names no side. "Left" is looked for first, so a context with both
    // words goes to the left lane.
    int lane = 2;
    wxColour colour = kOtherColour;
    if (std::strstr(event->GetContext(), "Left")) {
      lane = 0;
      colour = kLeftColour;
    } else if (std::strstr(event->GetContext(), "Right")) {
      lane = 1;
      colour = kRightColour;
    }
    // Only the colour changes outside the range; the event keeps its lane, and its name is later
    // written in the same grey.
    if (frame < first || frame > last) colour = kOutsideColour;
    const int x = TimeLineFrameX(frame, m_pixelsPerFrame);
    const int y = TimeLineLaneY(lane, m_trackHeight);
    dc.SetBrush(wxBrush(colour));
    // Icon numbers 0 to 2 keep their shape and any other becomes a circle. A 3 does too, as the
    // square is used for simple events.
    const int shape = event->iconId >= kBar && event->iconId <= kArrow ? event->iconId : kCircle;
    DrawEventIcon(dc, shape, x, y, size);
    names.push_back({{x, lane, platform::ToWx(event->GetName())}, y, colour});
  }
}

void CTimeLine::DrawSimpleEvents(wxDC& dc, object3D* data, int size,
                                 std::vector<EventName>& names) {
  auto* trial = dynamic_cast<shapeC3D*>(data);
  if (!trial || !trial->data || trial->data->GetEventCount() <= 0) return;
  const TLabelList* events = trial->data->events;
  const int first = data->GetFirstFrame(), last = data->GetLastFrame();
  // Simple events all share the lowest lane, so their side shows only in the colour.
  const int y = TimeLineLaneY(2, m_trackHeight);
  dc.SetPen(*wxBLACK_PEN);
  for (int i = 0; i < events->count; ++i) {
    const TLabelItem* event = events->items[i];
    const int frame = event->id;
    // An event without a frame of the trial (a time that gave none, as every time does when the
    // rate is unknown) has no place on the line; the Log said so when the trial was read.
    if (frame < 0 || frame > m_frameCount) continue;
    const char* name = event->GetName();
    // The blank belongs to the searched text, so a word counts only when one follows it: "Strike
    // Left " gives a red diamond.
    const int shape = std::strstr(name, "Strike ") ? kDiamond
                      : std::strstr(name, "Off ")  ? kArrow
                                                   : kSquare;
    wxColour colour = std::strstr(name, "Right ")  ? kRightColour
                      : std::strstr(name, "Left ") ? kLeftColour
                                                   : kOtherColour;
    if (frame < first || frame > last) colour = kOutsideColour;
    const int x = TimeLineFrameX(frame, m_pixelsPerFrame);
    dc.SetBrush(wxBrush(colour));
    DrawEventIcon(dc, shape, x, y, size);
    names.push_back({{x, 2, platform::ToWx(name)}, y, colour});
  }
}

void CTimeLine::DrawEventIcon(wxDC& dc, int shape, int x, int y, int s) {
  // Here s is half the icon's extent: with 6, a diamond spans 12 pixels each way, while the bar is
  // 6 wide and 12 high. Pen and brush are those the caller has set.
  switch (shape) {
    case kBar:
      dc.DrawRectangle(x - s / 2, y - s, s, 2 * s);
      break;
    case kDiamond: {
      const wxPoint points[] = {{x, y - s}, {x - s, y}, {x, y + s}, {x + s, y}};
      dc.DrawPolygon(4, points, 0, 0, wxODDEVEN_RULE);
      break;
    }
    case kArrow: {
      const wxPoint points[] = {{x, y - s}, {x - s, y}, {x + s, y}};
      dc.DrawPolygon(3, points, 0, 0, wxODDEVEN_RULE);
      dc.DrawRectangle(x - 2, y, 4, s);
      break;
    }
    case kSquare:
      dc.DrawRectangle(x - s, y - s, 2 * s, 2 * s);
      break;
    default:
      dc.DrawEllipse(x - s, y - s, 2 * s, 2 * s);
  }
}

void CTimeLine::DrawEventNames(wxDC& dc, const std::vector<EventName>& names, int size) {
  std::vector<TimeLineMark> marks;
  for (const EventName& name : names) marks.push_back(name.mark);
  const int textHeight = dc.GetCharHeight();
  // Labels and names are matched by index below, so there must be one label for each mark, in the
  // same order. Widths are measured with the font now set in dc, the one DrawText then uses.
  const std::vector<PlacedEventName> labels =
      PlaceTimeLineLabels(marks, size, textHeight, kMargin, kMargin + m_trackWidth,
                          [&dc](const wxString& text) { return dc.GetTextExtent(text).x; });
  for (size_t i = 0; i < labels.size(); ++i) {
    if (labels[i].text.empty()) continue;
    dc.SetTextForeground(names[i].colour);
    dc.DrawText(labels[i].text, labels[i].x, names[i].y - textHeight / 2);
  }
}

// ---- Mouse and keys ----

void CTimeLine::GotoFrameAt(int x) {
  if (!m_frame) return;
  const int frame = TimeLinePickFrame(x, m_pixelsPerFrame, m_frameCount);
  if (frame < 0) return;  // no frames, nothing to go to
  // Stored before the command is sent, because ProcessWindowEvent runs the handler before it
  // returns and the frame number is not in the event itself.
  m_pickedFrame = frame;
  wxCommandEvent command(wxEVT_MENU, kIdGotoTimeLineFrame);
  command.SetEventObject(this);
  m_frame->ProcessWindowEvent(command);
}

void CTimeLine::OnMouseClick(wxMouseEvent& event) {
  if (event.LeftUp()) {
    Refresh(false);
    SetCursor(wxNullCursor);
  } else if (event.LeftDClick()) {
    GotoFrameAt(event.GetX());
  }
}

void CTimeLine::OnMouseMove(wxMouseEvent& event) {
  const int x = event.GetX();
  if (event.ButtonIsDown(wxMOUSE_BTN_ANY)) {
    // Moving straight up or down keeps x, so a drag sends no repeated command for the same spot.
    if (x != m_lastMouseX) GotoFrameAt(x);
  } else {
    SetCursor(wxNullCursor);
    if (x >= m_cursorX - 3 && x <= m_cursorX + 3) SetCursor(wxCursor(wxCURSOR_SIZEWE));
  }
  m_lastMouseX = x;
  m_lastMouseY = event.GetY();
}

void CTimeLine::OnChar(wxKeyEvent& event) {
  if (m_canvas) m_canvas->OnKeyDown(event);
}

void CTimeLine::OnSize(wxSizeEvent& event) {
  // A new width changes the scale of everything, so the whole control is repainted, not just the
  // strip uncovered.
  Refresh(false);
  event.Skip();
}
