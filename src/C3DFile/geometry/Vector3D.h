// Three-dimensional vectors and the frame builders that turn points or directions into
// orthonormal frames.
//
// Conventions shared by the whole geometry kernel (Vector3D, Quaternion, Matrix4, Euler):
// - angles are radians; axes are numbered X = 0, Y = 1, Z = 2 and right-handed;
// - a free 3x3 matrix is a double* with a row stride (3 compact, 4 for the block of a 4x4 array),
//   element (r, c) at r * stride + c, in the column-vector convention v_ref = R * v_frame: column
//   c holds the frame's axis c in reference axes;
// - a quaternion exchanged as four doubles is ordered w, x, y, z.
#pragma once

// The process-wide tolerance used by Differs, Normalize, the frame builders and MatrixToEuler.
// Initially 1e-8; the segment kinematics of the body model set their own.
void SetGeometryTolerance(double tolerance);
double GetGeometryTolerance();

class TVector3D {
 public:
  double x = 0.0;
  double y = 0.0;
  double z = 0.0;

  TVector3D() = default;
  TVector3D(double x_, double y_, double z_) : x(x_), y(y_), z(z_) {}

  void Set(double x_, double y_, double z_) {
    x = x_;
    y = y_;
    z = z_;
  }
  TVector3D* Clear();
  void CopyTo(TVector3D* out) const { *out = *this; }

  // Component 0, 1 or 2. Other indexes are a caller error; they answer z rather than stray memory.
  double& GetVectorElement(int index);
  double GetVectorElement(int index) const;

  // True when a component differs from other's by more than the geometry tolerance.
  bool Differs(const TVector3D& other) const;

  TVector3D* Minus(TVector3D* out, const TVector3D& other) const;
  TVector3D* Plus(TVector3D* out, const TVector3D& other) const;
  TVector3D* Scaled(TVector3D* out, double f) const;
  void Scale(double f);
  TVector3D* Cross(TVector3D* out, const TVector3D& v) const;
  void CrossInto(const TVector3D& v, TVector3D* out) const { Cross(out, v); }
  double Length() const;

  // out = this / length when the length exceeds the tolerance (the length is returned);
  // otherwise out = 0 and 0 is returned. This is unchanged (out may be this).
  double Normalize(TVector3D* out) const;

  // theta from +Z, phi from +X in the XY plane.
  void SetSpherical(double r, double theta, double phi);
  // theta never goes below 0.017 (the pole is never reached) except for the zero vector.
  void GetSpherical(double* r, double* theta, double* phi) const;

  // This holds three angles (a1, a2, a3); writes R = R_i(a1) * R_j(a2) * R_k(a3) into m.
  // k = i selects a proper Euler sequence. 0 (m untouched) for an invalid axis triple.
  int GetEulerMatrix(int i, int j, int k, double* m, int stride) const;

  // Right-handed frame whose axis A lies along this direction and whose axis B lies in the plane
  // of this and second, on second's side. 0 (m untouched) for invalid axes or for directions
  // too short or parallel.
  int GetFrameFromAxes(const TVector3D& second, int axisA, int axisB, double* m, int stride) const;
  // The same from the directions this -> p2 and this -> p3.
  int GetFrameFromPoints(const TVector3D& p2, const TVector3D& p3, int axisA, int axisB, double* m,
                         int stride) const;
  // The frame of GetFrameFromPoints as a unit quaternion q (w, x, y, z); q untouched on failure.
  int GetFrameQuaternion(const TVector3D& p2, const TVector3D& p3, double q[4], int axisA,
                         int axisB) const;
  // The frame of GetFrameFromAxes(second, X, Y) as a unit quaternion (w, x, y, z).
  int GetAxesQuaternion(const TVector3D& second, double q[4]) const;
  // A frame whose axis A points from this to target, axis B along a perpendicular chosen by
  // GetPerpendicularAxes. 0 only when target equals this or the axes are invalid.
  int GetDirectionQuaternion(const TVector3D& target, double q[4], int axisA, int axisB) const;
  // X-Y-Z angles of the frame of GetFrameFromPoints (first or alternate solution); (0, 0, 0)
  // and 0 when the frame fails.
  int GetFrameAngles(const TVector3D& p2, const TVector3D& p3, TVector3D* angles, int axisA,
                     int axisB, bool alternate) const;
  // The same with the axis order of an Euler sequence code (see Euler.h).
  int GetFrameAnglesSequence(const TVector3D& p2, const TVector3D& p3, TVector3D* angles, int axisA,
                             int axisB, bool alternate, int sequence) const;
};

// u and v complete the direction n into a right-handed set (u, v, n); u is a unit vector, and v
// is one when n is. A zero n gives zero u and v.
void GetPerpendicularAxes(TVector3D* u, TVector3D* v, const TVector3D& n);
