/*
 * Pairs two marker coordinates frame by frame into X and Y samples. LoadXY stores the selection
 * before it checks the source, so Reload can repeat the load with the same arguments, and the base
 * class does the scaling of both axes.
 */
#include "plot/curves/XYCurve.h"

#include "plot/curves/TrialPoints.h"
#include "shape/trial/ShapeC3D.h"

MyXYCurve::MyXYCurve(shapeC3D* source, int markerX, int componentX, int markerY, int componentY,
                     double scale, int derivativeOrder)
    : MyCurve(wxString()) {
  m_zeroIsGap = true;
  m_derivativeOrder = derivativeOrder;
  LoadXY(source, markerX, componentX, markerY, componentY, scale);
}

wxString MyXYCurve::GetTypeName() {
  return "XYmarker";
}

void MyXYCurve::LoadXY(shapeC3D* source, int markerX, int componentX, int markerY, int componentY,
                       double scale) {
  FreeData();
  m_source = source;
  m_markerX = markerX;
  m_componentX = componentX;
  m_markerY = markerY;
  m_componentY = componentY;
  m_scale = scale;
  m_derivativeOrder = 0;
  if (!source) return;
  m_fileName = source->GetFileName();
  const TrialPoints points(source->data);
  if (!points.HasPoints() || !points.IsPoint(markerX) || !points.IsPoint(markerY)) return;
  m_rate = source->data->GetPointRate();
  AllocateSamples(points.Frames(), true);
  for (int i = 0; i < m_count; ++i) {
    const double p = points.Value(markerX, componentX, i);
    const double q = points.Value(markerY, componentY, i);
    // Skipping leaves the zeros from AllocateSamples in both arrays, so the pair stays together as
    // one gap.
    if (m_zeroIsGap && (p == points.Invalid() || q == points.Invalid())) continue;
    m_x[i] = p / scale;
    m_y[i] = q / scale;
  }
  // Has to be set before Rescale, which computes the X range only for curves with this flag.
  m_hasX = true;
  Rescale(true);
}

void MyXYCurve::Reload() {
  LoadXY(m_source, m_markerX, m_componentX, m_markerY, m_componentY, m_scale);
}
