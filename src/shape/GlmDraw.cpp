// Drawing a GLM model in its render modes, directly or into a display list.
#include <cstdio>

#include "shape/GlmModel.h"

namespace {

// Drops the modes the model cannot serve, each with its warning.
unsigned ServableModes(const GlmModel* model, unsigned mode) {
  // The lambda changes the caller's local mode, so each later test sees what the earlier ones
  // left.
  auto drop = [&mode](unsigned flag, const char* message) {
    mode &= ~flag;
    std::printf("%s\n", message);
  };
  if ((mode & GLM_FLAT) && model->facetnorms.empty()) {
    drop(GLM_FLAT, "glmDraw() warning: flat render mode requested with no facet normals defined.");
  }
  if ((mode & GLM_SMOOTH) && model->normals.empty()) {
    drop(GLM_SMOOTH, "glmDraw() warning: smooth render mode requested with no normals defined.");
  }
  if ((mode & GLM_TEXTURE) && model->texcoords.empty()) {
    drop(GLM_TEXTURE,
         "glmDraw() warning: texture render mode requested with no texture coordinates "
         "defined.");
  }
  // Tested after both data checks: a request for both modes on a model without vertex normals has
  // already lost smooth and still draws flat.
  if ((mode & GLM_FLAT) && (mode & GLM_SMOOTH)) {
    drop(GLM_FLAT,
         "glmDraw() warning: flat render mode requested and smooth render mode requested (using "
         "smooth).");
  }
  if ((mode & GLM_COLOR) && model->materials.empty()) {
    drop(GLM_COLOR, "glmDraw() warning: color render mode requested with no materials defined.");
  }
  if ((mode & GLM_MATERIAL) && model->materials.empty()) {
    drop(GLM_MATERIAL,
         "glmDraw() warning: material render mode requested with no materials defined.");
  }
  if ((mode & GLM_COLOR) && (mode & GLM_MATERIAL)) {
    drop(GLM_COLOR,
         "glmDraw() warning: color and material render mode requested using only material mode");
  }
  return mode;
}

}  // namespace

void glmDraw(const GlmModel* model, unsigned mode, bool wireframe) {
  if (!model) return;
  mode = ServableModes(model, mode);
  // The model's materials, its colour tracking and its colours are its own: what is drawn after
  // it (the markers, which the view colours through colour tracking) must not take them on.
  glPushAttrib(GL_LIGHTING_BIT | GL_CURRENT_BIT);
  // With tracking on, glColor sets the material, which is how the colour mode reaches lit
  // surfaces. With it on in material mode, the current colour would override the tracked parts of
  // glMaterial.
  if (mode & GLM_COLOR) glEnable(GL_COLOR_MATERIAL);
  if (mode & GLM_MATERIAL) glDisable(GL_COLOR_MATERIAL);
  // Filled triangles share one glBegin, inside which material, colour and normal calls are allowed
  // but glEnable is not. Wireframe needs a loop of its own for each triangle.
  if (!wireframe) glBegin(GL_TRIANGLES);
  for (const GlmGroup& group : model->groups) {
    if (mode & (GLM_MATERIAL | GLM_COLOR)) {
      // An index beyond the materials falls back to entry 0, which exists because ServableModes
      // drops both modes when the list is empty.
      const GlmMaterial& m =
          model->materials[group.material < model->nummaterials ? group.material : 0];
      if (mode & GLM_MATERIAL) {
        glMaterialfv(GL_FRONT_AND_BACK, GL_AMBIENT, m.ambient);
        glMaterialfv(GL_FRONT_AND_BACK, GL_DIFFUSE, m.diffuse);
        glMaterialfv(GL_FRONT_AND_BACK, GL_SPECULAR, m.specular);
        glMaterialf(GL_FRONT_AND_BACK, GL_SHININESS, m.shininess);
      }
      if (mode & GLM_COLOR) glColor3fv(m.diffuse);
    }
    for (std::uint32_t number : group.triangles) {
      const GlmTriangle& t = model->triangles[number];
      if (wireframe) glBegin(GL_LINE_LOOP);
      // One normal stays current for all three corners. The array is 1-based, so findex 5 reads
      // floats 15 to 17.
      if (mode & GLM_FLAT) glNormal3fv(&model->facetnorms[3 * t.findex]);
      for (int c = 0; c < 3; ++c) {
        if (mode & GLM_SMOOTH) glNormal3fv(&model->normals[3 * t.nindices[c]]);
        if (mode & GLM_TEXTURE) glTexCoord2fv(&model->texcoords[2 * t.tindices[c]]);
        glVertex3fv(&model->vertices[3 * t.vindices[c]]);
      }
      if (wireframe) glEnd();
    }
  }
  if (!wireframe) glEnd();
  glPopAttrib();
}

// Compiling copies the vertex data and draws nothing: later changes to the model need a new list.
// The attribute push and pop are recorded too, so each replay restores the state. The caller owns
// the list; 0 means none could be made.
GLuint glmMakeList(const GlmModel* model, unsigned mode, bool wireframe) {
  const GLuint list = glGenLists(1);
  if (list == 0) return 0;
  glNewList(list, GL_COMPILE);
  glmDraw(model, mode, wireframe);
  glEndList();
  return list;
}
