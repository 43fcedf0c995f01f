// Marker spheres that cover only a few pixels, gathered into one vertex array and drawn with
// one call. A trial of tens of thousands of markers seen whole draws each sphere a couple of
// pixels wide: the software renderer then spends its time on the vertices and the calls of
// the full spheres, not on the pixels. Such spheres are drawn from a coarse mesh instead; its
// outline differs from the full sphere's by less than a tenth of a pixel at this size. Spheres
// larger on the screen keep the full tessellation.
//
// A sphere with the very centre and radius of another drawn after it covers the same pixels
// at the same depths, and the later one's colour is what stays there (the depth test passing
// equal depths, or off): such hidden copies are not drawn. Under a depth test passing only
// nearer depths the first copy stays instead, and is the one drawn.
#pragma once

#include <GL/gl.h>

#include <vector>

class SphereBatch {
 public:
  // A sphere whose radius on the screen is below this many pixels counts as small.
  static constexpr double kSmallRadiusPixels = 1.5;

  // Reads the current model-view and projection matrices and the viewport: the spheres added
  // are placed in the model-view space current now.
  void Begin();
  // True when a sphere of that radius centred at centre (current model-view space) covers
  // less than kSmallRadiusPixels on the screen; false when it lies at or behind the eye.
  bool IsSmall(const double centre[3], float radius) const;
  // Adds a sphere of that radius and colour (the colour the full sphere's glColor3f sets).
  void Add(const double centre[3], float radius, float red, float green, float blue);
  // Draws the spheres added since the last draw, in the order added but for hidden copies,
  // and forgets them; the current colour and the client arrays are left as they were.
  void Draw();
  bool Empty() const { return spheres_.empty(); }

 private:
  struct Sphere {
    double centre[3];
    float radius;
    float colour[3];
  };
  // Which copy of a sphere stays on the screen under the current state.
  enum class Kept { kEvery, kFirst, kLast };
  static Kept KeptCopy();
  // Marks the copies that stay hidden (in drawn_).
  void FindHiddenCopies(Kept kept);
  void AddMesh(const Sphere& sphere);
  void DrawMeshes();

  double modelView_[16] = {};
  double projection_[16] = {};
  double halfHeight_ = 0;  // half the viewport's height in pixels
  std::vector<Sphere> spheres_;
  std::vector<bool> drawn_;
  std::vector<float> positions_, normals_, colours_;
  std::vector<GLuint> indices_;
};
