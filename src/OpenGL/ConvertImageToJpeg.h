// Texture images turned into JPEG files (the VRML export of model objects wants JPEG textures).
#pragma once

#include <wx/string.h>

// Loads source as an image of any type wx has a handler for and saves it to destination as
// JPEG; destination is replaced only once written whole. False, creating nothing, when the
// source is missing or cannot be read as an image, or when the save fails. The image handlers
// must be registered (wxInitAllImageHandlers), as the program does at start.
bool ConvertImageToJpeg(const wxString& source, const wxString& destination);
