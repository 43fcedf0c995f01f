// A motion trial made in the test: rigid three-marker segments moving on paths and rotations
// given in closed form, so that every kinematic result has a known answer. The rotations are
// written out here from the elementary matrices, independently of the geometry kernel.
#pragma once

#include <cmath>
#include <functional>
#include <memory>

#include "C3DFile/C3DData.h"
#include "C3DFile/geometry/Matrix2D.h"
#include "model/KelvraModel.h"

namespace synthetic {

constexpr double kPi = 3.141592653589793;
constexpr double kDeg = 180.0 / kPi;

struct Vec {
  double x = 0, y = 0, z = 0;
  double operator[](int i) const { return i == 0 ? x : i == 1 ? y : z; }
};
// The place of the synthetic trials, in mm: keeps every marker away from the missing value 0.
inline const Vec kBase{500, 300, 1000};
// The analog channel of each of a plate's eight inputs: the first six channels, none for the rest.
inline const int kPlateChannels[8] = {0, 1, 2, 3, 4, 5, -1, -1};
inline Vec operator+(Vec a, Vec b) {
  return {a.x + b.x, a.y + b.y, a.z + b.z};
}
inline Vec operator-(Vec a, Vec b) {
  return {a.x - b.x, a.y - b.y, a.z - b.z};
}
inline Vec operator*(double k, Vec a) {
  return {k * a.x, k * a.y, k * a.z};
}
inline Vec Cross(Vec a, Vec b) {
  return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

// A rotation of column vectors, row-major.
struct Rot {
  double m[3][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
};
inline Rot RotX(double a) {
  Rot r;
  r.m[1][1] = std::cos(a), r.m[1][2] = -std::sin(a);
  r.m[2][1] = std::sin(a), r.m[2][2] = std::cos(a);
  return r;
}
inline Rot RotY(double a) {
  Rot r;
  r.m[0][0] = std::cos(a), r.m[0][2] = std::sin(a);
  r.m[2][0] = -std::sin(a), r.m[2][2] = std::cos(a);
  return r;
}
inline Rot RotZ(double a) {
  Rot r;
  r.m[0][0] = std::cos(a), r.m[0][1] = -std::sin(a);
  r.m[1][0] = std::sin(a), r.m[1][1] = std::cos(a);
  return r;
}
inline Rot RotAxis(int axis, double a) {
  return axis == 0 ? RotX(a) : axis == 1 ? RotY(a) : RotZ(a);
}
inline Rot operator*(const Rot& a, const Rot& b) {
  Rot r;
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) {
      r.m[i][j] = 0;
      for (int k = 0; k < 3; ++k) r.m[i][j] += a.m[i][k] * b.m[k][j];
    }
  return r;
}
inline Vec operator*(const Rot& r, Vec v) {
  return {r.m[0][0] * v.x + r.m[0][1] * v.y + r.m[0][2] * v.z,
          r.m[1][0] * v.x + r.m[1][1] * v.y + r.m[1][2] * v.z,
          r.m[2][0] * v.x + r.m[2][1] * v.y + r.m[2][2] * v.z};
}
inline Rot Transpose(const Rot& a) {
  Rot r;
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) r.m[i][j] = a.m[j][i];
  return r;
}

// Marker positions in the segment's own axes (mm): P1 at the origin, P2 along +Z, P3 along +X,
// so that a segment with P1P2Axis 2 and P3Axis 0 has exactly the rotation that moved it.
constexpr double kSegmentLength = 400.0;
const Vec kLocalMarkers[3] = {{0, 0, 0}, {0, 0, kSegmentLength}, {100, 0, 0}};

using Path = std::function<Vec(double)>;  // origin (mm) at time t (s)
using Turn = std::function<Rot(double)>;  // rotation at time t

class Trial {
 public:
  Trial(int frames, double rate, int points, int dimension = 3) : frames_(frames), rate_(rate) {
    data.dimension = dimension;
    data.pointRate = float(rate);
    data.points = new Matrix2D(points * dimension, frames);
    data.SetDefaultPointLabels(points);
  }
  int frames() const { return frames_; }
  double rate() const { return rate_; }
  double Time(int f) const { return f / rate_; }

  void SetPoint(int p, int f, Vec v) {
    const int d = data.dimension;
    if (d == 2) {
      data.points->Set(p * d, f, v.x);
      data.points->Set(p * d + 1, f, v.z);
    } else {
      for (int k = 0; k < 3; ++k) data.points->Set(p * d + k, f, v[k]);
    }
  }
  // Markers first .. first + 2 of a rigid segment.
  void AddSegment(int first, const Path& origin, const Turn& turn) {
    for (int f = 0; f < frames_; ++f) {
      const double t = Time(f);
      const Rot r = turn(t);
      for (int i = 0; i < 3; ++i) SetPoint(first + i, f, origin(t) + r * kLocalMarkers[i]);
    }
  }

  TC3DData data;

 private:
  int frames_;
  double rate_;
};

// Segment s of the model runs over markers first .. first + 2 (0-based), by numbers.
inline void UseMarkers(TKelvraModel& m, int s, int first, double mass = 0.1) {
  TModelBody* b = m.Bodies[s];
  b->P1 = first + 1;
  b->P2 = first + 2;
  b->P3 = first + 3;
  b->Mass = mass;
  b->CG = 0.5;
  b->P1P2Axis = 2;
  b->P3Axis = 0;
}

// Runs the segment computation with the model's settings over the whole trial and keeps the
// result, as the model of a trial does. Positions in metres, no filter (Coupure stays as set).
inline void Compute(TKelvraModel& m, Trial& trial, TLabelList* warnings = nullptr) {
  double q = 0;
  delete m.Kinematics;
  m.Kinematics = m.ComputeSegments(&trial.data, &q, m.Degre, m.Invalid, m.Coupure, m.Gravity, 0,
                                   trial.frames(), warnings, 1e-5, true, true, true);
}

}  // namespace synthetic
