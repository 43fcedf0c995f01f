// One object, or all objects, of a Wavefront OBJ file as a vertex/polygon mesh, read through
// the object index of objloader. The body model's segment shapes use it; the load does not fit
// the mesh to the target size (the caller normalises it).
#pragma once

#include "shape/ShapeVP.h"

class shapeOBJ : public shapeVP {
 public:
  shapeOBJ();  // object index -1: nothing is selected until SetObjectIndex

  // Object index 0, or one above the object count, loads every object in the file's own vertex
  // numbering; k loads the k-th object with its faces rebased onto its own vertices; a negative
  // index fails. Faces that reach outside the loaded vertices are left out.
  bool Load(const wxString& path) override;
  // The names of the file's objects, in file order.
  void GetObjectList(wxArrayString* list) override;
  wxString GetTypeName() override;
};
