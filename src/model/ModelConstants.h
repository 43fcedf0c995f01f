// Angle constants of the body model and its numerical kernels, defined once for every file.
#pragma once

namespace model {

constexpr double kPi = 3.141592653589793;
constexpr double kTwoPi = 2 * kPi;
constexpr double kRadToDeg = 180.0 / kPi;
// A step larger than this (radians) between neighbouring samples of an angle series is taken
// for a turn through the +-pi cut, which unwrapping removes.
constexpr double kUnwrapThreshold = 2.5;

}  // namespace model
