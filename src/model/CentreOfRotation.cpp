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
#include "model/QuaternionMatrix.h"
#include "model/SeriesRecipes.h"

namespace {

struct Point3 {
  double v[3] = {0, 0, 0};
};

}  // namespace

void TKelvraModel::ComputeJointKinematics(int distal, int proximal, Matrix2D* points,
                                          Matrix2D* center, bool fixed, int dimension) const {
  if (!points || !center || center->rows < 3 || dimension < 2) return;
  if (distal < 0 || distal >= SegmentCount) return;
  if (proximal >= SegmentCount || (proximal >= 0 && !HasKinematics())) return;
  const TModelBody* db = Bodies[distal];
  const int pointCount = points->rows / dimension;
  const int frames = std::min(center->cols, points->cols);
  if (frames <= 0) return;
  const int dm[3] = {db->P1 - 1, db->P2 - 1, db->P3 - 1};
  const bool twoMarkers = db->P3 == db->P1 || db->P3 == db->P2;
  int pm[2] = {-1, -1};
  if (proximal >= 0) pm[0] = Bodies[proximal]->P1 - 1, pm[1] = Bodies[proximal]->P2 - 1;
  for (int p : dm)
    if (p < 0 || p >= pointCount) return;
  for (int p : pm)
    if (proximal >= 0 && (p < 0 || p >= pointCount)) return;

  auto read = [&](int p, int f, double out[3]) {
    const int row = p * dimension;
    out[0] = points->Get(row, f);
    out[1] = dimension == 2 ? 0.0 : points->Get(row + 1, f);
    out[2] = points->Get(row + (dimension == 2 ? 1 : 2), f);
  };
  auto missing = [&](int p, int f) {
    const int row = p * dimension, count = dimension == 2 ? 2 : 3;
    for (int k = 0; k < count; ++k)
      if (points->Get(row + k, f) != Invalid) return false;
    return true;
  };

  // The distal markers of every frame, in the proximal segment's axes about the midpoint of its
  // first two markers (laboratory axes without a proximal segment).
  std::vector<Point3> local(size_t(frames) * 3), mid(frames);
  std::vector<char> present(frames, 1);
  std::vector<std::array<double, 4>> proximalQ(frames, {1, 0, 0, 0});
  double extent[3] = {0, 0, 0};
  for (int f = 0; f < frames; ++f) {
    for (int p : dm) present[f] = present[f] && !missing(p, f);
    if (proximal >= 0) {
      double a[3], b[3];
      read(pm[0], f, a);
      read(pm[1], f, b);
      for (int k = 0; k < 3; ++k) mid[f].v[k] = (a[k] + b[k]) / 2 / Divide;
      present[f] = present[f] && !missing(pm[0], f) && !missing(pm[1], f);
      for (int k = 0; k < 4; ++k)
        proximalQ[f][k] = Kinematics->Get(proximal * kRowsPerSegment + kRowQuaternion + k, f);
    }
    for (int i = 0; i < 3; ++i) {
      double p[3];
      read(dm[i], f, p);
      double x = p[0] / Divide - mid[f].v[0], y = p[1] / Divide - mid[f].v[1],
             z = p[2] / Divide - mid[f].v[2];
      if (proximal >= 0) RotatePointByQuaternionInverse(&x, &y, &z, proximalQ[f].data());
      local[size_t(f) * 3 + i].v[0] = x;
      local[size_t(f) * 3 + i].v[1] = y;
      local[size_t(f) * 3 + i].v[2] = z;
      extent[0] = std::max(extent[0], std::fabs(x));
      extent[1] = std::max(extent[1], std::fabs(y));
      extent[2] = std::max(extent[2], std::fabs(z));
    }
  }

  // Frame of the distal segment in one frame: origin and rotation.
  auto frameOf = [&](int f, double origin[3], double rotation[9]) {
    const Point3* p = &local[size_t(f) * 3];
    const TVector3D p1(p[0].v[0], p[0].v[1], p[0].v[2]);
    const TVector3D p2(p[1].v[0], p[1].v[1], p[1].v[2]);
    const TVector3D p3(p[2].v[0], p[2].v[1], p[2].v[2]);
    double q[4];
    int ok;
    if (twoMarkers) {
      for (int k = 0; k < 3; ++k) origin[k] = (p[0].v[k] + p[1].v[k]) / 2;
      ok = p1.GetDirectionQuaternion(p2, q, db->P1P2Axis, db->P3Axis);
    } else {
      for (int k = 0; k < 3; ++k) origin[k] = (p[0].v[k] + p[1].v[k] + p[2].v[k]) / 3;
      ok = p1.GetFrameQuaternion(p2, p3, q, db->P1P2Axis, db->P3Axis);
    }
    if (ok) QuaternionMatrix(q, rotation);
    return ok != 0;
  };

  // Pairs (i, i + k); a cut-off of 0 (unfiltered data) gives no step and no pairs.
  const int k = Coupure > 0 ? int(PointRate / Coupure * 2 + 1) : frames;
  const int used = std::max(0, frames - k);
  double sum[3] = {0, 0, 0};
  int accepted = 0;
  for (int i = 0; i < used; ++i) {
    if (!present[i] || !present[i + k]) continue;
    double o1[3], o2[3], r1[9], r2[9];
    if (!frameOf(i, o1, r1) || !frameOf(i + k, o2, r2)) continue;
    // T = R2 R1^T; (T - I) c = T o1 - o2.
    double t[9], a[9], b[3], c[3] = {0, 0, 0};
    for (int row = 0; row < 3; ++row)
      for (int col = 0; col < 3; ++col) {
        double s = 0;
        for (int m = 0; m < 3; ++m) s += r2[row * 3 + m] * r1[col * 3 + m];
        t[row * 3 + col] = s;
        a[row * 3 + col] = s - (row == col ? 1.0 : 0.0);
      }
    for (int row = 0; row < 3; ++row)
      b[row] = t[row * 3] * o1[0] + t[row * 3 + 1] * o1[1] + t[row * 3 + 2] * o1[2] - o2[row];
    SolveLinearSystem(a, b, c, 3);
    bool inside = true;
    for (int m = 0; m < 3; ++m) inside = inside && std::fabs(c[m]) <= 3 * extent[m];
    if (!inside) continue;
    for (int m = 0; m < 3; ++m) {
      center->Set(m, i, c[m]);
      sum[m] += c[m];
    }
    ++accepted;
  }

  int columns = used;
  if (fixed && accepted > 0) {
    columns = frames;
    for (int f = 0; f < frames; ++f)
      for (int m = 0; m < 3; ++m) center->Set(m, f, sum[m] / accepted);
  } else if (used > 0) {
    const TRecipeSettings settings{Coupure, PointRate, SplineOn, Diff2, AvgOn};
    for (int m = 0; m < 3; ++m) {
      Series v(used);
      for (int f = 0; f < used; ++f) v[f] = center->Get(m, f);
      FillGaps(v, used / 20, 0.0);
      LowPass(v, settings, 0.0);
      for (int f = 0; f < used; ++f) center->Set(m, f, v[f]);
    }
  }
  // Back to laboratory coordinates.
  if (proximal >= 0) {
    for (int f = 0; f < columns; ++f) {
      double x = center->Get(0, f), y = center->Get(1, f), z = center->Get(2, f);
      RotatePointByQuaternion(&x, &y, &z, proximalQ[f].data());
      center->Set(0, f, x + mid[f].v[0]);
      center->Set(1, f, y + mid[f].v[1]);
      center->Set(2, f, z + mid[f].v[2]);
    }
  }
}
