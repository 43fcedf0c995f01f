// The vertex-and-polygon text mesh (".txv"): a header line, vertex and face counts, each
// vertex's position and normal, then the faces with vertex numbers counted from 1. Plain or
// gzip-compressed (a name ending in ".gz").
#pragma once

#include <wx/stream.h>

#include "shape/ShapeVP.h"

class shapeTVP : public shapeVP {
 public:
  shapeTVP() = default;

  bool Load(const wxString& path) override;
  // Reads the text into the mesh; true when it was loaded. A text that fails leaves the arrays
  // as they were, not loaded.
  virtual bool Load(wxInputStream& stream);
  wxString GetTypeName() override;
};
