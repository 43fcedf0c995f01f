// Boxes and cubes: eight corners, six faces in a fixed order, one normal per face.
#include <utility>

#include "shape/DrawPrimitives.h"

namespace {

// Which of the minimum (0) or maximum (1) each corner takes per axis.
const int kCorner[8][3] = {{0, 0, 0}, {0, 0, 1}, {0, 1, 1}, {0, 1, 0},
                           {1, 0, 0}, {1, 0, 1}, {1, 1, 1}, {1, 1, 0}};
// Entry f is the outward normal of kFace[f]. Face 0 uses corners 0 to 3, all at minimum x, hence
// -X. Corners run counter-clockwise seen from outside, so reordering them would turn the face
// round.
const float kNormal[6][3] = {{-1, 0, 0}, {0, 1, 0}, {1, 0, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
const int kFace[6][4] = {{0, 1, 2, 3}, {3, 2, 6, 7}, {7, 6, 5, 4},
                         {4, 5, 1, 0}, {5, 6, 2, 1}, {7, 4, 0, 3}};

// Both primitives take the same four vertices per face; each face has its own glBegin because a
// line loop must close before the next starts.
void Box(double x, double y, double z, GLenum primitive, bool textured, float repeat) {
  double lo[3] = {-x / 2, -y / 2, -z / 2};
  double hi[3] = {x / 2, y / 2, z / 2};
  for (int a = 0; a < 3; ++a) {
    // An edge of -2 gives lo 1 and hi -1; swapping them keeps the normals and the corner order
    // facing outward.
    if (lo[a] > hi[a]) std::swap(lo[a], hi[a]);
  }
  const float tex[4][2] = {{0, 0}, {repeat, 0}, {repeat, repeat}, {0, repeat}};
  for (int f = 0; f < 6; ++f) {
    glBegin(primitive);
    for (int k = 0; k < 4; ++k) {
      const int* c = kCorner[kFace[f][k]];
      glNormal3fv(kNormal[f]);
      if (textured) glTexCoord2fv(tex[k]);
      glVertex3d(c[0] ? hi[0] : lo[0], c[1] ? hi[1] : lo[1], c[2] ? hi[2] : lo[2]);
    }
    glEnd();
  }
}

}  // namespace

void DrawSolidBox(double x, double y, double z) {
  Box(x, y, z, GL_QUADS, false, 0);
}
void DrawWireBox(double x, double y, double z) {
  Box(x, y, z, GL_LINE_LOOP, false, 0);
}
void DrawTexturedBox(double x, double y, double z, float repeat) {
  Box(x, y, z, GL_QUADS, true, repeat);
}
void DrawSolidCube(double size) {
  DrawSolidBox(size, size, size);
}
void DrawWireCube(double size) {
  DrawWireBox(size, size, size);
}
void DrawTexturedCube(double size, float repeat) {
  DrawTexturedBox(size, size, size, repeat);
}
