// The determinant of the 3 x 3 part of a column-major 4 x 4 matrix (GL's order, element (row r,
// column c) at m[c * 4 + r]). Negative where the matrix mirrors what it carries, which turns
// faces round on the screen.
#pragma once

inline double Determinant3(const double m[16]) {
  return m[0] * (m[5] * m[10] - m[9] * m[6]) - m[4] * (m[1] * m[10] - m[9] * m[2]) +
         m[8] * (m[1] * m[6] - m[5] * m[2]);
}
