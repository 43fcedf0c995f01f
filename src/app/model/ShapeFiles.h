// The mesh files a body-model object can be drawn with: one loader for the six mesh formats
// the editor offers, by the file's name.
#pragma once

#include <wx/string.h>

class shape3D;

// The mesh of path as a scene object of the class that reads it (DXF, isosurface data, OBJ with
// every object, 3DS, TXV, SHL, and the compressed DXF, TXV and SHL forms), loaded; null, with a
// warning, when the file is missing, its name is none of these or it does not load. The caller
// owns the result.
shape3D* LoadShape(const wxString& path);
