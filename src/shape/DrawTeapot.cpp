// The teapot by two-dimensional evaluators over its Bezier patches, mirrored into the whole
// surface: every patch once in y, the quarter patches (the first six) also in x.
#include "shape/DrawPrimitives.h"
#include "shape/TeapotData.h"

namespace {

const GLfloat kTextureNet[2][2][2] = {{{0, 0}, {1, 0}}, {{0, 1}, {1, 1}}};

void Evaluate(const GLfloat net[4][4][3], int grid, GLenum mode) {
  // Both maps run u along the last point index (strides of 2 and 3 floats) and v along the row
  // (strides of 4 and 12), so texture and surface share one parametrisation.
  glMap2f(GL_MAP2_TEXTURE_COORD_2, 0, 1, 2, 2, 0, 1, 4, 2, &kTextureNet[0][0][0]);
  glMap2f(GL_MAP2_VERTEX_3, 0, 1, 3, 4, 0, 1, 12, 4, &net[0][0][0]);
  glEnable(GL_MAP2_VERTEX_3);
  glEnable(GL_MAP2_TEXTURE_COORD_2);
  glMapGrid2f(grid, 0, 1, grid, 0, 1);
  glEvalMesh2(mode, 0, grid, 0, grid);
}

void Teapot(double size, int grid, GLenum mode) {
  glPushMatrix();
  glScaled(size / 2, size / 2, size / 2);
  // The later call acts on the points first: they are lowered by 1.5 in patch units, then scaled
  // by half the size.
  glTranslated(0, 0, -1.5);
  for (int patch = 0; patch < kTeapotPatchCount; ++patch) {
    GLfloat p[4][4][3], q[4][4][3], r[4][4][3], s[4][4][3];
    for (int j = 0; j < 4; ++j) {
      for (int k = 0; k < 4; ++k) {
        const float* a = kTeapotPoints[kTeapotPatches[patch][j * 4 + k]];
        // One mirroring reverses the winding, so q and r read each row backwards (k = 0 takes
        // point 3) to restore it. s is mirrored in both x and y, which is a half turn, and keeps
        // the row order.
        const float* b = kTeapotPoints[kTeapotPatches[patch][j * 4 + 3 - k]];
        for (int c = 0; c < 3; ++c) {
          p[j][k][c] = a[c];
          q[j][k][c] = b[c];
          r[j][k][c] = b[c];
          s[j][k][c] = a[c];
        }
        q[j][k][1] = -q[j][k][1];
        r[j][k][0] = -r[j][k][0];
        s[j][k][0] = -s[j][k][0];
        s[j][k][1] = -s[j][k][1];
      }
    }
    Evaluate(p, grid, mode);
    Evaluate(q, grid, mode);
    if (patch < 6) {
      Evaluate(r, grid, mode);
      Evaluate(s, grid, mode);
    }
  }
  glDisable(GL_MAP2_VERTEX_3);
  glDisable(GL_MAP2_TEXTURE_COORD_2);
  glPopMatrix();
}

}  // namespace

void DrawSolidTeapot(double size) {
  Teapot(size, 14, GL_FILL);
}
void DrawWireTeapot(double size) {
  Teapot(size, 10, GL_LINE);
}
