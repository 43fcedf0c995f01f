// The motion view's Wavefront OBJ shape: a GLM model with its MTL materials, fitted to the
// target size and drawn through one display list.
#pragma once

#include "shape/GlmModel.h"
#include "shape/Shape3D.h"

class glmObj : public shape3D {
 public:
  glmObj();
  ~glmObj() override;

  // Reads the model with the file's folder as the working folder (restored afterwards), fits it
  // (z extent half the target size), smooths its normals and builds the list; render mode 2
  // (materials) when a material library was read.
  bool Load(const wxString& path) override;
  void Draw() override;
  // Frees the model and its list; file name and info become empty.
  void Clear() override;
  // Clearing the flag leaves material mode for the next rebuild of the list.
  void SetUseColour(bool use) override;
  void SetWireframe(bool on) override;
  // Scales the model so that its z extent is size, and rebuilds the list.
  void SetTargetSize(float size) override;
  wxString GetTypeName() override;
  void BuildList();

 protected:
  GlmModel* model;
  float smoothingAngle;  // degrees
  int renderMode;        // 0 plain (smooth), 2 materials
  GLuint displayList;    // 0: none
};
