// Axes with flat arrow heads and stroked letters, and the solid-arrow variant.
#include "shape/DrawPrimitives.h"

namespace {

void Segment(float x0, float y0, float z0, float x1, float y1, float z1) {
  glBegin(GL_LINES);
  glVertex3f(x0, y0, z0);
  glVertex3f(x1, y1, z1);
  glEnd();
}

// The letter of axis (0, 1, 2) at the origin, h high.
void Letter(int axis, float h) {
  switch (axis) {
    case 0:
      Segment(0, 0, 0, h, 0, h);
      Segment(0, 0, h, h, 0, 0);
      break;
    case 1:
      Segment(0, 0, 0, 0, 0, -h);
      Segment(0, 0, 0, 0, -h / 2, h / 2);
      Segment(0, 0, 0, 0, h / 2, h / 2);
      break;
    default:
      Segment(-h / 2, 0, 0, h / 2, 0, 0);
      Segment(-h / 2, 0, 0, h / 2, 0, h);
      Segment(-h / 2, 0, h, h / 2, 0, h);
      break;
  }
}

void AxisColour(int axis) {
  glColor3f(axis == 0, axis == 1, axis == 2);
}

// Point at distance d along axis.
void Along(int axis, float d, float p[3]) {
  p[0] = p[1] = p[2] = 0;
  p[axis] = d;
}

// The letter of axis placed past its end.
void PlacedLetter(int axis, float length) {
  const float h = 0.05f * length;
  float t[3];
  Along(axis, length + h, t);
  glPushMatrix();
  glTranslatef(t[0], t[1], t[2]);
  Letter(axis, h);
  glPopMatrix();
}

}  // namespace

void DrawAxesLines(float length) {
  const float h = 0.05f * length;
  const float b = 0.9f * length;
  // Base points of each head, as offsets from the point at 0.9 L on the axis.
  const float base[3][2][3] = {
      {{0, 0, h}, {0, 0, -h}}, {{0, 0, h}, {0, 0, -h}}, {{-h, 0, 0}, {h, 0, 0}}};
  for (int axis = 0; axis < 3; ++axis) {
    AxisColour(axis);
    float tip[3], foot[3];
    Along(axis, length, tip);
    Along(axis, b, foot);
    Segment(0, 0, 0, foot[0], foot[1], foot[2]);
    float p[2][3];
    for (int k = 0; k < 2; ++k) {
      for (int c = 0; c < 3; ++c) p[k][c] = foot[c] + base[axis][k][c];
    }
    Segment(p[0][0], p[0][1], p[0][2], tip[0], tip[1], tip[2]);
    Segment(p[1][0], p[1][1], p[1][2], tip[0], tip[1], tip[2]);
    Segment(p[0][0], p[0][1], p[0][2], p[1][0], p[1][1], p[1][2]);
    PlacedLetter(axis, length);
  }
}

void DrawAxisLetters(float length) {
  for (int axis = 0; axis < 3; ++axis) {
    AxisColour(axis);
    PlacedLetter(axis, length);
  }
}

void DrawAxesArrows(float length) {
  glColor3f(1, 0, 0);
  DrawArrow(length, 0, 0, true, true, 1);
  glColor3f(0, 1, 0);
  DrawArrow(0, length, 0, true, true, 1);
  glColor3f(0, 0, 1);
  DrawArrow(0, 0, length, true, true, 1);
  DrawAxisLetters(length);
}
