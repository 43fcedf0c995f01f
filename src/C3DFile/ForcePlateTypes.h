// Force-plate types: how the analog channels of a plate turn into a force, a moment and a centre
// of pressure in laboratory axes, from the plate's corners and origin.
//
// Corners are four laboratory points, X Y Z each: corner 1 - corner 2 runs along the plate's X
// axis, corner 2 - corner 3 along its Y axis; Z completes a right-handed frame. Channel layouts:
//   type 1:      Fx, Fy, Fz, X, Y (centre of pressure in plate axes), Mz
//   types 2, 4:  Fx, Fy, Fz, Mx, My, Mz  (type -2: the same with every sign reversed)
//   type 3:      fx12, fx34, fy14, fy23, fz1, fz2, fz3, fz4 (eight-channel plate)
// Forces are in the unit of the channels; moments and lengths come in the trial's point unit
// (unitsPerMetre of them to the metre: 1000 for millimetres) and leave in metres.
#pragma once

// Force, moment and centre of pressure of one plate at one analog sample, in laboratory axes.
struct TPlateForces {
  float force[3];
  float moment[3];
  float centreOfPressure[3];
};

constexpr int kMaxPlateChannels = 8;

// Channels a plate of this type uses: 8 for type 3, 6 for any other.
int GetPlateChannelCount(int type);
// Whether ComputePlateForces knows the type's channel layout: 1, 2, 3, 4 and -2.
bool IsComputedPlateType(int type);

// width = |corner 1 - corner 2|, length = |corner 2 - corner 3|.
void GetPlateSizeFromCorners(const float corners[12], float* width, float* length);
// The mean of the four corners.
void GetPlateCentreFromCorners(const float corners[12], float centre[3]);
// Direction of the corner 1 - corner 2 edge in the horizontal plane, in degrees (0 when that
// edge is vertical).
float GetPlateAngleFromCorners(const float corners[12]);

// The point about which the plate measures its moments (the sensor's origin), in laboratory
// coordinates and the unit of the corners: the plate centre plus the sensor offset that the
// origin gives, turned from plate into laboratory axes by the rotation that ComputePlateForces
// applies to its results. The origin is read in either sign (see ComputePlateForces); for a
// plate of type 3 only its Z enters (the point lies beneath the centre).
void GetPlateMomentPoint(int type, const float corners[12], const float origin[3], double point[3]);

// Computes the forces of a plate from the baseline-corrected samples s of its channels
// (GetPlateChannelCount(type) values). The origin is the plate's ORIGIN: the vector from the
// sensor's origin to the centre of the surface in plate axes (Z into the plate, so Z <= 0), or
// that vector reversed (Z > 0) as some writers store it; both put the sensor beneath the surface.
// A type-3 plate's ORIGIN is (a, b, az0): a and b the distances of its sensors from the centre
// along X and Y (half the width and half the length, the plate's X and Y extents, where the
// file gives 0), az0 as above.
// Moments stay about the sensor's origin (GetPlateMomentPoint); the centre of pressure lies on
// the surface, computed only when |Fz| is strictly above minForce (otherwise it is the surface
// point above the sensor's origin). False (out untouched) for a type other than 1, 2, 3, 4, -2.
bool ComputePlateForces(int type, const float corners[12], const float origin[3],
                        const double* s, float minForce, TPlateForces* out,
                        double unitsPerMetre = 1000.0);

// w = M * v for a 6x6 calibration matrix stored first index fastest (element (r, c) at
// c * 6 + r), in single precision.
void CalibratePlateSample(const float* matrix, const float v[6], float w[6]);
