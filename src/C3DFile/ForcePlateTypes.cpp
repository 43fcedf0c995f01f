#include "C3DFile/ForcePlateTypes.h"

#include <cmath>

#include "C3DFile/geometry/Matrix4.h"
#include "C3DFile/geometry/Quaternion.h"
#include "C3DFile/geometry/Vector3D.h"

namespace {

TVector3D Corner(const float corners[12], int n) {
  return TVector3D(corners[3 * n], corners[3 * n + 1], corners[3 * n + 2]);
}

void Store(const TVector3D& v, float out[3]) {
  out[0] = static_cast<float>(v.x);
  out[1] = static_cast<float>(v.y);
  out[2] = static_cast<float>(v.z);
}

// The transform that carries vectors from plate axes to laboratory axes (row-vector form).
TMatrix4 PlateToLaboratory(const float corners[12]) {
  TVector3D a, b;
  Corner(corners, 0).Minus(&a, Corner(corners, 1));
  Corner(corners, 1).Minus(&b, Corner(corners, 2));
  // Degenerate corners (for example a plate added without them) keep the plate axes.
  double q[4] = {1, 0, 0, 0};
  a.GetAxesQuaternion(b, q);
  TQuaternion rotation;
  rotation.Set(q);
  TMatrix4 m;
  rotation.GetMatrix(&m);
  return m;
}

// Where the sensor's origin lies from the centre of the working surface, in plate axes. The
// format stores ORIGIN as the vector from the sensor's origin to that centre, in axes whose Z
// points into the plate, so its Z is negative; some writers store the reversed vector (Z
// positive), as the published samples of one laboratory show side by side. Both forms give the
// same offset: the sensor lies along +Z, beneath the surface. An eight-channel plate (type 3)
// measures about the point beneath the centre: its ORIGIN's X and Y are the sensors' offsets
// (see ComputePlateForces), not a displacement.
TVector3D SensorOffset(int type, const float origin[3]) {
  const double sign = origin[2] > 0 ? 1.0 : -1.0;
  if (type == 3) return TVector3D(0, 0, sign * origin[2]);
  return TVector3D(sign * origin[0], sign * origin[1], sign * origin[2]);
}

}  // namespace

int GetPlateChannelCount(int type) {
  return type == 3 ? 8 : 6;
}

bool IsComputedPlateType(int type) {
  return (type >= 1 && type <= 4) || type == -2;
}

void GetPlateSizeFromCorners(const float corners[12], float* width, float* length) {
  TVector3D d;
  *width = static_cast<float>(Corner(corners, 0).Minus(&d, Corner(corners, 1))->Length());
  *length = static_cast<float>(Corner(corners, 1).Minus(&d, Corner(corners, 2))->Length());
}

void GetPlateCentreFromCorners(const float corners[12], float centre[3]) {
  for (int k = 0; k < 3; ++k)
    centre[k] = (corners[k] + corners[3 + k] + corners[6 + k] + corners[9 + k]) / 4.0f;
}

float GetPlateAngleFromCorners(const float corners[12]) {
  const double dx = corners[0] - corners[3];
  const double dy = corners[1] - corners[4];
  const double d = std::sqrt(dx * dx + dy * dy);
  if (!(d > 1e-6)) return 0.0f;
  const double degrees = std::acos(std::fmax(-1.0, std::fmin(1.0, dx / d))) * 180.0 / M_PI;
  return static_cast<float>(corners[1] < corners[4] ? -degrees : degrees);
}

void GetPlateMomentPoint(int type, const float corners[12], const float origin[3],
                         double point[3]) {
  TVector3D offset = SensorOffset(type, origin);
  PlateToLaboratory(corners).Transform(&offset, offset);
  float centre[3];
  GetPlateCentreFromCorners(corners, centre);
  point[0] = centre[0] + offset.x;
  point[1] = centre[1] + offset.y;
  point[2] = centre[2] + offset.z;
}

bool ComputePlateForces(int type, const float corners[12], const float origin[3],
                        const double* s, float minForce, TPlateForces* out, double unitsPerMetre) {
  // The sensor measures about its own origin; zz is the height of the surface over it (plate Z).
  const TVector3D sensor = SensorOffset(type, origin);
  const double zz = -sensor.z;
  // Moments and the centre of pressure leave in metres, whatever unit the trial uses.
  const double u = unitsPerMetre > 0 ? unitsPerMetre : 1000.0;
  TVector3D F, M, P(0, 0, zz);
  // The centre of pressure needs a vertical force above the threshold (and never divides by 0).
  auto hasPressure = [minForce](double fz) { return std::fabs(fz) > minForce && fz != 0.0; };
  switch (type) {
    case 1:
      F.Set(s[0], s[1], s[2]);
      M.Set((s[1] * zz + s[2] * s[4]) / u, (-s[2] * s[3] - s[0] * zz) / u,
            (s[1] * s[3] + s[5] - s[0] * s[4]) / u);
      P.Set(s[3], s[4], zz);
      break;
    case 2:
    case 4:
    case -2: {
      const double sign = type == -2 ? -1.0 : 1.0;
      F.Set(sign * s[0], sign * s[1], sign * s[2]);
      const TVector3D m(sign * s[3], sign * s[4], sign * s[5]);
      if (hasPressure(F.z)) P.Set((zz * F.x - m.y) / F.z, (zz * F.y + m.x) / F.z, zz);
      m.Scaled(&M, 1.0 / u);
      break;
    }
    case 3: {
      // The sensors sit at (+-a, +-b) about the centre: sensor 1 at (a, b), 2 at (-a, b), 3 at
      // (-a, -b), 4 at (a, -b), whatever sign a writer gave the distances. A file without them
      // puts the sensors at the corners: a is half the plate's X extent (corner 1 - corner 2),
      // b half its Y extent (corner 2 - corner 3).
      float xExtent, yExtent;
      GetPlateSizeFromCorners(corners, &xExtent, &yExtent);
      const double a = origin[0] != 0 ? std::fabs(origin[0]) : xExtent / 2.0;
      const double b = origin[1] != 0 ? std::fabs(origin[1]) : yExtent / 2.0;
      F.Set(s[0] + s[1], s[2] + s[3], s[4] + s[5] + s[6] + s[7]);
      const TVector3D m(b * (s[4] + s[5] - s[6] - s[7]), a * (s[5] + s[6] - s[4] - s[7]),
                        b * (s[1] - s[0]) + a * (s[2] - s[3]));
      if (hasPressure(F.z)) P.Set((zz * F.x - m.y) / F.z, (zz * F.y + m.x) / F.z, zz);
      m.Scaled(&M, 1.0 / u);
      break;
    }
    default:
      return false;
  }
  const TMatrix4 toLab = PlateToLaboratory(corners);
  float centre[3];
  GetPlateCentreFromCorners(corners, centre);
  // P is measured from the sensor's origin: the sensor offset puts it back on the surface.
  P.Plus(&P, sensor);
  toLab.Transform(&F, F);
  toLab.Transform(&M, M);
  toLab.Transform(&P, P);
  P.Plus(&P, TVector3D(centre[0], centre[1], centre[2]))->Scale(1.0 / u);
  Store(F, out->force);
  Store(M, out->moment);
  Store(P, out->centreOfPressure);
  return true;
}

void CalibratePlateSample(const float* matrix, const float v[6], float w[6]) {
  for (int r = 0; r < 6; ++r) {
    float sum = 0.0f;
    for (int c = 0; c < 6; ++c) sum += matrix[c * 6 + r] * v[c];
    w[r] = sum;
  }
}
