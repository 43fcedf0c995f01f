// The rotation that turns the default view of a VRML viewpoint (looking along -Z with +Y up)
// into the view from an eye towards a centre with a given up vector.
#pragma once

#include "C3DFile/geometry/Quaternion.h"
#include "C3DFile/geometry/Vector3D.h"

// The turn carrying -Z onto the unit direction d: a half turn about Y when d is +Z, the identity
// when d is -Z (or zero).
TQuaternion RotationBetweenViews(const TVector3D& d);
// Axis and angle (radians) of a unit quaternion; the axis is (1, 0, 0) for no turn.
double QuaternionToAxisAngle(const TQuaternion& q, TVector3D* axis);
// The look-at rotation as an axis and an angle in radians. With eye on the centre there is no
// view: the answer is no turn. With up along the view there is no roll to fix: the answer is the
// turn of the direction alone.
double LookAtOrientation(TVector3D eye, TVector3D centre, TVector3D up, TVector3D* axis);
