// A surface given as a plain text list of vertices with normals, six numbers per vertex
// (x y z nx ny nz, any white space between them). Solid, all vertices in file order form one
// triangle strip; in wireframe every three consecutive vertices are outlined as a triangle.
// Once fitted, the drawing is replayed from one compiled display list.
#pragma once

#include <vector>

#include "shape/Shape3D.h"

class isosurface : public shape3D {
 public:
  isosurface() = default;
  ~isosurface() override;

  wxString GetTypeName() override;
  // Draws directly while no list is held; otherwise sets the colour (0.9, 0.9, 0.9) and calls
  // the list, whose own colour, the object colour when it was built, then applies.
  void Draw() override;
  // Centres the vertices on the origin and scales their largest extent to the target size (an
  // extent of 0 takes no part; with no vertex or no extent at all they stay as read); normals
  // are kept. Then builds the list. Only when loaded.
  void Normalize() override;
  // Stores the flag and always builds a new list.
  void SetWireframe(bool on) override;
  // Deletes the list, frees the vertices, capacity and count 0, file name empty; the info text
  // and the name stay.
  void Clear() override;
  // Clears; the capacity becomes the number of lines of the file (a blank or unterminated last
  // line counts). False for a missing or empty file, which leaves the shape not loaded.
  // Otherwise reads the surface; info "v : %d" with the capacity, the shape named after the
  // file.
  bool Load(const wxString& path) override;
  // Reads up to capacity complete six-number records ("." as the decimal mark whatever the
  // locale); the first incomplete one ends the reading. A file that opens is loaded, even with
  // no vertex. Fits when the normalise flag is on. Gives the loaded flag.
  virtual bool ReadSurface(const wxString& path);
  // Replaces the list by a new one holding DrawSurface (compiled, not run). flags is unused.
  virtual void BuildDisplayList(int flags);
  // Sends the surface in the object colour; nothing unless loaded. flags is unused.
  virtual void DrawSurface(int flags);

 protected:
  std::vector<float> vertices;  // 3 per vertex read
  std::vector<float> normals;   // parallel to vertices
  int capacity = 0;             // lines of the file: at most this many vertices are read
  int vertexCount = 0;
  GLuint displayList = 0;  // 0: none
};
