// Simple shapes in immediate-mode OpenGL and GLU, shared by the scene objects, the 3D view and
// the body model's drawing.
//
// Every function draws in the current modelview frame, around or from the origin, and leaves the
// modelview matrix and its stack depth as it found them. Lasting state: the ground grids leave
// the line width at 2; the axes and the manipulator leave the last colour they set; the
// ellipsoid leaves GL_NORMALIZE disabled, the teapot and grid patch their evaluator maps
// disabled. Quadrics are made and deleted within each call; slices and stacks given as float are
// truncated to integers.
#pragma once

#include <GL/gl.h>

// Multiplies the shaft radius and head length of the arrow being drawn; DrawArrow sets it for
// one call and puts back 1.0.
extern float ArrowScale;

// Axes X, Y, Z as lines with flat heads and stroked letters, red, green, blue.
void DrawAxesLines(float length);
void DrawAxisLetters(float length);
// Three solid arrows along +X, +Y, +Z, then the letters.
void DrawAxesArrows(float length);

// A bone-shaped pyramid: a kite in the plane x = 0 from z = -length/2 to length/2, its tip at
// distance width along +X.
void DrawPyramid(float length, float width, bool filled, bool textured);
void DrawSolidPyramid(float length, float width);
void DrawTexturedPyramid(float length, float width);
void DrawWirePyramid(float length, float width);

// Boxes and cubes centred on the origin; a negative edge draws the same box as its magnitude.
void DrawSolidBox(double x, double y, double z);
void DrawWireBox(double x, double y, double z);
void DrawTexturedBox(double x, double y, double z, float repeat);
void DrawSolidCube(double size);
void DrawWireCube(double size);
void DrawTexturedCube(double size, float repeat);

// GLU cylinder along +Z from 0 to height, with end disks unless simple (simple: 7 x 3).
void DrawCylinder(float height, float baseRadius, float topRadius, float slices, float stacks,
                  bool filled, bool textured, bool simple);
void DrawSolidCylinder(float height, float baseRadius, float topRadius, float slices, float stacks,
                       bool simple);
void DrawTexturedCylinder(float height, float baseRadius, float topRadius, float slices,
                          float stacks, bool simple);
void DrawWireCylinder(float height, float baseRadius, float topRadius, float slices, float stacks,
                      bool simple);

// Cone along +Z, base at z = 0, apex at height; 15 slices, 10 stacks, no base disk.
void DrawSolidCone(double radius, double height);
void DrawTexturedCone(double radius, double height);
void DrawWireCone(double radius, double height);

// Spheres and ellipsoids; slices 0 draws 15, stacks 0 draws 10.
void DrawSphere(float radius, float slices, float stacks, bool filled, bool textured);
void DrawSolidSphere(float radius, float slices, float stacks);
void DrawTexturedSphere(float radius, float slices, float stacks);
void DrawWireSphere(float radius, float slices, float stacks);
void DrawEllipsoid(float zScale, float xScale, float yScale, float slices, float stacks,
                   bool filled, bool textured);
void DrawSolidEllipsoid(float zScale, float xScale, float yScale, float slices, float stacks);
void DrawTexturedEllipsoid(float zScale, float xScale, float yScale, float slices, float stacks);
void DrawWireEllipsoid(float zScale, float xScale, float yScale, float slices, float stacks);

// Torus around the Z axis, one primitive per quad.
void DrawTorus(double tubeRadius, double ringRadius, int sides, int rings, GLenum primitive,
               bool textured);
void DrawSolidTorus(double tubeRadius, double ringRadius);     // 8 sides, 30 rings, quads
void DrawTexturedTorus(double tubeRadius, double ringRadius);  // 8 sides, 15 rings, quads
void DrawWireTorus(double tubeRadius, double ringRadius);      // 5 sides, 10 rings, line loops

// The teapot by evaluators, lid along +Z, spout along +X.
void DrawSolidTeapot(double size);
void DrawWireTeapot(double size);

// Lines of the bilinear patch over corners P00, P10, P01, P11, divisions x divisions.
void DrawGridPatch(double x00, double y00, double z00, double x10, double y10, double z10,
                   double x01, double y01, double z01, double x11, double y11, double z11,
                   int divisions);
// A square ground grid of edge size perpendicular to the named axis at coordinate position, with
// its border and centre lines at line width 2.
void DrawGridPlaneX(double size, double position, int divisions);
void DrawGridPlaneY(double size, double position, int divisions);
void DrawGridPlaneZ(double size, double position, int divisions);

// Move arrows (pick names 2, 3, 4) and, with rotationRings, rotation rings (5, 6, 7); names are
// pushed only in GL_SELECT mode with pickNames. Handle highlighted (0 to 5, or -1) is yellow.
void DrawManipulator(float size, GLenum mode, int highlighted, bool rotationRings, bool pickNames);

// Arrow from the origin to (dx, dy, dz); nothing when shorter than 1e-5.
void DrawArrow(float dx, float dy, float dz, bool filled, bool head, float scale);
// Arrow along +Z of the given length, scaled by ArrowScale.
void DrawArrowShaft(float length, bool filled, bool head);
// How DrawArrow turns +Z onto (dx, dy, dz): degrees about Z, then about X (applied in that
// order to the current matrix), and the arrow's length. False when shorter than 1e-5.
struct ArrowAngles {
  double aboutZ = 0;
  double aboutX = 0;
  double length = 0;
};
bool ArrowTurn(float dx, float dy, float dz, ArrowAngles* out);
// The radius of the shaft of an arrow of that length, scaled by ArrowScale.
float ArrowShaftRadius(float length);
