// Euler (Cardan and proper Euler) angles of 3x3 rotation matrices for the twelve axis sequences.
//
// The angles (a1, a2, a3) of a sequence (i, j, k) describe R = R_i(a1) * R_j(a2) * R_k(a3):
// about axis i first, then about the moved j, then about the twice-moved k. Sequence codes:
//   0 XYZ, 1 YZX, 2 ZXY, 3 ZYX, 4 YXZ, 5 XZY  (Cardan)
//   6 XYX, 7 XZX, 8 YXY, 9 YZY, 10 ZXZ, 11 ZYZ (proper Euler); any other code is XYZ.
#pragma once

#include "C3DFile/geometry/Vector3D.h"

// The axes (i, j, k) of a sequence code.
void GetEulerSequenceAxes(int sequence, int* i, int* j, int* k);

// out = a * b for compact row-major 3x3 matrices; out may be a or b.
void MultiplyMatrix3(const double a[9], const double b[9], double out[9]);

// Both angle solutions of sequence (i, j, k) for the rotation m (column-vector convention, given
// row stride); the vectors hold (a1, a2, a3) in x, y, z. Returns 0 and writes nothing for an
// invalid triple (an axis outside 0..2, i = j or j = k).
//
// Cardan: a2 lies in [-pi/2, pi/2] in the first solution. At gimbal lock (cos a2 within the
// geometry tolerance of 0) only a1 + a3 or a1 - a3 is defined: a1 is set to 0 and a3 carries the
// whole turn. Proper Euler: a2 lies in [0, pi] in the first solution, with the same treatment when
// sin a2 vanishes. In the Cardan second solution, a1 or a3 whose sine term is exactly 0 is
// reported as 0, so the identity gives (0, 0, 0) and (0, -pi, 0) for every Cardan sequence.
int MatrixToEuler(const double* m, int stride, int i, int j, int k, TVector3D* first,
                  TVector3D* second);
