// GLU quadric shapes: cylinders, cones, spheres and ellipsoids. Each call makes and deletes its
// own quadric; solid spheres and ellipsoids are sent from GLU's vertices (GluSphereVertices.h),
// and solid spheres come from display lists while a set is in use (SphereLists.h).
#include <GL/glu.h>

#include "shape/DrawPrimitives.h"
#include "shape/GluSphereVertices.h"
#include "shape/SphereLists.h"

namespace {

// Passes the solid, textured and wire variants as two flags, filled and textured, to one general
// function per shape. Cylinders, cones and the textured or wire spheres draw with a quadric styled
// from those flags. A plain solid sphere makes no quadric here: it goes to the sphere lists in
// use, or else to SendGluSphere. Spheres and ellipsoids replace zero slices or stacks with the
// defaults below; cylinders do not.
constexpr int kDefaultSlices = 15;
constexpr int kDefaultStacks = 10;
constexpr int kDiskLoops = 10;

// A quadric in the drawing style of the variant; null when GLU cannot make one.
GLUquadric* NewQuadric(bool filled, bool textured) {
  GLUquadric* q = gluNewQuadric();
  if (!q) return nullptr;
  // Texturing implies filled faces, so filled matters only when textured is false.
  gluQuadricDrawStyle(q, filled || textured ? GLU_FILL : GLU_LINE);
  gluQuadricNormals(q, GLU_SMOOTH);
  if (textured) gluQuadricTexture(q, GL_TRUE);
  return q;
}

// A cylinder whose top radius is 0. It moves nothing, so it needs no matrix push.
void Cone(double radius, double height, bool filled, bool textured) {
  GLUquadric* q = NewQuadric(filled, textured);
  if (!q) return;
  gluCylinder(q, radius, 0, height, 15, 10);
  gluDeleteQuadric(q);
}

// Truncates before testing for 0: 0.9 becomes 0 and takes the fallback, 12.7 becomes 12, and a
// negative value passes through.
int OrDefault(float value, int fallback) {
  const int n = static_cast<int>(value);
  return n == 0 ? fallback : n;
}

}  // namespace

void DrawCylinder(float height, float baseRadius, float topRadius, float slices, float stacks,
                  bool filled, bool textured, bool simple) {
  GLUquadric* q = NewQuadric(filled, textured);
  if (!q) return;
  // The simple form ignores the caller's slices and stacks and leaves both ends open.
  const int sl = simple ? 7 : static_cast<int>(slices);
  const int st = simple ? 3 : static_cast<int>(stacks);
  glPushMatrix();
  gluCylinder(q, baseRadius, topRadius, height, sl, st);
  if (!simple) {
    // The base disk must come before the move to the top, the top disk after it; the push and pop
    // keep that move out of the caller's frame. An end of radius 0 is a point and gets no disk.
    if (baseRadius != 0) gluDisk(q, 0, baseRadius, sl, kDiskLoops);
    glTranslatef(0, 0, height);
    if (topRadius != 0) gluDisk(q, 0, topRadius, sl, kDiskLoops);
  }
  glPopMatrix();
  gluDeleteQuadric(q);
}

void DrawSolidCylinder(float height, float baseRadius, float topRadius, float slices, float stacks,
                       bool simple) {
  DrawCylinder(height, baseRadius, topRadius, slices, stacks, true, false, simple);
}
void DrawTexturedCylinder(float height, float baseRadius, float topRadius, float slices,
                          float stacks, bool simple) {
  DrawCylinder(height, baseRadius, topRadius, slices, stacks, true, true, simple);
}
void DrawWireCylinder(float height, float baseRadius, float topRadius, float slices, float stacks,
                      bool simple) {
  DrawCylinder(height, baseRadius, topRadius, slices, stacks, false, false, simple);
}

void DrawSolidCone(double radius, double height) {
  Cone(radius, height, true, false);
}
void DrawTexturedCone(double radius, double height) {
  Cone(radius, height, true, true);
}
void DrawWireCone(double radius, double height) {
  Cone(radius, height, false, false);
}

void DrawSphere(float radius, float slices, float stacks, bool filled, bool textured) {
  // Lists serve only the filled, untextured variant. Other spheres fall through to the quadric
  // below even while a set is in use.
  if (SphereLists* lists = SphereListsInUse::Current(); lists && filled && !textured) {
    lists->Draw(radius, OrDefault(slices, kDefaultSlices), OrDefault(stacks, kDefaultStacks));
    return;
  }
  if (filled && !textured) {
    SendGluSphere(radius, OrDefault(slices, kDefaultSlices), OrDefault(stacks, kDefaultStacks));
    return;
  }
  GLUquadric* q = NewQuadric(filled, textured);
  if (!q) return;
  glPushMatrix();
  gluSphere(q, radius, OrDefault(slices, kDefaultSlices), OrDefault(stacks, kDefaultStacks));
  glPopMatrix();
  gluDeleteQuadric(q);
}

void DrawSolidSphere(float radius, float slices, float stacks) {
  DrawSphere(radius, slices, stacks, true, false);
}
void DrawTexturedSphere(float radius, float slices, float stacks) {
  DrawSphere(radius, slices, stacks, true, true);
}
void DrawWireSphere(float radius, float slices, float stacks) {
  DrawSphere(radius, slices, stacks, false, false);
}

void DrawEllipsoid(float zScale, float xScale, float yScale, float slices, float stacks,
                   bool filled, bool textured) {
  GLUquadric* q = NewQuadric(filled, textured);
  if (!q) return;
  glPushMatrix();
  // Scaling the frame also changes the length of the normals, which would falsify the lighting, so
  // GL must make them unit length again.
  glEnable(GL_NORMALIZE);
  // The parameters come z first but glScalef takes x, y, z. They scale a unit sphere, so they are
  // the semi-axes: zScale 3 reaches from z = -3 to 3.
  glScalef(xScale, yScale, zScale);
  if (filled && !textured)
    SendGluSphere(1, OrDefault(slices, kDefaultSlices), OrDefault(stacks, kDefaultStacks));
  else
    gluSphere(q, 1.0, OrDefault(slices, kDefaultSlices), OrDefault(stacks, kDefaultStacks));
  glDisable(GL_NORMALIZE);
  glPopMatrix();
  gluDeleteQuadric(q);
}

void DrawSolidEllipsoid(float zScale, float xScale, float yScale, float slices, float stacks) {
  DrawEllipsoid(zScale, xScale, yScale, slices, stacks, true, false);
}
void DrawTexturedEllipsoid(float zScale, float xScale, float yScale, float slices, float stacks) {
  DrawEllipsoid(zScale, xScale, yScale, slices, stacks, true, true);
}
void DrawWireEllipsoid(float zScale, float xScale, float yScale, float slices, float stacks) {
  DrawEllipsoid(zScale, xScale, yScale, slices, stacks, false, false);
}
