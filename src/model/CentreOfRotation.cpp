// Joint centre estimated as the centre of rotation of one segment relative to another: for
// pairs of frames k apart, the point that the relative motion leaves in place.
#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "C3DFile/geometry/LinearSolver.h"
#include "C3DFile/geometry/Matrix2D.h"
#include "C3DFile/geometry/Quaternion.h"
#include "C3DFile/geometry/Vector3D.h"
#include "model/KelvraModel.h"
#include "model/MarkerPoints.h"
#include "model/QuaternionMatrix.h"
#include "model/SeriesRecipes.h"
#include "model/Vec3.h"

namespace {

using Quat = std::array<double, 4>;

// The distal segment's three markers in every frame (metres), in the proximal segment's axes
// about the midpoint of its first two markers; laboratory axes without a proximal segment.
struct RelativeMotion {
  std::vector<Vec3> local;     // three per frame
  std::vector<Vec3> mid;       // the proximal midpoint (laboratory), zero without one
  std::vector<Quat> proximal;  // the proximal rotation, identity without one
  std::vector<char> present;   // every marker of both segments is there
  Vec3 extent;                 // the largest |coordinate| of the local markers on each axis
};

// The markers of the two segments: distal P1, P2, P3, proximal P1, P2 (0-based trial points).
struct JointMarkers {
  int distal[3];
  int proximal[2];
  bool hasProximal;
};

RelativeMotion ReadRelativeMotion(const MarkerPoints& points, const JointMarkers& m,
                                  const Matrix2D* kinematics, int quaternionRow, int frames,
                                  double divide, double invalid) {
  RelativeMotion r;
  r.local.resize(size_t(frames) * 3);
  r.mid.resize(frames);
  r.proximal.assign(frames, {1, 0, 0, 0});
  r.present.assign(frames, 1);
  for (int f = 0; f < frames; ++f) {
    for (int p : m.distal) r.present[f] = r.present[f] && !points.Missing(p, f, invalid);
    if (m.hasProximal) {
      r.mid[f] = (points.Get(m.proximal[0], f) + points.Get(m.proximal[1], f)) / 2 / divide;
      r.present[f] = r.present[f] && !points.Missing(m.proximal[0], f, invalid) &&
                     !points.Missing(m.proximal[1], f, invalid);
      for (int k = 0; k < 4; ++k) r.proximal[f][k] = kinematics->Get(quaternionRow + k, f);
    }
    for (int i = 0; i < 3; ++i) {
      Vec3 p = points.Get(m.distal[i], f) / divide - r.mid[f];
      if (m.hasProximal) RotatePointByQuaternionInverse(&p.x, &p.y, &p.z, r.proximal[f].data());
      r.local[size_t(f) * 3 + i] = p;
      r.extent = {std::max(r.extent.x, std::fabs(p.x)), std::max(r.extent.y, std::fabs(p.y)),
                  std::max(r.extent.z, std::fabs(p.z))};
    }
  }
  return r;
}

// The distal segment's frame from its three local markers (two when twoMarkers): origin and
// row-major rotation. False when the markers define no frame.
bool DistalFrame(const Vec3 p[3], bool twoMarkers, int axisA, int axisB, Vec3* origin,
                 double rotation[9]) {
  const TVector3D p1(p[0].x, p[0].y, p[0].z), p2(p[1].x, p[1].y, p[1].z),
      p3(p[2].x, p[2].y, p[2].z);
  double q[4];
  int ok;
  if (twoMarkers) {
    *origin = (p[0] + p[1]) / 2;
    ok = p1.GetDirectionQuaternion(p2, q, axisA, axisB);
  } else {
    *origin = (p[0] + p[1] + p[2]) / 3;
    ok = p1.GetFrameQuaternion(p2, p3, q, axisA, axisB);
  }
  if (ok) QuaternionMatrix(q, rotation);
  return ok != 0;
}

// The point that the motion from frame (o1, r1) to frame (o2, r2) leaves in place: with
// T = R2 R1^T, (T - I) c = T o1 - o2.
Vec3 FixedPoint(Vec3 o1, const double r1[9], Vec3 o2, const double r2[9]) {
  double t[9], a[9], c[3] = {0, 0, 0};
  for (int row = 0; row < 3; ++row)
    for (int col = 0; col < 3; ++col) {
      double s = 0;
      for (int m = 0; m < 3; ++m) s += r2[row * 3 + m] * r1[col * 3 + m];
      t[row * 3 + col] = s;
      a[row * 3 + col] = s - (row == col ? 1.0 : 0.0);
    }
  const double b[3] = {Dot({t[0], t[1], t[2]}, o1) - o2.x, Dot({t[3], t[4], t[5]}, o1) - o2.y,
                       Dot({t[6], t[7], t[8]}, o1) - o2.z};
  SolveLinearSystem(a, b, c, 3);
  return {c[0], c[1], c[2]};
}

// Gaps filled and low-pass filtered, rows 0-2 of the first `used` columns.
void SmoothCentres(Matrix2D& center, int used, const TRecipeSettings& settings) {
  for (int m = 0; m < 3; ++m) {
    Series v(used);
    for (int f = 0; f < used; ++f) v[f] = center.Get(m, f);
    FillGaps(v, used / 20, 0.0);
    LowPass(v, settings, 0.0);
    for (int f = 0; f < used; ++f) center.Set(m, f, v[f]);
  }
}

}  // namespace

void TKelvraModel::ComputeJointKinematics(int distal, int proximal, Matrix2D* points,
                                          Matrix2D* center, bool fixed, int dimension,
                                          bool residualGaps) const {
  if (!points || !center || center->rows < 3 || dimension < 2) return;
  if (distal < 0 || distal >= SegmentCount) return;
  if (proximal >= SegmentCount || (proximal >= 0 && !HasKinematics())) return;
  const TModelBody* db = Bodies[distal];
  const int pointCount = points->rows / dimension;
  const int frames = std::min(center->cols, points->cols);
  if (frames <= 0) return;
  JointMarkers markers{{db->P1 - 1, db->P2 - 1, db->P3 - 1}, {-1, -1}, proximal >= 0};
  if (proximal >= 0) {
    markers.proximal[0] = Bodies[proximal]->P1 - 1;
    markers.proximal[1] = Bodies[proximal]->P2 - 1;
  }
  const MarkerPoints trialPoints(points, dimension, pointCount, residualGaps, Invalid);
  for (int p : markers.distal)
    if (!trialPoints.InRange(p)) return;
  for (int p : markers.proximal)
    if (markers.hasProximal && !trialPoints.InRange(p)) return;
  const bool twoMarkers = db->P3 == db->P1 || db->P3 == db->P2;

  const RelativeMotion motion =
      ReadRelativeMotion(trialPoints, markers, Kinematics,
                         proximal * kRowsPerSegment + kRowQuaternion, frames, Divide, Invalid);

  // Pairs (i, i + k); a cut-off of 0 (unfiltered data) gives no step and no pairs. A centre
  // further out than three times the markers' extent is a near-still pair's noise.
  const int k = Coupure > 0 ? int(PointRate / Coupure * 2 + 1) : frames;
  const int used = std::max(0, frames - k);
  Vec3 sum;
  int accepted = 0;
  for (int i = 0; i < used; ++i) {
    if (!motion.present[i] || !motion.present[i + k]) continue;
    Vec3 o1, o2;
    double r1[9], r2[9];
    if (!DistalFrame(&motion.local[size_t(i) * 3], twoMarkers, db->P1P2Axis, db->P3Axis, &o1, r1) ||
        !DistalFrame(&motion.local[size_t(i + k) * 3], twoMarkers, db->P1P2Axis, db->P3Axis, &o2,
                     r2))
      continue;
    const Vec3 c = FixedPoint(o1, r1, o2, r2);
    const Vec3& e = motion.extent;
    const bool inside =
        std::fabs(c.x) <= 3 * e.x && std::fabs(c.y) <= 3 * e.y && std::fabs(c.z) <= 3 * e.z;
    if (!inside) continue;
    WriteVec3(*center, 0, i, c);
    sum = sum + c;
    ++accepted;
  }

  int columns = used;
  if (fixed && accepted > 0) {
    columns = frames;
    for (int f = 0; f < frames; ++f) WriteVec3(*center, 0, f, sum / accepted);
  } else if (used > 0) {
    SmoothCentres(*center, used, {Coupure, PointRate, SplineOn, Diff2, AvgOn});
  }
  // Back to laboratory coordinates.
  if (proximal >= 0) {
    for (int f = 0; f < columns; ++f) {
      Vec3 c = ReadVec3(*center, 0, f);
      RotatePointByQuaternion(&c.x, &c.y, &c.z, motion.proximal[f].data());
      WriteVec3(*center, 0, f, c + motion.mid[f]);
    }
  }
}
