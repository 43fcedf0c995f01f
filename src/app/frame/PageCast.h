// A page of a notebook as a page class: the page when its run-time class is Page or one derived
// from it, else null. (wxDynamicCast would first cast the pointer to Page unchecked.)
#pragma once

#include <wx/aui/auibook.h>
#include <wx/window.h>

#include <vector>

template <class Page>
Page* PageAs(wxWindow* window) {
  return window && window->IsKindOf(wxCLASSINFO(Page)) ? dynamic_cast<Page*>(window) : nullptr;
}

// The pages of the book (none without one) that are of class Page, in page order.
template <class Page>
std::vector<Page*> PagesOf(wxAuiNotebook* book) {
  std::vector<Page*> pages;
  if (!book) return pages;
  for (size_t i = 0; i < book->GetPageCount(); ++i)
    if (auto* page = dynamic_cast<Page*>(book->GetPage(i))) pages.push_back(page);
  return pages;
}
