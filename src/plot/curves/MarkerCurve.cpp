/*
 * Loads a marker's coordinate or norm into the curve and writes an edited coordinate back.
 * LoadMarker subtracts the followed marker, divides by scale and applies the unit; WriteToSource
 * undoes these steps in reverse. Both look up the followed marker when called, so it must not
 * change between loading and writing if the values are to return to their places.
 */
#include "plot/curves/MarkerCurve.h"

#include <wx/window.h>

#include <algorithm>
#include <cmath>

#include "canvas/MotionView.h"
#include "model/MyFilter.h"
#include "model/gl/C3DModel.h"
#include "plot/curves/TrialPoints.h"
#include "shape/trial/ShapeC3D.h"

MyMarkerCurve::MyMarkerCurve(shapeC3D* source, int marker, int component, double scale,
                             bool computedPoint, int derivativeOrder)
    : MyCurve(wxString()) {
  // The gap rule, the derivative order and the computed flag reach LoadMarker only as members, so
  // they are set before it runs.
  m_zeroIsGap = true;
  m_derivativeOrder = derivativeOrder;
  m_component = component;
  m_scale = scale;
  m_marker = marker;
  m_computedPoint = computedPoint;
  LoadMarker(source, marker, component, scale);
}

wxString MyMarkerCurve::GetTypeName() {
  return "marker";
}

int MyMarkerCurve::ReferenceMarker(shapeC3D* source) {
  // source must not be null here; both callers test it first.
  const int followed = source->GetFollowMarker();
  return TrialPoints(source->data).IsPoint(followed) ? followed : -1;
}

void MyMarkerCurve::LoadMarker(shapeC3D* source, int marker, int component, double scale) {
  FreeData();
  m_source = source;
  m_marker = marker;
  m_component = component;
  m_scale = scale;
  if (!source) return;
  m_fileName = source->GetFileName();
  const TrialPoints points(source->data);
  if (!points.HasPoints() || !points.IsPoint(marker)) return;
  m_rate = source->data->GetPointRate();
  AllocateSamples(points.Frames(), false);
  const float invalid = points.Invalid();
  MyFilter filter;
  if (component >= 0 && component < points.Coordinates()) {
    const int reference = ReferenceMarker(source);
    for (int i = 0; i < m_count; ++i) {
      const float v = float(points.Value(marker, component, i));
      const float r = reference >= 0 ? float(points.Value(reference, component, i)) : 0.0f;
      // The stored value is tested before the reference is subtracted, since afterwards a gap
      // could no longer be told from a position.
      if (m_zeroIsGap && v == invalid) continue;  // a gap: 0
      // With v 1.5, r 0.5, scale 1 and unit 100 the sample becomes 100.
      float w = float((v - r) / scale);
      if (!m_computedPoint) w = w * float(m_unit);
      m_y[i] = w;
    }
    if (m_derivativeOrder > 0)
      filter.DiffCubicSpline(m_y.data(), m_count, m_rate, m_derivativeOrder);
  } else {
    // Any component that is not a coordinate of the trial comes here, negative ones included.
    const double u = m_computedPoint ? 1.0 : m_unit;
    const bool hasZ = points.Dimension() > 2;
    std::vector<double> xyz[3];
    for (auto& c : xyz) c.assign(m_count, 0.0);
    for (int i = 0; i < m_count; ++i) {
      const double x = points.Value(marker, 0, i), y = points.Value(marker, 1, i);
      const double z = hasZ ? points.Value(marker, 2, i) : 0.0;
      // One missing coordinate is enough to make the frame a gap.
      if (m_zeroIsGap &&
          (x == invalid || (points.HasComponent(1) && y == invalid) || (hasZ && z == invalid)))
        continue;
      xyz[0][i] = x * u / scale;
      xyz[1][i] = y * u / scale;
      xyz[2][i] = z * u / scale;
      m_y[i] = std::sqrt(x * x + y * y + z * z) * u / scale;
    }
    if (m_derivativeOrder > 0) {
      // The components are differentiated first and the norm taken of the result, which gives a
      // speed for order 1. A marker circling the origin has a constant norm, whose own derivative
      // would be 0 although the marker moves.
      for (auto& c : xyz) filter.DiffCubicSpline(c.data(), m_count, m_rate, m_derivativeOrder);
      for (int i = 0; i < m_count; ++i)
        m_y[i] = std::sqrt(xyz[0][i] * xyz[0][i] + xyz[1][i] * xyz[1][i] + xyz[2][i] * xyz[2][i]);
    }
  }
  Rescale(true);
}

void MyMarkerCurve::Reload() {
  LoadMarker(m_source, m_marker, m_component, m_scale);
}

void MyMarkerCurve::SetUnit(int unit) {
  if (!m_computedPoint) MyCurve::SetUnit(unit);
}

bool MyMarkerCurve::WriteToSource(shapeC3D* source) {
  if (!source || !HasSamples()) return false;
  TrialPoints points(source->data);
  if (!points.HasPoints() || !points.IsPoint(m_marker) || m_component < 0 ||
      m_component >= points.Coordinates())
    return false;
  // The loader divided by scale and multiplied by the unit: one factor undoes both, exactly
  // when they are equal.
  const double factor = m_computedPoint ? m_scale : m_scale / m_unit;
  const int reference = ReferenceMarker(source);
  // The range is cut to what is visible, to the trial's frames and to the curve's samples, as the
  // curve may be longer or shorter than this trial.
  const int last = std::min({m_lastIndex, points.Frames() - 1, m_count - 1});
  for (int i = std::max(m_firstIndex, 0); i <= last; ++i) {
    const float stored = float(points.Value(m_marker, m_component, i));
    const float r = reference >= 0 ? float(points.Value(reference, m_component, i)) : 0.0f;
    if (m_y[i] == 0) {
      // A gap of the curve. A sample that already loads as 0 (a gap, or a marker at the
      // followed marker's place) stays as stored; one that the edit cleared becomes missing.
      if (stored != points.Invalid() && stored - r != 0)
        points.Set(m_marker, m_component, i, points.Invalid());
      continue;
    }
    // With scale 1 and unit 100 the factor is 0.01: a sample of 100 and a reference of 0.5 store
    // 1.5.
    points.Set(m_marker, m_component, i, m_y[i] * factor + r);
  }
  source->SetModified(true);
  C3DModel* model = source->GetModel();
  // The model is updated only after all samples are stored, because it is given the trial's data.
  if (model && model->UsesMarker(m_marker)) model->UpdateModel(source->data, false, false);
  if (m_canvas) m_canvas->Refresh(true);
  return true;
}
