// Segment kinematics: centre of mass, length, radius and orientation of every
// segment in every frame from the trial's markers, and the whole-body centre of
// mass.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "C3DFile/C3DData.h"
#include "C3DFile/geometry/Euler.h"
#include "C3DFile/LabelList.h"
#include "C3DFile/geometry/Matrix2D.h"
#include "C3DFile/geometry/Quaternion.h"
#include "C3DFile/geometry/Vector3D.h"
#include "model/KelvraModel.h"
#include "model/QuaternionMatrix.h"
#include "model/SegmentParameters.h"
#include "model/SeriesRecipes.h"

namespace {

constexpr double kTwoPi = 6.283185307179586;
constexpr double kUnwrapThreshold = 2.5;
constexpr double kRadToDeg = 57.29577951308232;

// The point matrix of a trial seen as 3-D points (planar data: x and z, y = 0).
class PointReader {
 public:
  explicit PointReader(TC3DData* trial)
      : points_(trial->points), dim_(trial->GetDimension()), count_(trial->GetNumPoints()) {}
  bool InRange(int p) const { return points_ && p >= 0 && p < count_; }
  // x, y, z of point p in a frame; planar data give (x, 0, z).
  void Get(int p, int frame, double out[3]) const {
    const int row = p * dim_;
    if (dim_ == 2) {
      out[0] = points_->Get(row, frame);
      out[1] = 0.0;
      out[2] = points_->Get(row + 1, frame);
    } else {
      for (int k = 0; k < 3; ++k) out[k] = points_->Get(row + k, frame);
    }
  }
  // A point is missing when every one of its coordinates equals the sentinel.
  bool Missing(int p, int frame, double invalid) const {
    const int n = dim_ == 2 ? 2 : 3;
    for (int k = 0; k < n; ++k)
      if (points_->Get(p * dim_ + k, frame) != invalid) return false;
    return true;
  }

 private:
  Matrix2D* points_;
  int dim_;
  int count_;
};

}  // namespace

int TKelvraModel::FindTrialPoint(TC3DData* trial, const char* label) {
  if (!trial || !label) return -1;
  // Labels are looked up with their surrounding blanks removed, as the trial's
  // own lookup does.
  char trimmed[TModelBody::kNameSize];
  const char* start = label;
  while (*start == ' ' || *start == '\t') ++start;
  size_t n = strnlen(start, sizeof trimmed - 1);
  while (n > 0 && (start[n - 1] == ' ' || start[n - 1] == '\t')) --n;
  memcpy(trimmed, start, n);
  trimmed[n] = 0;
  if (n == 0) return -1;
  return TC3DData::FindLabel(trimmed, trial->pointLabels);
}

int TKelvraModel::MarkerPoint(TC3DData* trial, const char* label, int fallback, bool* found) const {
  if (found) *found = false;
  if (!IsLabel) return fallback;
  const int p = FindTrialPoint(trial, label);
  if (p < 0) return fallback;
  if (found) *found = true;
  return p;
}

Matrix2D* TKelvraModel::MarkerTrajectory(TC3DData* trial, int point) const {
  const int frames = trial ? trial->GetFrameCount() : 0;
  Matrix2D* t = new Matrix2D(3, frames > 0 ? frames : 0);
  if (!trial) return t;
  const PointReader points(trial);
  if (!points.InRange(point)) return t;
  for (int f = 0; f < frames && f < trial->points->cols; ++f) {
    double p[3];
    points.Get(point, f, p);
    for (int c = 0; c < 3; ++c) t->Set(c, f, p[c] / Divide);
  }
  return t;
}

Matrix2D* TKelvraModel::ComputeSegments(TC3DData* trial, double* massRatioSum, bool degrees,
                                        double invalid, double cutOff, double gravity,
                                        int firstFrame, int lastFrame, TLabelList* warnings,
                                        double tolerance, bool unwrap, bool fillGaps, bool filter) {
  if (!trial) return nullptr;
  SetGeometryTolerance(tolerance);
  FirstFrame = std::max(0, std::min(firstFrame, lastFrame));
  LastFrame = std::max(firstFrame, lastFrame);
  LastFrame = std::min(LastFrame, trial->GetFrameCount());
  Invalid = invalid;
  Degre = degrees;
  PointRate = trial->GetPointRate();
  Coupure = cutOff;
  Gravity = gravity;
  if (trial->GetDimension() == 2)
    return ComputeSegments2D(trial, massRatioSum, unwrap, fillGaps, filter);
  return ComputeSegments3D(trial, massRatioSum, unwrap, fillGaps, filter, warnings);
}

namespace {

// Steps shared by the planar and 3-D computations.
struct PostProcess {
  Matrix2D& k;
  int segments;
  int first, last;
  double invalid;
  TRecipeSettings settings;

  int Cols() const { return k.cols; }
  void FillRow(int row) {
    Series v = ReadRow(k, row);
    FillGaps(v, Cols() / 10, invalid);
    WriteRow(k, row, v);
  }
  void UnwrapRow(int row) {
    Series v = ReadRow(k, row);
    Unwrap(v.data(), first + 1, last, kTwoPi, kUnwrapThreshold, true, invalid);
    WriteRow(k, row, v);
  }
  void FilterRow(int row) {
    Series v = ReadRow(k, row);
    LowPass(v, settings, invalid);
    WriteRow(k, row, v);
  }
};

}  // namespace

Matrix2D* TKelvraModel::ComputeSegments3D(TC3DData* trial, double* massRatioSum, bool unwrap,
                                          bool fillGaps, bool filter, TLabelList* warnings) {
  if (!trial || SegmentCount < 0 || SegmentCount > kMaxSegments) return nullptr;
  // 1. Hanavan parameters from the measurements.
  if (Type == kHanavanModel && Hanavan) {
    TotalMass = HanavanSize > 40 ? Hanavan[40] : TotalMass;
    for (int s = 0; s < SegmentCount; ++s) {
      TModelBody* b = Bodies[s];
      if (b->ModelSegment < 0) continue;
      double m, cg, ixx, iyy, izz, r1, r2, len;
      if (!ComputeSegmentParameters(b->ModelSegment, kHanavanModel, TotalMass, &m, &cg, &ixx, &iyy,
                                    &izz, &r1, &r2, &len, Hanavan, HanavanSize, b->Left))
        continue;
      b->Long = len;
      b->R1 = r1;
      b->R2 = r2;
      b->Mass = std::fabs(m);
      b->CG = std::fabs(cg);
      b->Ixx = std::fabs(ixx);
      b->Iyy = std::fabs(iyy);
      b->Izz = std::fabs(izz);
    }
  }
  // 2. The result matrix.
  const int frames = trial->GetFrameCount();
  Matrix2D* k = new Matrix2D((SegmentCount + 1) * kRowsPerSegment, frames);
  if (frames <= 0 || k->rows == 0) {
    delete k;
    return nullptr;
  }
  const PointReader points(trial);

  // 3. Positions, lengths and radii.
  for (int s = 0; s < SegmentCount; ++s) {
    TModelBody* b = Bodies[s];
    const int base = s * kRowsPerSegment;
    bool found2 = false;
    const int p1 = MarkerPoint(trial, b->Name1, b->P1 - 1, nullptr);
    int p2 = MarkerPoint(trial, b->Name2, b->P2 - 1, &found2);
    if (IsLabel && !found2) p2 = p1;
    if (p1 == p2) {
      if (!points.InRange(p1)) continue;
      for (int f = FirstFrame; f < LastFrame; ++f) {
        double p[3];
        points.Get(p1, f, p);
        for (int c = 0; c < 3; ++c) k->Set(base + c, f, p[c] / Divide);
        k->Set(base + kRowLength, f, 0.02);
        k->Set(base + kRowRadius, f, 0.02);
      }
      b->ComputedLong = b->ComputedR1 = b->ComputedR2 = 0.02;
      continue;
    }
    if (!points.InRange(p1) || !points.InRange(p2)) continue;
    double lengthSum = 0, radiusSum = 0;
    int computed = 0;
    for (int f = FirstFrame; f < LastFrame; ++f) {
      if (points.Missing(p1, f, Invalid) || points.Missing(p2, f, Invalid)) {
        for (int row : {0, 1, 2, int(kRowLength), int(kRowRadius)}) k->Set(base + row, f, Invalid);
        continue;
      }
      double a[3], c[3];
      points.Get(p1, f, a);
      points.Get(p2, f, c);
      const double d[3] = {c[0] - a[0], c[1] - a[1], c[2] - a[2]};
      const double L = std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
      for (int i = 0; i < 3; ++i) k->Set(base + i, f, (a[i] + b->CG * d[i]) / Divide);
      const double r = Type == kHanavanModel ? b->R1 : L * b->R1 / Divide;
      k->Set(base + kRowLength, f, L / Divide);
      k->Set(base + kRowRadius, f, r);
      lengthSum += L / Divide;
      radiusSum += r;
      ++computed;
    }
    if (computed > 0) {
      // The measured size goes to its own fields; R1, R2 and Long stay what the
      // user gave, so the next run reads the same input.
      b->ComputedLong = lengthSum / computed;
      if (Type == kHanavanModel) {
        b->ComputedR1 = b->R1;
        b->ComputedR2 = b->R2;
      } else {
        b->ComputedR1 = b->ComputedR2 = radiusSum / computed;
      }
    }
  }

  // 4. Segment mass and mass-ratio sum.
  SegmentMass = 0;
  for (int s = 0; s < SegmentCount; ++s) SegmentMass += TotalMass * Bodies[s]->Mass;
  double q = TotalMass != 0 ? SegmentMass / TotalMass : TotalMass;
  if (q < 0.000001) q = 1;
  if (massRatioSum) *massRatioSum = q;

  // 5. Whole-body centre of mass.
  const int body = SegmentCount * kRowsPerSegment;
  for (int f = FirstFrame; f < LastFrame; ++f) {
    double com[3] = {0, 0, 0};
    bool missing = false;
    for (int s = 0; s < SegmentCount && !missing; ++s) {
      const int base = s * kRowsPerSegment;
      double p[3];
      for (int c = 0; c < 3; ++c) p[c] = k->Get(base + c, f);
      if (p[0] == Invalid && p[1] == Invalid && p[2] == Invalid) {
        missing = checkcom;
        continue;
      }
      for (int c = 0; c < 3; ++c) com[c] += Bodies[s]->Mass * p[c] / q;
    }
    for (int c = 0; c < 3; ++c) k->Set(body + c, f, missing ? Invalid : com[c]);
  }

  // 6. Two-marker warnings.
  int warningCount = 0;
  for (int s = 0; s < SegmentCount; ++s) {
    TModelBody* b = Bodies[s];
    bool found3 = false;
    const int p1 = MarkerPoint(trial, b->Name1, b->P1 - 1, nullptr);
    int p3 = MarkerPoint(trial, b->Name3, b->P3 - 1, &found3);
    if (IsLabel && !found3) p3 = p1;
    if (p3 != p1 || !warnings) continue;
    char text[64];
    snprintf(text, sizeof text, "Segment %d : 2 markers only", s + 1);
    warnings->Add(TLabelItem(warningCount++, text, nullptr, -1));
  }

  // 7. Orientation.
  for (int s = 0; s < SegmentCount; ++s) {
    TModelBody* b = Bodies[s];
    const int base = s * kRowsPerSegment;
    bool found2 = false, found3 = false;
    const int p1 = MarkerPoint(trial, b->Name1, b->P1 - 1, nullptr);
    int p2 = MarkerPoint(trial, b->Name2, b->P2 - 1, &found2);
    int p3 = MarkerPoint(trial, b->Name3, b->P3 - 1, &found3);
    if (IsLabel && !found2) p2 = p1;
    if (IsLabel && !found3) p3 = p1;
    if (p1 == p2) continue;  // a one-marker segment has no orientation: rows stay 0
    if (!points.InRange(p1) || !points.InRange(p2) || !points.InRange(p3)) continue;
    const bool twoMarkers = p3 == p1;
    for (int f = FirstFrame; f < LastFrame; ++f) {
      if (points.Missing(p1, f, Invalid) || points.Missing(p2, f, Invalid) ||
          points.Missing(p3, f, Invalid)) {
        for (int i = 0; i < 3; ++i) k->Set(base + kRowAngles + i, f, Invalid);
        continue;
      }
      double a[3], c[3], e[3];
      points.Get(p1, f, a);
      points.Get(p2, f, c);
      points.Get(p3, f, e);
      const TVector3D v1(a[0] / Divide, a[1] / Divide, a[2] / Divide);
      const TVector3D v2(c[0] / Divide, c[1] / Divide, c[2] / Divide);
      const TVector3D v3(e[0] / Divide, e[1] / Divide, e[2] / Divide);
      double qa[4];
      const int ok = twoMarkers ? v1.GetDirectionQuaternion(v2, qa, b->P1P2Axis, b->P3Axis)
                                : v1.GetFrameQuaternion(v2, v3, qa, b->P1P2Axis, b->P3Axis);
      if (!ok) {
        for (int i = 0; i < 8; ++i) k->Set(base + kRowAxisAngle + i, f, Invalid);
        continue;
      }
      for (int i = 0; i < 4; ++i) k->Set(base + kRowQuaternion + i, f, qa[i]);
      TQuaternion quat;
      quat.Set(qa);
      double axisAngle[4];
      quat.GetAxisAngleArray(axisAngle);
      for (int i = 0; i < 4; ++i) k->Set(base + kRowAxisAngle + i, f, axisAngle[i]);
      TVector3D angles;
      quat.GetEulerSnapped(&angles);
      if (twoMarkers) {
        // X-Y-Z angles of the direction frame with the spin about the segment's
        // own axis removed: two markers do not define that spin.
        double m[9];
        QuaternionMatrix(qa, m);
        TVector3D second;
        if (MatrixToEuler(m, 3, 0, 1, 2, &angles, &second)) angles.z = 0.0;
      } else {
        TVector3D frameAngles;
        if (v1.GetFrameAngles(v2, v3, &frameAngles, b->P1P2Axis, b->P3Axis, false))
          angles = frameAngles;
      }
      k->Set(base + kRowAngles, f, angles.x);
      k->Set(base + kRowAngles + 1, f, angles.y);
      k->Set(base + kRowAngles + 2, f, angles.z);
    }
  }

  PostProcess post{*k,        SegmentCount, FirstFrame,
                   LastFrame, Invalid,      {Coupure, PointRate, SplineOn, Diff2, AvgOn}};
  // 8. Gap filling.
  if (fillGaps) {
    for (int s = 0; s <= SegmentCount; ++s)
      for (int c = 0; c < 3; ++c) post.FillRow(s * kRowsPerSegment + c);
    for (int s = 0; s <= SegmentCount; ++s)
      for (int row : {12, 8, 13, 9, 14, 10, 15, 11}) post.FillRow(s * kRowsPerSegment + row);
  }
  // 9. Unwrapping.
  if (unwrap)
    for (int s = 0; s < SegmentCount; ++s)
      for (int c = 0; c < 3; ++c) post.UnwrapRow(s * kRowsPerSegment + kRowAngles + c);
  // 10. Filtering.
  if (filter)
    for (int s = 0; s < SegmentCount; ++s)
      for (int row = 0; row < 6; ++row) post.FilterRow(s * kRowsPerSegment + row);
  ComApplied = true;
  return k;
}

Matrix2D* TKelvraModel::ComputeSegments2D(TC3DData* trial, double* massRatioSum, bool unwrap,
                                          bool fillGaps, bool filter) {
  if (!trial || SegmentCount < 0 || SegmentCount > kMaxSegments) return nullptr;
  const int frames = trial->GetFrameCount();
  Matrix2D* k = new Matrix2D((SegmentCount + 1) * kRowsPerSegment, frames);
  if (frames <= 0 || k->rows == 0) {
    delete k;
    return nullptr;
  }
  const PointReader points(trial);
  // Position pass.
  for (int s = 0; s < SegmentCount; ++s) {
    const TModelBody* b = Bodies[s];
    const int base = s * kRowsPerSegment;
    const int p1 = MarkerPoint(trial, b->Name1, b->P1 - 1, nullptr);
    const int p2 = MarkerPoint(trial, b->Name2, b->P2 - 1, nullptr);
    if (!points.InRange(p1) || !points.InRange(p2)) continue;
    for (int f = FirstFrame; f < LastFrame; ++f) {
      double a[3], c[3];
      points.Get(p1, f, a);
      if (p1 == p2) {
        k->Set(base, f, a[0] / Divide);
        k->Set(base + 2, f, a[2] / Divide);
        k->Set(base + kRowLength, f, 0.025);
        k->Set(base + kRowRadius, f, 0.025);
        continue;
      }
      if (points.Missing(p1, f, Invalid) || points.Missing(p2, f, Invalid)) {
        for (int row : {0, 2, int(kRowLength), int(kRowRadius)}) k->Set(base + row, f, Invalid);
        continue;
      }
      points.Get(p2, f, c);
      const double dx = c[0] - a[0], dz = c[2] - a[2];
      const double L = std::sqrt(dx * dx + dz * dz);
      k->Set(base, f, (a[0] + b->CG * dx) / Divide);
      k->Set(base + 2, f, (a[2] + b->CG * dz) / Divide);
      k->Set(base + kRowLength, f, L / Divide);
      k->Set(base + kRowRadius, f, 0.1 * L / Divide);
    }
  }
  // Segment mass, mass-ratio sum and whole-body centre of mass (rows 0 and 2).
  SegmentMass = 0;
  for (int s = 0; s < SegmentCount; ++s) SegmentMass += TotalMass * Bodies[s]->Mass;
  double q = TotalMass != 0 ? SegmentMass / TotalMass : TotalMass;
  if (q < 0.000001) q = 1;
  if (massRatioSum) *massRatioSum = q;
  const int body = SegmentCount * kRowsPerSegment;
  for (int f = FirstFrame; f < LastFrame; ++f) {
    double x = 0, z = 0;
    bool missing = false;
    for (int s = 0; s < SegmentCount && !missing; ++s) {
      const double px = k->Get(s * kRowsPerSegment, f), pz = k->Get(s * kRowsPerSegment + 2, f);
      if (px == Invalid && pz == Invalid) {
        missing = checkcom;
        continue;
      }
      x += Bodies[s]->Mass * px / q;
      z += Bodies[s]->Mass * pz / q;
    }
    k->Set(body, f, missing ? Invalid : x);
    k->Set(body + 2, f, missing ? Invalid : z);
  }
  // Orientation: one angle about y.
  for (int s = 0; s < SegmentCount; ++s) {
    const TModelBody* b = Bodies[s];
    const int base = s * kRowsPerSegment;
    const int p1 = MarkerPoint(trial, b->Name1, b->P1 - 1, nullptr);
    const int p2 = MarkerPoint(trial, b->Name2, b->P2 - 1, nullptr);
    if (p1 == p2 || !points.InRange(p1) || !points.InRange(p2)) continue;
    for (int f = FirstFrame; f < LastFrame; ++f) {
      double a[3], c[3];
      points.Get(p1, f, a);
      points.Get(p2, f, c);
      const double dx = c[0] - a[0], dz = c[2] - a[2];
      const double u = std::sqrt(dx * dx + dz * dz);
      if (u == 0) continue;
      double angle = std::fabs(dz / u) > 1 ? 0.0 : std::acos(dz / u);
      if (dx < 0) angle = -angle;
      k->Set(base + kRowAngles + 1, f, angle);
      k->Set(base + kRowAxisAngle + 1, f, 1.0);
      k->Set(base + kRowAxisAngle + 3, f, angle);
      TQuaternion quat;
      quat.SetFromEuler(0.0, angle, 0.0);
      double qa[4];
      quat.Get(qa);
      for (int i = 0; i < 4; ++i) k->Set(base + kRowQuaternion + i, f, qa[i]);
    }
  }
  PostProcess post{*k,        SegmentCount, FirstFrame,
                   LastFrame, Invalid,      {Coupure, PointRate, SplineOn, Diff2, AvgOn}};
  if (fillGaps)
    for (int s = 0; s <= SegmentCount; ++s)
      for (int row = 0; row < 6; ++row) post.FillRow(s * kRowsPerSegment + row);
  if (unwrap)
    for (int s = 0; s < SegmentCount; ++s) post.UnwrapRow(s * kRowsPerSegment + kRowAngles + 1);
  if (filter)
    for (int s = 0; s < SegmentCount; ++s)
      for (int row = 0; row < 6; ++row) post.FilterRow(s * kRowsPerSegment + row);
  ComApplied = true;
  return k;
}

namespace {

// The markers of a segment for the valid-frame search, each number brought into
// the trial.
void ValidFrameMarkers(int p1, int p2, int points, int out[2]) {
  out[0] = p1;
  out[1] = p2;
  for (int i = 0; i < 2; ++i)
    if (out[i] < 0 || out[i] >= points) out[i] = 0;
}

}  // namespace

int TKelvraModel::FindFirstValidFrame(TC3DData* trial) const {
  if (!trial || !trial->points) return 0;
  const PointReader points(trial);
  const int frames = trial->GetFrameCount(), count = trial->GetNumPoints();
  int result = 0;
  for (int s = 0; s < SegmentCount && s < kMaxSegments; ++s) {
    const TModelBody* b = Bodies[s];
    bool found = false;
    const int p1 = MarkerPoint(trial, b->Name1, b->P1 - 1, nullptr);
    int p2 = MarkerPoint(trial, b->Name2, b->P2 - 1, &found);
    if (IsLabel && !found) p2 = p1;
    int m[2];
    ValidFrameMarkers(p1, p2, count, m);
    int first = frames - 1;
    for (int f = 0; f < frames; ++f) {
      if (!points.Missing(m[0], f, Invalid) && !points.Missing(m[1], f, Invalid)) {
        first = f;
        break;
      }
    }
    result = std::max(result, first);
  }
  return result;
}

int TKelvraModel::FindLastValidFrame(TC3DData* trial) const {
  if (!trial || !trial->points) return 0;
  const PointReader points(trial);
  const int frames = trial->GetFrameCount(), count = trial->GetNumPoints();
  int result = frames - 1;
  for (int s = 0; s < SegmentCount && s < kMaxSegments; ++s) {
    const TModelBody* b = Bodies[s];
    const int p1 = MarkerPoint(trial, b->Name1, b->P1 - 1, nullptr);
    const int p2 = MarkerPoint(trial, b->Name2, b->P2 - 1, nullptr);
    int m[2];
    ValidFrameMarkers(p1, p2, count, m);
    int last = 0;
    for (int f = frames - 1; f >= 0; --f) {
      if (!points.Missing(m[0], f, Invalid) && !points.Missing(m[1], f, Invalid)) {
        last = f;
        break;
      }
    }
    result = std::min(result, last);
  }
  return result;
}

void TKelvraModel::ResampleContactForces(Matrix2D* analog, int frameCount) {
  for (int s = 0; s < SegmentCount && s < kMaxSegments; ++s) {
    TModelBody* b = Bodies[s];
    delete b->ContactForce;
    delete b->ContactMoment;
    b->ContactForce = b->ContactMoment = nullptr;
    bool any = false;
    for (int c : b->CF) any = any || c != -1;
    if (!any || !analog || frameCount <= 0 || analog->cols <= 0) continue;
    const double ratio = double(analog->cols) / frameCount;
    b->ContactForce = new Matrix2D(3, frameCount);
    b->ContactMoment = new Matrix2D(3, frameCount);
    for (int f = 0; f < frameCount; ++f) {
      const int sample = std::min(int(std::round(f * ratio)), analog->cols - 1);
      for (int l = 0; l < 6; ++l) {
        const int channel = b->CF[l];
        if (channel < 0 || channel >= analog->rows) continue;
        const double value = analog->Get(channel, sample);
        if (value == 0) continue;
        (l < 3 ? b->ContactForce : b->ContactMoment)->Set(l % 3, f, value);
      }
    }
  }
}

Matrix2D* TKelvraModel::GetSegmentEulerAngles(TC3DData* trial, int segment, int sequence) const {
  if (!trial || !HasKinematics() || !ValidSegment(segment, false)) return nullptr;
  const TModelBody* b = Bodies[segment];
  const int frames = Kinematics->cols;
  Matrix2D* result = new Matrix2D(3, frames);
  if (result->rows == 0) {
    delete result;
    return nullptr;
  }
  const PointReader points(trial);
  const int p1 = MarkerPoint(trial, b->Name1, b->P1 - 1, nullptr);
  const int p2 = MarkerPoint(trial, b->Name2, b->P2 - 1, nullptr);
  const int p3 = MarkerPoint(trial, b->Name3, b->P3 - 1, nullptr);
  const bool twoMarkers = p3 == p1;
  if (points.InRange(p1) && points.InRange(p2) && points.InRange(p3)) {
    for (int f = FirstFrame; f < LastFrame && f < frames; ++f) {
      if (points.Missing(p1, f, Invalid) || points.Missing(p2, f, Invalid) ||
          points.Missing(p3, f, Invalid))
        continue;
      double a[3], c[3], e[3];
      points.Get(p1, f, a);
      points.Get(p2, f, c);
      points.Get(p3, f, e);
      if (twoMarkers) {
        e[0] = a[0];
        e[1] = a[1];
        e[2] = a[2] + 10.0;
      }
      const TVector3D v1(a[0] / Divide, a[1] / Divide, a[2] / Divide);
      const TVector3D v2(c[0] / Divide, c[1] / Divide, c[2] / Divide);
      const TVector3D v3(e[0] / Divide, e[1] / Divide, e[2] / Divide);
      TVector3D angles;
      if (!v1.GetFrameAnglesSequence(v2, v3, &angles, b->P1P2Axis, b->P3Axis, false, sequence) &&
          !v1.GetFrameAngles(v2, v3, &angles, b->P1P2Axis, b->P3Axis, false))
        continue;
      if (twoMarkers) angles.z = 0.0;
      result->Set(0, f, angles.x);
      result->Set(1, f, angles.y);
      result->Set(2, f, angles.z);
    }
  }
  const TRecipeSettings settings{Coupure, PointRate, SplineOn, Diff2, AvgOn};
  for (int row = 0; row < 3; ++row) {
    Series v = ReadRow(*result, row);
    FillGaps(v, frames / 10, 0.0);
    Unwrap(v.data(), FirstFrame + 1, std::min(LastFrame, frames), kTwoPi, kUnwrapThreshold);
    LowPass(v, settings, 0.0);
    if (Degre)
      for (double& x : v) x *= kRadToDeg;
    WriteRow(*result, row, v);
  }
  return result;
}
