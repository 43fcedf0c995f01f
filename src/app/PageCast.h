// A page of a notebook as a page class: the page when its run-time class is Page or one derived
// from it, else null. (wxDynamicCast would first cast the pointer to Page unchecked.)
#pragma once

#include <wx/window.h>

template <class Page>
Page* PageAs(wxWindow* window) {
  return window && window->IsKindOf(wxCLASSINFO(Page)) ? dynamic_cast<Page*>(window) : nullptr;
}
