// The rotation matrix of a unit quaternion, as the model's frame code uses it.
#pragma once

// Rotation (column-vector convention, row-major 3x3) of a unit quaternion w, x, y, z.
inline void QuaternionMatrix(const double q[4], double m[9]) {
  const double w = q[0], x = q[1], y = q[2], z = q[3];
  m[0] = 1 - 2 * y * y - 2 * z * z, m[1] = 2 * x * y - 2 * w * z, m[2] = 2 * x * z + 2 * w * y;
  m[3] = 2 * x * y + 2 * w * z, m[4] = 1 - 2 * x * x - 2 * z * z, m[5] = 2 * y * z - 2 * w * x;
  m[6] = 2 * x * z - 2 * w * y, m[7] = 2 * y * z + 2 * w * x, m[8] = 1 - 2 * x * x - 2 * y * y;
}
