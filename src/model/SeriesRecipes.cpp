/*
 * Runs rows of a result matrix through fixed sequences of filter and derivative calls, and removes
 * whole-turn jumps from angle series. A row is copied out by ReadRow, changed in place by one or
 * more recipes, and written back by WriteRow. Each recipe sets up its own filter, so no filter
 * state passes from one series to the next. Order matters in the chains: the low-pass runs before
 * any derivative is taken.
 */
#include "model/SeriesRecipes.h"

#include <cmath>

#include "C3DFile/geometry/Matrix2D.h"
#include "model/MyFilter.h"

namespace {

MyFilter FilterWith(double invalid) {
  MyFilter f;
  f.Invalid = invalid;
  return f;
}

int Size(const Series& v) {
  return int(v.size());
}

}  // namespace

Series ReadRow(const Matrix2D& m, int row) {
  // A negative column count gives an empty series; passed straight to the vector, it would become
  // a huge unsigned size.
  Series v(m.cols > 0 ? m.cols : 0);
  for (int c = 0; c < m.cols; ++c) v[c] = m.Get(row, c);
  return v;
}

void WriteRow(Matrix2D& m, int row, const Series& values) {
  // Stops at the shorter of the two, so columns beyond the end of values keep their contents.
  for (int c = 0; c < m.cols && c < Size(values); ++c) m.Set(row, c, values[c]);
}

void LowPass(Series& v, const TRecipeSettings& s, double invalid) {
  if (v.empty()) return;
  FilterWith(invalid).Butterworth(v.data(), Size(v), s.cutOff, s.rate, false);
}

void FillGaps(Series& v, int maxMissing, double invalid) {
  if (v.empty()) return;
  FilterWith(invalid).FillGap(v.data(), Size(v), maxMissing);
}

// The moving average belongs to the difference branch alone; with splineOn set, avgOn has no
// effect.
void AngularStep(Series& v, const TRecipeSettings& s) {
  if (v.empty()) return;
  MyFilter f = FilterWith(0.0);
  f.Butterworth(v.data(), Size(v), s.cutOff, s.rate, false);
  if (s.splineOn) {
    f.DiffCubicSpline(v.data(), Size(v), s.rate, 1);
  } else {
    f.DiffInterpolate5(v.data(), Size(v), s.rate);
    if (s.avgOn) f.MovingAverage(v.data(), Size(v), s.cutOff, s.rate);
  }
}

// Order 0 only low-passes. The spline gets the whole order in one call, hence the early return.
// Without it, order 2 makes two rounds of difference and low-pass after the first low-pass, three
// low-passes in all.
void JointCentreRecipe(Series& v, int order, const TRecipeSettings& s) {
  if (v.empty()) return;
  MyFilter f = FilterWith(0.0);
  f.Butterworth(v.data(), Size(v), s.cutOff, s.rate, false);
  if (s.splineOn && order >= 1) {
    f.DiffCubicSpline(v.data(), Size(v), s.rate, order);
    return;
  }
  for (int k = 0; k < order; ++k) {
    f.DiffInterpolate5(v.data(), Size(v), s.rate);
    f.Butterworth(v.data(), Size(v), s.cutOff, s.rate, false);
    if (s.avgOn) f.MovingAverage(v.data(), Size(v), s.cutOff, s.rate);
  }
}

// Unlike in JointCentreRecipe, the moving average replaces the low-pass after a five-point
// difference instead of adding to it. splineOn wins over diff2, and neither of those two branches
// smooths its result.
void SegmentPositionRecipe(Series& v, int order, const TRecipeSettings& s) {
  if (v.empty()) return;
  MyFilter f = FilterWith(0.0);
  f.Butterworth(v.data(), Size(v), s.cutOff, s.rate, false);
  for (int k = 0; k < order; ++k) {
    if (s.splineOn) {
      f.DiffCubicSpline(v.data(), Size(v), s.rate, 1);
    } else if (s.diff2) {
      f.DiffInterpolate3(v.data(), Size(v), s.rate);
    } else {
      f.DiffInterpolate5(v.data(), Size(v), s.rate);
      if (s.avgOn)
        f.MovingAverage(v.data(), Size(v), s.cutOff, s.rate);
      else
        f.Butterworth(v.data(), Size(v), s.cutOff, s.rate, false);
    }
  }
}

void RelativeRecipe(Series& v, int order, const TRecipeSettings& s) {
  if (v.empty()) return;
  MyFilter f = FilterWith(0.0);
  f.Butterworth(v.data(), Size(v), s.cutOff, s.rate, false);
  for (int k = 0; k < order; ++k) {
    if (s.splineOn) {
      f.DiffCubicSpline(v.data(), Size(v), s.rate, 1);
    } else {
      f.DiffInterpolate5(v.data(), Size(v), s.rate);
      f.Butterworth(v.data(), Size(v), s.cutOff, s.rate, false);
    }
  }
}

void Unwrap(double* v, int from, int to, double turn, double threshold, bool skipMissing,
            double skip) {
  if (from < 1) from = 1;
  int previous = -1;
  // Looks back for the last usable sample before the range, so that unwrapping can start
  // mid-series and still join on to it. When there is none, the first usable sample in the range
  // stays as it is and becomes the reference.
  for (int j = from - 1; j >= 0; --j) {
    if (std::isfinite(v[j]) && !(skipMissing && v[j] == skip)) {
      previous = j;
      break;
    }
  }
  for (int j = from; j < to; ++j) {
    if (!std::isfinite(v[j]) || (skipMissing && v[j] == skip)) continue;
    if (previous >= 0) {
      // Whole turns at once: the same result as stepping one turn at a time
      // while the jump exceeds the threshold, then while it is below minus the
      // threshold.
      double d = v[j] - v[previous];
      // With turn 360 and threshold 180, a step from 170 to -170 gives d = -340; ceil(160 / 360) =
      // 1 turn is added and the sample becomes 190. A jump of exactly the threshold is kept.
      if (d > threshold) {
        const double n = std::ceil((d - threshold) / turn);
        v[j] -= n * turn;
        d -= n * turn;
      }
      if (d < -threshold) v[j] += std::ceil((-threshold - d) / turn) * turn;
    }
    previous = j;
  }
}
