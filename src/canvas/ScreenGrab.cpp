#include "canvas/ScreenGrab.h"

#include <wx/bitmap.h>
#include <wx/dcmemory.h>
#include <wx/dcscreen.h>
#include <wx/utils.h>

#include <memory>

// X's headers define macros such as None, Bool and Status: they come after the wx headers.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace {

// An 8-bit channel of a true-colour pixel given the channel's mask.
unsigned char Channel(unsigned long pixel, unsigned long mask) {
  if (mask == 0) return 0;
  int shift = 0;
  while (!(mask >> shift & 1)) ++shift;
  const unsigned long top = mask >> shift;
  return static_cast<unsigned char>(((pixel & mask) >> shift) * 255 / top);
}

// Copies the part of rect that lies on the screen into image; false when the display is not an
// X11 true-colour one or the read fails.
bool ReadRoot(const wxRect& rect, wxImage& image) {
  const wxDisplayInfo info = wxGetDisplayInfo();
  if (info.type != wxDisplayX11 || !info.dpy) return false;
  Display* display = static_cast<Display*>(info.dpy);
  const Window root = DefaultRootWindow(display);
  XWindowAttributes attributes;
  if (!XGetWindowAttributes(display, root, &attributes) || !attributes.visual ||
      attributes.visual->c_class != TrueColor)
    return false;
  const wxRect part = rect.Intersect(wxRect(0, 0, attributes.width, attributes.height));
  if (part.IsEmpty()) return true;
  const auto destroy = [](XImage* i) { XDestroyImage(i); };
  const std::unique_ptr<XImage, decltype(destroy)> pixels(
      XGetImage(display, root, part.x, part.y, part.width, part.height, AllPlanes, ZPixmap),
      destroy);
  if (!pixels) return false;
  const Visual* visual = attributes.visual;
  for (int y = 0; y < part.height; ++y)
    for (int x = 0; x < part.width; ++x) {
      const unsigned long p = XGetPixel(pixels.get(), x, y);
      image.SetRGB(part.x - rect.x + x, part.y - rect.y + y, Channel(p, visual->red_mask),
                   Channel(p, visual->green_mask), Channel(p, visual->blue_mask));
    }
  return true;
}

}  // namespace

wxImage GrabScreen(const wxRect& rect) {
  if (rect.width <= 0 || rect.height <= 0) return wxImage();
  wxImage image(rect.GetSize());  // black
  if (ReadRoot(rect, image)) return image;
  wxBitmap shot(rect.GetSize());
  {
    wxScreenDC screen;
    wxMemoryDC memory(shot);
    memory.Blit(0, 0, rect.width, rect.height, &screen, rect.x, rect.y);
  }
  return shot.ConvertToImage();
}
