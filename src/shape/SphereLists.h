// Solid spheres made once per size. A trial draws one GLU sphere per marker and frame, and GLU
// works out every vertex with sines and cosines each time; the software renderer then spends
// more again replaying a display list of its strips. Each size here is built once into a vertex
// buffer holding the very vertices and normals GLU sends: filled, the sphere is drawn with one
// call as the triangles the renderer cuts GLU's fans and quad strips into, over each distinct
// vertex once (so each is lit once, not once per strip it belongs to); outlined, as GLU's own
// fans and strips. While a set is in use (SphereListsInUse), every solid sphere
// (DrawSolidSphere) comes from it.
//
// A closed sphere hides its far half behind its near half: while the depth test is on and
// faces are filled, the far half's faces are culled before the renderer sets them up, which
// leaves the same pixels; those the eye clearly sees from behind are not even sent, so that
// their vertices are not lit.
//
// A marker a few pixels wide on the screen gets most of its triangles over no pixel centre,
// and such a triangle makes no fragment: while only pixel centres count (PixelCentres.h),
// the spheres of a few pixels are placed on the screen on the CPU and only the triangles that
// may cover a centre are sent, the very triangles over the very vertices in the buffer.
//
// The buffers belong to the GL context current when they were made: the owner uses and frees
// them (Free, or the destructor) with that context current, as it does its other GL objects.
#pragma once

#include <GL/gl.h>

#include <vector>

#include "shape/PixelCentres.h"

class SphereLists {
 public:
  SphereLists() = default;
  SphereLists(const SphereLists&) = delete;
  SphereLists& operator=(const SphereLists&) = delete;
  ~SphereLists() { Free(); }

  // Draws the GLU sphere of that radius, slices and stacks from its buffer, made on first use.
  // The current normal is left as GLU leaves it. Without a context or vertex buffers, while a
  // display list is being recorded, for a size GLU would not draw alike (fewer than 3 slices
  // or 2 stacks, more than GLU caches) or past a few dozen sizes, the sphere is drawn directly.
  void Draw(float radius, int slices, int stacks);
  void Free();

 private:
  friend class SphereListsRun;
  struct Entry {
    float radius;
    int slices;
    int stacks;
    GLint first;            // first of its vertices in GLU's order in the buffer
    GLfloat lastNormal[3];  // the normal GLU sends last
    GLint firstIndex;       // its triangles in indices_
    GLsizei indexCount;
    GLuint firstDistinct;   // its distinct vertices, which the triangles index
    GLsizei distinctCount;
  };
  // Makes the buffer and the vertex array object reading it; false when they cannot be made.
  bool MakeArrays();
  // Appends the sphere's vertices to the buffer; false when it cannot be made.
  bool Build(float radius, int slices, int stacks);
  // Appends the entry's distinct vertices, the triangles of its primitives over them and
  // their planes.
  void AddTriangles(Entry* entry);
  // Gathers into facing_ the entry's triangles but those the eye clearly sees from behind,
  // under the model-view m; false when the eye cannot be placed.
  bool FacingEye(const Entry& entry, const GLdouble m[16]);
  // Gathers into covering_ those of the count triangles that may cover a pixel centre under
  // the model-view m; false when the sphere is not worth it (large on the screen) or a vertex
  // cannot be placed, and every triangle is to be drawn.
  bool CoveringCentres(const Entry& entry, const GLdouble m[16], const GLuint* triangles,
                       GLsizei count);
  void DrawEntry(const Entry& entry);
  // Binds the arrays and culls the far halves, saving the binding it replaces.
  void BeginDrawing();
  void EndDrawing();

  std::vector<Entry> entries_;
  std::vector<GLfloat> vertices_;  // normal then position of each vertex, as sent to the buffer
  std::vector<GLuint> indices_;    // the triangles of filled spheres
  struct Plane {
    double n[3];  // unit normal, out of the sphere
    double d;     // n . p for the points p of the plane
  };
  std::vector<Plane> planes_;   // one per triangle of indices_
  std::vector<GLuint> facing_;    // the triangles facing the eye of the sphere being drawn
  std::vector<GLuint> covering_;  // of those, the ones that may cover a pixel centre
  pixel_centres::MeshCover cover_;  // the distinct vertices of the sphere being drawn
  GLuint buffer_ = 0;
  GLuint arrays_ = 0;  // the vertex array object reading the buffer
  std::vector<GLint> stripFirsts_;
  std::vector<GLsizei> stripCounts_;
  GLint boundBefore_ = 0;  // the vertex array object bound before BeginDrawing
  bool filled_ = true;     // faces are filled, not outlined, while drawing
  bool culling_ = false;   // BeginDrawing turned culling on
  enum class Eye { kUnknown, kPoint, kDirection };
  Eye eyeKind_ = Eye::kUnknown;  // where the projection puts the eye, found by BeginDrawing
  bool trim_ = false;            // only pixel centres count, found by BeginDrawing
  GLdouble projection_[16] = {};
  double viewport_[4] = {};
  double subPixelStep_ = 1.0 / 16;
  bool inRun_ = false;           // a SphereListsRun holds the drawing state
};

// For a run of solid spheres with nothing but lines drawn between them (culling leaves lines
// alone): the set (null: none) binds its arrays and sets its culling once for the whole run
// instead of around each sphere. Not while a display list is being recorded.
class SphereListsRun {
 public:
  explicit SphereListsRun(SphereLists* lists);
  ~SphereListsRun();
  SphereListsRun(const SphereListsRun&) = delete;
  SphereListsRun& operator=(const SphereListsRun&) = delete;

 private:
  SphereLists* lists_;
};

// Makes lists the set DrawSolidSphere draws from until the object goes (null: none); the set
// in use before comes back then.
class SphereListsInUse {
 public:
  explicit SphereListsInUse(SphereLists* lists);
  ~SphereListsInUse();
  SphereListsInUse(const SphereListsInUse&) = delete;
  SphereListsInUse& operator=(const SphereListsInUse&) = delete;

  // The set in use now; null when none.
  static SphereLists* Current();

 private:
  SphereLists* previous_;
};
