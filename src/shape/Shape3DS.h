// A 3DS mesh file as a scene shape: one object of the file, or all of them merged (the
// default), fitted to the target size, with vertex normals, drawn from its arrays every frame.
#pragma once

#include "shape/ShapeVP.h"

class shape3DS : public shapeVP {
 public:
  shape3DS();

  wxString GetTypeName() override;
  // Failures are shown through ReportShapeError under the title "3DS Report".
  bool Load(const wxString& path) override;
  // The names of the file's objects in file order, read again from the file.
  void GetObjectList(wxArrayString* list) override;
};
