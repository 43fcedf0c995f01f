// The part of space a picking pass can hit: what the current projection (the pick matrix
// around the pointer included) and model-view see. A sphere wholly outside it leaves no hit
// record, so the pass may leave it out and record exactly what it would have recorded; a hover
// pick over a few hundred markers then sends only the spheres near the pointer through the
// renderer's slow selection path.
#pragma once

class PickVolume {
 public:
  // Reads the current projection and model-view matrices: later spheres are given in the
  // model-view space current now.
  void Capture();
  // False only when a sphere of that radius centred at centre lies wholly outside the volume
  // (a sphere drawn from vertices on its surface then has no primitive inside it either).
  bool MayHit(const double centre[3], double radius) const;

 private:
  // The six clip planes in model-view space, inside where a x + b y + c z + d >= 0, scaled
  // to unit normals; a plane without a normal tests nothing.
  double planes_[6][4] = {};
};
