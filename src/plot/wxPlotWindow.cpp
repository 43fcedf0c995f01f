/*
 * Assembles a scrollable plot from a drawing area, optional axis strips and a title row, and keeps
 * the list of curves with one of them current. Commands for zoom, scaling, selection and editing
 * change the curves or the window's own fields and then ask the affected children to repaint. The
 * children do the drawing and read that state back from this window when they paint, so a change
 * without a Refresh stays unseen. Create has to run before the children exist; until then their
 * pointers are null and the forwarding methods do nothing or answer 0.
 */
#include "plot/wxPlotWindow.h"

#include <wx/dc.h>
#include <wx/frame.h>
#include <wx/intl.h>
#include <wx/log.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textdlg.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "plot/PlotGeometry.h"
#include "plot/PlotSettings.h"
#include "plot/wxPlotArea.h"
#include "plot/wxPlotAxisAreas.h"

namespace {
// GetViewX multiplies by this number and both scrollbar computations divide by it, so they have to
// share it; otherwise the axis and the area would disagree about the scroll position.
constexpr int kScrollUnit = 30;  // pixels per horizontal scroll unit
}  // namespace

// These switches and SharedZoomX are static, so one value holds for the plot windows of the whole
// program.
bool wxPlotWindow::SameZoomX = false;
bool wxPlotWindow::SameZoomY = false;
bool wxPlotWindow::CursorLocked = false;
bool wxPlotWindow::ShowPoints = false;
bool wxPlotWindow::ShowGridX = false;
bool wxPlotWindow::ShowGridY = false;
bool wxPlotWindow::DrawEventLabels = true;
bool wxPlotWindow::DrawEventTimes = true;
bool wxPlotWindow::FastPolyDraw = true;
// 0 means that no zoom has been shared yet; ApplySharedZoom then leaves the window alone.
double wxPlotWindow::SharedZoomX = 0;
int wxPlotWindow::DefaultUnit = 1;

wxIMPLEMENT_DYNAMIC_CLASS(wxPlotWindow, wxScrolledWindow);

// clang-format off
wxBEGIN_EVENT_TABLE(wxPlotWindow, wxScrolledWindow)
  EVT_SCROLLWIN(wxPlotWindow::OnScroll)
  EVT_SIZE(wxPlotWindow::OnSize)
  EVT_MENU(ID_PLOT_CUT_DATA, wxPlotWindow::OnCutData)
  EVT_MENU(ID_PLOT_COPY_DATA, wxPlotWindow::OnCopyData)
  EVT_MENU(ID_PLOT_PASTE_DATA, wxPlotWindow::OnPasteData)
  EVT_MENU(ID_PLOT_SWAP_DATA, wxPlotWindow::OnSwapData)
  EVT_MENU(ID_PLOT_SAVE_DATA, wxPlotWindow::OnSaveData)
  EVT_MENU(ID_PLOT_START_SELECTION, wxPlotWindow::OnStartSelection)
  EVT_MENU(ID_PLOT_END_SELECTION, wxPlotWindow::OnEndSelection)
  EVT_MENU(ID_PLOT_RESET_SELECTION, wxPlotWindow::OnResetSelection)
  EVT_MENU(ID_PLOT_CLEAR_SELECTION, wxPlotWindow::OnClearSelection)
  EVT_MENU(ID_PLOT_RECONSTRUCT_SELECTION, wxPlotWindow::OnReconstructSelection)
  EVT_MENU(ID_PLOT_SET_VALUE, wxPlotWindow::OnSetValue)
wxEND_EVENT_TABLE()
    // clang-format on

    wxPlotWindow::wxPlotWindow() = default;

wxPlotWindow::wxPlotWindow(wxWindow* parent, bool xyPlot, int id, const wxPoint& pos,
                           const wxSize& size, long style) {
  Create(parent, xyPlot, id, pos, size, style);
}

bool wxPlotWindow::Create(wxWindow* parent, bool xyPlot, int id, const wxPoint& pos,
                          const wxSize& size, long style) {
  // The two axis bits mean something to this class alone. They are taken out so that the base
  // window does not read them as styles of its own; below they decide which strips are made.
  if (!wxScrolledWindow::Create(parent, id, pos, size, style & ~(wxPLOT_X_AXIS | wxPLOT_Y_AXIS)))
    return false;
  m_xyPlot = xyPlot;
  const PlotColours& colours = PlotClassColours();
  m_titleFont = *wxNORMAL_FONT;

  auto* mainSizer = new wxBoxSizer(wxHORIZONTAL);
  m_columnSizer = new wxBoxSizer(wxVERTICAL);
  mainSizer->Add(m_columnSizer, 1, wxEXPAND);
  auto* plotRow = new wxBoxSizer(wxHORIZONTAL);
  m_columnSizer->Add(plotRow, 1, wxEXPAND | wxTOP, 10);

  m_area = new wxPlotArea(this);
  if (style & wxPLOT_X_AXIS) m_xAxis = new wxPlotXAxisArea(this);
  if (style & wxPLOT_Y_AXIS) {
    m_yAxis = new wxPlotYAxisArea(this);
    auto* yColumn = new wxBoxSizer(wxVERTICAL);
    plotRow->Add(yColumn, 0, wxEXPAND | wxTOP, 10);
    yColumn->Add(m_yAxis, 1);
    // The spacer has the size of the corner where the strips meet. It ends the value strip at the
    // lower edge of the area, so ticks and curve share the same height.
    if (m_xAxis) yColumn->Add(60, 40);
  }
  if (m_xAxis) {
    auto* areaColumn = new wxBoxSizer(wxVERTICAL);
    plotRow->Add(areaColumn, 5, wxEXPAND);
    areaColumn->Add(m_area, 1, wxEXPAND | wxTOP, 10);
    areaColumn->Add(m_xAxis, 0, wxEXPAND);
  } else {
    plotRow->Add(m_area, 1, wxEXPAND);
  }
  SetSizer(mainSizer);
  // Scrolling now acts on the area instead of this window, so the strips and the title stay in
  // place. The area must exist by this point.
  SetTargetWindow(m_area);

  // This comes after the children are made, because the setter passes the colour on to them. The
  // other colours are stored directly, which avoids a repaint and a title layout for each.
  SetPlotBackgroundColour(colours.background);
  m_eventColour = colours.event;
  m_axisColour = colours.axis;
  m_labelColour = colours.label;
  m_invalidColour = colours.invalid;
  m_titleColour = colours.label;
  return true;
}

wxPlotWindow::~wxPlotWindow() {
  // From here on DeleteCurve still frees its curve but neither picks a new current one nor
  // repaints.
  m_destroying = true;
}

// ---- overridable operations ----

void wxPlotWindow::SetCursorTime(double seconds) {
  if (m_area) m_area->SetCursorTime(seconds);
}

double wxPlotWindow::GetCursorTime() {
  return m_area ? m_area->GetCursorTime() : 0;
}

int wxPlotWindow::GetCursorPixel() {
  return m_area ? m_area->GetCursorPixel() : 0;
}

void wxPlotWindow::DrawAll(wxDC& dc, bool all) {
  // The caller's origin is kept as the base for each child and put back at the end, so the context
  // can be used further with its old coordinates.
  const wxPoint origin = dc.GetDeviceOrigin();
  auto drawAt = [&](wxWindow* child, int scrollX, auto draw) {
    if (!child) return;
    // The client area starts inside the child's border.
    const wxPoint at = child->GetPosition() + (child->GetSize() - child->GetClientSize()) / 2;
    // The scroll distance is subtracted so that absolute columns land inside the child. With the
    // child at x = 60 and scrollX = 300, column 300 falls on pixel 60. The clipping rectangle
    // starts at scrollX for the same reason.
    dc.SetDeviceOrigin(origin.x + at.x - scrollX, origin.y + at.y);
    dc.SetClippingRegion(wxRect(wxPoint(scrollX, 0), child->GetClientSize()));
    draw();
    dc.DestroyClippingRegion();
  };
  // The optional strips may be null here: drawAt returns before it calls the lambda that would use
  // the pointer.
  drawAt(m_yAxis, 0, [&] { m_yAxis->Draw(dc, all); });
  drawAt(m_xAxis, 0, [&] { m_xAxis->Draw(dc, all); });
  // Drawing all, the area draws at its scroll position itself; otherwise it prepares the context
  // for the scroll position as when it paints.
  drawAt(m_area, all ? GetViewX() : 0, [&] { m_area->Draw(dc, all); });
  dc.SetDeviceOrigin(origin.x, origin.y);
}

void wxPlotWindow::SetPlotBackgroundColour(const wxColour& colour) {
  m_bkColour = colour;
  // The colour also goes into the class colours, from which Create fills later windows. The other
  // colour setters do the same; windows already open keep their own copies.
  PlotClassColours().background = colour;
  SetBackgroundColour(colour);
  for (wxWindow* child : {static_cast<wxWindow*>(m_area), static_cast<wxWindow*>(m_xAxis),
                          static_cast<wxWindow*>(m_yAxis)}) {
    if (child) child->SetBackgroundColour(colour);
  }
}

void wxPlotWindow::SetEventColour(const wxColour& colour) {
  m_eventColour = colour;
  PlotClassColours().event = colour;
  RefreshAll();
}

void wxPlotWindow::SetLabelColour(const wxColour& colour) {
  m_labelColour = colour;
  // The title follows the label colour, so this replaces a title colour given earlier to
  // SetTitleAndStyle. RefreshAll rebuilds the title and thereby shows it.
  m_titleColour = colour;
  PlotClassColours().label = colour;
  RefreshAll();
}

void wxPlotWindow::SetInvalidColour(const wxColour& colour) {
  m_invalidColour = colour;
  PlotClassColours().invalid = colour;
  RefreshAll();
}

void wxPlotWindow::SetAxisColour(const wxColour& colour) {
  m_axisColour = colour;
  PlotClassColours().axis = colour;
  RefreshAll();
}

void wxPlotWindow::AddEventMark(const wxString& label, int frame, const wxString& context) {
  // One event is spread over three parallel arrays, tied together by index, so an entry must be
  // added to all three or to none.
  m_eventLabels.Add(label);
  m_eventFrames.Add(frame);
  m_eventContexts.Add(context);
}

void wxPlotWindow::SetTitle(const wxString& title) {
  m_title = title;
  LayoutTitle();
}

// Every curve gets the largest span of all (X spans of XY curves included), each around its own
// middle.
void wxPlotWindow::SameScale() {
  double largest = 0;
  for (wxPlotCurve* c : m_curves) {
    // The ranges are recomputed first, so the spans compared are those of the data and not the
    // result of an earlier zoom.
    c->Rescale(false);
    largest = std::max(largest, std::fabs(c->m_endY - c->m_startY));
    if (c->HasX()) largest = std::max(largest, std::fabs(c->m_endX - c->m_startX));
  }
  for (wxPlotCurve* c : m_curves) {
    // With ranges 0 to 10 and 100 to 104 the largest span is 10, so the second curve becomes 97 to
    // 107 while the first stays as it is.
    const double middleY = (c->m_startY + c->m_endY) / 2;
    c->m_startY = middleY - largest / 2;
    c->m_endY = middleY + largest / 2;
    if (c->HasX()) {
      const double middleX = (c->m_startX + c->m_endX) / 2;
      c->m_startX = middleX - largest / 2;
      c->m_endX = middleX + largest / 2;
    }
  }
}

// Every curve gets the range that holds all of them.
void wxPlotWindow::SameScaleAndOffset() {
  if (m_curves.empty()) return;
  double smallest = 0, largest = 0;
  bool first = true;
  for (wxPlotCurve* c : m_curves) {
    c->Rescale(false);
    // The flag makes the first curve supply the starting limits. Without it the initial 0 would
    // count as a value: ranges 5 to 8 and 6 to 12 should give 5 to 12, not 0 to 12.
    if (first || c->m_endY > largest) largest = c->m_endY;
    if (first || c->m_startY < smallest) smallest = c->m_startY;
    first = false;
  }
  const double middle = (smallest + largest) / 2, half = std::fabs(largest - smallest) / 2;
  for (wxPlotCurve* c : m_curves) {
    c->m_startY = middle - half;
    c->m_endY = middle + half;
  }
}

// Curves without labels (or no curves) give no title: the old title and its control stay.
void wxPlotWindow::UpdateTitleFromCurves() {
  wxString title;
  for (wxPlotCurve* c : m_curves) title << c->GetLabel() << ' ';
  // Each curve adds a space even when its label is empty, so the text has to be trimmed before the
  // test. Trim changes the string it is called on, hence the temporary copy.
  if (wxString(title).Trim().empty()) return;
  m_title = title;
  LayoutTitle();
}

bool wxPlotWindow::HasEditableCurve() {
  return std::any_of(m_curves.begin(), m_curves.end(),
                     [](wxPlotCurve* c) { return c->IsEditable(); });
}

// ---- curve list ----

void wxPlotWindow::AddCurve(wxPlotCurve* curve) {
  // The window takes over the curve, which DeleteCurve later deletes. The first curve added
  // becomes current without a selection event.
  if (!curve) return;
  curve->SetPlotWindow(this);
  m_curves.push_back(curve);
  if (!m_current) m_current = curve;
  m_current->SetPlotBuffer();
  UpdateScrollbars();
}

void wxPlotWindow::DeleteCurve(wxPlotCurve* curve) {
  auto it = std::find(m_curves.begin(), m_curves.end(), curve);
  // A pointer that is not in the list is ignored and not deleted.
  if (!curve || it == m_curves.end()) return;
  // The curve leaves the list and m_current before it is deleted, so neither is left pointing to
  // freed memory.
  m_curves.erase(it);
  if (m_current == curve) m_current = nullptr;
  delete curve;
  if (m_destroying) return;
  if (!m_current && !m_curves.empty()) {
    // The first remaining curve takes over. No PLOT_CURVE_SELECTED event is sent, unlike in
    // SetCurrentCurve.
    m_current = m_curves.front();
    m_current->SetPlotBuffer();
  }
  RefreshArea();
}

wxPlotCurve* wxPlotWindow::GetCurve(int index) {
  if (index < 0 || index >= GetCurveCount()) return nullptr;
  return m_curves[index];
}

wxPlotCurve* wxPlotWindow::FindCurve(const wxString& label) {
  // An empty label would otherwise match the first curve that has none. When several curves share
  // a label, the first in the list is found.
  if (label.empty()) return nullptr;
  for (wxPlotCurve* c : m_curves) {
    if (c->GetLabel() == label) return c;
  }
  return nullptr;
}

void wxPlotWindow::SetCurrentCurve(wxPlotCurve* curve) {
  if (!curve) return;
  // The list is not searched, so the caller has to pass one of this window's curves.
  m_current = curve;
  m_current->SetPlotBuffer();
  RefreshArea();
  RefreshYAxis();
  // The event goes out last, so handlers already find the new current curve. ProcessEvent runs
  // them before this method returns, and it does so even when the same curve is selected again.
  wxPlotEvent event(PLOT_CURVE_SELECTED, GetId());
  event.SetEventObject(this);
  event.SetCurve(curve);
  event.SetZoom(m_zoom);
  GetEventHandler()->ProcessEvent(event);
}

// ---- titles ----

void wxPlotWindow::SetTitleAndStyle(const wxString& title, wxFont font, wxColour colour) {
  m_title = title;
  m_titleFont = font;
  m_titleColour = colour;
  LayoutTitle();
}

void wxPlotWindow::LayoutTitle() {
  if (m_titleCtrl) {
    // The row sizer goes with the control, so the column holds at most one title row.
    m_columnSizer->Detach(m_titleRow);
    // The control is taken out of its row before the row is deleted. Detach only unlinks an item
    // from a sizer, so both the row and the control have to be disposed of here.
    m_titleRow->Detach(m_titleCtrl);
    delete m_titleRow;
    m_titleRow = nullptr;
    m_titleCtrl->Destroy();
    m_titleCtrl = nullptr;
  }
  if (m_title.empty()) {
    m_columnSizer->Layout();
    return;
  }
  m_titleCtrl =
      new wxStaticText(this, wxID_ANY, m_title, wxDefaultPosition, wxDefaultSize, 0, "staticText");
  m_titleCtrl->SetFont(m_titleFont);
  m_titleCtrl->SetForegroundColour(m_titleColour);
  m_titleRow = new wxBoxSizer(wxHORIZONTAL);
  m_titleRow->Add(m_titleCtrl, 0, wxALIGN_CENTER_VERTICAL | wxALL, 10);
  // Index 0 puts the title above the plot row that Create added.
  m_columnSizer->Insert(0, m_titleRow, 0, wxALIGN_CENTER_HORIZONTAL);
  m_columnSizer->Layout();
}

void wxPlotWindow::RefreshAll() {
  RefreshYAxis();
  RefreshXAxis();
  RefreshArea();
  if (m_current) m_current->SetPlotBuffer();
  LayoutTitle();
}

void wxPlotWindow::RefreshXAxis() {
  // No erase is requested, since Draw fills the whole strip itself and erasing first would add
  // flicker.
  if (m_xAxis) m_xAxis->Refresh(false);
}

void wxPlotWindow::RefreshYAxis() {
  if (m_yAxis) m_yAxis->Refresh(false);
}

void wxPlotWindow::RefreshArea() {
  if (m_area) m_area->Refresh(false);
}

// ---- scaling and zoom ----

void wxPlotWindow::UpdateScrollbars() {
  int longest = 0;
  for (wxPlotCurve* c : m_curves) longest = std::max(longest, c->GetLength());
  if (longest <= 0) return;
  const double w = GetClientSize().x;
  // The curve length cancels out, leaving width times zoom. 610 pixels at zoom 2 are 1220 pixels,
  // or 40.67 units; with the 1 added the cast gives 41, so the last partial unit can be reached.
  const int units = static_cast<int>(w / longest * m_zoom * longest / kScrollUnit + 1);
  // The start position is passed as 0, so adding a curve brings the view back to the left end.
  // Zero vertical units mean that the plot scrolls sideways only.
  SetScrollbars(kScrollUnit, kScrollUnit, units, 0, 0, 0);
}

void wxPlotWindow::SetZoomX(double zoom) {
  const double oldZoom = m_zoom;
  // The zoom is stored before the early return below, so it is kept even when there are no curves
  // to scroll yet.
  m_zoom = zoom;
  int x0 = 0, y0 = 0;
  GetViewStart(&x0, &y0);
  int longest = 0;
  for (wxPlotCurve* c : m_curves) longest = std::max(longest, c->GetLength());
  if (longest <= 0) return;
  const double c = static_cast<double>(GetClientSize().x) / longest;
  const int units = static_cast<int>(longest * zoom * c / kScrollUnit);
  // Scaling the scroll position keeps the same time at the left edge: unit 10 at zoom 1 becomes
  // unit 15 at zoom 1.5.
  const int position = oldZoom != 0 ? static_cast<int>(x0 * zoom / oldZoom) : 0;
  SetScrollbars(kScrollUnit, kScrollUnit, units, 0, position, 0, true);
  RefreshXAxis();
  RefreshArea();
}

void wxPlotWindow::ZoomIn() {
  ZoomBy(1.5);
}

// 0.6666 rather than 2/3: a zoom in followed by a zoom out leaves 0.9999, as users know it.
void wxPlotWindow::ZoomOut() {
  ZoomBy(0.6666);
}

void wxPlotWindow::ZoomBy(double factor) {
  // An XY plot has no time axis to stretch, so the X ranges of its curves are narrowed or widened
  // instead.
  if (m_xyPlot) {
    ZoomCurves(factor, false);
    return;
  }
  SetZoomX(m_zoom * factor);
  // The zoom is recorded even while SameZoomX is off, so a later ApplySharedZoom finds the last
  // one used.
  SharedZoomX = m_zoom;
  if (SameZoomX && m_frame) {
    // The frame's handler runs although no menu item carries the id: the command goes through
    // the frame's event handling, not through its menu bar.
    wxCommandEvent command(wxEVT_MENU, kPlotSharedZoomCommand);
    command.SetEventObject(m_frame);
    m_frame->ProcessWindowEvent(command);
  }
}

void wxPlotWindow::ResetZoom() {
  SetZoomX(1);
  // SetZoomX keeps the scaled scroll position, so the jump back to the start needs its own call.
  Scroll(0, 0);
}

void wxPlotWindow::ApplySharedZoom() {
  // A window that already has the shared zoom, such as the one that set it, skips the work.
  if (SharedZoomX > 0 && SharedZoomX != m_zoom) SetZoomX(SharedZoomX);
}

void wxPlotWindow::ZoomCurves(double factor, bool vertical) {
  if (factor == 0) return;
  // SameZoomY governs both directions here. The curves are changed without repainting, and one
  // repaint follows after the loop.
  if (SameZoomY) {
    for (wxPlotCurve* c : m_curves) ZoomCurve(c, factor, false, vertical);
    if (vertical)
      RefreshYAxis();
    else
      RefreshXAxis();
    RefreshArea();
  } else if (m_current) {
    ZoomCurve(m_current, factor, true, vertical);
  }
}

// Keeps the value at the middle of the area in place on the screen; a factor above 1 narrows
// the range.
void wxPlotWindow::ZoomCurve(wxPlotCurve* curve, double factor, bool refresh, bool vertical) {
  if (!curve || factor == 0) return;
  const wxSize area = m_area ? m_area->GetClientSize() : wxSize(0, 0);
  // References let one formula serve both axes; the assignments below write straight into the
  // curve.
  double& start = vertical ? curve->m_startY : curve->m_startX;
  double& end = vertical ? curve->m_endY : curve->m_endX;
  const double extent = vertical ? area.y : area.x;
  const double offset = vertical ? curve->m_offsetY : curve->m_offsetX;
  const double s = end - start;
  // The pixel offset is expressed in curve units. Before the area has a size the extent is 0, and
  // the offset is left out instead of dividing by it.
  const double shift = extent > 0 ? offset / extent * s : 0;
  // c is the value now seen at the middle. With a range of 0 to 10, an offset of 50 on 500 pixels
  // and factor 2, shift is 1 and c is 4. The range becomes 2 to 7; the same 50 pixels are now
  // worth 0.5, so 1.5 to 6.5 is visible and 4 is still in the middle.
  const double c = start - shift + s / 2;
  start = c - (s / factor) / 2 + shift / factor;
  end = c + (s / factor) / 2 + shift / factor;
  if (refresh) {
    if (vertical)
      RefreshYAxis();
    else
      RefreshXAxis();
    RefreshArea();
  }
}

void wxPlotWindow::MoveCurveUp() {
  if (!m_current) return;
  m_current->m_offsetY += 25;
  RefreshYAxis();
  RefreshArea();
}

void wxPlotWindow::MoveCurveDown() {
  if (!m_current) return;
  m_current->m_offsetY -= 25;
  RefreshYAxis();
  RefreshArea();
}

void wxPlotWindow::AutoScaleCurrent() {
  if (!m_current) return;
  // The offsets are cleared too, because a curve moved by pixels could stay partly out of view in
  // its fresh range.
  m_current->m_offsetX = 0;
  m_current->m_offsetY = 0;
  m_current->Rescale(false);
  RefreshYAxis();
  RefreshXAxis();
  RefreshArea();
}

void wxPlotWindow::ApplySameScale() {
  SameScale();
  RefreshYAxis();
  RefreshXAxis();
  RefreshArea();
}

void wxPlotWindow::ApplySameScaleAndOffset() {
  SameScaleAndOffset();
  RefreshYAxis();
  RefreshXAxis();
  RefreshArea();
}

// ---- other operations ----

void wxPlotWindow::AddCurrentValue() {
  if (m_current) AddValue(m_current);
}

void wxPlotWindow::AddValueLine() {
  if (m_current) NewValueLine(m_current);
}

void wxPlotWindow::ShowCurrentStatistics() {
  if (m_current) ShowStatistics(m_current);
}

void wxPlotWindow::SetTimeDisplay(int type) {
  m_timeDisplay = type;
  RefreshAll();
}

void wxPlotWindow::SetEventTimeStep(double secondsPerFrame) {
  m_eventTimeStep = secondsPerFrame;
  RefreshXAxis();
}

int wxPlotWindow::GetViewX() const {
  int x = 0, y = 0;
  GetViewStart(&x, &y);
  // GetViewStart counts in scroll units: 10 units are 300 pixels.
  return x * kScrollUnit;
}

void wxPlotWindow::OnScroll(wxScrollWinEvent& event) {
  // Refresh merely marks the windows for painting, so they are drawn after the scroll position has
  // changed. Skip lets the base class do the actual scrolling.
  RefreshXAxis();
  RefreshArea();
  event.Skip();
}

// A size change repaints the parts; the title control stays. Rebuilding it here asked the
// toolkit for another layout, which sent another size event, without end while shown.
void wxPlotWindow::OnSize(wxSizeEvent& event) {
  RefreshYAxis();
  RefreshXAxis();
  RefreshArea();
  if (m_current) m_current->SetPlotBuffer();
  event.Skip();
}

// ---- context-menu commands ----

void wxPlotWindow::OnCutData(wxCommandEvent&) {
  // Emptying the buffers of all curves first leaves at most one curve with copied samples, which
  // OnPasteData relies on when it takes the first it finds.
  for (wxPlotCurve* c : m_curves) c->FreeClipboardData();
  if (m_current) m_current->CopyRange(true);
  RefreshAll();
}

void wxPlotWindow::OnCopyData(wxCommandEvent&) {
  for (wxPlotCurve* c : m_curves) c->FreeClipboardData();
  if (m_current) m_current->CopyRange(false);
  RefreshAll();
}

// Copied samples paste once: every curve's buffer is emptied afterwards.
void wxPlotWindow::OnPasteData(wxCommandEvent&) {
  if (!m_current) return;
  for (wxPlotCurve* c : m_curves) {
    int count = 0;
    // The samples may come from another curve than the one they are pasted into. The pointer
    // belongs to the source curve, so its buffer is freed only after PasteData has returned.
    const double* values = c->GetClipboardData(&count);
    if (values && count > 0) {
      m_current->PasteData(count, values, true, true);
      break;
    }
  }
  for (wxPlotCurve* c : m_curves) c->FreeClipboardData();
  RefreshAll();
}

void wxPlotWindow::OnSwapData(wxCommandEvent&) {
  SwapCurves();
}

void wxPlotWindow::OnSaveData(wxCommandEvent&) {
  // The undo state has to be taken before the curves write to their source.
  SaveUndoState(_("Save curve data"));
  for (wxPlotCurve* c : m_curves) {
    if (c->IsEditable()) c->SaveToSource();
  }
}

void wxPlotWindow::OnStartSelection(wxCommandEvent&) {
  m_selectionStart = GetCursorTime();
  // An end that lies before the new start is dropped, with -1 meaning not set. For a selection of
  // 2 to 5 seconds, a new start at 6 leaves the end open.
  if (m_selectionEnd > 0 && m_selectionEnd < m_selectionStart) m_selectionEnd = -1;
  RefreshAll();
}

void wxPlotWindow::OnEndSelection(wxCommandEvent&) {
  m_selectionEnd = GetCursorTime();
  // The mirror case: an end placed before the start drops the start. A start of -1 stays as it is,
  // since the cursor time is not below it.
  if (m_selectionEnd < m_selectionStart) m_selectionStart = -1;
  RefreshAll();
}

void wxPlotWindow::OnResetSelection(wxCommandEvent&) {
  m_selectionStart = -1;
  m_selectionEnd = -1;
  RefreshAll();
}

void wxPlotWindow::OnClearSelection(wxCommandEvent&) {
  if (!m_current) return;
  std::printf("wxPlotWindow::OnClearSelection %g , %g\n", m_selectionStart, m_selectionEnd);
  std::fflush(stdout);
  // Clearing means writing 0, which a curve with m_zeroIsGap set counts as a missing sample.
  m_current->SetValue(0, m_selectionStart, m_selectionEnd);
  RefreshAll();
}

void wxPlotWindow::OnReconstructSelection(wxCommandEvent&) {
  if (!m_current) return;
  m_current->FillGap(m_selectionStart, m_selectionEnd);
  RefreshAll();
}

// Sets the selected samples, or the sample at the cursor, to a typed value. The number is read
// with "." as decimal separator whatever the locale.
void wxPlotWindow::OnSetValue(wxCommandEvent&) {
  if (!m_current) return;
  const wxString answer = wxGetTextFromUser(_("Enter a valid value"), _("Set Value"), wxString(),
                                            nullptr, wxDefaultCoord, wxDefaultCoord, true);
  // Cancelling the dialog also returns an empty string, so it ends here without a warning.
  if (answer.empty()) return;
  double value = 0;
  // The whole text must be a number, so "1.5" passes while "1,5" is refused with a warning and
  // changes nothing.
  if (!answer.ToCDouble(&value)) {
    wxLogger(wxLOG_Warning, __FILE__, __LINE__, "wxPlotWindow::OnSetValue", wxLOG_COMPONENT)
        .Log("%s%s", _("Invalid value : "), answer);
    return;
  }
  // Without a selection both times are the cursor time, which addresses the one sample there.
  double time0 = GetCursorTime(), time1 = time0;
  if (m_selectionStart > 0 && m_selectionEnd != 0) {
    time0 = m_selectionStart;
    time1 = m_selectionEnd;
  }
  m_current->SetValue(value, time0, time1);
  RefreshAll();
}
