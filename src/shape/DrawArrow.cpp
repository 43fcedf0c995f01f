// 3D arrows: a shaft cylinder and a cone head along +Z, turned onto the wanted direction.
#include <GL/glu.h>

#include <algorithm>
#include <cmath>

#include "shape/DrawPrimitives.h"

// Turns the frame so that +Z points along the wanted vector, then draws the shaft and head up Z.
// DrawArrow gets its angles from ArrowTurn, sets this global for the one DrawArrowShaft call and
// puts 1 back. Shaft radius and head length both read it, so it must be set before the shaft is
// drawn.
float ArrowScale = 1.0f;

namespace {

GLUquadric* NewQuadric(bool filled) {
  GLUquadric* q = gluNewQuadric();
  if (!q) return nullptr;
  gluQuadricDrawStyle(q, filled ? GLU_FILL : GLU_LINE);
  if (filled) gluQuadricNormals(q, GLU_SMOOTH);
  return q;
}

}  // namespace

float ArrowShaftRadius(float length) {
  // A length of 0.18 gives 0.002, and lengths from 0.36 up stay at 0.004. A scale of 0 counts as
  // 1.
  const float radius = std::clamp(length / 90, 0.0005f, 0.004f);
  return ArrowScale != 0 ? radius * ArrowScale : radius;
}

void DrawArrowShaft(float length, bool filled, bool head) {
  float headLength = std::min(length / 5, 0.05f);
  const float radius = ArrowShaftRadius(length);
  if (ArrowScale != 0) headLength *= ArrowScale;
  const float shaft = head ? length - headLength : length;

  glPushAttrib(GL_ALL_ATTRIB_BITS);
  glPushMatrix();
  if (GLUquadric* q = NewQuadric(filled)) {
    gluCylinder(q, radius, radius, shaft, 7, 3);
    gluDeleteQuadric(q);
  }
  if (head) {
    glPushMatrix();
    glTranslatef(0, 0, shaft);
    if (GLUquadric* q = NewQuadric(filled)) {
      gluCylinder(q, 5 * radius, 0, headLength, 7, 3);
      gluDeleteQuadric(q);
    }
    glPopMatrix();
  }
  glPopMatrix();
  glPopAttrib();
}

bool ArrowTurn(float dx, float dy, float dz, ArrowAngles* out) {
  // The asin below reaches only directions with x >= 0, so a negative dx flips both this y and the
  // turn about X: (-1, 0, 0) gives aboutZ 90 and aboutX -90.
  const double y = dx < 0 ? -dy : dy;
  const double len = std::sqrt(double(dx) * dx + y * y + double(dz) * dz);
  if (len < 1e-5) return false;
  const double theta = std::acos(std::clamp(dz / len, -1.0, 1.0));
  double psi = 0;
  // Along Z there is no sideways part to divide by, so psi stays 0.
  if (std::sin(theta) != 0) {
    double v = y / (std::sin(theta) * len);
    if (std::fabs(v) > 1) v = v < 0 ? -1 : 1;
    psi = std::asin(-v);
  }
  out->aboutX = (dx < 0 ? -1 : 1) * theta * 180 / M_PI;
  out->aboutZ = 90 - psi * 180 / M_PI;
  out->length = len;
  return true;
}

void DrawArrow(float dx, float dy, float dz, bool filled, bool head, float scale) {
  ArrowAngles turn;
  if (!ArrowTurn(dx, dy, dz, &turn)) return;
  ArrowScale = scale;
  glPushMatrix();
  glRotated(turn.aboutZ, 0, 0, 1);
  glRotated(turn.aboutX, 1, 0, 0);
  DrawArrowShaft(static_cast<float>(turn.length), filled, head);
  glPopMatrix();
  ArrowScale = 1.0f;
}
