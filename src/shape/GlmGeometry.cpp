// Extents, fitting, scaling and normals of a GLM model.
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "shape/GlmModel.h"

namespace {

// Needs at least one vertex, which the callers check: the search starts from vertex 1, at float 3,
// since position 0 is unused and would pull the box towards the origin.
void Bounds(const GlmModel* model, float lo[3], float hi[3]) {
  for (int a = 0; a < 3; ++a) lo[a] = hi[a] = model->vertices[3 + a];
  for (std::uint32_t i = 2; i <= model->numvertices; ++i) {
    for (int a = 0; a < 3; ++a) {
      lo[a] = std::min(lo[a], model->vertices[3 * i + a]);
      hi[a] = std::max(hi[a], model->vertices[3 * i + a]);
    }
  }
}

// Unit length unless it is 0: a degenerate triangle keeps a zero normal.
void Normalise(float n[3]) {
  const float length = std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]);
  if (length > 0) {
    for (int a = 0; a < 3; ++a) n[a] /= length;
  }
}

}  // namespace

void glmGetExtents(const GlmModel* model, float extents[3]) {
  extents[0] = extents[1] = extents[2] = 0;
  if (!model || model->numvertices == 0) return;
  float lo[3], hi[3];
  Bounds(model, lo, hi);
  // For a box around the origin this is its width: -1 to 3 gives 4.
  for (int a = 0; a < 3; ++a) extents[a] = std::fabs(hi[a]) + std::fabs(lo[a]);
}

float glmFitToUnit(GlmModel* model) {
  if (!model || model->numvertices == 0) return 1;
  float lo[3], hi[3], centre[3], largest = 0;
  Bounds(model, lo, hi);
  for (int a = 0; a < 3; ++a) {
    largest = std::max(largest, std::fabs(hi[a]) + std::fabs(lo[a]));
    centre[a] = (hi[a] + lo[a]) / 2;
  }
  // An axis from -1 to 3, if the largest, gives 4, centre 1 and scale 0.5, and ends at -1 to 1.
  const float scale = largest > 0 ? 2.0f / largest : 1.0f;  // one point: only centred
  for (std::uint32_t i = 1; i <= model->numvertices; ++i) {
    for (int a = 0; a < 3; ++a) {
      float& x = model->vertices[3 * i + a];
      x = (x - centre[a]) * scale;
    }
  }
  return scale;
}

void glmScaleBy(GlmModel* model, float factor) {
  if (!model) return;
  for (std::uint32_t i = 1; i <= model->numvertices; ++i) {
    // Scaling is about the origin and leaves the normals alone: a positive uniform factor does not
    // turn them.
    for (int a = 0; a < 3; ++a) model->vertices[3 * i + a] *= factor;
  }
}

void glmMakeFacetNormals(GlmModel* model) {
  if (!model) return;
  model->numfacetnorms = model->numtriangles;
  // One more than the triangles, for the unused position 0; triangle i has its normal at i + 1.
  model->facetnorms.assign(3 * (size_t{model->numtriangles} + 1), 0.0f);
  for (std::uint32_t i = 0; i < model->numtriangles; ++i) {
    GlmTriangle& t = model->triangles[i];
    t.findex = i + 1;
    const float* a = &model->vertices[3 * t.vindices[0]];
    const float* b = &model->vertices[3 * t.vindices[1]];
    const float* c = &model->vertices[3 * t.vindices[2]];
    const float u[3] = {b[0] - a[0], b[1] - a[1], b[2] - a[2]};
    const float w[3] = {c[0] - a[0], c[1] - a[1], c[2] - a[2]};
    float* n = &model->facetnorms[3 * (i + 1)];
    // The cross product points to the side from which the corners run counter-clockwise: (0,0,0),
    // (1,0,0), (0,1,0) gives (0,0,1).
    n[0] = u[1] * w[2] - u[2] * w[1];
    n[1] = u[2] * w[0] - u[0] * w[2];
    n[2] = u[0] * w[1] - u[1] * w[0];
    Normalise(n);
  }
}

void glmVertexNormals(GlmModel* model, float angle) {
  // The grouping below compares facet normals, so glmMakeFacetNormals must have run first.
  if (!model || model->facetnorms.empty()) return;
  // In double: cos(90 degrees) must stay above 0, so that faces at right angles stay apart.
  const double threshold = std::cos(angle * M_PI / 180.0);
  const std::uint32_t triangles = model->numtriangles;
  // Room for the worst case, a separate normal at every corner; the array is cut to the used
  // length at the end. Normals read from the file are replaced.
  model->normals.assign(3 * (3 * size_t{triangles} + 1), 0.0f);

  // The triangles at each vertex, highest-numbered first, as one flat array with offsets.
  std::vector<std::uint32_t> start(size_t{model->numvertices} + 2, 0);
  for (const GlmTriangle& t : model->triangles) {
    for (std::uint32_t v : t.vindices) ++start[v + 1];
  }
  // Turns counts into offsets, so that vertex v owns members from start[v] up to start[v + 1].
  // With 2, 1 and 3 triangles at vertices 1 to 3, start becomes 0, 0, 2, 3, 6.
  for (size_t i = 1; i < start.size(); ++i) start[i] += start[i - 1];
  std::vector<std::uint32_t> members(start.back());
  // A second copy of the offsets moves forward while storing, because start is still needed to
  // find each vertex's range.
  std::vector<std::uint32_t> fill(start.begin(), start.end() - 1);
  for (std::uint32_t i = triangles; i-- > 0;) {
    for (std::uint32_t v : model->triangles[i].vindices) members[fill[v]++] = i;
  }

  std::uint32_t counter = 1;
  std::vector<char> averaged;
  for (std::uint32_t i = 1; i <= model->numvertices; ++i) {
    const std::uint32_t* list = members.data() + start[i];
    const std::uint32_t count = start[i + 1] - start[i];
    if (count == 0) {
      std::printf("glmVertexNormals(): vertex w/o a triangle\n");
      continue;
    }
    // The first triangle in the list is the reference for the angle test, so the descending order
    // of the list affects the result.
    const float* first = &model->facetnorms[3 * model->triangles[list[0]].findex];
    float sum[3] = {0, 0, 0};
    averaged.assign(count, 0);
    bool any = false;
    for (std::uint32_t k = 0; k < count; ++k) {
      const float* f = &model->facetnorms[3 * model->triangles[list[k]].findex];
      // Facet normals have unit length or are zero, so the dot product is the cosine of the angle
      // between them. At 90 degrees a zero reference normal matches nothing, and each triangle
      // then keeps its own normal.
      if (f[0] * first[0] + f[1] * first[1] + f[2] * first[2] > threshold) {
        averaged[k] = 1;
        any = true;
        for (int a = 0; a < 3; ++a) sum[a] += f[a];
      }
    }
    std::uint32_t average = 0;
    if (any) {
      Normalise(sum);
      std::copy(sum, sum + 3, &model->normals[3 * counter]);
      // All matching corners share this one normal; the counter starts at 1 to keep position 0
      // free.
      average = counter++;
    }
    for (std::uint32_t k = 0; k < count; ++k) {
      GlmTriangle& t = model->triangles[list[k]];
      const int corner = t.vindices[0] == i ? 0 : t.vindices[1] == i ? 1 : 2;
      if (averaged[k]) {
        t.nindices[corner] = average;
      } else {
        const float* f = &model->facetnorms[3 * t.findex];
        std::copy(f, f + 3, &model->normals[3 * counter]);
        t.nindices[corner] = counter++;
      }
    }
  }
  model->numnormals = counter - 1;
  model->normals.resize(3 * (size_t{model->numnormals} + 1));
  model->normals.shrink_to_fit();
  std::printf("glmVertexNormals(): %d normals generated\n", static_cast<int>(model->numnormals));
}
