// Display lists of solid spheres. A trial draws one GLU sphere per marker and frame, and GLU
// works out every vertex with sines and cosines each time; a list per radius, made once, draws
// the very same vertices. While a set of lists is in use (SphereListsInUse), every solid sphere
// (DrawSolidSphere) comes from it.
//
// Lists belong to the GL context current when they were made: the owner uses and frees them
// (Free, or the destructor) with that context current, as it does its other GL objects.
#pragma once

#include <GL/gl.h>

#include <vector>

class SphereLists {
 public:
  SphereLists() = default;
  SphereLists(const SphereLists&) = delete;
  SphereLists& operator=(const SphereLists&) = delete;
  ~SphereLists() { Free(); }

  // Draws the GLU sphere of that radius, slices and stacks from its list, made on first use.
  // Without a context, while another list is being recorded, or past a few dozen sizes, the
  // sphere is drawn directly instead.
  void Draw(float radius, int slices, int stacks);
  void Free();

 private:
  struct Entry {
    float radius;
    int slices;
    int stacks;
    GLuint list;
  };
  std::vector<Entry> entries_;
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
