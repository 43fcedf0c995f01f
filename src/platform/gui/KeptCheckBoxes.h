// Check boxes drawn from pictures kept per size and state. The toolkit's renderer draws each
// check box from the theme, which loads and renders the check mark's vector icon again every
// time: a property page of twenty check boxes costs tens of milliseconds a paint, most of the
// window's first paint at start-up. Each look is drawn by the toolkit once, into a picture with
// a transparent ground, and that picture is laid where the box goes: the same pixels, but for
// a colour level of rounding at a half-covered edge.
#pragma once

#include <wx/dc.h>
#include <wx/renderer.h>
#include <wx/window.h>

#include <map>
#include <tuple>

class KeptCheckBoxRenderer : public wxDelegateRendererNative {
 public:
  explicit KeptCheckBoxRenderer(wxRendererNative& drawing);
  void DrawCheckBox(wxWindow* win, wxDC& dc, const wxRect& rect, int flags = 0) override;

 private:
  // width, height, flags
  std::map<std::tuple<int, int, int>, wxBitmap> pictures_;
};

// Puts a KeptCheckBoxRenderer in front of the toolkit's own renderer for the whole program
// (once; later calls do nothing).
void KeepCheckBoxPictures();
