// The camera's Viewpoint nodes of a VRML97 scene file. The scene there is Y-up: a camera point
// (x, y, z) is written as (x, z, -y).
#include <wx/intl.h>

#include <cmath>
#include <ostream>

#include "C3DFile/geometry/Quaternion.h"
#include "canvas/GLCamera.h"
#include "canvas/LookAtOrientation.h"

namespace {

void WriteViewpoint(std::ostream& out, const TVector3D& p, double ax, double ay, double az,
                    double angle, double fieldOfView, const char* name) {
  out << "Viewpoint {" << std::endl;
  // 0 - y rather than -y: a camera on the y = 0 plane writes 0, not -0.
  out << "    position     " << p.x << ' ' << p.z << ' ' << 0.0 - p.y << std::endl;
  out << "    orientation  " << ax << ' ' << ay << ' ' << az << ' ' << angle << std::endl;
  out << "    fieldOfView  " << fieldOfView << std::endl;
  out << "    description  \"" << wxGetTranslation(name).utf8_str() << "\" " << std::endl;
  out << "}" << std::endl;
  out << std::endl;
}

}  // namespace

void wxGLCamera::WriteVrmlViewpoints(std::ostream& stream) {
  if (stream.fail()) return;  // fail() covers bad() too
  const double fieldOfView = lens_ / 180 * M_PI;
  const TVector3D& c = centre_;
  TVector3D toCentre;
  centre_.Minus(&toCentre, eye_);
  const double d = toCentre.Length();

  // The look-at turn, then the turn from the Z-up scene into the Y-up file.
  TVector3D axis;
  const double angle = LookAtOrientation(eye_, centre_, up_, &axis);
  TQuaternion lookAt;
  lookAt.SetFromAxisAngle(axis.x, axis.y, axis.z, angle);
  TQuaternion yUp;
  yUp.SetFromAxisAngle(1, 0, 0, -M_PI / 2);
  TQuaternion current;
  yUp.Multiply(&current, lookAt);
  double ax, ay, az, a;
  current.GetAxisAngle(&ax, &ay, &az, &a);

  WriteViewpoint(stream, eye_, ax, ay, az, a, fieldOfView, "Current Position");
  WriteViewpoint(stream, TVector3D(c.x + 0.001, c.y - d, c.z + 0.001), 0, 1, 0, 0, fieldOfView,
                 "Left View");
  WriteViewpoint(stream, TVector3D(c.x + 0.001, c.y + d, c.z + 0.001), 0, 1, 0, M_PI, fieldOfView,
                 "Right View");
  WriteViewpoint(stream, TVector3D(c.x + d, c.y + 0.001, c.z + 0.001), 0, 1, 0, M_PI / 2,
                 fieldOfView, "Back View");
  WriteViewpoint(stream, TVector3D(c.x - d, c.y + 0.001, c.z + 0.001), 0, 1, 0, -M_PI / 2,
                 fieldOfView, "Front View");
}
