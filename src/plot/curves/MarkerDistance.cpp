/*
 * Subtracts marker A from marker B frame by frame and keeps one component of the difference or its
 * length. A component is scaled and then differentiated, while the length is built from
 * differentiated components and scaled last. Reload repeats the load with the stored arguments.
 */
#include "plot/curves/MarkerDistance.h"

#include <algorithm>
#include <cmath>

#include "model/MyFilter.h"
#include "plot/curves/TrialPoints.h"
#include "shape/trial/ShapeC3D.h"

MyMarkerDistance::MyMarkerDistance(shapeC3D* source, int markerA, int markerB, int component,
                                   int derivativeOrder, double scale, shapeC3D* sourceB)
    : MyCurve(wxString()) {
  // LoadDistance reads the order from this member, so it is set first.
  m_derivativeOrder = derivativeOrder;
  m_component = component;
  m_scale = scale;
  m_markerA = markerA;
  m_markerB = markerB;
  LoadDistance(source, markerA, markerB, component, scale, sourceB);
}

wxString MyMarkerDistance::GetTypeName() {
  return "distance";
}

void MyMarkerDistance::LoadDistance(shapeC3D* source, int markerA, int markerB, int component,
                                    double scale, shapeC3D* sourceB) {
  FreeData();
  m_source = source;
  m_sourceB = sourceB;
  m_markerA = markerA;
  m_markerB = markerB;
  m_component = component;
  m_scale = scale;
  if (!source) return;
  m_fileName = source->GetFileName();
  const TrialPoints points(source->data);
  const TrialPoints other(sourceB && sourceB->data ? sourceB->data : source->data);
  if (!points.HasPoints() || !other.HasPoints() || !points.IsPoint(markerA) ||
      !other.IsPoint(markerB))
    return;
  m_rate = source->data->GetPointRate();
  // Trials of 1000 and 800 frames give 800 samples.
  AllocateSamples(std::min(points.Frames(), other.Frames()), false);
  MyFilter filter;
  // A frame without either marker has no distance: 0, whatever the other marker holds.
  auto missing = [&](int i) { return points.Missing(markerA, i) || other.Missing(markerB, i); };
  // A component that either trial lacks falls through to the length.
  if (component >= 0 && component < std::min(points.Coordinates(), other.Coordinates())) {
    for (int i = 0; i < m_count; ++i) {
      if (missing(i)) continue;
      const float a = float(points.Value(markerA, component, i));
      const float b = float(other.Value(markerB, component, i));
      // The sign is kept: A at 0.2 and B at 0.5 give 0.3 at scale 1, and swapping the markers
      // gives -0.3.
      m_y[i] = (b - a) / scale;
    }
    if (m_derivativeOrder > 0)
      filter.DiffCubicSpline(m_y.data(), m_count, m_rate, m_derivativeOrder);
  } else {
    // If either trial is planar the third difference stays 0 and the length is that in XY.
    const bool hasZ = points.Dimension() > 2 && other.Dimension() > 2;
    std::vector<double> d[3];
    for (auto& c : d) c.assign(m_count, 0.0);
    for (int i = 0; i < m_count; ++i) {
      if (missing(i)) continue;
      for (int k = 0; k < (hasZ ? 3 : 2); ++k)
        d[k][i] = other.Value(markerB, k, i) - points.Value(markerA, k, i);
    }
    // Differentiating the vector gives the relative speed of the markers, not the rate at which
    // their distance changes.
    if (m_derivativeOrder > 0)
      for (auto& c : d) filter.DiffCubicSpline(c.data(), m_count, m_rate, m_derivativeOrder);
    for (int i = 0; i < m_count; ++i)
      m_y[i] = std::sqrt(d[0][i] * d[0][i] + d[1][i] * d[1][i] + d[2][i] * d[2][i]) / scale;
  }
  Rescale(true);
}

void MyMarkerDistance::Reload() {
  LoadDistance(m_source, m_markerA, m_markerB, m_component, m_scale, m_sourceB);
}
