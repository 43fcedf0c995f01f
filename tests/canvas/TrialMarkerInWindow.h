// Where a trial's marker lies in the window of the view that drew it.
#pragma once

#include <GL/gl.h>
#include <GL/glu.h>
#include <wx/gdicmn.h>

#include <cmath>

#include "shape/trial/ShapeC3D.h"

namespace canvastest {

// Window position (from the bottom, as read back) of the point p of the trial's frame, turned by
// the trial's own orientation (its vertical axis up) on the matrices the view's last Render
// left; the view's context must be current.
inline void TrialPointInWindow(shapeC3D& trial, const double p[3], double win[3]) {
  double axis[3] = {0, 0, 1}, angle = 0;
  TQuaternion orientation = trial.GetOrientation();
  orientation.GetAxisAngle(&axis[0], &axis[1], &axis[2], &angle);
  glMatrixMode(GL_MODELVIEW);
  glPushMatrix();
  glRotated(angle * 180 / M_PI, axis[0], axis[1], axis[2]);
  GLdouble modelview[16], projection[16];
  GLint viewport[4];
  glGetDoublev(GL_MODELVIEW_MATRIX, modelview);
  glGetDoublev(GL_PROJECTION_MATRIX, projection);
  glGetIntegerv(GL_VIEWPORT, viewport);
  gluProject(p[0], p[1], p[2], modelview, projection, viewport, &win[0], &win[1], &win[2]);
  glPopMatrix();
}

// Window position (from the top, in a client area height pixels high) of marker m of the trial.
inline wxPoint TrialMarkerInWindow(shapeC3D& trial, int m, int height) {
  double win[3];
  TrialPointInWindow(trial, trial.markers[m].position, win);
  return wxPoint(static_cast<int>(win[0]), height - static_cast<int>(win[1]));
}

}  // namespace canvastest
