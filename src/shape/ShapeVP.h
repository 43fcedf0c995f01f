// A vertex/polygon mesh in plain arrays: float vertices, optional per-vertex normals, faces of
// three or four vertex indices, drawn directly or through one compiled display list. The 3DS,
// OBJ, SHL and TXV importers derive from it and only fill the arrays.
#pragma once

#include <functional>

#include "shape/Shape3D.h"

class wxInputStream;

// Flags of DrawFaces and BuildDisplayList.
enum : unsigned {
  kFacesTextured = 4,          // send texture coordinates
  kFacesColourMaterial = 8,    // enable GL_COLOR_MATERIAL first (with useColour)
  kFacesNoColourMaterial = 16  // disable it first (with useColour)
};

class shapeVP : public shape3D {
 public:
  shapeVP();
  ~shapeVP() override;

  virtual void SetObjectIndex(int index);
  virtual int GetObjectIndex();
  virtual float* GetVertices();
  virtual float* GetNormals();
  virtual int* GetFaces();
  virtual int GetVertexCount();
  virtual int GetFaceCount();
  virtual void SetUseDisplayList(bool use);  // stores the flag only
  virtual bool GetUseDisplayList();
  // Replaces the list by a new one holding DrawFaces(flags).
  virtual void BuildDisplayList(unsigned flags);
  // Sends every face: corners from last to first, so that the front face is the one on which
  // the stored order runs clockwise. Corners whose index is not a vertex are skipped.
  virtual void DrawFaces(unsigned flags);
  // Unit normals per vertex, averaged over the faces that use it.
  virtual void ComputeVertexNormals();
  // The normal of the face's front as drawn, (c - a) x (b - a) of its first three corners,
  // normalised; (0, 0, 0) when one of them is not a vertex.
  virtual void ComputeFaceNormal(int face, float normal[3]);

  wxString GetTypeName() override;
  void Draw() override;
  // Centres the mesh on the origin and scales its largest extent to targetSize; sets size and
  // info, and builds the list when lists are in use.
  void Normalize() override;
  void SetWireframe(bool on) override;
  // Deletes the list and the arrays. Until the next BuildDisplayList a shape that uses lists
  // draws nothing.
  void Clear() override;

 protected:
  // Clears the mesh, then runs read over the file's data (see ReadMeshFile) and names the shape
  // after the file when it succeeds. The text-mesh importers' Load(path).
  bool LoadMeshFile(const wxString& path, const char* function,
                    const std::function<bool(wxInputStream&)>& read);

  // Arrays made with new[], owned.
  float* vertices;
  float* normals;  // null: flat shading with computed face normals
  int* faces;      // per face: corner count, then four vertex indices
  int vertexCount;
  int faceCount;
  int objectIndex;
  bool useDisplayList;
  GLuint displayList;  // 0: none
  bool listCleared;    // cleared while lists are in use: nothing to draw until the next build

 private:
  // Whether index names a vertex.
  bool IsVertex(int index) const { return index >= 0 && index < vertexCount; }
};
