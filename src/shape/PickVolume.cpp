#include "shape/PickVolume.h"

#include <GL/gl.h>

#include <cmath>

void PickVolume::Capture() {
  double projection[16], modelView[16];
  glGetDoublev(GL_PROJECTION_MATRIX, projection);
  glGetDoublev(GL_MODELVIEW_MATRIX, modelView);
  // Clip = projection x model-view; column-major, element (row r, column c) at [c * 4 + r].
  double clip[16];
  for (int c = 0; c < 4; ++c)
    for (int r = 0; r < 4; ++r) {
      double sum = 0;
      for (int k = 0; k < 4; ++k) sum += projection[k * 4 + r] * modelView[c * 4 + k];
      clip[c * 4 + r] = sum;
    }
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
