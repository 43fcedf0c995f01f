// Body-segment parameters: mass, centre of mass and inertia of each segment, from the tables of
// the Winter and Chandler models (scaled by body mass) or from the Hanavan solids built on the
// subject's anthropometric measurements.
#pragma once

// Parameter models, the values of TKelvraModel::Type.
enum TSegmentModelType {
  kFreeModel = 0,
  kWinterModel = 2,
  kChandlerModel = 3,
  kHanavanModel = 4,
};

// Table segment types of the Winter and Chandler models: 0 Head, 1 Trunk, 2 Upper Arm,
// 3 Forearm, 4 Hand, 5 Thigh, 6 Shank, 7 Foot.
constexpr int kTableSegmentTypes = 8;
// Hanavan segment types: 0 Head, 1 Upper Trunk, 2 Middle Trunk, 3 Lower Trunk, 4 Upperarm,
// 5 Forearm, 6 Hand, 7 Thigh, 8 Shank, 9 Foot.
constexpr int kHanavanSegmentTypes = 10;

// One row of the Winter and Chandler tables.
struct TSegmentTableRow {
  double winterMass;    // fraction of the body mass
  double winterCG;      // fraction of the length from the first marker
  double winterRadius;  // radius of gyration, fraction of the length
  double chandlerA;     // segment weight (N) = a x body weight (N) + b
  double chandlerB;
  double chandlerCG;
  double chandlerIxx, chandlerIyy, chandlerIzz;  // kg m^2
};

// The table row of a segment type 0-7, or null.
const TSegmentTableRow* GetSegmentTableRow(int type);

// "Head" ... "Foot", "???" for any other value.
const char* GetSegmentTypeName(int type);
// "Head" ... "Foot" of the Hanavan types, "???" for any other value.
const char* GetHanavanSegmentName(int type);

// Slots of the Hanavan measurement array: one side takes kHanavanSideCount values, the body mass
// last; an array of two sides holds the left side's after the right side's.
constexpr int kHanavanSideCount = 41;

// The first slot of the measurements that the Hanavan solids cannot be built on, or -1 when
// they all can: a value the solids read that is below 0 (which turns a half-axis or a length
// negative; a 0, a value not taken, only leaves its solid without volume), or a width of 2 / pi
// of its girth or more, which leaves the elliptic section's other half-axis
// (girth / pi - width / 2) at or below 0. A slot of the left side is 41 or more.
int HanavanMeasurementFault(const double* measurements, int measurementCount);
// The name of a measurement slot as the Hanavan questions give it ("thigh width at crotch"),
// a left-side slot named as its right-side one; empty for a slot that no solid reads.
const char* HanavanMeasurementName(int slot);

// Fills the parameters of one segment. mass is a fraction of totalMass, cg a fraction of the
// segment length from its first marker; r1, r2 and length (metres) are written by the Hanavan
// model only. False (nothing written) for a model type other than 2, 3, 4 or a table type above 7.
// The Hanavan solids share one density, the one at which the whole body (head, three trunk parts
// and both sides' limbs) weighs totalMass: the sixteen mass fractions add up to 1, and the
// moments of inertia are in kg m^2 at that density. False, nothing written, for measurements
// that give the body no volume or that HanavanMeasurementFault refuses (one bad section would
// give every segment a wrong share of the body mass).
bool ComputeSegmentParameters(int segmentType, int modelType, double totalMass, double* mass,
                              double* cg, double* ixx, double* iyy, double* izz, double* r1,
                              double* r2, double* length, const double* measurements,
                              int measurementCount, bool left);

// Integral over t in [0, 1] of the product of four linear functions a(t) b(t) c(t) d(t), each
// going from its first value at t = 0 to its second at t = 1.
double IntegrateLinearProduct(double a0, double a1, double b0, double b1, double c0, double c1,
                              double d0, double d1);

// Mass properties of a solid of length L and density rho whose cross-sections are ellipses with
// semi-axes growing linearly from (x0, y0) to (x1, y1). c is the centre of mass measured from the
// first end; ixx and iyy are about transverse axes through it, izz about the long axis.
struct TSolidProperties {
  double mass, c, ixx, iyy, izz;
};
TSolidProperties GetEllipticFrustumProperties(double length, double rho, double x0, double y0,
                                              double x1, double y1);
