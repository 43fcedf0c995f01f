// Turning an image file into a JPEG copy, for exports that need their pictures as JPEG (the
// textures of the body model's VRML nodes, the image exports of the 3D view).
#pragma once

#include <wx/string.h>

// Loads source as an image of any type the registered image handlers read and writes it as a
// JPEG file at destination. False, with nothing written, when source is missing or cannot be
// loaded; false, with destination as it was, when the JPEG cannot be written. Silent either way.
bool ConvertImageToJpeg(const wxString& source, const wxString& destination);
