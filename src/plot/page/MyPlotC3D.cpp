/*
 * Builds a plot page from picked markers, analog channels or a model quantity, and keeps it in
 * step with the 3D view. Each constructor runs Init, lets the builders add curves, then calls
 * Finish to read events and draw. markerFiles and channelFiles run parallel to the picks, and
 * GetSourceShape turns a position in them into a trial of the view. plotKind records what was
 * built and later decides how StepCurves reloads or moves the curves. Nearly everything asks the
 * view, so many methods do nothing without one.
 */
#include "plot/page/MyPlotC3D.h"

#include <wx/intl.h>

#include <algorithm>

#include "canvas/MotionView.h"
#include "canvas/ViewFrame.h"
#include "platform/Text8.h"
#include "plot/PlotSettings.h"
#include "plot/curves/AnalogRows.h"
#include "plot/curves/DummyCurve.h"
#include "plot/page/TrialLabels.h"
#include "shape/trial/ShapeC3D.h"

wxIMPLEMENT_CLASS(MyPlotC3D, wxPlotWindow);

using trial_labels::ChannelLabel;
using trial_labels::PointLabel;

namespace {

// Both axis strips.
constexpr long kPageStyle = wxPLOT_X_AXIS | wxPLOT_Y_AXIS;

// Frames over rate in seconds; a trial without a rate lasts nothing.
double Duration(int frames, double rate) {
  // 500 frames at 100 Hz last 5 s.
  return rate > 0 ? frames / rate : 0;
}

}  // namespace

// ---- construction ----

MyPlotC3D::MyPlotC3D(wxWindow* parent, myGLCanvas* view, const wxArrayInt& points,
                     const wxArrayInt& channels, const wxArrayString& pointFiles,
                     const wxArrayString& channelFileList, int order)
    : wxPlotWindow(parent, false, wxID_ANY, wxDefaultPosition, wxDefaultSize, kPageStyle) {
  // Has to come first: GetSourceShape below finds nothing until the view is stored.
  Init(view);
  for (const wxString& f : pointFiles) markerFiles.Add(f);
  for (const wxString& f : channelFileList) channelFiles.Add(f);
  int built = 0;
  for (size_t i = 0; i < points.size(); ++i) {
    shapeC3D* shape = GetSourceShape(static_cast<int>(i), false);
    if (!BuildMarkerCurves(shape, points[i], false, order)) continue;
    titleBuffer << " " << PointLabel(shape->data, points[i]) << " ";
    ++built;
  }
  const int count = static_cast<int>(channels.size());
  // The channels of the first channel's trial are copied out of its matrix a few at a time.
  shapeC3D* first = count > 0 ? GetSourceShape(0, true) : nullptr;
  std::vector<int> rows;
  for (int j = 0; j < count && first && first->data; ++j) {
    // Channel numbers start at 1 and matrix rows at 0, hence the subtraction. Channels picked from
    // another trial are left out, because their rows belong to a different matrix.
    if (GetSourceShape(j, true) == first) rows.push_back(channels[j] - 1);
  }
  const AnalogRows copied(first && first->data ? first->data->analog : nullptr, rows);
  for (int j = 0; j < count; ++j) {
    shapeC3D* shape = GetSourceShape(j, true);
    if (!BuildAnalogCurve(shape, channels[j], false, ChannelPaletteIndex(j, count), order))
      continue;
    titleBuffer << " " << ChannelLabel(shape->data, channels[j]) << " ";
    ++built;
  }
  if (built == 0) {
    AddPlaceholder();
  } else {
    // Only a page of markers alone is titled as position; velocity and acceleration are named for
    // channels too.
    if (order == 0 && channels.empty())
      titleBuffer << OrderSuffix(0);
    else if (order == 1 || order == 2)
      titleBuffer << OrderSuffix(order);
    SetPageTitle(titleBuffer);
    plotKind = channels.empty() ? kPlotMarker : points.empty() ? kPlotAnalog : kPlotMixed;
  }
  Finish();
}

MyPlotC3D::MyPlotC3D(wxWindow* parent, myGLCanvas* view, int segment, int secondSegment, int joint,
                     int quantityCode, const wxString& fileName)
    : wxPlotWindow(parent, false, wxID_ANY, wxDefaultPosition, wxDefaultSize, kPageStyle) {
  Init(view);
  BuildModelCurves(fileName, segment, secondSegment, joint, quantityCode);
  Finish();
}

MyPlotC3D::MyPlotC3D(wxWindow* parent, myGLCanvas* view, bool channels, const wxArrayInt& items,
                     const wxArrayString& files, int order, bool xy, bool distance)
    : wxPlotWindow(parent, xy, wxID_ANY, wxDefaultPosition, wxDefaultSize, kPageStyle) {
  Init(view);
  for (const wxString& f : files) (channels ? channelFiles : markerFiles).Add(f);
  if (!channels) {
    shapeC3D* source = GetSourceShape(0, false);
    const size_t n = items.size();
    // Each marker is read from the trial it was picked in.
    std::vector<shapeC3D*> sources;
    // An index past the end of the file list does not fail: GetSourceShape then asks the view for
    // an empty name.
    for (size_t i = 0; i < n && i < 4; ++i) sources.push_back(GetSourceShape(int(i), false));
    bool built = false;
    // The order of the tests decides what a pair becomes: XY first, then distance, otherwise an
    // angle. In XY mode an item holds 3 x marker + component, so 7 is component 1 of marker 2. An
    // angle built from fewer than four markers passes -1 for the unused ones.
    if (n == 1)
      built = BuildMarkerCurves(source, items[0], true, order);
    else if (n == 2 && xy)
      built = BuildXYCurve(source, items[0] / 3, items[0] % 3, items[1] / 3, items[1] % 3);
    else if (n == 2 && distance)
      built = BuildDistanceCurves(source, items[0], items[1], order, sources[1]);
    else if (n == 2)
      built = BuildAngleCurves(source, items[0], items[1], -1, -1, order, sources);
    else if (n == 3)
      built = BuildAngleCurves(source, items[0], items[1], items[2], -1, order, sources);
    else if (n == 4)
      built = BuildAngleCurves(source, items[0], items[1], items[2], items[3], order, sources);
    // No other count of markers makes a plot, not even an empty one.
    if (!built && n >= 1 && n <= 4) AddPlaceholder();
  }
  Finish();
}

void MyPlotC3D::Init(myGLCanvas* view) {
  palette[0] = wxColour(255, 0, 0);
  palette[1] = wxColour(0, 196, 0);
  palette[2] = wxColour(0, 0, 255);
  palette[3] = wxColour(0, 255, 255);
  palette[4] = wxColour(255, 0, 255);
  // The sixth colour comes from the plot settings, while the first five are fixed.
  palette[5] = PlotClassColours().curve;
  canvas = view;
  if (canvas) SetFrame(canvas->GetMainFrame());
  unitScale = 1;
  plotKind = kPlotEmpty;
}

void MyPlotC3D::Finish() {
  // Runs after the curves exist, because the time base it updates is also written into each curve.
  ReadEvents();
  SetZoomX(1);
  RefreshAll();
}

MyPlotC3D::~MyPlotC3D() {
  // Set before the first deletion, so that code run by DeleteCurve can tell the page is going
  // away. The loop ends only because DeleteCurve takes the curve out of m_curves.
  m_destroying = true;
  while (!m_curves.empty()) DeleteCurve(m_curves.front());
}

// ---- events and time base ----

void MyPlotC3D::ReadEvents() {
  // The three lists are parallel, one entry per mark, and have to be cleared together.
  m_eventLabels.Clear();
  m_eventFrames.Clear();
  m_eventContexts.Clear();
  if (!canvas) return;
  const int frames = canvas->GetFrameCount();
  const int first = canvas->GetFirstFrame(), last = canvas->GetLastFrame();
  // The ends of the working range are marked only where they cut something off: of 500 frames,
  // 0..499 gives no mark and 20..399 gives both.
  if (first > 0) AddEventMark(wxString(), first, "First Frame");
  if (last < frames - 1) AddEventMark(wxString(), last, "Last Frame");
  // Comes before the trial checks below, so the time base is current even when there is no trial
  // to read events from.
  UpdateTimeBase();
  shapeC3D* shape = GetSourceShape(-1, false);
  if (!shape || !shape->data) return;
  TC3DData* trial = shape->data;
  if (trial->GetEventCount() != 0 && trial->events) {
    for (int i = 0; i < trial->events->count; ++i) {
      const TLabelItem* item = trial->events->GetItem(i);
      AddEventMark(platform::ToWx(item->GetName()), item->GetId(), "Header");
    }
  }
  if (trial->extEvents) {
    for (int i = 0; i < trial->extEvents->count; ++i) {
      const TLabelItem* item = trial->extEvents->GetItem(i);
      AddEventMark(platform::ToWx(item->GetName()), item->GetId(),
                   platform::ToWx(item->GetContext()));
    }
  }
}

void MyPlotC3D::UpdateTimeBase() {
  if (!canvas) return;
  const double t0 = canvas->GetFirstTime(), t1 = canvas->GetLastTime();
  const int files = canvas->GetShapeCount();
  for (wxPlotCurve* c : m_curves) {
    c->SetFirstTime(t0);
    c->SetLastTime(t1);
    c->SetDataFileCount(files);
  }
  object3D* main = canvas->GetMainShape();
  double duration = main ? Duration(main->GetFrameCount(), main->GetRate()) : 0;
  // Compares seconds, not frames, since rates can differ: 300 frames at 100 Hz last 3 s, 1000 at
  // 200 Hz last 5 s, so the page lasts 5 s.
  for (int i = 0; i < files; ++i) {
    if (object3D* shape = canvas->GetShape(i))
      duration = std::max(duration, Duration(shape->GetFrameCount(), shape->GetRate()));
  }
  SetDuration(duration);
}

void MyPlotC3D::UpdateTimeBaseFrom(shapeC3D* source) {
  if (source && source->data) {
    const int frames = source->data->GetFrameCount();
    const double rate = source->data->GetPointRate();
    object3D* main = canvas ? canvas->GetMainShape() : nullptr;
    // The main shape's rate takes precedence; the source's own rate serves only when the view has
    // no main shape. At 100 Hz the event step is 0.01 s.
    const double viewRate = main ? main->GetRate() : rate;
    if (viewRate > 0) {
      // This duration stands only on a page without a view; with one, UpdateTimeBase below sets it
      // again from the view's shapes.
      SetDuration(std::max(GetDuration(), Duration(frames, rate)));
      SetEventTimeStep(1 / viewRate);
    }
  }
  UpdateTimeBase();
}

shapeC3D* MyPlotC3D::GetSourceShape(int index, bool channel) {
  if (!canvas) return nullptr;
  const wxArrayString& files = channel ? channelFiles : markerFiles;
  const wxString name =
      index >= 0 && index < static_cast<int>(files.size()) ? files[index] : wxString();
  object3D* shape = canvas->FindShape(name);
  // The type name guards the static_cast below; a shape of any other type counts as not found, so
  // callers have to expect null.
  if (!shape || shape->GetTypeName() != "c3d") return nullptr;
  return static_cast<shapeC3D*>(shape);
}

// ---- placeholder ----

void MyPlotC3D::AddPlaceholder() {
  // A placeholder is added only to an empty page, so it never joins real curves here.
  if (!m_curves.empty()) return;
  int last = canvas ? canvas->GetFrameCount() : 0;
  if (last < 1) last = 1000;
  AddCurve(new MyDymmyCurve(kPlaceholderStep, last));
  plotKind = kPlotEmpty;
}

void MyPlotC3D::RemovePlaceholders() {
  for (size_t i = 0; i < m_curves.size();) {
    // After a deletion the next curve moves into slot i, so the index advances only when nothing
    // was deleted.
    if (m_curves[i]->GetTypeName() == "dummy")
      DeleteCurve(m_curves[i]);
    else
      ++i;
  }
}

// ---- reloading, stepping, synchronisation ----

void MyPlotC3D::ReloadCurves() {
  ReadEvents();
  // A step of 0 takes the same path as next and previous but without moving to another source.
  StepCurves(0);
}

void MyPlotC3D::PlotNextSource() {
  StepCurves(1);
}

void MyPlotC3D::PlotPreviousSource() {
  StepCurves(-1);
}

void MyPlotC3D::StepCurves(int step) {
  // A mixed or empty page matches no case and keeps its curves as they are.
  switch (plotKind) {
    case kPlotMarker:
      StepMarkerCurves(step);
      break;
    case kPlotAnalog:
      StepAnalogCurves(step);
      break;
    case kPlotModel:
      StepModelCurves(step);
      break;
  }
}

void MyPlotC3D::SyncToCanvas() {
  if (!canvas) return;
  SetPlaying(canvas->IsPlaying());
  const double t = canvas->GetCurrentTime();
  // On a page of 5 s, a view time of 5 s or more leaves the cursor where it was.
  if (t >= 0 && t < GetDuration()) SetCursorTime(t);
}

// ---- adding and removing curves ----

bool MyPlotC3D::AddCurves(const wxArrayInt& points, const wxArrayInt& channels,
                          const wxArrayString& pointFiles, const wxArrayString& channelFileList,
                          int order, bool distance) {
  if (IsXYPlot()) return false;
  // The old list sizes are taken before appending, because new pick j finds its file at old size +
  // j: with two files listed, the first new one is at index 2.
  const int m0 = static_cast<int>(markerFiles.size());
  const int c0 = static_cast<int>(channelFiles.size());
  for (const wxString& f : pointFiles) markerFiles.Add(f);
  for (const wxString& f : channelFileList) channelFiles.Add(f);
  if (points.size() == 2 && distance)
    return BuildDistanceCurves(GetSourceShape(m0, false), points[0] - 1, points[1] - 1, order,
                               GetSourceShape(m0 + 1, false));
  // The |= below calls the builder for every pick; a || would stop building after the first
  // success.
  bool built = false;
  for (size_t j = 0; j < points.size(); ++j)
    built |= BuildMarkerCurves(GetSourceShape(m0 + static_cast<int>(j), false), points[j] - 1,
                               false, order);
  const int count = static_cast<int>(channels.size());
  for (int j = 0; j < count; ++j)
    built |= BuildAnalogCurve(GetSourceShape(c0 + j, true), channels[j], false,
                              ChannelPaletteIndex(j, count), order);
  if (!built) return false;
  if (!points.empty() && !channels.empty()) plotKind = kPlotMixed;
  // Waits until something was built, so a failed addition keeps the placeholder. ReadEvents
  // follows to give the new curves their time base.
  RemovePlaceholders();
  ReadEvents();
  UpdateTitleFromCurves();
  RefreshAll();
  return true;
}

bool MyPlotC3D::AddEmgCurves(const wxArrayInt& channels, const wxArrayString& channelFileList) {
  if (IsXYPlot()) return false;
  const int c0 = static_cast<int>(channelFiles.size());
  for (const wxString& f : channelFileList) channelFiles.Add(f);
  if (channels.empty()) return false;
  const int count = static_cast<int>(channels.size());
  bool built = false;
  for (int j = 0; j < count; ++j)
    built |= BuildEmgCurve(GetSourceShape(c0 + j, true), channels[j], false,
                           ChannelPaletteIndex(j, count));
  if (built) {
    RemovePlaceholders();
    ReadEvents();
    UpdateTitleFromCurves();
    RefreshAll();
  }
  return built;
}

bool MyPlotC3D::RemoveCurvesOfFile(const wxString& fileName) {
  // An empty name would match the curves that have no file name.
  if (fileName.empty()) return false;
  bool removed = false;
  for (size_t i = 0; i < m_curves.size();) {
    if (m_curves[i]->GetFileName() == fileName) {
      DeleteCurve(m_curves[i]);
      removed = true;
    } else {
      ++i;
    }
  }
  if (removed) {
    // The current curve may be among the deleted ones, so the pointer is dropped before
    // SelectNextCurve compares against it.
    m_current = nullptr;
    SelectNextCurve();
  }
  return removed;
}

void MyPlotC3D::SelectNextCurve() {
  const int n = GetCurveCount();
  if (n == 0) return;
  // Without a current curve the search stays at 0, so the second curve is chosen, or the only one.
  // From the last curve the selection wraps to the first.
  int i = 0;
  for (int k = 0; k < n; ++k)
    if (m_curves[k] == m_current) i = k;
  SetCurrentCurve(m_curves[i + 1 < n ? i + 1 : 0]);
}

void MyPlotC3D::SelectPreviousCurve() {
  const int n = GetCurveCount();
  if (n == 0) return;
  // Without a current curve the search stays at 0, and stepping back from there wraps to the last
  // curve.
  int i = 0;
  for (int k = 0; k < n; ++k)
    if (m_curves[k] == m_current) i = k;
  SetCurrentCurve(m_curves[i - 1 >= 0 ? i - 1 : n - 1]);
}

// ---- helpers ----

void MyPlotC3D::UsePalettePens(MyCurve* curve, int index) {
  // The index has to lie within the palette that Init fills, 0 to 5. A selected curve keeps its
  // colour and is drawn twice as wide.
  curve->m_pen = wxPen(palette[index], 1, wxPENSTYLE_SOLID);
  curve->m_penSelected = wxPen(palette[index], 2, wxPENSTYLE_SOLID);
}

void MyPlotC3D::SetPageTitle(const wxString& title) {
  // Works on a copy, so the new size does not change the shared stock font.
  wxFont font = *wxNORMAL_FONT;
  font.SetPointSize(12);
  SetTitleAndStyle(title, font, GetLabelColour());
}

wxString MyPlotC3D::OrderSuffix(int order) {
  switch (order) {
    case 0:
      return _(" (Position)");
    case 1:
      return _(" (Velocity)");
    case 2:
      return _(" (Acceleration)");
  }
  return wxString();
}
