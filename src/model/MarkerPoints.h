// A trial's point matrix read as 3-D marker positions in trial units. Planar data hold x and z
// rows only and read as (x, 0, z).
#pragma once

#include "C3DFile/C3DData.h"
#include "C3DFile/geometry/Matrix2D.h"
#include "model/Vec3.h"

class MarkerPoints {
 public:
  // count: the number of points the matrix holds, dimension rows each. With residualGaps, a
  // sample whose residual (the fourth row of 4 or 5) is below 0 is missing and reads gap in
  // every coordinate, whatever coordinates it keeps.
  MarkerPoints(const Matrix2D* points, int dimension, int count, bool residualGaps = false,
               double gap = 0.0)
      : points_(points),
        dim_(dimension),
        count_(count),
        residualGaps_(residualGaps && (dimension == 4 || dimension == 5)),
        gap_(gap) {}
  // The trial's points, with its rule for samples the file marks not measured.
  explicit MarkerPoints(TC3DData* trial)
      : MarkerPoints(trial->points, trial->GetDimension(), trial->GetNumPoints(),
                     trial->residualsMarkGaps, trial->invalidValue) {}
  bool InRange(int p) const { return points_ && p >= 0 && p < count_; }
  Vec3 Get(int p, int frame) const {
    if (Flagged(p, frame)) return {gap_, dim_ == 2 ? 0.0 : gap_, gap_};
    const int row = p * dim_;
    if (dim_ == 2) return {points_->Get(row, frame), 0.0, points_->Get(row + 1, frame)};
    return ReadVec3(*points_, row, frame);
  }
  // A point is missing when the file marks it not measured or every one of its coordinates
  // equals the sentinel.
  bool Missing(int p, int frame, double invalid) const {
    if (Flagged(p, frame)) return true;
    const int n = dim_ == 2 ? 2 : 3;
    for (int k = 0; k < n; ++k)
      if (points_->Get(p * dim_ + k, frame) != invalid) return false;
    return true;
  }

 private:
  bool Flagged(int p, int frame) const {
    return residualGaps_ && points_->Get(p * dim_ + 3, frame) < 0;
  }

  const Matrix2D* points_;
  int dim_;
  int count_;
  bool residualGaps_;
  double gap_;
};
