// The torus around the Z axis, one primitive per quad of the (ring, side) grid.
#include <cmath>

#include "shape/DrawPrimitives.h"

void DrawTorus(double tubeRadius, double ringRadius, int sides, int rings, GLenum primitive,
               bool textured) {
  // Both counts divide the angles below, so a zero or negative one draws nothing.
  if (rings <= 0 || sides <= 0) return;
  const double r = tubeRadius, R = ringRadius;
  auto corner = [&](int i, int j, float s, float t) {
    // i = rings and j = sides give a full turn, so the last quads meet the first without wrapping
    // the index.
    const double theta = 2 * M_PI * i / rings, phi = 2 * M_PI * j / sides;
    const double ct = std::cos(theta), st = std::sin(theta);
    const double cp = std::cos(phi), sp = std::sin(phi);
    // The direction out of the tube has unit length without normalising. Normal and texture
    // coordinate come before the vertex, which takes up the current values.
    glNormal3d(ct * cp, -st * cp, sp);
    if (textured) glTexCoord2f(s, t);
    glVertex3d(ct * (R + r * cp), -st * (R + r * cp), r * sp);
  };
  for (int i = 0; i < rings; ++i) {
    for (int j = 0; j < sides; ++j) {
      glBegin(primitive);
      // This order runs counter-clockwise seen from outside the tube.
      corner(i, j + 1, 0, 0);
      corner(i + 1, j + 1, 0, 1);
      corner(i + 1, j, 1, 1);
      corner(i, j, 1, 0);
      glEnd();
    }
  }
}

void DrawSolidTorus(double tubeRadius, double ringRadius) {
  DrawTorus(tubeRadius, ringRadius, 8, 30, GL_QUADS, false);
}
void DrawTexturedTorus(double tubeRadius, double ringRadius) {
  DrawTorus(tubeRadius, ringRadius, 8, 15, GL_QUADS, true);
}
void DrawWireTorus(double tubeRadius, double ringRadius) {
  DrawTorus(tubeRadius, ringRadius, 5, 10, GL_LINE_LOOP, false);
}
