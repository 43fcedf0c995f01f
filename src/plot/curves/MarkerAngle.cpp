/*
 * Turns marker positions into a series of angles. LoadAngle reads two or four markers per frame
 * through TrialPoints, forms the segment vectors and passes them to a helper picked by segment
 * count and by whether the trial is planar. The helpers end in Angle, which refuses undefined
 * cosines, so such frames keep the missing value. The finished series is unwrapped, scaled and
 * then differentiated, in that order. Reload repeats the load from the stored members.
 */
#include "plot/curves/MarkerAngle.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "model/MyFilter.h"
#include "plot/curves/TrialPoints.h"
#include "shape/trial/ShapeC3D.h"

namespace {

constexpr double kTurn = 6.283185307179586;
constexpr double kJump = 2.5;  // radians between neighbours that count as a wrap

// acos(dot / length) when the length is not 0 and the cosine lies within the accepted range
// (closed when closed is set, open otherwise).
bool Angle(double dot, double length, bool closed, double& angle) {
  // A projection of no length has no direction, and dividing by it would give no usable cosine.
  if (length == 0) return false;
  const double c = dot / length;
  // The comparisons are negated so that a NaN cosine, which fails both of them, is refused as
  // well.
  if (closed ? !(std::fabs(c) <= 1) : !(std::fabs(c) < 1)) return false;
  angle = std::acos(c);
  return true;
}

// Angle of kind between the segments u and v; each kind is judged on its own projection.
bool TwoSegments(const double u[3], const double v[3], int kind, double& angle) {
  switch (kind) {
    case 0:
      return Angle(u[1] * v[1] + u[2] * v[2], std::hypot(u[1], u[2]) * std::hypot(v[1], v[2]), true,
                   angle);
    case 1:
      return Angle(u[0] * v[0] + u[2] * v[2], std::hypot(u[0], u[2]) * std::hypot(v[0], v[2]),
                   false, angle);
    case 2:
      return Angle(u[0] * v[0] + u[1] * v[1], std::hypot(u[0], u[1]) * std::hypot(v[0], v[1]),
                   false, angle);
    case 3: {
      const double lu = std::sqrt(u[0] * u[0] + u[1] * u[1] + u[2] * u[2]);
      const double lv = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
      return Angle(u[0] * v[0] + u[1] * v[1] + u[2] * v[2], lu * lv, false, angle);
    }
  }
  return false;
}

// The dot product with an axis is just that component: u = (3, 0, 4) under kind 0 gives 4 / 5 and
// an angle of about 0.6435.
bool OneSegment(const double u[3], int kind, double& angle) {
  switch (kind) {
    case 0:
      return Angle(u[2], std::hypot(u[0], u[2]), true, angle);
    case 1:
      return Angle(u[2], std::hypot(u[1], u[2]), true, angle);
    case 2:
      return Angle(u[0], std::hypot(u[0], u[1]), true, angle);
    case 3:
      return Angle(u[2], std::sqrt(u[0] * u[0] + u[1] * u[1] + u[2] * u[2]), true, angle);
  }
  return false;
}

// Other kinds return false in each frame, which leaves the whole curve as gaps.
bool PlanarTwoSegments(const double u[3], const double v[3], int kind, double& angle) {
  if (kind != 3) return false;
  return Angle(u[0] * v[0] + u[1] * v[1], std::hypot(u[0], u[1]) * std::hypot(v[0], v[1]), false,
               angle);
}

bool PlanarOneSegment(const double u[3], int kind, double& angle) {
  const double length = std::hypot(u[0], u[1]);
  if (kind == 0) return Angle(u[0], length, true, angle);
  if (kind == 1) return Angle(u[1], length, true, angle);
  return false;
}

}  // namespace

// Each loop ends where the other cannot undo it: a jump of more than 2.5 but less than a turn
// minus 2.5 has no shift that brings it within 2.5, and is kept as it is.
void UnwrapAngles(double* values, int count, double missing) {
  int first = 0;
  while (first < count && values[first] == missing) ++first;
  // This also stops a series that is all missing, or that has ten samples or fewer. With count
  // 100, a first valid index of 89 is still unwrapped and 90 is not.
  if (first >= count - 10) return;
  double previous = values[first];
  // Each sample is compared with the neighbour as already shifted, so a turn once added carries on
  // through the rest. For 3.0 followed by -3.0 the difference is -6.0; one turn makes the second
  // 3.283, and that becomes previous. Gaps leave previous as it was.
  for (int i = first + 1; i < count; ++i) {
    if (values[i] == missing) continue;
    while (values[i] - previous > kJump) values[i] -= kTurn;
    while (values[i] - previous < -kJump) values[i] += kTurn;
    previous = values[i];
  }
}

MyMarkerAngle::MyMarkerAngle(shapeC3D* source, int markerA, int markerB, int markerC, int markerD,
                             int angleKind, int derivativeOrder, double scale,
                             const std::vector<shapeC3D*>& sources)
    : MyCurve(wxString()) {
  m_zeroIsGap = true;
  // LoadAngle takes the order from this member, not from an argument, so it must be set before the
  // call.
  m_derivativeOrder = derivativeOrder;
  LoadAngle(source, markerA, markerB, markerC, markerD, angleKind, scale, sources);
}

wxString MyMarkerAngle::GetTypeName() {
  return "marker_angle";
}

void MyMarkerAngle::LoadAngle(shapeC3D* source, int a, int b, int c, int d, int angleKind,
                              double scale, const std::vector<shapeC3D*>& sources) {
  FreeData();
  m_source = source;
  auto sourceOf = [&](size_t k) {
    return k < sources.size() && sources[k] && sources[k]->data ? sources[k] : source;
  };
  m_markerA = a;
  m_markerB = b;
  // Without D the second segment starts at A: the angle at A between A-B and A-C.
  m_markerC = d < 0 ? a : c;
  m_markerD = d < 0 ? c : d;
  // With D negative the third entry of sources belongs to marker c, which now ends the second
  // segment, while its start shares A's trial. Markers 4, 5, 6, -1 are kept as 4-5 and 4-6, so
  // Reload can pass the stored values back and get the same segments.
  m_markerSources = {sourceOf(0), sourceOf(1), d < 0 ? sourceOf(0) : sourceOf(2),
                     d < 0 ? sourceOf(2) : sourceOf(3)};
  if (c < 0) m_markerC = m_markerD = -1;
  m_angleKind = angleKind;
  m_scale = scale;
  if (!source) return;
  m_fileName = source->GetFileName();
  const bool single = m_markerC < 0 || m_markerD < 0;
  const int marker[4] = {a, b, m_markerC, m_markerD};
  std::vector<TrialPoints> points;
  int frames = 0;
  // The shortest trial sets the frame count. A marker that is not a point of its trial ends the
  // load before samples are allocated.
  for (int k = 0; k < (single ? 2 : 4); ++k) {
    points.emplace_back(m_markerSources[k] ? m_markerSources[k]->data : nullptr);
    if (!points[k].HasPoints() || !points[k].IsPoint(marker[k])) return;
    frames = k == 0 ? points[k].Frames() : std::min(frames, points[k].Frames());
  }
  m_rate = source->data->GetPointRate();
  AllocateSamples(frames, false);
  // Frames that the loop below skips stay missing because of this fill.
  std::fill(m_y.begin(), m_y.end(), m_missingValue);
  // The trial of marker A alone decides this for all the markers; when planar, their third
  // coordinate is taken as 0.
  const bool planar = points[0].Dimension() <= 2;
  auto read = [&](int k, int frame, double p[3]) {
    for (int j = 0; j < 3; ++j)
      p[j] = j < 2 || !planar ? points[k].Value(marker[k], j, frame) : 0.0;
    // A marker counts as absent only when all three coordinates hold the missing value, so one
    // lying on an axis plane is still used. Planar frames are not tested.
    return planar || !(p[0] == m_missingValue && p[1] == m_missingValue && p[2] == m_missingValue);
  };
  for (int i = 0; i < m_count; ++i) {
    double pa[3], pb[3], pc[3], pd[3];
    if (!read(0, i, pa) || !read(1, i, pb)) continue;
    if (!single && (!read(2, i, pc) || !read(3, i, pd))) continue;
    const double u[3] = {pb[0] - pa[0], pb[1] - pa[1], pb[2] - pa[2]};
    double angle;
    bool found;
    if (single) {
      found = planar ? PlanarOneSegment(u, angleKind, angle) : OneSegment(u, angleKind, angle);
    } else {
      const double v[3] = {pd[0] - pc[0], pd[1] - pc[1], pd[2] - pc[2]};
      found =
          planar ? PlanarTwoSegments(u, v, angleKind, angle) : TwoSegments(u, v, angleKind, angle);
    }
    // The helpers set angle only when they return true.
    if (found) m_y[i] = angle;
  }
  // The unwrap limits are in radians, so this has to come before the scaling.
  UnwrapAngles(m_y.data(), m_count, m_missingValue);
  for (double& v : m_y)
    if (v != m_missingValue) v *= scale;
  if (m_derivativeOrder > 0) {
    // The derivative is taken of the scaled series and so carries the scale too.
    MyFilter filter;
    filter.DiffCubicSpline(m_y.data(), m_count, m_rate, m_derivativeOrder);
  }
  Rescale(true);
}

void MyMarkerAngle::Reload() {
  LoadAngle(m_source, m_markerA, m_markerB, m_markerC, m_markerD, m_angleKind, m_scale,
            m_markerSources);
}
