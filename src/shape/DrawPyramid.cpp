// The bone-shaped pyramid: four triangles to the tip and the kite they stand on.
#include <cmath>

#include "shape/DrawPrimitives.h"

namespace {

struct Corner {
  float p[3];
  float n[3];
};

// A normal of length 0 is sent as it is.
void Normalised(float x, float y, float z, float n[3]) {
  const float len = std::sqrt(x * x + y * y + z * z);
  const float f = len != 0 ? 1 / len : 1;
  n[0] = x * f;
  n[1] = y * f;
  n[2] = z * f;
}

void Emit(const Corner& c, bool textured, float s, float t) {
  glNormal3fv(c.n);
  if (textured) glTexCoord2f(s, t);
  glVertex3fv(c.p);
}

}  // namespace

void DrawPyramid(float length, float width, bool filled, bool textured) {
  const float a = length, b = width, c = a / 2, e = c - b;
  Corner A{{b, 0, e}, {}}, B{{0, 0, c}, {}}, C{{0, b, e}, {}}, D{{0, 0, -c}, {}}, E{{0, -b, e}, {}};
  Normalised(b * (a - b), b * (a - b), -b * b, A.n);
  Normalised(-b * b, b * b, -b * b, B.n);
  Normalised(b * (a - b), b * (a - b), -b * b, C.n);
  Normalised(-b * (a - b), b * (a - b), b * b, D.n);
  Normalised(b * b, -b * b, b * b, E.n);

  // Four triangles to the tip, then the kite, each corner with its texture coordinate.
  const struct {
    const Corner* corner;
    float s, t;
  } triangles[12] = {{&B, 0, 0}, {&E, 1, 0}, {&A, 1, 1}, {&B, 0, 0}, {&A, 0, 1}, {&C, 1, 1},
                     {&E, 0, 0}, {&D, 0, 1}, {&A, 1, 1}, {&C, 0, 0}, {&A, 1, 0}, {&D, 1, 1}},
    kite[4] = {{&B, 0, 0}, {&C, 0, 1}, {&D, 1, 1}, {&E, 1, 0}};
  glBegin(filled ? GL_TRIANGLES : GL_LINE_LOOP);
  for (const auto& e : triangles) Emit(*e.corner, textured, e.s, e.t);
  glEnd();
  glBegin(filled ? GL_QUADS : GL_LINE_LOOP);
  for (const auto& e : kite) Emit(*e.corner, textured, e.s, e.t);
  glEnd();
}

void DrawSolidPyramid(float length, float width) {
  DrawPyramid(length, width, true, false);
}
void DrawTexturedPyramid(float length, float width) {
  DrawPyramid(length, width, true, true);
}
void DrawWirePyramid(float length, float width) {
  DrawPyramid(length, width, false, false);
}
