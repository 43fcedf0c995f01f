// The vertices of gluSphere with smooth normals, filled, outside, untextured, computed as GLU
// computes them (the same float roundings), in the order it sends them: the fan around the
// top pole, the fan around the bottom pole, then one quad strip per stack in between. Each
// vertex is appended to out as its normal, then its position.
#pragma once

#include <GL/gl.h>

#include <vector>

// GLU keeps its sines in tables of this many entries and draws no finer sphere.
constexpr int kGluCacheSize = 240;

struct GluSphereVertices {
  std::vector<GLfloat>* out;
  GLfloat normal[3] = {0, 0, 1};  // after Build: the normal GLU sends last

  void Build(double radius, int slices, int stacks);

 private:
  void Normal(GLfloat x, GLfloat y, GLfloat z) {
    normal[0] = x;
    normal[1] = y;
    normal[2] = z;
  }
  void Vertex(GLfloat x, GLfloat y, GLfloat z) {
    out->insert(out->end(), {normal[0], normal[1], normal[2], x, y, z});
  }
};

// The triangles the renderer cuts the sphere's fans and quad strips into, with the same first
// and last vertices: sent holds the index of each vertex in the order Build appends them.
void AppendGluSphereTriangles(const GLuint* sent, int slices, int stacks, std::vector<GLuint>* out);

// Sends the sphere (radius at least 0, 3 to kGluCacheSize - 1 slices, 2 to kGluCacheSize - 1
// stacks) as gluSphere sends it, filled with smooth normals, fans and strips in immediate mode;
// other sizes go to gluSphere itself. With more stacks than slices gluSphere takes the bottom
// pole's normal from a sine it never set, so that the pole is lit by whatever its stack held
// (at times a NaN); here the pole's normal points straight down.
void SendGluSphere(float radius, int slices, int stacks);
