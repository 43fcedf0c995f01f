// The curve builders of the motion plot page: one per plot kind. Each checks its selection
// against the trial of its source, makes the curves of the matching kind with the page's pens,
// labels and time step, may title the page, and sets the page's kind when it added a curve.
// Every builder given a source first brings the page's time base up to date from it, so even a
// rejected selection leaves the time base right.
#include <wx/intl.h>

#include <algorithm>

#include "canvas/MotionView.h"
#include "plot/PlotSettings.h"
#include "plot/curves/AnalogCurves.h"
#include "plot/curves/MarkerAngle.h"
#include "plot/curves/MarkerCurve.h"
#include "plot/curves/MarkerDistance.h"
#include "plot/curves/ModelCurve.h"
#include "plot/curves/XYCurve.h"
#include "plot/page/MyPlotC3D.h"
#include "plot/page/TrialLabels.h"
#include "shape/trial/ShapeC3D.h"

using namespace trial_labels;

namespace {

constexpr double kDegreesPerRadian = 57.29577951308232;

// Indexed [order][component]: the row is the derivative order 0 to 2, so an order has to be
// brought into that range before the lookup. In the last column stands the magnitude, after the
// three axes.
const char* const kDistanceLabels[3][4] = {
    {"dx", "dy", "dz", "D"}, {"vx", "vy", "vz", "|V|"}, {"ax", "ay", "az", "|A|"}};
const char* const kAngleLabels[4] = {"Rx", "Ry", "Rz", "A"};

// Points are 0-based here, so a trial of 40 points accepts 0 to 39. The trial is dereferenced
// unchecked; callers test it for null first.
bool ValidPoint(TC3DData* trial, int point) {
  return point >= 0 && point < trial->GetNumPoints();
}

}  // namespace

// Adds one curve per coordinate of the point, all sharing one scale. Page state other than the
// time base changes only after the point and rate checks, so a rejected call keeps the earlier
// kind, title and unit scale.
bool MyPlotC3D::BuildMarkerCurves(shapeC3D* source, int point, bool setTitle, int order) {
  if (!source || !source->data) return false;
  UpdateTimeBaseFrom(source);
  TC3DData* trial = source->data;
  if (!ValidPoint(trial, point) || !(trial->GetPointRate() > 0)) return false;
  int n = std::min(trial->GetDimension(), 3);
  const bool computed = trial->IsComputedPoint(point);
  const double scale = PointScale(trial, point);
  unitScale = scale;
  const wxString label = PointLabel(trial, point);
  // The extra pass adds the norm as one more component, for derivatives only. With the option on,
  // a three-dimensional trial at order 1 gets components 0 to 3, at order 0 just 0 to 2.
  if (PlotProgramOptions().calcNorm && order > 0) ++n;
  for (int i = 0; i < n; ++i) {
    auto* curve = new MyMarkerCurve(source, point, i, scale, computed, order);
    curve->SetCanvas(canvas);
    UsePalettePens(curve, i);
    curve->SetLabel(label + MarkerSuffix(order, i));
    AddCurve(curve);
  }
  if (setTitle) SetPageTitle(label + OrderSuffix(order));
  plotKind = kPlotMarker;
  return true;
}

// Analog and EMG curves differ in their kind, their view (an EMG curve is never edited into the
// trial, so it gets none) and the page kind they set.
bool MyPlotC3D::BuildAnalogCurve(shapeC3D* source, int channel, bool setTitle, int paletteIndex,
                                 int order) {
  if (!source || !source->data) return false;
  UpdateTimeBaseFrom(source);
  TC3DData* trial = source->data;
  // The channel is 1-based here: with 8 channels, 1 to 8 pass and 0 is rejected. The curves count
  // from 0, hence channel - 1 below, while ChannelLabel takes the 1-based number.
  if (channel <= 0 || channel > trial->GetChannelCount() || !(trial->GetAnalogRate() > 0))
    return false;
  unitScale = 1;
  const bool emg = order == kEmgOrder;
  // The cast gives both branches of the conditional a common type; two different derived pointers
  // would not compile.
  MyCurve* curve = emg ? static_cast<MyCurve*>(new MyEmgCurve(source, channel - 1, 1))
                       : new MyAnalogCurve(source, channel - 1, 1, order);
  // An index outside the palette is no error: the curve is still added, with the pens it was
  // constructed with.
  if (paletteIndex >= 0 && paletteIndex < kPaletteSize) UsePalettePens(curve, paletteIndex);
  if (!emg) curve->SetCanvas(canvas);
  // Analog samples have their own rate, so the step comes from it and not from the point rate:
  // 1000 samples per second give 0.001 s. The cast keeps the division in floating point.
  curve->SetTimeStep(1 / static_cast<double>(trial->GetAnalogRate()));
  const wxString label = ChannelLabel(trial, channel);
  curve->SetLabel(label);
  AddCurve(curve);
  if (setTitle) {
    titleBuffer = label;
    SetPageTitle(titleBuffer);
  }
  plotKind = emg ? kPlotEmg : kPlotAnalog;
  return true;
}

bool MyPlotC3D::BuildEmgCurve(shapeC3D* source, int channel, bool setTitle, int paletteIndex) {
  return BuildAnalogCurve(source, channel, setTitle, paletteIndex, kEmgOrder);
}

bool MyPlotC3D::BuildAngleCurves(shapeC3D* source, int a, int b, int c, int d, int order,
                                 const std::vector<shapeC3D*>& sources) {
  if (!source || !source->data) return false;
  UpdateTimeBaseFrom(source);
  TC3DData* trial = source->data;
  // Resolves marker k (0 to 3 for A to D) to its own trial, falling back to the main one, so each
  // index is checked and labelled against the trial it was picked in.
  auto trialOf = [&](size_t k) {
    return k < sources.size() && sources[k] && sources[k]->data ? sources[k]->data : trial;
  };
  // C and D may be -1, meaning not given; A and B must exist.
  auto optional = [&](size_t k, int p) { return p >= -1 && p < trialOf(k)->GetNumPoints(); };
  if (!ValidPoint(trialOf(0), a) || !ValidPoint(trialOf(1), b) || !optional(2, c) ||
      !optional(3, d))
    return false;
  const double rate = trial->GetPointRate();
  // Written as a negated comparison so that a NaN rate is turned away along with zero and negative
  // ones, before 1 / rate is formed.
  if (!(rate > 0)) return false;
  unitScale = 1;
  // One value per point makes no angle: no curve, so the builder answers false.
  const int dimension = trial->GetDimension();
  if (dimension < 2) return false;
  // In the plane only kind 3 is built, the one labelled "A" in the spatial case; it takes the
  // first palette entry because it stands alone.
  if (dimension == 2) {
    auto* curve = new MyMarkerAngle(source, a, b, c, d, 3, order, kDegreesPerRadian, sources);
    UsePalettePens(curve, 0);
    curve->SetLabel(_("Angle"));
    curve->SetTimeStep(1 / rate);
    AddCurve(curve);
  } else {
    for (int kind = 0; kind < 4; ++kind) {
      auto* curve =
          new MyMarkerAngle(source, a, b, c, d, kind, order, kDegreesPerRadian, sources);
      UsePalettePens(curve, kind);
      curve->SetLabel(kAngleLabels[kind]);
      curve->SetTimeStep(1 / rate);
      AddCurve(curve);
    }
  }
  wxString title = _("Angle ");
  if (order == 1) title << _("Velocity ");
  if (order == 2) title << _("Acceleration ");
  const wxString la = PointLabel(trialOf(0), a), lb = PointLabel(trialOf(1), b);
  // Four markers give [A-B,C-D], three give [A-B,A-C] with A as the shared origin, and two give
  // [A-B].
  if (d >= 0)
    title << "[" << la << "-" << lb << "," << PointLabel(trialOf(2), c) << "-"
          << PointLabel(trialOf(3), d) << "]";
  else if (c >= 0)
    title << "[" << la << "-" << lb << "," << la << "-" << PointLabel(trialOf(2), c) << "]";
  else
    title << "[" << la << "-" << lb << "]";
  SetPageTitle(title);
  plotKind = kPlotAngle;
  return true;
}

bool MyPlotC3D::BuildDistanceCurves(shapeC3D* source, int a, int b, int order,
                                    shapeC3D* sourceB) {
  // Must precede the label lookup, where the order is a row index; kEmgOrder, for example, becomes
  // 0 and gives a plain distance.
  if (order < 0 || order > 2) order = 0;
  if (!source || !source->data) return false;
  UpdateTimeBaseFrom(source);
  TC3DData* trial = source->data;
  if (!sourceB || !sourceB->data) sourceB = source;
  // Each marker is checked against its own trial, since the two may hold different numbers of
  // points. Rate, dimension and scale come from the trial of A alone.
  if (!ValidPoint(trial, a) || !ValidPoint(sourceB->data, b)) return false;
  const double rate = trial->GetPointRate();
  if (!(rate > 0)) return false;
  const double scale = PointScale(trial, a);
  unitScale = scale;
  const int m = std::min(trial->GetDimension(), 3);
  // The bound is inclusive: three dimensions give four curves, dx, dy, dz and the magnitude D.
  for (int i = 0; i <= m; ++i) {
    auto* curve = new MyMarkerDistance(source, a, b, i, order, scale, sourceB);
    UsePalettePens(curve, i);
    curve->SetLabel(kDistanceLabels[order][i]);
    curve->SetTimeStep(1 / rate);
    AddCurve(curve);
  }
  const wxString format = order == 1   ? _("Relative velocity [%s - %s]")
                          : order == 2 ? _("Relative acceleration [%s - %s]")
                                       : _("Distance [%s - %s]");
  SetPageTitle(wxString::Format(format, PointLabel(trial, a), PointLabel(sourceB->data, b)));
  plotKind = kPlotDistance;
  return true;
}

bool MyPlotC3D::BuildXYCurve(shapeC3D* source, int pointX, int componentX, int pointY,
                             int componentY) {
  if (!source || !source->data) return false;
  UpdateTimeBaseFrom(source);
  TC3DData* trial = source->data;
  auto component = [](int c) { return c >= 0 && c <= 2; };
  if (!ValidPoint(trial, pointX) || !ValidPoint(trial, pointY) || !component(componentX) ||
      !component(componentY))
    return false;
  const double rate = trial->GetPointRate();
  if (!(rate > 0)) return false;
  // The scale of the X point serves both axes.
  const double scale = PointScale(trial, pointX);
  unitScale = scale;
  auto* curve = new MyXYCurve(source, pointX, componentX, pointY, componentY, scale, 0);
  // A single curve needs no palette entry to tell it from others, so it takes the configured curve
  // colour; selection shows as a doubled width.
  const wxColour& colour = PlotClassColours().curve;
  curve->m_pen = wxPen(colour, 1, wxPENSTYLE_SOLID);
  curve->m_penSelected = wxPen(colour, 2, wxPENSTYLE_SOLID);
  const wxString labelX = PointLabel(trial, pointX) + MarkerSuffix(0, componentX);
  const wxString labelY = PointLabel(trial, pointY) + MarkerSuffix(0, componentY);
  curve->SetLabel("[XY] " + labelX + " " + labelY);
  curve->SetTimeStep(1 / rate);
  AddCurve(curve);
  SetPageTitle(_("XY curve ") + " : " + labelY + "=f(" + labelX + ")");
  plotKind = kPlotXY;
  return true;
}

// Finds its trial through the view by file name instead of being handed one. On failure it leaves
// a placeholder, which the other builders do not, and the page kind stays as it was.
bool MyPlotC3D::BuildModelCurves(const wxString& fileName, int segment, int secondSegment,
                                 int joint, int quantityCode) {
  titleBuffer.clear();
  object3D* shape = canvas ? canvas->FindShape(fileName) : nullptr;
  // The type name check is what makes the static_cast below valid.
  if (!shape || shape->GetTypeName() != "c3d") {
    AddPlaceholder();
    return false;
  }
  auto* source = static_cast<shapeC3D*>(shape);
  UpdateTimeBaseFrom(source);
  bool built = false;
  if (source->data && source->data->GetPointRate() > 0) {
    for (int i = 0; i < 4; ++i) {
      auto* curve = new MyModelCurve(source, segment, secondSegment, joint, quantityCode, i);
      // A component without samples is dropped before AddCurve. The page does not own it yet, so
      // it has to be deleted here.
      if (curve->GetCount() == 0) {
        delete curve;
        continue;
      }
      // Pens follow the component, not the number of curves kept: if component 0 is empty,
      // component 1 still gets palette entry 1.
      UsePalettePens(curve, i);
      AddCurve(curve);
      // The first curve kept with a non-empty title names the page; this relies on the buffer
      // having been cleared at the start.
      if (titleBuffer.empty()) titleBuffer = curve->GetQuantityTitle();
      built = true;
    }
  }
  if (!built) {
    AddPlaceholder();
    return false;
  }
  plotKind = kPlotModel;
  if (!titleBuffer.empty()) SetPageTitle(titleBuffer);
  return true;
}
