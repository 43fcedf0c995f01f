// Which of many opaque spheres leave no pixel at all, hidden behind nearer ones of the same set.
// Tens of thousands of markers a few pixels wide cover one another many times over: a trial
// seen whole shows only the outer layer of its cloud, yet every sphere behind it costs the
// renderer its triangles. Left out, a hidden sphere changes no pixel and no depth.
//
// The decision is certain, never a guess. A closed convex mesh around a centre contains the
// ball of its inscribed radius, and every point of it lies within the sphere's radius: a ray
// that passes within the inscribed radius of the centre meets one of its front faces, at a
// depth no farther than the centre's plus the radius. So each sphere certainly fills the pixel
// centres inside the image of its inscribed ball (shrunk by a margin over the renderer's
// rounding) with a depth no farther than its far side; a sphere all of whose possible pixels
// (the image of its whole ball, grown by the margin) are so filled, each by a sphere whose
// far side lies nearer than its own near side, is hidden. Two spheres cannot hide each other,
// and a chain of hidden spheres ends at a drawn one, so the spheres left out are hidden by
// spheres drawn. It holds while the depth test keeps the nearer fragment (GL_LESS, GL_LEQUAL)
// with depth writes on, faces are filled and only pixel centres make fragments, nothing blends,
// and no scissor, stencil, alpha test, clip plane, depth clamp or polygon offset takes part.
#pragma once

#include <cstddef>
#include <vector>

class HiddenSpheres {
 public:
  struct Sphere {
    double centre[3];  // in the model-view space current at Begin
    double radius;
    double inscribed;  // the inscribed radius of the mesh drawn, as a fraction of radius
  };

  // Reads the matrices, the viewport and the state; false when the state leaves no sphere
  // certainly hidden (then Find marks none).
  bool Begin();
  // Sets hidden[i] for the spheres certainly hidden by others of the set; spheres whose
  // drawn[i] is false are neither drawn nor count as hiding others. hidden has their size.
  // The work is shared by up to threads threads; the answer does not depend on them.
  void Find(const std::vector<Sphere>& spheres, const std::vector<bool>& drawn,
            std::vector<bool>* hidden, int threads = 1);
  // After Find: the window depth of the near side of sphere i, or -infinity when it was not
  // placed; and whether the pixel centre (column + 0.5, row + 0.5) of the window is certainly
  // filled by a sphere of the set nearer than that depth, so that nothing of another sphere
  // there shows. The same chain of nearer spheres as for a whole sphere ends at one drawn.
  double NearDepth(std::size_t i) const;
  bool Hides(int column, int row, double depth) const;
  // Gives back the room of the depth image.
  void Free();

 private:
  // Where a sphere lands: its centre in window coordinates, the pixel radius of the images of
  // its inscribed and whole balls, the window depths of its near and far sides; false when it
  // does not lie wholly in front of the eye within the depth range, or too far aside.
  struct Image {
    double x, y, inner, outer, nearDepth, farDepth;
  };
  bool Place(const Sphere& sphere, Image* image) const;
  double WindowDepth(double distance) const;

  double modelView_[16] = {};
  double projection_[16] = {};
  double viewport_[4] = {};
  double depthRange_[2] = {0, 1};
  double scaleMin_ = 0, scaleMax_ = 0;  // the model-view's least and largest stretch
  bool perspective_ = false;
  bool usable_ = false;
  double depthMargin_ = 0;      // window depth
  std::vector<float> nearest_;  // per pixel: the farthest depth certainly reached
  std::vector<Image> images_;
  std::vector<char> placed_;  // not bits: threads set them side by side
  std::vector<char> hidden_;
  // The bands of rows the depth image is filled by, one a thread at a time, and the spheres
  // over each.
  std::vector<std::size_t> bandOfRow_;
  std::vector<std::vector<std::size_t>> bands_;
};
