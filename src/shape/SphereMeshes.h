// The meshes marker spheres are drawn from in a batch (SphereBatch): unit normals of their
// vertices (a vertex of a sphere of radius r is r times its normal from the centre) and their
// triangles as indices into them, turning clockwise seen from outside.
#pragma once

#include <GL/gl.h>

#include <array>
#include <vector>

struct SphereMesh {
  std::vector<std::array<float, 3>> normals;
  std::vector<GLuint> triangles;
};

// The coarse mesh of small spheres. Every vertex is a vertex of the full sphere (10 slices, 15
// stacks), so the colours lit at its vertices are the full sphere's.
const SphereMesh& Coarse();

// The full sphere itself: GLU's sphere of 10 slices and 15 stacks, each distinct vertex once
// with GLU's normal, cut into the triangles the renderer cuts GLU's fans and strips into, each
// turned round with its last vertex kept (the one flat shading takes its colour from).
const SphereMesh& Full();
constexpr int kFullSlices = 10;
constexpr int kFullStacks = 15;
