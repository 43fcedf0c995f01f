// Ground grids: a bilinear patch of thin lines, then the border and centre lines drawn wider.
#include "shape/DrawPrimitives.h"

namespace {

void Line(const double a[3], const double b[3]) {
  glBegin(GL_LINES);
  glVertex3dv(a);
  glVertex3dv(b);
  glEnd();
}

// The grid over the square with corners c00, c10, c01, c11 (u along c00 -> c10).
void GridPlane(const double c00[3], const double c10[3], const double c01[3], const double c11[3],
               int divisions) {
  glLineWidth(1);
  DrawGridPatch(c00[0], c00[1], c00[2], c10[0], c10[1], c10[2], c01[0], c01[1], c01[2], c11[0],
                c11[1], c11[2], divisions);
  glLineWidth(2);
  Line(c00, c10);
  Line(c10, c11);
  Line(c11, c01);
  Line(c01, c00);
  double mid[4][3];
  for (int a = 0; a < 3; ++a) {
    mid[0][a] = (c00[a] + c10[a]) / 2;  // middle of the u edges
    mid[1][a] = (c01[a] + c11[a]) / 2;
    mid[2][a] = (c00[a] + c01[a]) / 2;  // middle of the v edges
    mid[3][a] = (c10[a] + c11[a]) / 2;
  }
  Line(mid[0], mid[1]);
  Line(mid[2], mid[3]);
}

}  // namespace

void DrawGridPatch(double x00, double y00, double z00, double x10, double y10, double z10,
                   double x01, double y01, double z01, double x11, double y11, double z11,
                   int divisions) {
  // Control net: u runs P00 -> P10 (stride 3), v runs P00 -> P01 (stride 6).
  const GLfloat net[12] = {
      static_cast<GLfloat>(x00), static_cast<GLfloat>(y00), static_cast<GLfloat>(z00),
      static_cast<GLfloat>(x10), static_cast<GLfloat>(y10), static_cast<GLfloat>(z10),
      static_cast<GLfloat>(x01), static_cast<GLfloat>(y01), static_cast<GLfloat>(z01),
      static_cast<GLfloat>(x11), static_cast<GLfloat>(y11), static_cast<GLfloat>(z11)};
  glEnable(GL_MAP2_VERTEX_3);
  glMap2f(GL_MAP2_VERTEX_3, 0, 1, 3, 2, 0, 1, 6, 2, net);
  glMapGrid2f(divisions, 0, 1, divisions, 0, 1);
  glEvalMesh2(GL_LINE, 0, divisions, 0, divisions);
  glDisable(GL_MAP2_VERTEX_3);
}

void DrawGridPlaneX(double size, double position, int divisions) {
  const double lo = -size / 2, hi = size / 2, p = position;
  const double c00[3] = {p, lo, lo}, c10[3] = {p, lo, hi}, c01[3] = {p, hi, lo},
               c11[3] = {p, hi, hi};
  GridPlane(c00, c10, c01, c11, divisions);
}

void DrawGridPlaneY(double size, double position, int divisions) {
  const double lo = -size / 2, hi = size / 2, p = position;
  const double c00[3] = {lo, p, lo}, c10[3] = {lo, p, hi}, c01[3] = {hi, p, lo},
               c11[3] = {hi, p, hi};
  GridPlane(c00, c10, c01, c11, divisions);
}

void DrawGridPlaneZ(double size, double position, int divisions) {
  const double lo = -size / 2, hi = size / 2, p = position;
  const double c00[3] = {lo, lo, p}, c10[3] = {hi, lo, p}, c01[3] = {lo, hi, p},
               c11[3] = {hi, hi, p};
  GridPlane(c00, c10, c01, c11, divisions);
}
