// What a plain immediate-mode program needs to draw a 3D view's own picture beside it in the
// same window: the view's camera, lights, background and ground plane taken from the view,
// its GL state pushed around each plain frame, the gizmo and the ground drawn as the view draws
// them, and the frame read back to compare the two pictures pixel by pixel.
#pragma once

#include <GL/gl.h>
#include <GL/glu.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "canvas/Canvas3D.h"
#include "shape/DrawPrimitives.h"

struct PlainCamera {
  GLdouble projection[16], modelview[16];
  GLint viewport[4];
  GroundPlaneSettings plane;
  float background[4];
  CanvasLight lights[2];
};

// Right after the view drew a frame (it leaves its projection loaded): its camera and lights.
inline PlainCamera TakePlainCamera(my3DCanvas* view) {
  PlainCamera camera;
  glGetDoublev(GL_PROJECTION_MATRIX, camera.projection);
  glGetIntegerv(GL_VIEWPORT, camera.viewport);
  view->GetCamera()->ApplyView();  // the model-view is the camera's look-at
  glGetDoublev(GL_MODELVIEW_MATRIX, camera.modelview);
  camera.plane = *view->GetPlaneColour();
  std::copy(view->GetBackgroundColour(), view->GetBackgroundColour() + 4, camera.background);
  // The lights as the view placed them, in eye coordinates.
  for (int k = 0; k < 2; ++k) {
    glGetLightfv(GL_LIGHT0 + k, GL_POSITION, camera.lights[k].position);
    glGetLightfv(GL_LIGHT0 + k, GL_DIFFUSE, camera.lights[k].diffuse);
  }
  return camera;
}

// The plain program's own GL state, over the view's: pushed before each of its frames and
// popped after, so that the view's frames in between find theirs.
inline void BeginPlainState(const PlainCamera& camera) {
  glPushAttrib(GL_ALL_ATTRIB_BITS);
  glMatrixMode(GL_PROJECTION);
  glPushMatrix();
  glLoadMatrixd(camera.projection);
  glMatrixMode(GL_MODELVIEW);
  glPushMatrix();
  glLoadIdentity();
  for (int k = 0; k < 2; ++k) {
    glLightfv(GL_LIGHT0 + k, GL_POSITION, camera.lights[k].position);
    glLightfv(GL_LIGHT0 + k, GL_DIFFUSE, camera.lights[k].diffuse);
    glEnable(GL_LIGHT0 + k);
  }
  glEnable(GL_LIGHTING);
  glEnable(GL_NORMALIZE);  // a unit sphere list is scaled to each radius
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glShadeModel(GL_SMOOTH);
  glColorMaterial(GL_FRONT_AND_BACK, GL_AMBIENT_AND_DIFFUSE);
  glEnable(GL_COLOR_MATERIAL);
}

inline void EndPlainState() {
  glMatrixMode(GL_PROJECTION);
  glPopMatrix();
  glMatrixMode(GL_MODELVIEW);
  glPopMatrix();
  glPopAttrib();
}

// The view's orientation gizmo, placed as the view places it: axes one twentieth of the
// viewport high, 1.5 of those in from the lower-left corner, at the far plane. Line smoothing
// stays on for the rest of the frame, as in the view.
inline void PlainGizmo(const PlainCamera& camera) {
  const double c = camera.viewport[3] / 20.0;
  double p0[3], p1[3];
  gluUnProject(camera.viewport[0] + 1.5 * c, camera.viewport[1] + 1.5 * c, 1, camera.modelview,
               camera.projection, camera.viewport, &p0[0], &p0[1], &p0[2]);
  gluUnProject(camera.viewport[0] + 2.5 * c, camera.viewport[1] + 1.5 * c, 1, camera.modelview,
               camera.projection, camera.viewport, &p1[0], &p1[1], &p1[2]);
  const double length = std::hypot(p1[0] - p0[0], p1[1] - p0[1], p1[2] - p0[2]);
  glDisable(GL_LIGHTING);
  glDisable(GL_DEPTH_TEST);
  glEnable(GL_LINE_SMOOTH);
  glLineWidth(1.5f);
  glPushMatrix();
  glTranslated(p0[0], p0[1], p0[2]);
  DrawAxesLines(float(length));
  glPopMatrix();
  glLineWidth(1);
  glEnable(GL_DEPTH_TEST);
  glEnable(GL_LIGHTING);
}

// The start of a frame as the view draws it: cleared, the camera, the gizmo, the ground plane
// with its grid and the origin's axes.
inline void PlainDecorations(const PlainCamera& camera) {
  glClearColor(camera.background[0], camera.background[1], camera.background[2],
               camera.background[3]);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  glMatrixMode(GL_MODELVIEW);
  glLoadMatrixd(camera.modelview);
  glNormal3f(0, 0, 1);
  PlainGizmo(camera);
  glPushMatrix();
  glTranslatef(camera.plane.position[0], camera.plane.position[1], camera.plane.position[2]);
  DrawPlaneQuad(camera.plane.size, 0, camera.background);
  glColor3fv(camera.plane.colour);
  DrawGridPlaneZ(camera.plane.size, 0, camera.plane.divisions);
  glPopMatrix();
  if (camera.plane.showAxis && camera.plane.axisSize > 0) DrawAxesArrows(camera.plane.axisSize);
}

// A display list of the unit sphere a plain program calls per marker: GLU's, of the view's
// 10 slices and 15 stacks, smooth normals.
inline GLuint PlainSphereList(GLUquadric* quadric) {
  gluQuadricNormals(quadric, GLU_SMOOTH);
  const GLuint sphere = glGenLists(1);
  glNewList(sphere, GL_COMPILE);
  gluSphere(quadric, 1, 10, 15);
  glEndList();
  return sphere;
}

// The viewport of the frame now in the back buffer, bottom row first.
inline std::vector<unsigned char> ReadFrame(const GLint viewport[4]) {
  std::vector<unsigned char> pixels(size_t(viewport[2]) * size_t(viewport[3]) * 3);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadBuffer(GL_BACK);
  glReadPixels(viewport[0], viewport[1], viewport[2], viewport[3], GL_RGB, GL_UNSIGNED_BYTE,
               pixels.data());
  return pixels;
}

// Percent of pixels whose colour differs by more than a few levels in a channel.
inline double DifferingPercent(const std::vector<unsigned char>& a,
                               const std::vector<unsigned char>& b) {
  if (a.size() != b.size() || a.empty()) return 100;
  size_t differing = 0;
  for (size_t i = 0; i < a.size(); i += 3) {
    bool differs = false;
    for (int c = 0; c < 3; ++c) differs = differs || std::abs(a[i + c] - b[i + c]) > 4;
    differing += differs;
  }
  return 100.0 * double(differing) / double(a.size() / 3);
}
