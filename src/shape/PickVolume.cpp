#include "shape/PickVolume.h"

#include <cmath>

#include "shape/ClipMatrix.h"

void PickVolume::Capture() {
  const TMatrix4 clipMatrix = CurrentClipMatrix();
  const double* clip = clipMatrix.m;
  // A point is inside when -w <= x, y, z <= w: each bound is a row of clip plus or minus the
  // last row.
  for (int axis = 0; axis < 3; ++axis)
    for (int side = 0; side < 2; ++side) {
      double* plane = planes_[axis * 2 + side];
      const double sign = side == 0 ? 1 : -1;
      for (int c = 0; c < 4; ++c) plane[c] = clip[c * 4 + 3] + sign * clip[c * 4 + axis];
      const double length =
          std::sqrt(plane[0] * plane[0] + plane[1] * plane[1] + plane[2] * plane[2]);
      for (int c = 0; c < 4; ++c) plane[c] = length > 0 ? plane[c] / length : 0;
    }
}

bool PickVolume::MayHit(const double centre[3], double radius) const {
  // The renderer clips in single precision: a sphere that only touches a plane counts.
  const double reach = radius * 1.001 + 1e-9;
  for (const double* plane : planes_) {
    const double distance =
        plane[0] * centre[0] + plane[1] * centre[1] + plane[2] * centre[2] + plane[3];
    if (distance < -reach) return false;
  }
  return true;
}
