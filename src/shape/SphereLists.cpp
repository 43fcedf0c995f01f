#include "shape/SphereLists.h"

#include <GL/glu.h>

#include <cstddef>

namespace {

// Sizes beyond this many are drawn directly: a trial whose markers all differ in size gains
// nothing from lists and should not fill the context with them.
constexpr std::size_t kMaxLists = 32;

SphereLists* inUse = nullptr;

void DirectSphere(float radius, int slices, int stacks) {
  GLUquadric* q = gluNewQuadric();
  if (!q) return;
  gluQuadricDrawStyle(q, GLU_FILL);
  gluQuadricNormals(q, GLU_SMOOTH);
  glPushMatrix();
  gluSphere(q, radius, slices, stacks);
  glPopMatrix();
  gluDeleteQuadric(q);
}

}  // namespace

void SphereLists::Draw(float radius, int slices, int stacks) {
  for (const Entry& entry : entries_) {
    if (entry.radius == radius && entry.slices == slices && entry.stacks == stacks) {
      glCallList(entry.list);
      return;
    }
  }
  GLint recording = 0;
  glGetIntegerv(GL_LIST_INDEX, &recording);
  const GLuint list = entries_.size() < kMaxLists && recording == 0 ? glGenLists(1) : 0;
  if (list == 0) {
    DirectSphere(radius, slices, stacks);
    return;
  }
  glNewList(list, GL_COMPILE);
  DirectSphere(radius, slices, stacks);
  glEndList();
  entries_.push_back({radius, slices, stacks, list});
  glCallList(list);
}

void SphereLists::Free() {
  for (const Entry& entry : entries_) glDeleteLists(entry.list, 1);
  entries_.clear();
}

SphereListsInUse::SphereListsInUse(SphereLists* lists) : previous_(inUse) {
  inUse = lists;
}

SphereListsInUse::~SphereListsInUse() {
  inUse = previous_;
}

SphereLists* SphereListsInUse::Current() {
  return inUse;
}
