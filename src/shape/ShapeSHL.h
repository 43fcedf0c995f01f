// The SHL text mesh: a "Version: 2" line, vertex, face and normal counts and a scale, then the
// scaled vertices, the faces with vertex numbers counted from 1, and one normal per vertex.
// Plain or gzip-compressed (a name ending in ".gz").
#pragma once

#include <wx/stream.h>

#include "shape/ShapeVP.h"

class shapeSHL : public shapeVP {
 public:
  shapeSHL() = default;

  bool Load(const wxString& path) override;
  // Reads an SHL text into the mesh; returns the loaded flag. A text that fails leaves the
  // mesh as it was.
  virtual bool Load(wxInputStream& stream);
  wxString GetTypeName() override;
};
