// Segment kinematics: centre of mass, length, radius and orientation of every
// segment in every frame from the trial's markers, and the whole-body centre of
// mass.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <initializer_list>
#include <vector>

#include "C3DFile/C3DData.h"
#include "C3DFile/geometry/Euler.h"
#include "C3DFile/LabelList.h"
#include "C3DFile/geometry/Matrix2D.h"
#include "C3DFile/geometry/Quaternion.h"
#include "C3DFile/geometry/Vector3D.h"
#include "model/KelvraModel.h"
#include "model/MarkerPoints.h"
#include "model/ModelConstants.h"
#include "model/QuaternionMatrix.h"
#include "model/SegmentParameters.h"
#include "model/SeriesRecipes.h"
#include "model/Vec3.h"

namespace {

MarkerPoints PointsOf(TC3DData* trial) {
  return MarkerPoints(trial);
}

}  // namespace

// Returns the point's index, or -1 for a null, blank or unknown label.
int TKelvraModel::FindTrialPoint(TC3DData* trial, const char* label) {
  if (!trial || !label) return -1;
  // Labels are looked up with their surrounding blanks removed, as the trial's
  // own lookup does.
  char trimmed[TModelBody::kNameSize];
  const char* start = label;
  while (*start == ' ' || *start == '\t') ++start;
  // Reading stops one short of the buffer size, so a longer label is cut and the terminator
  // written below still fits.
  size_t n = strnlen(start, sizeof trimmed - 1);
  while (n > 0 && (start[n - 1] == ' ' || start[n - 1] == '\t')) --n;
  memcpy(trimmed, start, n);
  trimmed[n] = 0;
  // A label made of blanks names no marker; returning here keeps it from matching a point whose
  // own label is empty.
  if (n == 0) return -1;
  return TC3DData::FindLabel(trimmed, trial->pointLabels);
}

// The label wins when labels are in use, and the number is the fallback. The found flag is true
// only for a label match, so it is also false when labels are switched off. The fallback may be
// -1, so callers must range-check the result.
int TKelvraModel::MarkerPoint(TC3DData* trial, const char* label, int fallback, bool* found) const {
  if (found) *found = false;
  if (!IsLabel) return fallback;
  const int p = FindTrialPoint(trial, label);
  if (p < 0) return fallback;
  if (found) *found = true;
  return p;
}

// Turns a body's marker names and 1-based numbers into 0-based point indices. Equal indices carry
// meaning for the later steps: p2 == p1 is a one-marker segment and p3 == p1 a two-marker one.
TSegmentPoints TKelvraModel::SegmentPoints(TC3DData* trial, const TModelBody& body,
                                           bool lostOnFirst) const {
  bool found2 = false, found3 = false;
  TSegmentPoints m;
  m.p1 = MarkerPoint(trial, body.Name1, body.P1 - 1, nullptr);
  m.p2 = MarkerPoint(trial, body.Name2, body.P2 - 1, &found2);
  m.p3 = MarkerPoint(trial, body.Name3, body.P3 - 1, &found3);
  // A name that is not in the trial collapses onto the first marker, so the segment degrades to a
  // simpler kind instead of using a number that may belong to another point. For example, with p1
  // = 4 and the third label not found, p3 becomes 4 and the segment is handled as having two
  // markers.
  if (lostOnFirst && IsLabel && !found2) m.p2 = m.p1;
  if (lostOnFirst && IsLabel && !found3) m.p3 = m.p1;
  return m;
}

// Returns a matrix the caller owns and never null: without a trial it has no columns, and for a
// point out of range its values stay 0.
Matrix2D* TKelvraModel::MarkerTrajectory(TC3DData* trial, int point) const {
  const int frames = trial ? trial->GetFrameCount() : 0;
  Matrix2D* t = new Matrix2D(3, frames > 0 ? frames : 0);
  if (!trial) return t;
  const MarkerPoints points = PointsOf(trial);
  if (!points.InRange(point)) return t;
  for (int f = 0; f < frames && f < trial->points->cols; ++f)
    WriteVec3(*t, 0, f, points.Get(point, f) / Divide);
  return t;
}

// Records the settings of the run in members before computing, because the later getters read the
// same cut-off, rate, sentinel, unit and frame range. The matrix is returned to the caller and not
// stored in Kinematics here.
Matrix2D* TKelvraModel::ComputeSegments(TC3DData* trial, double* massRatioSum, bool degrees,
                                        double invalid, double cutOff, double gravity,
                                        int firstFrame, int lastFrame, TLabelList* warnings,
                                        double tolerance, bool unwrap, bool fillGaps, bool filter) {
  if (!trial) return nullptr;
  SetGeometryTolerance(tolerance);
  // The two limits are accepted in either order and become a half-open range. With first 80, last
  // 20 and a trial of 60 frames, FirstFrame is 20 and LastFrame is 60. A start beyond the trial
  // leaves FirstFrame above LastFrame, and the frame loops then do nothing.
  FirstFrame = std::max(0, std::min(firstFrame, lastFrame));
  LastFrame = std::max(firstFrame, lastFrame);
  LastFrame = std::min(LastFrame, trial->GetFrameCount());
  Invalid = invalid;
  // Affects what the getters hand out. The angle rows of the matrix itself stay in radians, as the
  // 2 pi unwrapping below requires.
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
  // A reference, so this helper writes straight into the matrix and must not outlive it.
  Matrix2D& k;
  int segments;
  int first, last;
  double invalid;
  TRecipeSettings settings;

  int Cols() const { return k.cols; }
  // Gap filling gets a tenth of the trial's frames as its limit, 25 for 250 frames, and the
  // sentinel that marks a gap.
  void FillRow(int row) {
    Series v = ReadRow(k, row);
    FillGaps(v, Cols() / 10, invalid);
    WriteRow(k, row, v);
  }
  void UnwrapRow(int row) {
    Series v = ReadRow(k, row);
    // Starts at the second frame of the range, since the first has no earlier sample to be
    // compared with. The sentinel is passed along because, without gap filling, missing frames are
    // still in the row.
    Unwrap(v.data(), first + 1, last, model::kTwoPi, model::kUnwrapThreshold, true, invalid);
    WriteRow(k, row, v);
  }
  void FilterRow(int row) {
    Series v = ReadRow(k, row);
    LowPass(v, settings, invalid);
    WriteRow(k, row, v);
  }
};

// The zero-filled kinematics matrix of a computation, or null when the trial has no frames.
Matrix2D* NewKinematics(int segments, int frames) {
  // One block more than there are segments: the last holds the whole-body centre of mass.
  Matrix2D* k = new Matrix2D((segments + 1) * kRowsPerSegment, frames);
  if (frames <= 0 || k->rows == 0) {
    delete k;
    return nullptr;
  }
  return k;
}

// The frame loops of one segment: its markers in, its rows of the kinematics matrix out, over
// frames first .. last - 1. A missing marker leaves the sentinel in the rows it feeds.
struct SegmentFrames {
  // Points and matrix are borrowed; both must live as long as this object.
  const MarkerPoints& points;
  Matrix2D& k;
  int first, last;
  double divide, invalid;

  bool Missing(int p, int f) const { return points.Missing(p, f, invalid); }
  // The row numbers are offsets inside the block that starts at base.
  void Fill(int base, std::initializer_list<int> rows, int f, double value) const {
    for (int row : rows) k.Set(base + row, f, value);
  }

  // Centre of mass, length and radius; the measured size goes to the body's Computed fields.
  // R1 is a radius in metres for the Hanavan model, a fraction of the length otherwise.
  void Position3D(TModelBody& b, int base, TSegmentPoints m, bool hanavan) const {
    // One marker is taken as the centre itself. It gives no distance to measure, so length and
    // radius get a fixed 0.02 in the rows and in the Computed fields.
    if (m.p1 == m.p2) {
      if (!points.InRange(m.p1)) return;
      for (int f = first; f < last; ++f) {
        WriteVec3(k, base, f, points.Get(m.p1, f) / divide);
        Fill(base, {kRowLength, kRowRadius}, f, 0.02);
      }
      b.ComputedLong = b.ComputedR1 = b.ComputedR2 = 0.02;
      return;
    }
    // With a marker out of range the rows stay 0 and the Computed fields keep their former values.
    if (!points.InRange(m.p1) || !points.InRange(m.p2)) return;
    double lengthSum = 0, radiusSum = 0;
    int computed = 0;
    for (int f = first; f < last; ++f) {
      if (Missing(m.p1, f) || Missing(m.p2, f)) {
        Fill(base, {0, 1, 2, kRowLength, kRowRadius}, f, invalid);
        continue;
      }
      const Vec3 a = points.Get(m.p1, f), d = points.Get(m.p2, f) - a;
      const double L = Length(d);
      // CG is the fraction of the way from the first marker to the second. With the first at
      // height 1000, the second at 600, CG 0.43 and Divide 1000, the centre is at (1000 - 172) /
      // 1000 = 0.828.
      WriteVec3(k, base, f, (a + b.CG * d) / divide);
      // L is still in marker units and needs Divide, while a Hanavan R1 is already in metres. With
      // L = 400, R1 = 0.1 and Divide 1000 the radius is 0.04.
      const double r = hanavan ? b.R1 : L * b.R1 / divide;
      k.Set(base + kRowLength, f, L / divide);
      k.Set(base + kRowRadius, f, r);
      lengthSum += L / divide;
      radiusSum += r;
      ++computed;
    }
    // The means cover the frames where both markers were seen. If there were none, dividing would
    // give NaN, so the earlier Computed values are kept.
    if (computed > 0) {
      // R1, R2 and Long stay what the user gave, so the next run reads the same input.
      b.ComputedLong = lengthSum / computed;
      if (hanavan) {
        b.ComputedR1 = b.R1;
        b.ComputedR2 = b.R2;
      } else {
        b.ComputedR1 = b.ComputedR2 = radiusSum / computed;
      }
    }
  }

  // Frame quaternion, angle-axis and angles of a segment with two or three markers.
  void Orientation3D(const TModelBody& b, int base, TSegmentPoints m) const {
    if (m.p1 == m.p2) return;  // a one-marker segment has no orientation: rows stay 0
    if (!points.InRange(m.p1) || !points.InRange(m.p2) || !points.InRange(m.p3)) return;
    // Holds both when the body uses the same marker twice and when SegmentPoints collapsed a label
    // it could not find.
    const bool twoMarkers = m.p3 == m.p1;
    for (int f = first; f < last; ++f) {
      if (Missing(m.p1, f) || Missing(m.p2, f) || Missing(m.p3, f)) {
        Fill(base, {kRowAngles, kRowAngles + 1, kRowAngles + 2}, f, invalid);
        continue;
      }
      const Vec3 a = points.Get(m.p1, f) / divide, c = points.Get(m.p2, f) / divide,
                 e = points.Get(m.p3, f) / divide;
      const TVector3D v1(a.x, a.y, a.z), v2(c.x, c.y, c.z), v3(e.x, e.y, e.z);
      double qa[4];
      // Two markers fix a direction only, so the frame comes from the direction form; with three
      // the markers span a plane and the full frame is defined.
      const int ok = twoMarkers ? v1.GetDirectionQuaternion(v2, qa, b.P1P2Axis, b.P3Axis)
                                : v1.GetFrameQuaternion(v2, v3, qa, b.P1P2Axis, b.P3Axis);
      if (!ok) {
        // Marks the angle-axis and quaternion rows in one pass, which relies on the four
        // quaternion rows following directly after the four of the angle-axis.
        for (int i = 0; i < 8; ++i) k.Set(base + kRowAxisAngle + i, f, invalid);
        continue;
      }
      for (int i = 0; i < 4; ++i) k.Set(base + kRowQuaternion + i, f, qa[i]);
      TQuaternion quat;
      quat.Set(qa);
      double axisAngle[4];
      quat.GetAxisAngleArray(axisAngle);
      for (int i = 0; i < 4; ++i) k.Set(base + kRowAxisAngle + i, f, axisAngle[i]);
      TVector3D angles;
      // A first value for the angles, kept if the more specific computation below does not
      // succeed.
      quat.GetEulerSnapped(&angles);
      if (twoMarkers) {
        // X-Y-Z angles of the direction frame with the spin about the segment's own axis
        // removed: two markers do not define that spin.
        double r[9];
        QuaternionMatrix(qa, r);
        TVector3D second;
        // In Rx Ry Rz the last turn is about the segment's own z axis, so setting it to 0 leaves
        // the direction of that axis unchanged. The quaternion and angle-axis rows were stored
        // earlier and are not altered by this.
        if (MatrixToEuler(r, 3, 0, 1, 2, &angles, &second)) angles.z = 0.0;
      } else {
        TVector3D frameAngles;
        if (v1.GetFrameAngles(v2, v3, &frameAngles, b.P1P2Axis, b.P3Axis, false))
          angles = frameAngles;
      }
      WriteVec3(k, base + kRowAngles, f, {angles.x, angles.y, angles.z});
    }
  }

  // Planar centre of mass (x and z), length and radius.
  void Position2D(const TModelBody& b, int base, TSegmentPoints m) const {
    // The plane is x-z, so the y row of the block is not written and stays 0.
    if (!points.InRange(m.p1) || !points.InRange(m.p2)) return;
    for (int f = first; f < last; ++f) {
      const Vec3 a = points.Get(m.p1, f);
      if (m.p1 == m.p2) {
        k.Set(base, f, a.x / divide);
        k.Set(base + 2, f, a.z / divide);
        Fill(base, {kRowLength, kRowRadius}, f, 0.025);
        continue;
      }
      if (Missing(m.p1, f) || Missing(m.p2, f)) {
        Fill(base, {0, 2, kRowLength, kRowRadius}, f, invalid);
        continue;
      }
      const Vec3 c = points.Get(m.p2, f);
      const double dx = c.x - a.x, dz = c.z - a.z;
      const double L = std::sqrt(dx * dx + dz * dz);
      k.Set(base, f, (a.x + b.CG * dx) / divide);
      k.Set(base + 2, f, (a.z + b.CG * dz) / divide);
      k.Set(base + kRowLength, f, L / divide);
      // The planar radius is a fixed tenth of the length and does not use R1: a length of 400 with
      // Divide 1000 gives 0.04.
      k.Set(base + kRowRadius, f, 0.1 * L / divide);
    }
  }

  // Planar orientation: one angle about y.
  void Orientation2D(int base, TSegmentPoints m) const {
    if (m.p1 == m.p2 || !points.InRange(m.p1) || !points.InRange(m.p2)) return;
    for (int f = first; f < last; ++f) {
      const Vec3 a = points.Get(m.p1, f), c = points.Get(m.p2, f);
      const double dx = c.x - a.x, dz = c.z - a.z;
      const double u = std::sqrt(dx * dx + dz * dz);
      // Coinciding markers have no direction, and the division below would fail; the frame's rows
      // stay 0.
      if (u == 0) continue;
      // The angle is measured from the z axis. Rounding can take the ratio just past 1, where acos
      // would return NaN, hence the test.
      double angle = std::fabs(dz / u) > 1 ? 0.0 : std::acos(dz / u);
      // acos cannot tell the two sides of the z axis apart, so dx supplies the sign: a segment
      // pointing along +x gets 90 degrees, one along -x gets -90.
      if (dx < 0) angle = -angle;
      k.Set(base + kRowAngles + 1, f, angle);
      // The axis is fixed at (0, 1, 0), so the direction of turn is carried by the sign of the
      // angle in the fourth row.
      k.Set(base + kRowAxisAngle + 1, f, 1.0);
      k.Set(base + kRowAxisAngle + 3, f, angle);
      TQuaternion quat;
      quat.SetFromEuler(0.0, angle, 0.0);
      double qa[4];
      quat.Get(qa);
      for (int i = 0; i < 4; ++i) k.Set(base + kRowQuaternion + i, f, qa[i]);
    }
  }
};

// "Segment %d : 2 markers only" for every segment whose third marker is its first.
void WarnTwoMarkerSegments(const std::vector<TSegmentPoints>& markers, TLabelList* warnings) {
  int warningCount = 0;
  for (size_t s = 0; s < markers.size(); ++s) {
    if (markers[s].p3 != markers[s].p1) continue;
    char text[64];
    // Segments are counted from 1 in the message, from 0 in the code.
    snprintf(text, sizeof text, "Segment %d : 2 markers only", int(s) + 1);
    warnings->Add(TLabelItem(warningCount++, text, nullptr, -1));
  }
}

// A measurement the Hanavan solids cannot be built on, by its name: the segments then keep the
// parameters they had.
void WarnRefusedMeasurement(const double* measurements, int count, TLabelList* warnings) {
  const int slot = HanavanMeasurementFault(measurements, count);
  if (slot < 0) return;
  char text[160];
  // Slots from kHanavanSideCount on are reported as the left side. A slot beyond the supplied
  // array is printed as 0 so that nothing is read past its end.
  snprintf(text, sizeof text, "Hanavan measurement refused: %s%s (H[%d]) = %g",
           slot >= kHanavanSideCount ? "left " : "", HanavanMeasurementName(slot), slot,
           slot < count ? measurements[slot] : 0.0);
  // Numbering continues from the list's current count, so the entry follows the two-marker
  // warnings added before it.
  warnings->Add(TLabelItem(warnings->count, text, nullptr, -1));
}

}  // namespace

// Overwrites the bodies' length, radii, mass, centre and inertia with values from the Hanavan
// measurements. The Hanavan array must not be null, which ComputeSegments3D checks, and the
// positions must be computed afterwards because they read CG and R1.
void TKelvraModel::ApplyHanavanParameters() {
  // The mass is taken from the measurements only when the array is long enough to have index 40;
  // otherwise the present TotalMass stays.
  TotalMass = HanavanSize > 40 ? Hanavan[40] : TotalMass;
  for (int s = 0; s < SegmentCount; ++s) {
    TModelBody* b = Bodies[s];
    // A body without a model segment keeps its own parameters, as does one whose computation is
    // refused below.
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

// Averages the segment centres weighted by their mass fractions and writes the result to the block
// after the last segment. The position rows must be filled first. Returns the divisor used, which
// the callers pass out as the mass ratio sum.
double TKelvraModel::ComputeWholeBodyCentre(Matrix2D& k, bool planar) {
  SegmentMass = 0;
  for (int s = 0; s < SegmentCount; ++s) SegmentMass += TotalMass * Bodies[s]->Mass;
  // This is the sum of the mass fractions. When the segments cover only 0.9 of the body, dividing
  // by 0.9 keeps the centre from being drawn towards the origin.
  double q = TotalMass != 0 ? SegmentMass / TotalMass : TotalMass;
  // Covers a zero total mass and bodies without mass, where the weighted sum would otherwise be
  // divided by zero.
  if (q < 0.000001) q = 1;
  const int body = SegmentCount * kRowsPerSegment;
  for (int f = FirstFrame; f < LastFrame; ++f) {
    Vec3 com;
    bool missing = false;
    for (int s = 0; s < SegmentCount && !missing; ++s) {
      const Vec3 p = ReadVec3(k, s * kRowsPerSegment, f);
      // A centre counts as missing when all its coordinates equal the sentinel; the planar case
      // ignores y, which is not computed there.
      if (p.x == Invalid && p.z == Invalid && (planar || p.y == Invalid)) {
        // With checkcom set, one missing segment ends the loop and the whole-body centre of this
        // frame becomes the sentinel. Otherwise the segment is left out of the sum and the loop
        // goes on.
        missing = checkcom;
        continue;
      }
      com = com + Bodies[s]->Mass * p / q;
    }
    if (missing) com = {Invalid, Invalid, Invalid};
    k.Set(body, f, com.x);
    if (!planar) k.Set(body + 1, f, com.y);
    k.Set(body + 2, f, com.z);
  }
  return q;
}

// The order of steps matters: body parameters, then marker indices, positions, whole-body centre
// and orientations, and last the clean-up of the rows. Returns null for an unusable segment count
// or a trial without frames; otherwise the caller owns the matrix.
Matrix2D* TKelvraModel::ComputeSegments3D(TC3DData* trial, double* massRatioSum, bool unwrap,
                                          bool fillGaps, bool filter, TLabelList* warnings) {
  if (!trial || SegmentCount < 0 || SegmentCount > kMaxSegments) return nullptr;
  if (Type == kHanavanModel && Hanavan) ApplyHanavanParameters();
  Matrix2D* k = NewKinematics(SegmentCount, trial->GetFrameCount());
  if (!k) return nullptr;
  std::vector<TSegmentPoints> markers(SegmentCount);
  for (int s = 0; s < SegmentCount; ++s) markers[s] = SegmentPoints(trial, *Bodies[s], true);

  const MarkerPoints points = PointsOf(trial);
  const SegmentFrames frames{points, *k, FirstFrame, LastFrame, Divide, Invalid};
  for (int s = 0; s < SegmentCount; ++s)
    frames.Position3D(*Bodies[s], s * kRowsPerSegment, markers[s], Type == kHanavanModel);
  // Runs on the raw positions, before gap filling, so the whole-body rows can hold sentinels of
  // their own.
  const double q = ComputeWholeBodyCentre(*k, false);
  if (massRatioSum) *massRatioSum = q;
  if (warnings) WarnTwoMarkerSegments(markers, warnings);
  if (warnings && Type == kHanavanModel && Hanavan)
    WarnRefusedMeasurement(Hanavan, HanavanSize, warnings);
  for (int s = 0; s < SegmentCount; ++s)
    frames.Orientation3D(*Bodies[s], s * kRowsPerSegment, markers[s]);

  PostProcess post{*k,        SegmentCount, FirstFrame,
                   LastFrame, Invalid,      {Coupure, PointRate, SplineOn, Diff2, AvgOn}};
  // The upper bound includes SegmentCount, so the whole-body block is filled as well.
  if (fillGaps) {
    for (int s = 0; s <= SegmentCount; ++s)
      for (int c = 0; c < 3; ++c) post.FillRow(s * kRowsPerSegment + c);
    // FillRow reads and writes a single row, so the order of this list has no influence on the
    // result.
    for (int s = 0; s <= SegmentCount; ++s)
      for (int row : {12, 8, 13, 9, 14, 10, 15, 11}) post.FillRow(s * kRowsPerSegment + row);
  }
  // Must precede the filter: a low pass across a jump of 2 pi would smear it over the neighbouring
  // frames, and it could no longer be recognised and removed. The whole-body block has no
  // orientation and is left out.
  if (unwrap)
    for (int s = 0; s < SegmentCount; ++s)
      for (int c = 0; c < 3; ++c) post.UnwrapRow(s * kRowsPerSegment + kRowAngles + c);
  if (filter)
    for (int s = 0; s < SegmentCount; ++s)
      for (int row = 0; row < 6; ++row) post.FilterRow(s * kRowsPerSegment + row);
  // Set only once a matrix has been produced; the early returns leave the flag as it was.
  ComApplied = true;
  return k;
}

// The planar counterpart of ComputeSegments3D. It applies no Hanavan parameters and raises no
// warnings, and a label that is not found falls back to the marker number instead of the first
// marker.
Matrix2D* TKelvraModel::ComputeSegments2D(TC3DData* trial, double* massRatioSum, bool unwrap,
                                          bool fillGaps, bool filter) {
  if (!trial || SegmentCount < 0 || SegmentCount > kMaxSegments) return nullptr;
  Matrix2D* k = NewKinematics(SegmentCount, trial->GetFrameCount());
  if (!k) return nullptr;
  std::vector<TSegmentPoints> markers(SegmentCount);
  for (int s = 0; s < SegmentCount; ++s) markers[s] = SegmentPoints(trial, *Bodies[s], false);

  const MarkerPoints points = PointsOf(trial);
  const SegmentFrames frames{points, *k, FirstFrame, LastFrame, Divide, Invalid};
  for (int s = 0; s < SegmentCount; ++s)
    frames.Position2D(*Bodies[s], s * kRowsPerSegment, markers[s]);
  const double q = ComputeWholeBodyCentre(*k, true);
  if (massRatioSum) *massRatioSum = q;
  for (int s = 0; s < SegmentCount; ++s) frames.Orientation2D(s * kRowsPerSegment, markers[s]);

  PostProcess post{*k,        SegmentCount, FirstFrame,
                   LastFrame, Invalid,      {Coupure, PointRate, SplineOn, Diff2, AvgOn}};
  if (fillGaps)
    for (int s = 0; s <= SegmentCount; ++s)
      for (int row = 0; row < 6; ++row) post.FillRow(s * kRowsPerSegment + row);
  // The planar computation produces one angle, about y, so a single row per segment needs
  // unwrapping.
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
  // A number outside the trial is replaced by the first point, so the search tests an existing
  // marker instead of reading out of bounds.
  out[0] = p1;
  out[1] = p2;
  for (int i = 0; i < 2; ++i)
    if (out[i] < 0 || out[i] >= points) out[i] = 0;
}

}  // namespace

// Finds for each segment the first frame showing both its markers and returns the latest of these.
// If one segment starts at frame 3 and another at 10, the result is 10. By then both have been
// seen, but the first may still have a gap at that very frame.
int TKelvraModel::FindFirstValidFrame(TC3DData* trial) const {
  if (!trial || !trial->points) return 0;
  const MarkerPoints points = PointsOf(trial);
  const int frames = trial->GetFrameCount(), count = trial->GetNumPoints();
  int result = 0;
  for (int s = 0; s < SegmentCount && s < kMaxSegments; ++s) {
    const TSegmentPoints markers = SegmentPoints(trial, *Bodies[s], true);
    int m[2];
    ValidFrameMarkers(markers.p1, markers.p2, count, m);
    // A segment that is never complete counts as starting at the last frame, and so moves the
    // result there.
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

// Mirror of FindFirstValidFrame: the earliest of the segments' last complete frames, or 0 if a
// segment has none. The result is the index of a frame, whereas the loops of the computation stop
// before LastFrame.
int TKelvraModel::FindLastValidFrame(TC3DData* trial) const {
  if (!trial || !trial->points) return 0;
  const MarkerPoints points = PointsOf(trial);
  const int frames = trial->GetFrameCount(), count = trial->GetNumPoints();
  int result = frames - 1;
  for (int s = 0; s < SegmentCount && s < kMaxSegments; ++s) {
    const TSegmentPoints markers = SegmentPoints(trial, *Bodies[s], false);
    int m[2];
    ValidFrameMarkers(markers.p1, markers.p2, count, m);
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

// Rebuilds the contact force and moment of each body at the marker frame rate. The bodies own
// these matrices, so pointers taken before the call are no longer valid after it.
void TKelvraModel::ResampleContactForces(Matrix2D* analog, int frameCount) {
  for (int s = 0; s < SegmentCount && s < kMaxSegments; ++s) {
    TModelBody* b = Bodies[s];
    delete b->ContactForce;
    delete b->ContactMoment;
    // Cleared at once because the test below can skip to the next body, which must not leave
    // pointers to freed matrices.
    b->ContactForce = b->ContactMoment = nullptr;
    bool any = false;
    // A body whose six channels are all -1 has no contact and keeps null pointers.
    for (int c : b->CF) any = any || c != -1;
    if (!any || !analog || frameCount <= 0 || analog->cols <= 0) continue;
    const double ratio = double(analog->cols) / frameCount;
    b->ContactForce = new Matrix2D(3, frameCount);
    b->ContactMoment = new Matrix2D(3, frameCount);
    for (int f = 0; f < frameCount; ++f) {
      // Takes the nearest analog sample without averaging: 1000 samples over 100 frames give a
      // ratio of 10, so frame 7 reads sample 70. The limit matters at low ratios: with 50 samples
      // for 100 frames, frame 99 rounds to 50 and is held at 49.
      const int sample = std::min(int(std::round(f * ratio)), analog->cols - 1);
      for (int l = 0; l < 6; ++l) {
        // Slots 0 to 2 are the force components and 3 to 5 the moment, so slot 4 lands in row 1 of
        // the moment. A channel outside the analog matrix leaves its component at 0.
        const int channel = b->CF[l];
        if (channel < 0 || channel >= analog->rows) continue;
        const double value = analog->Get(channel, sample);
        if (value == 0) continue;
        (l < 3 ? b->ContactForce : b->ContactMoment)->Set(l % 3, f, value);
      }
    }
  }
}

// Rebuilds the angles from the trial's markers in the requested sequence. Kinematics supplies just
// the frame count, and the frame range, sentinel and filter settings are those stored by
// ComputeSegments, which therefore has to run first. The caller owns the result.
Matrix2D* TKelvraModel::GetSegmentEulerAngles(TC3DData* trial, int segment, int sequence) const {
  if (!trial || !HasKinematics() || !ValidSegment(segment, false)) return nullptr;
  const TModelBody* b = Bodies[segment];
  const int frames = Kinematics->cols;
  Matrix2D* result = new Matrix2D(3, frames);
  if (result->rows == 0) {
    delete result;
    return nullptr;
  }
  const MarkerPoints points = PointsOf(trial);
  const TSegmentPoints m = SegmentPoints(trial, *b, false);
  const bool twoMarkers = m.p3 == m.p1;
  if (points.InRange(m.p1) && points.InRange(m.p2) && points.InRange(m.p3)) {
    for (int f = FirstFrame; f < LastFrame && f < frames; ++f) {
      if (points.Missing(m.p1, f, Invalid) || points.Missing(m.p2, f, Invalid) ||
          points.Missing(m.p3, f, Invalid))
        continue;
      const Vec3 a = points.Get(m.p1, f), c = points.Get(m.p2, f);
      // Two markers define no spin: the third point stands straight above the first.
      const Vec3 e = twoMarkers ? Vec3{a.x, a.y, a.z + 10.0} : points.Get(m.p3, f);
      const TVector3D v1(a.x / Divide, a.y / Divide, a.z / Divide);
      const TVector3D v2(c.x / Divide, c.y / Divide, c.z / Divide);
      const TVector3D v3(e.x / Divide, e.y / Divide, e.z / Divide);
      TVector3D angles;
      // If the requested sequence gives no angles, the plain frame angles are tried; when both
      // fail the frame stays 0 and is handled as a gap below.
      if (!v1.GetFrameAnglesSequence(v2, v3, &angles, b->P1P2Axis, b->P3Axis, false, sequence) &&
          !v1.GetFrameAngles(v2, v3, &angles, b->P1P2Axis, b->P3Axis, false))
        continue;
      if (twoMarkers) angles.z = 0.0;
      WriteVec3(*result, 0, f, {angles.x, angles.y, angles.z});
    }
  }
  const TRecipeSettings settings{Coupure, PointRate, SplineOn, Diff2, AvgOn};
  // Gaps are closed first so that unwrapping and filtering meet no artificial drops to 0, which is
  // the gap value here because skipped frames keep the matrix's zeros. Conversion to degrees comes
  // last, since the unwrapping period is 2 pi.
  for (int row = 0; row < 3; ++row) {
    Series v = ReadRow(*result, row);
    FillGaps(v, frames / 10, 0.0);
    Unwrap(v.data(), FirstFrame + 1, std::min(LastFrame, frames), model::kTwoPi,
           model::kUnwrapThreshold);
    LowPass(v, settings, 0.0);
    if (Degre)
      for (double& x : v) x *= model::kRadToDeg;
    WriteRow(*result, row, v);
  }
  return result;
}
