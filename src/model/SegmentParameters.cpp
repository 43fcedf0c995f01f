#include "model/SegmentParameters.h"

#include <cmath>

#include "model/ModelConstants.h"

namespace {

const TSegmentTableRow kSegmentTable[kTableSegmentTypes] = {
    // Winter mass, cg, radius; Chandler a, b, cg, Ixx, Iyy, Izz
    {0.081, 1.0, 0.495, 0.032, 18.7, 0.663, 0.0164, 0.0171, 0.0201},      // Head
    {0.497, 0.5, 0.495, 0.532, -6.93, 0.522, 1.0876, 1.6194, 0.3785},     // Trunk
    {0.028, 0.436, 0.322, 0.022, 4.76, 0.507, 0.0133, 0.0133, 0.0022},    // Upper Arm
    {0.016, 0.43, 0.303, 0.013, 2.41, 0.417, 0.0065, 0.0067, 0.0009},     // Forearm
    {0.006, 0.506, 0.297, 0.005, 0.75, 0.515, 0.0008, 0.0006, 0.0002},    // Hand
    {0.1, 0.433, 0.323, 0.127, -14.82, 0.398, 0.1157, 0.1137, 0.0224},    // Thigh
    {0.0465, 0.433, 0.302, 0.044, -1.75, 0.413, 0.0392, 0.0391, 0.0029},  // Shank
    {0.0145, 0.5, 0.475, 0.009, 2.48, 0.4, 0.003, 0.0034, 0.0007},        // Foot
};

const char kSegmentTypeNames[kTableSegmentTypes][20] = {"Head", "Trunk", "Upper Arm", "Forearm",
                                                        "Hand", "Thigh", "Shank",     "Foot"};
const char kHanavanSegmentNames[kHanavanSegmentTypes][20] = {
    "Head",    "Upper Trunk", "Middle Trunk", "Lower Trunk", "Upperarm",
    "Forearm", "Hand",        "Thigh",        "Shank",       "Foot"};

// Density of every Hanavan solid (kg/m^3).
constexpr double kHanavanDensity = 793.6507936507936;
constexpr double kChandlerGravity = 9.81;

// The measurements, read tolerantly: an index the array does not hold reads 0 instead of
// reading past it (a short or foreign measurement array must not crash the model).
class Measurements {
 public:
  Measurements(const double* values, int count) : values_(values), count_(count) {}
  double operator[](int index) const {
    return (values_ && index >= 0 && index < count_) ? values_[index] : 0.0;
  }

 private:
  const double* values_;
  int count_;
};

struct HanavanResult {
  double mass, cg, ixx, iyy, izz, r1, r2, length;
};

HanavanResult FromSolid(const TSolidProperties& p, double length, double totalMass, double r1,
                        double r2) {
  return {p.mass / totalMass, p.c / length, p.ixx, p.iyy, p.izz, r1, r2, length};
}

// An ellipsoid of revolution with equatorial radius r and semi-axis f along the segment; its
// centre of mass lies halfway along the segment length f.
HanavanResult Ellipsoid(double r, double f, double totalMass) {
  const double m = kHanavanDensity * 4.1887902047863905 * r * r * f;
  // Moments of a solid ellipsoid with semi-axes r, r, f about its centre: axial 2 m r^2 / 5,
  // transverse m (r^2 + f^2) / 5.
  const double izz = 2.0 * r * r * (m / 5.0);
  const double ixx = (f * f + r * r) * (m / 5.0);
  const double c = f / 2.0;
  return {m / totalMass, c / f, ixx, ixx, izz, r, r, f};
}

HanavanResult Frustum(double length, double x0, double y0, double x1, double y1, double totalMass,
                      double r1, double r2) {
  return FromSolid(GetEllipticFrustumProperties(length, kHanavanDensity, x0, y0, x1, y1), length,
                   totalMass, r1, r2);
}

HanavanResult ComputeHanavanSegment(int type, double totalMass, const Measurements& H, int s) {
  const double twoPi = 2.0 * model::kPi;
  switch (type) {
    case 0: {  // head
      return Ellipsoid(H[25] / twoPi, H[8] / 2.0, totalMass);
    }
    case 1: {  // upper trunk, elliptic cylinder
      const double x = (H[36] + H[35]) / 4.0, y = (H[27] + H[26]) / twoPi;
      return Frustum(H[10], x, y, x, y, totalMass, (x + y) / 2.0, (x + y) / 2.0);
    }
    case 2: {  // middle trunk
      const double x0 = H[36] / 2.0, y0 = H[27] / model::kPi;
      const double x1 = H[37] / 2.0, y1 = H[28] / model::kPi - H[37] / 2.0;
      return Frustum(H[11], x0, y0, x1, y1, totalMass, (y0 + x0) / 2.0, (y1 + x1) / 2.0);
    }
    case 3: {  // lower trunk, elliptic cylinder
      const double x = (H[38] + H[37]) / 4.0, y = (H[29] + H[28]) / twoPi;
      return Frustum(H[12], x, y, x, y, totalMass, (x + y) / 2.0, (x + y) / 2.0);
    }
    case 4: {  // upper arm
      const double r0 = H[s + 17] / twoPi, r1 = H[s + 16] / twoPi;
      return Frustum(H[4], r0, r0, r1, r1, totalMass, r0, r1);
    }
    case 5: {  // forearm
      const double r0 = H[s + 16] / twoPi, r1 = H[s + 14] / twoPi;
      return Frustum(H[2], r0, r0, r1, r1, totalMass, r0, r1);
    }
    case 6: {  // hand
      return Ellipsoid(H[s + 13] / twoPi, H[s + 1] / 2.0, totalMass);
    }
    case 7: {  // thigh
      const double x0 = H[s + 24] / model::kPi - H[s + 34] / 2.0, y0 = H[s + 34] / 2.0;
      const double x1 = H[s + 23] / model::kPi;
      return Frustum(H[s + 7], x0, y0, x1, x1, totalMass, (x0 + y0) / 2.0, x1);
    }
    case 8: {  // shank
      const double r0 = H[s + 23] / twoPi, r1 = H[s + 21] / twoPi;
      return Frustum(H[6], r0, r0, r1, r1, totalMass, r0, r1);
    }
    default: {  // 9, foot
      const double x0 = H[s + 18] / twoPi;
      const double x1 = (H[s + 33] + H[s + 32]) / 4.0;
      const double y1 = (H[s + 20] + H[s + 19]) / twoPi - x1;
      return Frustum(H[5], x0, x0, x1, y1, totalMass, x0, (y1 + x1) / 2.0);
    }
  }
}

void Store(double* out, double value) {
  if (out) *out = value;
}

}  // namespace

const TSegmentTableRow* GetSegmentTableRow(int type) {
  return (type >= 0 && type < kTableSegmentTypes) ? &kSegmentTable[type] : nullptr;
}

const char* GetSegmentTypeName(int type) {
  return (type >= 0 && type < kTableSegmentTypes) ? kSegmentTypeNames[type] : "???";
}

const char* GetHanavanSegmentName(int type) {
  return (type >= 0 && type < kHanavanSegmentTypes) ? kHanavanSegmentNames[type] : "???";
}

double IntegrateLinearProduct(double a0, double a1, double b0, double b1, double c0, double c1,
                              double d0, double d1) {
  // Expand the product into a polynomial in t (degree 4) and integrate each term exactly.
  const double a[2] = {a0, a1 - a0}, b[2] = {b0, b1 - b0};
  const double c[2] = {c0, c1 - c0}, d[2] = {d0, d1 - d0};
  double sum = 0.0;
  for (int i = 0; i < 2; ++i)
    for (int j = 0; j < 2; ++j)
      for (int k = 0; k < 2; ++k)
        for (int l = 0; l < 2; ++l) sum += a[i] * b[j] * c[k] * d[l] / (i + j + k + l + 1);
  return sum;
}

TSolidProperties GetEllipticFrustumProperties(double length, double rho, double x0, double y0,
                                              double x1, double y1) {
  const double dx = x1 - x0, dy = y1 - y0;
  const double cross = x0 * dy + y0 * dx;
  const double area = x0 * y0 + cross / 2.0 + dx * dy / 3.0;          // integral of X Y
  const double first = x0 * y0 / 2.0 + cross / 3.0 + dx * dy / 4.0;   // of t X Y
  const double second = x0 * y0 / 3.0 + cross / 4.0 + dx * dy / 5.0;  // of t^2 X Y
  TSolidProperties p;
  p.mass = rho * model::kPi * length * area;
  p.c = length * first / area;
  const double k = rho * 0.7853981633974483 * length;
  const double a = IntegrateLinearProduct(x0, x1, x0, x1, x0, x1, y0, y1);
  const double b = IntegrateLinearProduct(x0, x1, y0, y1, y0, y1, y0, y1);
  const double t = rho * model::kPi * length * length * length * second;
  p.izz = k * (a + b);
  p.ixx = k * b + t - p.mass * p.c * p.c;
  p.iyy = k * a + t - p.mass * p.c * p.c;
  return p;
}

bool ComputeSegmentParameters(int segmentType, int modelType, double totalMass, double* mass,
                              double* cg, double* ixx, double* iyy, double* izz, double* r1,
                              double* r2, double* length, const double* measurements,
                              int measurementCount, bool left) {
  if (segmentType < 0) return false;
  if (modelType == kHanavanModel && segmentType < kHanavanSegmentTypes) {
    const int s = (measurementCount > 81 && left) ? measurementCount / 2 : 0;
    const HanavanResult h = ComputeHanavanSegment(segmentType, totalMass,
                                                  Measurements(measurements, measurementCount), s);
    Store(mass, h.mass);
    Store(cg, h.cg);
    Store(ixx, h.ixx);
    Store(iyy, h.iyy);
    Store(izz, h.izz);
    Store(r1, h.r1);
    Store(r2, h.r2);
    Store(length, h.length);
    return true;
  }
  const TSegmentTableRow* row = GetSegmentTableRow(segmentType);
  if (!row) return false;
  if (modelType == kWinterModel) {
    Store(mass, row->winterMass);
    Store(cg, row->winterCG);
    Store(ixx, row->winterRadius);
    Store(iyy, row->winterRadius);
    Store(izz, 0.0);
    return true;
  }
  if (modelType == kChandlerModel) {
    Store(mass, (totalMass * kChandlerGravity * row->chandlerA + row->chandlerB) /
                    kChandlerGravity / totalMass);
    Store(cg, row->chandlerCG);
    Store(ixx, row->chandlerIxx);
    Store(iyy, row->chandlerIyy);
    Store(izz, row->chandlerIzz);
    return true;
  }
  return false;
}
