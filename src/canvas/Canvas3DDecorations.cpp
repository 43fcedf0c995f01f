// What the canvas draws around the scene objects: the orientation gizmo, the ground plane with its
// grid and the origin axes.
#include <GL/gl.h>
#include <GL/glu.h>

#include <algorithm>
#include <cmath>

#include "canvas/Canvas3D.h"
#include "shape/DrawPrimitives.h"

void DrawPlaneQuad(double size, double height, const float background[3]) {
  const float mean = (background[0] + background[1] + background[2]) / 3;
  const float k = mean < 0.5f ? -0.2f : 0.2f;
  glColor4f(std::clamp(background[0] + k, 0.0f, 1.0f), std::clamp(background[1] + k, 0.0f, 1.0f),
            std::clamp(background[2] + k, 0.0f, 1.0f), 0.5f);
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  glDepthMask(GL_FALSE);
  glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
  const double h = size / 2;
  glBegin(GL_POLYGON);
  glVertex3d(-h, -h, height);
  glVertex3d(h, -h, height);
  glVertex3d(h, h, height);
  glVertex3d(-h, h, height);
  glEnd();
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
}

void my3DCanvas::DrawDecorations() {
  if (showOrientationAxes) DrawOrientationAxes();
  if (plane.visible) DrawGroundPlane(plane.position);
  if (plane.showAxis && plane.axisSize > 0) {
    glPushMatrix();
    DrawAxesArrows(plane.axisSize);
    glPopMatrix();
  }
}

void my3DCanvas::DrawGroundPlane(const float position[3]) {
  glColor3fv(plane.colour);
  glPushMatrix();
  glTranslatef(position[0], position[1], position[2]);
  switch (plane.type) {
    case 0:
      DrawPlaneQuad(plane.size, 0, backgroundColour);
      glColor3fv(plane.colour);
      DrawGridPlaneZ(plane.size, 0, plane.divisions);
      break;
    case 1:
      DrawGridPlaneX(plane.size, 0, plane.divisions);
      break;
    case 2:
      DrawGridPlaneY(plane.size, 0, plane.divisions);
      break;
    default:
      break;
  }
  glPopMatrix();
}

// A gizmo of constant screen size: a unit of a twentieth of the viewport height, the axes one
// unit long from a point 1.5 units in from the lower-left corner, unprojected at the cleared
// depth (the gizmo is drawn first, so that is the depth found there: it sits at the far
// plane). The depth is not read back: a read would make the renderer finish the clear before
// the rest of the frame and then draw that frame as a second pass over the stored pixels.
void my3DCanvas::DrawOrientationAxes() {
  SetLighting(false);
  GLint viewport[4];
  GLdouble modelview[16], projection[16];
  glGetIntegerv(GL_VIEWPORT, viewport);
  glGetDoublev(GL_MODELVIEW_MATRIX, modelview);
  glGetDoublev(GL_PROJECTION_MATRIX, projection);
  const double c = std::fabs(static_cast<double>(viewport[3] - viewport[1])) / 20;
  const double px = viewport[0] + 1.5 * c;
  const double py = 1.5 * c;
  GLfloat depth = 1;
  glGetFloatv(GL_DEPTH_CLEAR_VALUE, &depth);
  double p0[3], p1[3];
  gluUnProject(px, py, depth, modelview, projection, viewport, &p0[0], &p0[1], &p0[2]);
  gluUnProject(px + c, py, depth, modelview, projection, viewport, &p1[0], &p1[1], &p1[2]);
  const double length =
      std::sqrt((p1[0] - p0[0]) * (p1[0] - p0[0]) + (p1[1] - p0[1]) * (p1[1] - p0[1]) +
                (p1[2] - p0[2]) * (p1[2] - p0[2]));
  glPushMatrix();
  glDisable(GL_DEPTH_TEST);
  glEnable(GL_LINE_SMOOTH);
  glLineWidth(1.5f);
  glTranslated(p0[0], p0[1], p0[2]);
  DrawAxesLines(static_cast<float>(length));
  glLineWidth(1);
  glEnable(GL_DEPTH_TEST);
  glPopMatrix();
  SetLighting(true);
}
