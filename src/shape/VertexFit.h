// Fitting a cloud of xyz vertices to a target size: the box they fill, the scale that makes its
// largest extent the target, and centring on the box. Meshes and isosurfaces share it; they
// differ only in what a cloud without extent (one point) does.
#pragma once

struct VertexFit {
  float low[3];
  float extent[3];
  // targetSize over the largest extent; infinity when no extent is above 0.
  float scale;
};

// n > 0 vertices, three floats each.
VertexFit FitOf(const float* xyz, int n, float targetSize);
// Moves the box's centre to the origin and multiplies by scale.
void ApplyFit(float* xyz, int n, const VertexFit& fit, float scale);
