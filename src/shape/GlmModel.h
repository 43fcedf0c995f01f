// A Wavefront OBJ model with its MTL materials, as plain records and free functions: read in two
// passes (count, then fill), polygons as triangle fans, facet and smoothed vertex normals, fitted
// to a standard size and drawn in a combination of render modes. Diagnostics go to the standard
// output, which the application shows in its log page.
//
// The vertex, normal, texture coordinate and facet normal arrays are 1-based: element k lies at
// k and position 0 is not used. Triangles, materials and group triangle numbers are 0-based.
// Numbers are read with "." as the decimal mark whatever the locale.
#pragma once

#include <GL/gl.h>

#include <cstdint>
#include <list>
#include <string>
#include <unordered_map>
#include <vector>

// Render mode flags, combined by OR.
enum : unsigned {
  GLM_NONE = 0,
  GLM_FLAT = 1,      // one facet normal per triangle
  GLM_SMOOTH = 2,    // a normal per corner
  GLM_TEXTURE = 4,   // texture coordinates
  GLM_COLOR = 8,     // the material's diffuse colour as the current colour
  GLM_MATERIAL = 16  // the material as OpenGL material
};

struct GlmTriangle {
  std::uint32_t vindices[3] = {0, 0, 0};
  std::uint32_t nindices[3] = {0, 0, 0};
  std::uint32_t tindices[3] = {0, 0, 0};
  std::uint32_t findex = 0;
};

struct GlmMaterial {
  std::string name;
  float diffuse[4] = {0.8f, 0.8f, 0.8f, 1};
  float ambient[4] = {0.2f, 0.2f, 0.2f, 1};
  float specular[4] = {0, 0, 0, 1};
  float shininess = 0;  // OpenGL specular exponent
};

struct GlmGroup {
  std::string name;
  std::uint32_t numtriangles = 0;
  std::vector<std::uint32_t> triangles;
  std::uint32_t material = 0;
};

struct GlmModel {
  std::string pathname;
  std::string mtllibname;  // empty: none named
  std::uint32_t numvertices = 0;
  std::vector<float> vertices;  // 3 x (numvertices + 1)
  std::uint32_t numnormals = 0;
  std::vector<float> normals;
  std::uint32_t numtexcoords = 0;
  std::vector<float> texcoords;  // 2 x (numtexcoords + 1)
  std::uint32_t numfacetnorms = 0;
  std::vector<float> facetnorms;
  std::uint32_t numtriangles = 0;
  std::vector<GlmTriangle> triangles;
  std::uint32_t nummaterials = 0;
  std::vector<GlmMaterial> materials;  // empty when no material library was read
  std::uint32_t numgroups = 0;
  std::list<GlmGroup> groups;  // the most recently created first
  std::unordered_map<std::string, GlmGroup*> groupByName;
};

// Reads an OBJ file and the material libraries it names. Null (with a printed message) when the
// file cannot be opened or holds no vertex.
// Null when the file cannot be read or yields no vertices; reason (when given) then says which.
GlmModel* glmReadOBJ(const char* path, std::string* reason = nullptr);
void glmFree(GlmModel* model);

// The group of that exact name, created at the head of the list when there is none.
GlmGroup* _glmGroupFor(GlmModel* model, const std::string& name);
// The number at the start of word ("." as decimal mark); 0 when it begins with none.
float _glmParseFloat(const char* word);
// Reads the library name beside the model (replacing the materials read before).
void _glmReadMTL(GlmModel* model, const std::string& name);

// |largest| + |smallest| per axis.
void glmGetExtents(const GlmModel* model, float extents[3]);
// Centres the model and scales its largest extent to 2; returns the scale.
float glmFitToUnit(GlmModel* model);
void glmScaleBy(GlmModel* model, float factor);
void glmMakeFacetNormals(GlmModel* model);
// Normals per corner, averaged over the triangles at a vertex whose facet normals lie within
// angle (degrees) of the first one's.
void glmVertexNormals(GlmModel* model, float angle);

void glmDraw(const GlmModel* model, unsigned mode, bool wireframe);
GLuint glmMakeList(const GlmModel* model, unsigned mode, bool wireframe);
