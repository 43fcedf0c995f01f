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
//
// Larger spheres may be gathered too (AddFull): they are drawn as full spheres, one by one
// from the sphere buffers in use, after the same pass. Of all the spheres gathered, those
// certainly hidden behind nearer ones of the set (HiddenSpheres) are not drawn at all.
//
// A frame of thousands of spheres up to kSpriteRadiusPixels in radius draws them, where the
// state allows it, as one shaded square each (SphereSprites) instead: the renderer's setting
// up of their meshes' triangles on one thread was then most of a repaint however few were
// sent. They are picked before the hidden spheres are sought, since a square fills its whole
// outline at the true sphere's depths and so hides more behind it than a mesh. The picture
// differs from the meshes' at the rims and in the shading inside by a few levels; frames of
// fewer spheres, such as a lab's usual few hundred markers, keep the meshes'
// pixels exactly, as do picking, feedback and display lists, which never come here.
//
// Finding the triangles over pixel centres is most of a big trial's paint: it is cut into
// chunks of spheres done on the processor's cores at once, the thread of the GL context
// drawing each chunk as soon as it and those before it are done, so that the triangles reach
// the renderer in the order they did from one thread.
#pragma once

#include <GL/gl.h>

#include <vector>

#include "shape/HiddenSpheres.h"
#include "shape/PixelCentres.h"
#include "shape/SphereMeshes.h"
#include "shape/SphereSprites.h"

class SphereBatch {
 public:
  // A sphere whose radius on the screen is below this many pixels counts as small.
  static constexpr double kSmallRadiusPixels = 1.5;
  // A full sphere up to this many pixels in radius is drawn from the full mesh with the rest
  // of the batch (most of its triangles cover no pixel centre); larger, on its own.
  static constexpr double kFullMeshRadiusPixels = 12;
  // Spheres up to this many pixels in radius may be drawn as shaded squares, when a frame has
  // at least kLeastSprites of them.
  static constexpr double kSpriteRadiusPixels = 12;
  static constexpr size_t kLeastSprites = 2000;

  // Reads the current model-view and projection matrices and the viewport: the spheres added
  // are placed in the model-view space current now.
  void Begin();
  // The radius on the screen in pixels of a sphere of that radius centred at centre (current
  // model-view space), a little more near the eye; -1 when it does not lie wholly before it.
  double PixelRadius(const double centre[3], float radius) const;
  // True when the sphere covers less than kSmallRadiusPixels on the screen.
  bool IsSmall(const double centre[3], float radius) const;
  // Adds a sphere of that radius and colour (the colour the full sphere's glColor3f sets).
  void Add(const double centre[3], float radius, float red, float green, float blue);
  // Adds a sphere drawn in full (as DrawSolidSphere draws it with those slices and stacks).
  void AddFull(const double centre[3], float radius, int slices, int stacks, float red, float green,
               float blue);
  // Draws the spheres added since the last draw, in the order added but for hidden copies
  // and hidden spheres: those drawn on their own first, then those of the meshes; and forgets
  // them. The current colour and the client arrays are left as they were; the current normal
  // as the last sphere drawn on its own leaves it, when one was added. A draw that throws
  // (memory running out) forgets them too, drawn or not.
  void Draw();
  bool Empty() const { return spheres_.empty(); }
  // The threads Draw may trim the spheres on (0, as at first: one a core this process may run
  // on). The picture does not depend on it.
  void SetThreads(int threads) { threads_ = threads; }
  // The least spheres that may be drawn as squares for a frame to draw them so (kLeastSprites
  // at first; SIZE_MAX keeps every sphere to the meshes).
  void SetLeastSprites(size_t least) { leastSprites_ = least; }
  // How many spheres the last draw drew as shaded squares.
  size_t LastSprites() const { return lastSprites_; }

 private:
  struct Sphere {
    double centre[3];
    float radius;
    float colour[3];
    int kind;
    int slices = 0, stacks = 0;  // a full sphere's
  };
  // Small, from the coarse mesh; full, from the full mesh; full, drawn on its own.
  enum { kCoarse, kFullMesh, kDirect };
  // Which copy of a sphere stays on the screen under the current state.
  enum class Kept { kEvery, kFirst, kLast };
  static Kept KeptCopy();
  // True when DrawMeshes culls the far halves (their faces turn counter-clockwise on the
  // screen) under the current state.
  static bool CullsFarHalf();
  // Marks the copies that stay hidden (in drawn_).
  void FindHiddenCopies(Kept kept);
  // Marks the spheres hidden behind nearer ones (in drawn_), but the last full sphere.
  void FindHiddenSpheres(int threads);
  void DrawDirectSpheres();
  // Picks the spheres that may be drawn as shaded squares (squares_), when there are enough
  // of them under the state now; true when it did.
  bool ChooseSprites();
  // Draws the squares picked of the spheres not hidden, and marks them drawn (in drawn_).
  void DrawSprites();
  // True when the sphere lies wholly between the near and far planes.
  bool WithinDepthRange(const Sphere& sphere) const;
  struct Plane {
    double n[3];  // unit normal, out of the sphere
    double d;     // n . p for the points p of the plane, on the unit sphere's mesh
  };
  // What Draw works out for a mesh under the current matrices: the clip x, y and w of each
  // unit normal, and the planes of its triangles.
  struct MeshFrame {
    std::vector<double> offsets;
    std::vector<Plane> planes;
  };
  static void MakePlanes(const SphereMesh& mesh, std::vector<Plane>* planes);
  // Where the eye is, from the model-view and the projection (eye_, eyeAt_).
  void FindEye(const double modelView[16], const double projection[16]);
  // What one thread trims spheres with.
  struct Scratch {
    std::vector<const GLuint*> kept;  // the triangles of the sphere being added, as kept
    pixel_centres::MeshCover cover;   // the window points of the sphere being added
    std::vector<int> vertexIndex;     // index in the arrays of each mesh vertex, or -1
  };
  // The arrays of a chunk of spheres, drawn with one call.
  struct Arrays {
    std::vector<float> positions, normals, colours;
    std::vector<GLuint> indices;
  };
  // Gathers into kept the mesh's triangles but those the eye clearly sees from behind while
  // the far half is culled.
  void KeepFacing(const Sphere& sphere, const SphereMesh& mesh, const MeshFrame& frame,
                  std::vector<const GLuint*>* kept) const;
  // Appends the mesh of sphere at to the arrays: with trim, only the triangles that may cover
  // a pixel centre under the matrices read by Draw, not filled by nearer spheres. Reads the
  // batch only, so that several threads may add spheres at once, each with its own scratch
  // and arrays.
  void AddMesh(size_t at, bool trim, Scratch* scratch, Arrays* arrays) const;
  // Places the vertices of the kept triangles at the sphere in window coordinates (in the
  // scratch's cover); the margin in pixels over the renderer's rounding; false when a vertex
  // lies at or behind the eye.
  bool PlaceOnScreen(const Sphere& sphere, const MeshFrame& frame, Scratch* scratch,
                     double* margin) const;
  // Cuts the spheres drawn from the meshes into chunks (chunkStarts_) for that many threads.
  void CutIntoChunks(int threads);
  // What Draw does with the spheres gathered, but forgetting them.
  void DrawGathered();
  // Draws the arrays and empties them, under the culling and front face read when Draw began
  // (nothing changes them between the chunks).
  void DrawMeshes(Arrays* arrays) const;
  static void Clear(Arrays* arrays);

  int threads_ = 0;
  size_t leastSprites_ = kLeastSprites;
  size_t lastSprites_ = 0;
  SphereSprites sprites_;
  double modelView_[16] = {};
  double projection_[16] = {};
  double scale_ = 0;       // the model-view's largest stretch of a length
  double halfHeight_ = 0;  // half the viewport's height in pixels
  // Read by Draw: projection times model-view, its elements' magnitudes multiplied alike
  // (bounding the rounding of a single-precision product) and the viewport.
  double clipOf_[16] = {};
  double clipBound_[16] = {};
  double viewport_[4] = {};
  double snapGrid_ = 1.0 / 16;  // the rasteriser's sub-pixel step, in pixels
  MeshFrame coarseFrame_, fullFrame_;
  enum class Eye { kUnknown, kPoint, kDirection };
  Eye eye_ = Eye::kUnknown;
  double eyeAt_[3] = {};  // the eye, or the unit direction towards it, in model-view space
  bool cullFarHalf_ = false;  // CullsFarHalf when Draw began
  GLint frontFace_ = GL_CCW;  // the caller's front face then
  std::vector<Sphere> spheres_;
  std::vector<bool> drawn_;
  std::vector<bool> squares_;  // the spheres picked to be drawn as squares, or empty
  double spriteScale_ = 0;     // the model-view's stretch the squares are drawn with
  std::vector<int> copies_;  // the table FindHiddenCopies looks copies up in
  HiddenSpheres hidden_;
  std::vector<HiddenSpheres::Sphere> occluding_;
  std::vector<bool> behind_;
  std::vector<size_t> chunkStarts_;  // the first sphere of each chunk, then the end
  std::vector<Scratch> scratch_;     // one a thread
  std::vector<Arrays> chunks_;       // one a chunk
};
