// The coarse mesh small marker spheres are drawn from (SphereBatch): unit normals of its
// vertices (a vertex of a sphere of radius r is r times its normal from the centre) and its
// triangles as indices into them, turning clockwise seen from outside. Every vertex is a
// vertex of the full sphere (10 slices, 15 stacks), so the colours lit at its vertices are the
// full sphere's.
#pragma once

#include <GL/gl.h>

#include <array>
#include <vector>

struct CoarseSphere {
  std::vector<std::array<float, 3>> normals;
  std::vector<GLuint> triangles;
};

const CoarseSphere& Coarse();
