// Images of the 3D view: clipboard copy, save through a file prompt, screen grab, render to an
// image, and saving by extension.
#include <GL/gl.h>
#include <wx/choicdlg.h>
#include <wx/clipbrd.h>
#include <wx/filedlg.h>
#include <wx/filename.h>
#include <wx/image.h>
#include <wx/intl.h>
#include <wx/log.h>
#include <wx/utils.h>
#include <wx/mstream.h>

#include <cstring>
#include <string>
#include <vector>

#include "canvas/Canvas3D.h"
#include "canvas/ScreenGrab.h"
#include "platform/SafeFile.h"
#include "platform/gui/SaveFilePrompt.h"

namespace {

// The default behind AskSaveImagePath. The filter picked in the selector is not passed on:
// DoSaveImage later chooses the format from the extension of the returned path alone.
wxString ShowSaveImageSelector(wxWindow* parent) {
  return AskSaveFile(_("Save Image"), wxString(), wxString(),
                     "JPEG files (*.jpg)|*.jpg|TIFF files (*.tif)|*.tif|BMP files (*.bmp)|*.bmp|"
                     "PPM files (*.ppm)|*.ppm|PNG files (*.png)|*.png|GIF files (*.gif)|*.gif|"
                     "PCX files (*.pcx)|*.pcx|XPM files (*.xpm)|*.xpm|PNM files (*.pnm)|*.pnm|"
                     "PPM files (*.ppm)|*.ppm",
                     wxFD_SAVE | wxFD_OVERWRITE_PROMPT, parent);
}

// Builds the logger by hand so that the record names the function passed in; file and line are
// those of this helper. The message goes through "%s", so a percent sign in a path is not read as
// a format.
void LogError(const char* function, const wxString& message) {
  wxLogger(wxLOG_Error, __FILE__, __LINE__, function, wxLOG_COMPONENT).Log("%s", message);
}

// The PNG layout of a choice of the format question: colour, grey, or grey from the red channel,
// each at 8 or 16 bits.
void SetPngOptions(wxImage& image, int choice) {
  // Two entries per layout, 8 bits at the even index and 16 at the odd one: choice 3 gives grey,
  // and 3 % 2 = 1 gives 16 bits. The order must stay that of the choices in AskPngFormat, and
  // choice must be 0 to 5.
  static const int kTypes[] = {wxPNG_TYPE_COLOUR, wxPNG_TYPE_COLOUR,   wxPNG_TYPE_GREY,
                               wxPNG_TYPE_GREY,   wxPNG_TYPE_GREY_RED, wxPNG_TYPE_GREY_RED};
  image.SetOption(wxIMAGE_OPTION_PNG_FORMAT, kTypes[choice]);
  image.SetOption(wxIMAGE_OPTION_PNG_BITDEPTH, choice % 2 ? 16 : 8);
}

// Returns the index that SetPngOptions takes, or -1 when the dialog is cancelled.
int AskPngFormat(wxWindow* parent) {
  const wxString choices[] = {"Colour 8bpp", "Colour 16bpp",  "Grey 8bpp",
                              "Grey 16bpp",  "Grey red 8bpp", "Grey red 16bpp"};
  wxSingleChoiceDialog dialog(parent, "Set PNG format", "Image Format", 6, choices);
  dialog.SetSelection(0);
  dialog.SetSize(200, 150);
  dialog.CentreOnParent();
  return dialog.ShowModal() == wxID_OK ? dialog.GetSelection() : -1;
}

// Encodes the image with the handler of the file's extension and writes it through the safe
// writer, which replaces the target only with the whole image. False with the reason in error.
bool SaveByExtension(const wxImage& image, const wxString& file, std::string* error) {
  const std::string path(file.fn_str());
  if (!image.IsOk()) {
    *error = platform::SaveRefusal(path, "the view gave no image");
    return false;
  }
  const wxString extension = wxFileName(file).GetExt();
  // The lookup uses the lower-cased extension, so "PNG" finds the same handler as "png", although
  // DoSaveImage sets its PNG options for the lower-case spelling only.
  wxImageHandler* handler = wxImage::FindHandler(extension.Lower(), wxBITMAP_TYPE_ANY);
  // The image is encoded in memory first, so a missing handler or a failed encoding returns before
  // the target file is touched.
  wxMemoryOutputStream encoded;
  if (!handler || !image.SaveFile(encoded, handler->GetType())) {
    *error = platform::SaveRefusal(
        path, "no image format of the extension \"" + extension.utf8_string() + "\" can write it");
    return false;
  }
  std::string bytes(size_t(encoded.GetLength()), '\0');
  if (!bytes.empty()) encoded.CopyTo(&bytes[0], bytes.size());
  return platform::WriteWholeFile(path, bytes, error);
}

// Binary PPM by hand, replaced only once written whole. False with the reason in error.
bool WritePpmFile(const wxImage& image, const std::string& path, std::string* error) {
  if (!image.IsOk()) {
    *error = platform::SaveRefusal(path, "the view gave no image");
    return false;
  }
  platform::SafeFileWriter writer;
  if (writer.Open(path)) {
    // The header gives width, height and the highest sample value. The pixels follow as wxImage
    // holds them, three bytes each, top row first and without padding: a 4 by 2 image writes 24
    // bytes. The cast makes the product a size_t before it can overflow an int.
    writer.Printf("P6\n%d %d\n255\n", image.GetWidth(), image.GetHeight());
    writer.Write(image.GetData(), static_cast<size_t>(image.GetWidth()) * image.GetHeight() * 3);
    if (writer.Commit()) return true;
  }
  *error = writer.Error();
  return false;
}

}  // namespace

SaveImagePrompt AskSaveImagePath = ShowSaveImageSelector;

void my3DCanvas::CopyImage(bool render, bool evenSize) {
  wxBitmap bitmap;
  if (render) {
    wxImage image;
    RenderToImage(&image, evenSize);
    // An empty render leaves the bitmap invalid, so the clipboard is not opened and the failure is
    // logged below.
    if (image.IsOk()) bitmap = wxBitmap(image, wxBITMAP_SCREEN_DEPTH);
  } else {
    GrabWindowBitmap(&bitmap);
  }
  bool copied = false;
  if (bitmap.IsOk() && wxTheClipboard->Open()) {
    copied = wxTheClipboard->SetData(new wxBitmapDataObject(bitmap));  // owned by the clipboard
    wxTheClipboard->Close();
  }
  if (!copied) LogError("my3DCanvas::CopyImage", _("Failed to copy bitmap to clipboard"));
  Refresh(false);
}

bool my3DCanvas::SaveImageDialog(const wxString& path, bool grabScreen, bool evenSize) {
  const wxString file = path.empty() ? AskSaveImagePath(this) : path;
  if (file.empty()) return false;
  bool saved = false;
  {
    wxBusyCursor busy;
    wxImage image;
    if (grabScreen) {
      wxBitmap bitmap;
      GrabWindowBitmap(&bitmap);
      if (bitmap.IsOk()) image = bitmap.ConvertToImage();
    } else {
      RenderToImage(&image, evenSize);
    }
    // With noPrompt true a PNG takes choice 1, 16-bit colour, without a question. An image left
    // empty by a failed grab or render ends as a logged error and false.
    saved = DoSaveImage(file, image, true);
    Refresh(false);
  }
  return saved;
}

wxBitmap* my3DCanvas::GrabWindowBitmap(wxBitmap* out) {
  // Refresh only queues a paint; the yield lets it run, and the pause gives the screen time to
  // show it before the copy. When the grab fails, out keeps what it held.
  Refresh(true);
  wxSafeYield();
  wxMilliSleep(300);
  int x = 0, y = 0;
  ClientToScreen(&x, &y);
  const wxSize size = GetSize();
  const wxImage shot = GrabScreen(wxRect(wxPoint(x, y), size));
  if (shot.IsOk()) *out = wxBitmap(shot, wxBITMAP_SCREEN_DEPTH);
  return out;
}

wxImage* my3DCanvas::RenderToImage(wxImage* out, bool evenSize) {
  *out = wxImage();
  const wxSize client = GetClientSize();
  // Clearing the lowest bit rounds down to even: 721 becomes 720, and 1 becomes 0, which returns
  // the empty image below.
  const int w = evenSize ? client.x & ~1 : client.x;
  const int h = evenSize ? client.y & ~1 : client.y;
  if (w <= 0 || h <= 0 || !MakeCurrent()) return out;
  CurrentBitmapFont = font;
  PrepareFrame();
  // Render is called rather than Redraw because Redraw swaps the buffers, and the picture must
  // still be in the back buffer when it is read.
  Render();

  // GL's rows come bottom first; the image's top first.
  std::vector<unsigned char> rows(static_cast<size_t>(w) * h * 3);
  // The read buffer is not part of the client pixel-store state, so it is saved and restored
  // separately from the push and pop.
  GLint readBuffer = GL_BACK;
  glGetIntegerv(GL_READ_BUFFER, &readBuffer);
  glPushClientAttrib(GL_CLIENT_PIXEL_STORE_BIT);
  // Rows must be packed tightly to fit the vector: at a width of 5 a row is 15 bytes, which GL's
  // default alignment of 4 would pad to 16 and so write past the end.
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glPixelStorei(GL_PACK_ROW_LENGTH, 0);
  glPixelStorei(GL_PACK_SKIP_ROWS, 0);
  glPixelStorei(GL_PACK_SKIP_PIXELS, 0);
  glReadBuffer(GL_BACK);
  glReadPixels(0, 0, w, h, GL_RGB, GL_UNSIGNED_BYTE, rows.data());
  glReadBuffer(static_cast<GLenum>(readBuffer));
  glPopClientAttrib();
  wxImage image(w, h, false);
  const size_t stride = static_cast<size_t>(w) * 3;
  // With h = 4, image row 0 comes from GL row 3 and row 3 from GL row 0.
  for (int r = 0; r < h; ++r)
    std::memcpy(image.GetData() + r * stride, rows.data() + (h - 1 - r) * stride, stride);
  *out = image;

  if (evenSize) ApplyRenderSize();
  // Preset 0 keeps the size that was read; any other stretches the image to the render size,
  // whatever the window's proportions.
  if (renderSizePreset != 0 && renderWidth > 0 && renderHeight > 0)
    out->Rescale(renderWidth, renderHeight, wxIMAGE_QUALITY_HIGH);
  return out;
}

// The reason for a failure is dropped here; DoSaveImage calls WritePpmFile itself so that it can
// log it.
bool my3DCanvas::WritePPM(const wxImage& image, const wxString& file) {
  std::string error;
  return WritePpmFile(image, std::string(file.fn_str()), &error);
}

bool my3DCanvas::DoSaveImage(const wxString& file, wxImage& image, bool noPrompt) {
  if (file.empty()) return false;
  const wxString extension = wxFileName(file).GetExt();  // case matters: "PPM" goes to wx
  if (extension == "ppm") {
    std::string error;
    if (WritePpmFile(image, std::string(file.fn_str()), &error)) return true;
    LogError("my3DCanvas::DoSaveImage", wxString::FromUTF8(error));
    return false;
  }
  if (extension == "bmp") image.SetOption(wxIMAGE_OPTION_BMP_FORMAT, wxBMP_24BPP);
  if (extension == "png") {
    // A cancelled question gives -1: the image keeps the options it has and is still saved.
    // Options are set on the caller's image itself, not on a copy.
    const int choice = noPrompt ? 1 : AskPngFormat(this);
    if (choice >= 0) SetPngOptions(image, choice);
  }
  std::string error;
  if (!SaveByExtension(image, file, &error)) {
    LogError("my3DCanvas::DoSaveImage", wxString::FromUTF8(error));
    return false;
  }
  return true;
}
