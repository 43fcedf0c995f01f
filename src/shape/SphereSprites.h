// Spheres a few pixels wide drawn as one screen-facing square each, a small shader program
// finding in every pixel where the ray through it meets the sphere: pixels outside the disc
// are dropped, the others lit as the fixed-function lights and material would light the
// surface there and given the sphere's own depth, so that spheres, links and plates still cut
// one another where they meet.
//
// A trial of tens of thousands of markers seen whole draws each of them a few pixels wide: the
// software renderer then spends most of a paint setting up the sphere meshes' triangles on one
// thread, two of them a square being a fraction of that. The picture differs from the meshes'
// only at the rims (the mesh's outline is a polygon) and in the shading inside (lit in each
// pixel rather than at the mesh's vertices).
//
// Usable only where the shaded square stands for the mesh exactly: faces filled, smoothly
// shaded, lit with the colour as ambient and diffuse material, under a depth test, without
// blending, fog, polygon offset, clip planes or multisampling, outside a display list, in a
// model-view that keeps shapes (turns, moves and scales alike). Elsewhere, and where the GL
// offers no shading language 1.20 or the program does not build, the meshes are drawn.
#pragma once

#include <GL/gl.h>

#include <cstddef>
#include <vector>

#include "OpenGL/ContextPrograms.h"

class SphereSprites {
 public:
  SphereSprites();
  SphereSprites(const SphereSprites&) = delete;
  SphereSprites& operator=(const SphereSprites&) = delete;

  // True when spheres can be drawn so under the current state, building the program in the
  // current context on the first call there; then scale is the model-view's stretch of a
  // length.
  bool Usable(double* scale);
  // Adds a sphere (centre in the current model-view space) drawn in the colour given.
  void Add(const double centre[3], float radius, const float colour[3]);
  // Draws the spheres added and forgets them; the current colour, the client arrays and the
  // program in use are left as they were.
  void Draw(double scale);
  bool Empty() const { return positions_.empty(); }
  void Clear();

 private:
  // A program for each of the lights' settings seen (what their terms need, and the local
  // viewer), a few at most.
  static constexpr std::size_t kMostPrograms = 8;
  ContextPrograms programs_;
  const ContextPrograms::Program* current_ = nullptr;  // the one Usable found
  // Four corners a sphere: its centre, its corner (-1 or 1 twice) and radius, its colour.
  std::vector<float> positions_, corners_, colours_;
};
