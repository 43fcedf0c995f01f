#include "model/SegmentParameters.h"

#include <cmath>
#include <initializer_list>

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

// A Hanavan solid at unit density: its properties are its volume (as mass), centre and moments
// of inertia per kg/m^3, with the segment's length and the radii the model draws.
struct HanavanSolid {
  TSolidProperties unit;
  double length, r1, r2;
};

// An ellipsoid of revolution with equatorial radius r and semi-axis f along the segment; its
// centre of mass lies halfway along the segment length f.
HanavanSolid Ellipsoid(double r, double f) {
  TSolidProperties p;
  p.mass = 4.1887902047863905 * r * r * f;
  // Moments of a solid ellipsoid with semi-axes r, r, f about its centre: axial 2 m r^2 / 5,
  // transverse m (r^2 + f^2) / 5.
  p.izz = 2.0 * r * r * (p.mass / 5.0);
  p.ixx = p.iyy = (f * f + r * r) * (p.mass / 5.0);
  p.c = f / 2.0;
  return {p, f, r, r};
}

HanavanSolid Frustum(double length, double x0, double y0, double x1, double y1, double r1,
                     double r2) {
  return {GetEllipticFrustumProperties(length, 1.0, x0, y0, x1, y1), length, r1, r2};
}

// The solid of one segment type; s is the offset of the side's own measurements. A radius is a
// circumference over 2 pi. An elliptic section known by its circumference C and one half-axis a
// has the other half-axis C / pi - a, since C is close to pi (a + b) for the ellipses of a body.
HanavanSolid HanavanSegmentSolid(int type, const Measurements& H, int s) {
  const double pi = model::kPi, twoPi = model::kTwoPi;
  switch (type) {
    case 0: {  // head
      return Ellipsoid(H[25] / twoPi, H[8] / 2.0);
    }
    case 1: {  // upper trunk, elliptic cylinder on the mean of its two sections
      const double x = (H[36] + H[35]) / 4.0, y = (H[27] + H[26]) / twoPi - x;
      return Frustum(H[10], x, y, x, y, (x + y) / 2.0, (x + y) / 2.0);
    }
    case 2: {  // middle trunk
      const double x0 = H[36] / 2.0, y0 = H[27] / pi - x0;
      const double x1 = H[37] / 2.0, y1 = H[28] / pi - x1;
      return Frustum(H[11], x0, y0, x1, y1, (y0 + x0) / 2.0, (y1 + x1) / 2.0);
    }
    case 3: {  // lower trunk, elliptic cylinder on the mean of its two sections
      const double x = (H[38] + H[37]) / 4.0, y = (H[29] + H[28]) / twoPi - x;
      return Frustum(H[12], x, y, x, y, (x + y) / 2.0, (x + y) / 2.0);
    }
    case 4: {  // upper arm
      const double r0 = H[s + 17] / twoPi, r1 = H[s + 16] / twoPi;
      return Frustum(H[4], r0, r0, r1, r1, r0, r1);
    }
    case 5: {  // forearm
      const double r0 = H[s + 16] / twoPi, r1 = H[s + 14] / twoPi;
      return Frustum(H[2], r0, r0, r1, r1, r0, r1);
    }
    case 6: {  // hand
      return Ellipsoid(H[s + 13] / twoPi, H[s + 1] / 2.0);
    }
    case 7: {  // thigh: elliptic at the crotch, round at the knee
      const double y0 = H[s + 34] / 2.0, x0 = H[s + 24] / pi - y0;
      const double x1 = H[s + 23] / twoPi;
      return Frustum(H[s + 7], x0, y0, x1, x1, (x0 + y0) / 2.0, x1);
    }
    case 8: {  // shank
      const double r0 = H[s + 23] / twoPi, r1 = H[s + 21] / twoPi;
      return Frustum(H[6], r0, r0, r1, r1, r0, r1);
    }
    default: {  // 9, foot: round at the ankle, elliptic at the ball and toe roots
      const double x0 = H[s + 18] / twoPi;
      const double x1 = (H[s + 33] + H[s + 32]) / 4.0;
      const double y1 = (H[s + 20] + H[s + 19]) / twoPi - x1;
      return Frustum(H[5], x0, x0, x1, y1, x0, (y1 + x1) / 2.0);
    }
  }
}

// The volume of the whole body: the head and the three trunk parts once, every limb segment on
// each side (the left side's own measurements when the array holds both sides).
double BodyVolume(const Measurements& H, int leftOffset) {
  constexpr int kFirstLimbType = 4;  // the upper arm; the head and the trunk come before it
  double volume = 0.0;
  for (int type = 0; type < kHanavanSegmentTypes; ++type) {
    volume += HanavanSegmentSolid(type, H, 0).unit.mass;
    if (type >= kFirstLimbType) volume += HanavanSegmentSolid(type, H, leftOffset).unit.mass;
  }
  return volume;
}

// The measurements the solids read, by slot, with the names the questions give them.
struct MeasurementName {
  int slot;
  const char* name;
};
constexpr MeasurementName kMeasurementNames[] = {
    {8, "head height, chin to crown"},
    {10, "upper trunk length"},
    {11, "middle trunk length"},
    {12, "lower trunk length"},
    {25, "head girth"},
    {26, "chest girth at the armpits"},
    {27, "chest girth at breastbone tip"},
    {28, "waist girth at the navel"},
    {29, "hip girth at the hip joints"},
    {35, "trunk width at the armpits"},
    {36, "trunk width at breastbone tip"},
    {37, "trunk width at the navel"},
    {38, "trunk width at hip joints"},
    {4, "upper arm length"},
    {2, "forearm length"},
    {6, "shank length"},
    {5, "foot length"},
    {1, "hand length"},
    {13, "hand girth"},
    {14, "wrist girth"},
    {16, "elbow girth"},
    {17, "arm girth at the armpit"},
    {7, "thigh length"},
    {24, "thigh girth at crotch"},
    {34, "thigh width at crotch"},
    {23, "knee girth"},
    {21, "girth above ankle bones"},
    {18, "girth at ankle bones"},
    {19, "foot girth at the ball"},
    {20, "foot girth at toe roots"},
    {32, "foot width at the ball"},
    {33, "foot width at toe roots"},
};
// The slots read for each side (the others are read once, from the first side).
constexpr int kSidedSlots[] = {1, 7, 13, 14, 16, 17, 18, 19, 20, 21, 23, 24, 32, 33, 34};
// Each width of an elliptic section with the girth of the same section.
constexpr struct {
  int width, girth;
} kWidthGirths[] = {{35, 26}, {36, 27}, {37, 28}, {38, 29}, {34, 24}, {32, 19}, {33, 20}};

bool Sided(int slot) {
  for (int s : kSidedSlots)
    if (s == slot) return true;
  return false;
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

int HanavanMeasurementFault(const double* measurements, int measurementCount) {
  const Measurements H(measurements, measurementCount);
  const int leftOffset = measurementCount > 81 ? measurementCount / 2 : 0;
  for (const int side : {0, leftOffset}) {
    for (const MeasurementName& m : kMeasurementNames) {
      if (side != 0 && !Sided(m.slot)) continue;
      const int slot = side + m.slot;
      if (H[slot] < 0.0 || !std::isfinite(H[slot])) return slot;
    }
    for (const auto& pair : kWidthGirths) {
      if (side != 0 && !Sided(pair.width)) continue;
      const int width = (Sided(pair.width) ? side : 0) + pair.width;
      const int girth = (Sided(pair.girth) ? side : 0) + pair.girth;
      if (H[width] > 0.0 && !(H[girth] / model::kPi - H[width] / 2.0 > 0.0)) return width;
    }
    if (leftOffset == 0) break;
  }
  return -1;
}

const char* HanavanMeasurementName(int slot) {
  if (slot >= kHanavanSideCount && slot < 2 * kHanavanSideCount) slot -= kHanavanSideCount;
  for (const MeasurementName& m : kMeasurementNames)
    if (m.slot == slot) return m.name;
  return "";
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
    const int leftOffset = measurementCount > 81 ? measurementCount / 2 : 0;
    const Measurements H(measurements, measurementCount);
    // One density for the whole body, the one at which its solids weigh the body mass: the
    // solids are a body's shape, not its tissues, so no tissue density fits them all.
    if (HanavanMeasurementFault(measurements, measurementCount) >= 0) return false;
    const double volume = BodyVolume(H, leftOffset);
    if (!(volume > 0.0) || !std::isfinite(volume)) return false;
    const double density = totalMass / volume;
    const HanavanSolid h = HanavanSegmentSolid(segmentType, H, left ? leftOffset : 0);
    Store(mass, h.unit.mass / volume);
    Store(cg, h.unit.c / h.length);
    Store(ixx, density * h.unit.ixx);
    Store(iyy, density * h.unit.iyy);
    Store(izz, density * h.unit.izz);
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
