/*
 * Decodes the source image and encodes it as JPEG into a temporary file, which replaces
 * destination only at Commit.
 */
#include "OpenGL/ConvertImageToJpeg.h"

#include <wx/filefn.h>
#include <wx/image.h>
#include <wx/wfstream.h>

bool ConvertImageToJpeg(const wxString& source, const wxString& destination) {
  if (!wxFileExists(source)) return false;
  wxImage image;
  if (!image.LoadFile(source, wxBITMAP_TYPE_ANY)) return false;
  wxTempFileOutputStream out(destination);
  return out.IsOk() && image.SaveFile(out, wxBITMAP_TYPE_JPEG) && out.Commit();
}
