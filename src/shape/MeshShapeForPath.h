// The mesh class that reads a shape file, chosen from the file's name alone: the one place that
// maps names to importers, for every caller that loads a mesh by path.
#pragma once

#include <wx/string.h>

class shapeVP;

// A new, empty shape of the class that reads path, or null when no importer reads such a name.
// By extension, case ignored: "obj" a Wavefront OBJ, "3ds" a 3DS file, "txv" or a name ending in
// ".txv.gz" a vertex-and-polygon text mesh, "shl" or ".shl.gz" an SHL mesh. The caller owns it.
shapeVP* NewMeshShapeForPath(const wxString& path);
