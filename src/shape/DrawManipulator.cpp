// The move/rotate manipulator: three arrows and three rings, each with its pick name.
#include "shape/DrawPrimitives.h"

// Draws the arrows as handles 0 to 2, then the optional rings as handles 3 to 5. The colour comes
// from handle % 3 and the pick name is handle + 2: the Y ring is handle 4, green, name 6.
void DrawManipulator(float size, GLenum mode, int highlighted, bool rotationRings, bool pickNames) {
  const bool names = mode == GL_SELECT && pickNames;
  const float colours[3][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
  auto colour = [&](int handle) {
    if (handle == highlighted) {
      glColor3f(1, 1, 0);
    } else {
      glColor3fv(colours[handle % 3]);
    }
  };

  for (int axis = 0; axis < 3; ++axis) {
    if (names) glPushName(2 + axis);
    colour(axis);
    DrawArrow(axis == 0 ? size : 0, axis == 1 ? size : 0, axis == 2 ? size : 0, true, true, 1);
    if (names) glPopName();
  }
  if (!rotationRings) return;

  const double ringRadius = 2.0 * size / 3;
  // Angle and axis that turn the torus from around Z to around X, Y and Z; angle 0 needs no turn.
  const float turns[3][4] = {{90, 0, 1, 0}, {90, 1, 0, 0}, {0, 0, 0, 1}};
  for (int axis = 0; axis < 3; ++axis) {
    if (names) glPushName(5 + axis);
    colour(3 + axis);
    glPushMatrix();
    if (turns[axis][0] != 0)
      glRotatef(turns[axis][0], turns[axis][1], turns[axis][2], turns[axis][3]);
    DrawTorus(ringRadius / 100, ringRadius, 8, 30, GL_QUADS, false);
    glPopMatrix();
    if (names) glPopName();
  }
}
