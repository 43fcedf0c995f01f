#include "OpenGL/ImageJpeg.h"

#include <wx/filename.h>
#include <wx/image.h>
#include <wx/log.h>
#include <wx/mstream.h>

#include <vector>

#include "platform/SafeFile.h"

bool ConvertImageToJpeg(const wxString& source, const wxString& destination) {
  if (!wxFileName::FileExists(source)) return false;
  // wxImage reports a file it cannot read through the log, which would open a box in the
  // program; an unreadable picture is an ordinary answer here.
  wxLogNull quiet;
  if (!wxImage::FindHandler(wxBITMAP_TYPE_JPEG)) wxImage::AddHandler(new wxJPEGHandler);
  wxImage image;
  if (!image.LoadFile(source, wxBITMAP_TYPE_ANY) || !image.IsOk()) return false;

  // Encoded in memory first, so that a failed save never leaves a broken file behind.
  wxMemoryOutputStream encoded;
  if (!image.SaveFile(encoded, wxBITMAP_TYPE_JPEG)) return false;
  std::vector<char> bytes(encoded.GetSize());
  encoded.CopyTo(bytes.data(), bytes.size());
  platform::SafeFileWriter writer;
  if (!writer.Open(std::string(destination.utf8_str()))) return false;
  writer.Write(bytes.data(), bytes.size());
  return writer.Commit();
}
