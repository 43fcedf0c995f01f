// Which of many opaque spheres leave no pixel at all, hidden behind nearer ones of the same set.
// Tens of thousands of markers a few pixels wide cover one another many times over: a trial
// seen whole shows only the outer layer of its cloud, yet every sphere behind it costs the
// renderer its triangles. Left out, a hidden sphere changes no pixel and no depth.
//
// The decision is certain, never a guess. A closed convex mesh around a centre contains the
// ball of its inscribed radius, and every point of it lies within the sphere's radius: a ray
// that passes within the inscribed radius of the centre meets one of its front faces no
// farther than where it enters that ball, and a ray passing within h of the centre enters it
// at most the centre's distance plus h less the half chord at h (tilted by the ray's angle
// to the axis of view). So each sphere certainly fills the pixel centres inside the image of
// its inscribed ball (shrunk by a margin over the renderer's rounding), in rings around its
// centre each with a depth it reaches no farther than; a sphere drawn as the true sphere (a
// shaded square) holds its whole ball. A sphere all of whose possible pixels (the image of its
// whole ball, grown by the margin) are so filled, each nearer than its own near side, is
// hidden. Only spheres whose near side is nearer than its own can hide it: they are looked at
// first, from the nearest on, and a sphere found hidden is left out of the depth image, where
// it would lower nothing. So a chain of hidden spheres ends at a drawn one, and the spheres
// left out are hidden by spheres drawn. It holds while the depth test keeps the nearer fragment (GL_LESS, GL_LEQUAL)
// with depth writes on, faces are filled and only pixel centres make fragments, nothing blends,
// and no scissor, stencil, alpha test, clip plane, depth clamp or polygon offset takes part.
// Faces culled take from each mesh (its faces front and back as GLU's sphere's are) either
// the far half's faces, leaving the near half as above, or the near half's: the sphere then
// shows its far half from within, the ray through a pixel centre leaving it through a face
// that faces away by the same margin, so it fills the same rings, each no nearer than its far
// side. A square may be culled whole: it is counted on to fill nothing then. Every face
// culled leaves nothing certain.
#pragma once

#include <cstddef>
#include <utility>
#include <vector>

class HiddenSpheres {
 public:
  struct Sphere {
    double centre[3];  // in the model-view space current at Begin
    double radius;
    double inscribed;  // the inscribed radius of the mesh drawn, as a fraction of radius
    // Drawn as the true sphere (a shaded square whose every pixel centre inside the outline
    // takes the depth where its ray meets the sphere) rather than a mesh: inscribed is 1 then.
    bool exact = false;
  };

  // Reads the matrices, the viewport and the state; false when the state leaves no sphere
  // certainly hidden (then Find marks none).
  bool Begin();
  // Sets hidden[i] for the spheres certainly hidden by others of the set; spheres whose
  // drawn[i] is false are neither drawn nor count as hiding others. hidden has their size.
  // Placing the spheres is shared by up to threads threads; the answer does not depend on
  // them.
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
  // Rings of the certainly filled disc, each with the farthest depth its pixel centres may
  // take: a sphere's surface lies much nearer than its far side over most of its image.
  static constexpr int kRings = 4;
  // Where a sphere lands: its centre in window coordinates, the pixel radius of the image of
  // its whole ball, the window depths of its near and far sides; false when it does not lie
  // wholly in front of the eye within the depth range, or too far aside.
  struct Image {
    double x, y, outer, nearDepth, farDepth;
  };
  // What the rings are made from: the centre's distance, the radii of the whole and the
  // inscribed ball in eye space, the part of the latter filled; the pixels of the image of
  // the ball of radius h around the centre, pixelsPer * h seen orthographically and
  // pixelsPer * asin(h / range) in perspective; the sine and cosine bounding the angle of a
  // ray through the ball to the axis of view.
  struct Shape {
    double distance, radius, inscribed, part, pixelsPer, range, raySin, rayCos;
  };
  struct Rings {
    double pixels[kRings];  // the rings' radii in pixels, the outermost first
    float depth[kRings];
  };
  bool Place(const Sphere& sphere, Image* image, Shape* shape = nullptr) const;
  // The rings of a sphere placed: they fill up to its part of the image of its inscribed ball,
  // less margin pixels (a ring is left out, -1, where that leaves less than
  // kLeastFilledRadius).
  void MakeRings(const Shape& shape, double margin, Rings* rings) const;
  double WindowDepth(double distance) const;

  double modelView_[16] = {};
  double projection_[16] = {};
  double viewport_[4] = {};
  double depthRange_[2] = {0, 1};
  double scaleMin_ = 0, scaleMax_ = 0;  // the model-view's least and largest stretch
  bool perspective_ = false;
  bool culling_ = false;      // faces are culled
  bool showsInside_ = false;  // and each mesh shows only its far half, seen from within
  bool usable_ = false;
  double depthMargin_ = 0;      // window depth
  std::vector<float> nearest_;  // per pixel: the farthest depth certainly reached
  // The largest of nearest_ over each strip of kStrip pixels of a row: a sphere's pixels
  // under a strip wholly nearer than it need no look.
  static constexpr int kStrip = 8;
  int stripsAcross_ = 0;
  std::vector<float> stripFarthest_;
  // The same over the strips of kTile rows: a tile wholly nearer spares its rows a look.
  static constexpr int kTile = 8;
  std::vector<float> tileFarthest_;
  std::vector<Image> images_;
  std::vector<Shape> shapes_;
  std::vector<char> placed_;  // not bits: threads set them side by side
  std::vector<char> hidden_;
  // A band of rows of the depth image, done on its own: the spheres over it by the depth of
  // their near side (then their index), nearest first, and those that show in it.
  struct Placed {
    Image image;
    std::size_t index;
  };
  struct Band {
    std::vector<Placed> order;
    std::vector<std::size_t> shown;
  };
  std::vector<Band> bands_;
};
