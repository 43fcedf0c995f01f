// A trial's point matrix read as 3-D marker positions in trial units. Planar data hold x and z
// rows only and read as (x, 0, z).
#pragma once

#include "C3DFile/geometry/Matrix2D.h"
#include "model/Vec3.h"

class MarkerPoints {
 public:
  // count: the number of points the matrix holds, dimension rows each.
  MarkerPoints(const Matrix2D* points, int dimension, int count)
      : points_(points), dim_(dimension), count_(count) {}
  bool InRange(int p) const { return points_ && p >= 0 && p < count_; }
  Vec3 Get(int p, int frame) const {
    const int row = p * dim_;
    if (dim_ == 2) return {points_->Get(row, frame), 0.0, points_->Get(row + 1, frame)};
    return ReadVec3(*points_, row, frame);
  }
  // A point is missing when every one of its coordinates equals the sentinel.
  bool Missing(int p, int frame, double invalid) const {
    const int n = dim_ == 2 ? 2 : 3;
    for (int k = 0; k < n; ++k)
      if (points_->Get(p * dim_ + k, frame) != invalid) return false;
    return true;
  }

 private:
  const Matrix2D* points_;
  int dim_;
  int count_;
};
