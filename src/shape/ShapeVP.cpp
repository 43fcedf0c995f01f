/*
 * Owns the mesh arrays and draws them face by face or through a display list. The usual order is
 * Clear, then filling the arrays and counts, then Normalize, which fits the vertices and compiles
 * the list when lists are in use. The list is a snapshot, so later changes to the arrays need
 * another BuildDisplayList. Drawing and both normal computations test each index they follow with
 * IsVertex, so a bad index in a face is skipped and not read. Building, drawing or deleting a list
 * needs a current GL context.
 */
#include "shape/ShapeVP.h"

#include <wx/intl.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

#include "shape/VertexFit.h"

namespace {

// The normal of the front face as DrawFaces sends it (corners reversed, so the front is the side
// on which a, b, c run clockwise): (c - a) x (b - a).
void FrontNormal(const float* a, const float* b, const float* c, float n[3]) {
  // Swaps the local pointers only. For a (0, 0, 0), b (1, 0, 0), c (0, 1, 0) the result is (0, 0,
  // -1): seen from -z these corners run clockwise.
  std::swap(b, c);
  const float u[3] = {b[0] - a[0], b[1] - a[1], b[2] - a[2]};
  const float v[3] = {c[0] - a[0], c[1] - a[1], c[2] - a[2]};
  n[0] = u[1] * v[2] - u[2] * v[1];
  n[1] = u[2] * v[0] - u[0] * v[2];
  n[2] = u[0] * v[1] - u[1] * v[0];
}

void NormaliseIfNotZero(float n[3]) {
  const float length = std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]);
  // A triangle without area, or normals that cancel out, give length 0; dividing would fill the
  // normal with NaN.
  if (length != 0) {
    n[0] /= length;
    n[1] /= length;
    n[2] /= length;
  }
}

}  // namespace

shapeVP::shapeVP()
    : vertices(nullptr),
      normals(nullptr),
      faces(nullptr),
      vertexCount(0),
      faceCount(0),
      objectIndex(0),
      useDisplayList(true),
      displayList(0),
      listCleared(false) {}

shapeVP::~shapeVP() {
  shapeVP::Clear();
}

void shapeVP::SetObjectIndex(int index) {
  objectIndex = index;
}
int shapeVP::GetObjectIndex() {
  return objectIndex;
}
float* shapeVP::GetVertices() {
  return vertices;
}
float* shapeVP::GetNormals() {
  return normals;
}
int* shapeVP::GetFaces() {
  return faces;
}
int shapeVP::GetVertexCount() {
  return vertexCount;
}
int shapeVP::GetFaceCount() {
  return faceCount;
}
void shapeVP::SetUseDisplayList(bool use) {
  useDisplayList = use;
}
bool shapeVP::GetUseDisplayList() {
  return useDisplayList;
}
wxString shapeVP::GetTypeName() {
  return "Vertex_shape";
}

void shapeVP::Clear() {
  if (displayList != 0) glDeleteLists(displayList, 1);
  // A flag rather than a stale list name: GL may give the deleted name to another object.
  displayList = 0;
  listCleared = true;
  delete[] vertices;
  delete[] normals;
  delete[] faces;
  vertices = normals = nullptr;
  faces = nullptr;
  vertexCount = 0;
  fileName.clear();
}

void shapeVP::Normalize() {
  if (!vertices || vertexCount <= 0) return;
  // With no extent at all (one point) the mesh is only centred.
  const VertexFit fit = FitOf(vertices, vertexCount, targetSize);
  // An infinite scale would turn the coordinates into infinities or NaN, so 1 stands in for it.
  const float scale = std::isinf(fit.scale) ? 1 : fit.scale;
  ApplyFit(vertices, vertexCount, fit, scale);
  // Extents of 4, 2 and 1 with a scale of 0.25 give a size of 1, 0.5 and 0.25.
  for (int a = 0; a < 3; ++a) size[a] = scale * fit.extent[a];
  info = wxString::Format(_("v : %d  f : %d"), vertexCount, faceCount);
  // Normals computed after this are not in the list, so an importer that uses lists sets them
  // first.
  if (useDisplayList) BuildDisplayList(kFacesColourMaterial);
}

void shapeVP::Draw() {
  // Sent outside the list, so a changed colour shows without a rebuild.
  if (useColour) glColor4fv(colour);
  // Three cases: a list is called; without one the faces are sent directly; after Clear, with
  // lists in use, nothing is drawn.
  if (useDisplayList && displayList != 0) {
    glCallList(displayList);
  } else if (!(useDisplayList && listCleared)) {
    DrawFaces(kFacesColourMaterial);
  }
}

void shapeVP::BuildDisplayList(unsigned flags) {
  if (displayList != 0) glDeleteLists(displayList, 1);
  displayList = glGenLists(1);
  // Reset before the early return, so that Draw falls back to direct drawing when GL has no list
  // to give.
  listCleared = false;
  if (displayList == 0) return;  // no list: drawn directly
  glNewList(displayList, GL_COMPILE);
  DrawFaces(flags);
  glEndList();
}

void shapeVP::SetWireframe(bool on) {
  if (on == wireframe) return;
  wireframe = on;
  // The primitive type is fixed inside the list, so the switch needs a rebuild. Without lists
  // DrawFaces reads the new flag at the next draw.
  if (useDisplayList) {
    glPushMatrix();
    BuildDisplayList(kFacesColourMaterial);
    glPopMatrix();
  }
}

void shapeVP::DrawFaces(unsigned flags) {
  if (useColour) {
    if (flags & kFacesColourMaterial) glEnable(GL_COLOR_MATERIAL);
    if (flags & kFacesNoColourMaterial) glDisable(GL_COLOR_MATERIAL);
  }
  if (!vertices || !faces) return;
  static const float kTexture[4][2] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
  for (int f = 0; f < faceCount; ++f) {
    const int* face = faces + 5 * f;
    // Limits the corner count to the four indices a face record has room for.
    const int corners = std::clamp(face[0], 0, 4);
    // The corners that name a vertex decide the primitive: a quad that lost a corner is drawn
    // as a triangle.
    int valid = 0;
    // With 5 vertices, the face {4, 0, 1, 9, 2} has three valid corners: it is drawn as a
    // triangle, in the order 2, 1, 0.
    for (int k = 0; k < corners; ++k) valid += IsVertex(face[1 + k]);
    if (valid == 0) continue;
    glBegin(wireframe    ? GL_LINE_LOOP
            : valid == 3 ? GL_TRIANGLES
            : valid == 4 ? GL_QUADS
                         : GL_POLYGON);
    // One normal before the corners is enough, as GL keeps it current for the whole face.
    if (!normals) {
      float n[3];
      ComputeFaceNormal(f, n);
      glNormal3fv(n);
    }
    for (int k = corners - 1; k >= 0; --k) {
      const int index = face[1 + k];
      if (!IsVertex(index)) continue;
      // Indexed by k, so a corner keeps its own texture coordinate even when another corner is
      // skipped.
      if (flags & kFacesTextured) glTexCoord2fv(kTexture[k]);
      if (normals) glNormal3fv(normals + 3 * index);
      glVertex3fv(vertices + 3 * index);
    }
    glEnd();
  }
}

void shapeVP::ComputeFaceNormal(int face, float normal[3]) {
  // Without faces the caller's normal stays untouched; the refusals below leave it zero.
  if (!faces) return;
  normal[0] = normal[1] = normal[2] = 0;
  if (!vertices || face < 0 || face >= faceCount) return;
  const int* f = faces + 5 * face;
  if (!IsVertex(f[1]) || !IsVertex(f[2]) || !IsVertex(f[3])) return;
  FrontNormal(vertices + 3 * f[1], vertices + 3 * f[2], vertices + 3 * f[3], normal);
  NormaliseIfNotZero(normal);
}

void shapeVP::ComputeVertexNormals() {
  if (!vertices || !faces) return;
  delete[] normals;
  // The () zeroes the array, which the sums below rely on.
  normals = new float[3 * vertexCount]();
  for (int f = 0; f < faceCount; ++f) {
    const int* face = faces + 5 * f;
    if (!IsVertex(face[1]) || !IsVertex(face[2]) || !IsVertex(face[3])) continue;
    float n[3];
    FrontNormal(vertices + 3 * face[1], vertices + 3 * face[2], vertices + 3 * face[3], n);
    // Scaled to unit length before it is added, so a large face weighs no more than a small one.
    NormaliseIfNotZero(n);
    for (int k = 1; k <= 3; ++k) {
      for (int a = 0; a < 3; ++a) normals[3 * face[k] + a] += n[a];
    }
  }
  // Normals (1, 0, 0) and (0, 1, 0) add up to (1, 1, 0) and become about (0.71, 0.71, 0). A vertex
  // that received none stays at zero.
  for (int v = 0; v < vertexCount; ++v) NormaliseIfNotZero(normals + 3 * v);
}
