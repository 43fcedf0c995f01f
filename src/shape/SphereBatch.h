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
//
// A sphere under a pixel and a half in radius covers only a few pixel centres, and most of
// its coarse mesh's 80 triangles cover none: such triangles make no fragment at all, yet the
// renderer's setting them up was most of the time a big trial's repaint took. While faces are
// filled without multisampling or smoothing, the batch places each sphere's vertices on the
// screen itself and sends only the triangles that may cover a pixel centre (loosely, by a
// margin over the renderer's own rounding), in their order, over only the vertices they use:
// each pixel is then made by the very triangle, vertices and colours as before.
#pragma once

#include <GL/gl.h>

#include <vector>

#include "shape/PixelCentres.h"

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
  // True when DrawMeshes culls the far halves (their faces turn counter-clockwise on the
  // screen) under the current state.
  static bool CullsFarHalf();
  // Marks the copies that stay hidden (in drawn_).
  void FindHiddenCopies(Kept kept);
  // Appends the sphere's mesh: with trim, only the triangles that may cover a pixel centre
  // under the matrices read by Draw.
  void AddMesh(const Sphere& sphere, bool trim);
  // Places the mesh's vertices at the sphere in window coordinates (cover_); the margin
  // in pixels over the renderer's rounding; false when a vertex lies at or behind the eye.
  bool PlaceOnScreen(const Sphere& sphere, double* margin);
  void DrawMeshes();

  double modelView_[16] = {};
  double projection_[16] = {};
  double halfHeight_ = 0;  // half the viewport's height in pixels
  // Read by Draw: projection times model-view, its elements' magnitudes multiplied alike
  // (bounding the rounding of a single-precision product) and the viewport.
  double clipOf_[16] = {};
  double clipBound_[16] = {};
  double viewport_[4] = {};
  double snapGrid_ = 1.0 / 16;  // the rasteriser's sub-pixel step, in pixels
  std::vector<double> meshOffsets_;   // clip x, y, w of each unit normal of the mesh
  pixel_centres::MeshCover cover_;    // the window points of the sphere being added
  std::vector<int> vertexIndex_;      // index in the arrays of each mesh vertex, or -1
  bool cullFarHalf_ = false;                // CullsFarHalf when Draw began
  std::vector<Sphere> spheres_;
  std::vector<bool> drawn_;
  std::vector<float> positions_, normals_, colours_;
  std::vector<GLuint> indices_;
};
