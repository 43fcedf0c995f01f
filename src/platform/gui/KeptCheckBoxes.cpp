#include "platform/gui/KeptCheckBoxes.h"

#include <wx/bitmap.h>
#include <wx/dcmemory.h>
#include <wx/image.h>

#include <cstring>
#include <memory>

namespace {

constexpr int kMargin = 4;

}  // namespace

KeptCheckBoxRenderer::KeptCheckBoxRenderer(wxRendererNative& drawing)
    : wxDelegateRendererNative(drawing) {}

void KeptCheckBoxRenderer::DrawCheckBox(wxWindow* win, wxDC& dc, const wxRect& rect, int flags) {
  // A scaled surface would want pictures of its own resolution: drawn directly.
  if (rect.width <= 0 || rect.height <= 0 || rect.width > 256 || rect.height > 256 ||
      dc.GetContentScaleFactor() != 1.0) {
    wxDelegateRendererNative::DrawCheckBox(win, dc, rect, flags);
    return;
  }
  const auto key = std::make_tuple(rect.width, rect.height, flags);
  auto found = pictures_.find(key);
  if (found == pictures_.end()) {
    // The theme may draw a little past the box (a shadow, a focus ring): the picture has room
    // around it.
    const int width = rect.width + 2 * kMargin, height = rect.height + 2 * kMargin;
    wxImage ground(width, height);
    ground.InitAlpha();
    std::memset(ground.GetAlpha(), 0, static_cast<size_t>(width) * height);
    wxBitmap picture(ground, 32);
    if (picture.IsOk()) {
      wxMemoryDC into(picture);
      wxDelegateRendererNative::DrawCheckBox(
          win, into, wxRect(wxPoint(kMargin, kMargin), rect.GetSize()), flags);
    }
    if (!picture.IsOk()) {
      wxDelegateRendererNative::DrawCheckBox(win, dc, rect, flags);
      return;
    }
    found = pictures_.emplace(key, picture).first;
  }
  dc.DrawBitmap(found->second, rect.x - kMargin, rect.y - kMargin, true);
}

void KeepCheckBoxPictures() {
  static bool kept = false;
  if (kept) return;
  kept = true;
  // The toolkit makes its renderer on the first Get, replacing whatever was set before: made
  // now, taken over, and drawn through.
  wxRendererNative::Get();
  static std::unique_ptr<wxRendererNative> made(wxRendererNative::Set(nullptr));
  wxRendererNative::Set(new KeptCheckBoxRenderer(made ? *made : wxRendererNative::GetDefault()));
}
