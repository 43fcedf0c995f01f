// Which page of the views book a command acts on. Pages are told apart by their run-time class
// (the class or one derived from it); positions count from 0 in page order.
#include <wx/aui/auibook.h>

#include "app/frame/MyFrame.h"
#include "app/frame/PageCast.h"
#include "app/StandIns.h"
#include "host/editor/ScriptEditor.h"
#include "app/pages/VideoPage.h"
#include "canvas/MotionView.h"
#include "plot/page/MyPlotC3D.h"
#include "shape/trial/ShapeC3D.h"

namespace {

// A position outside 0 to count - 1 gives null, so callers may pass any number without asking for
// the page count first.
wxWindow* PageAt(wxAuiNotebook* book, int page) {
  if (!book || page < 0 || page >= static_cast<int>(book->GetPageCount())) return nullptr;
  return book->GetPage(page);
}

// An empty book reports its selection as -1, which the range check in PageAt turns into null.
wxWindow* SelectedPage(wxAuiNotebook* book) {
  return book ? PageAt(book, book->GetSelection()) : nullptr;
}

// Callers hand over the result of PageAt unchecked, so the window may be null here.
template <class Page>
Page* As(wxWindow* window) {
  return PageAs<Page>(window);
}

// The n-th page of that class in page order.
template <class Page>
Page* NthPage(wxAuiNotebook* book, int n) {
  if (!book || n < 0) return nullptr;
  // The count goes down only at pages of the class, since && stops before n-- at the others. With
  // editor, canvas, plot, canvas and n = 1, the first canvas lowers n to 0 and the second, at
  // position 3, is returned.
  for (size_t i = 0; i < book->GetPageCount(); ++i)
    if (Page* page = As<Page>(book->GetPage(i)); page && n-- == 0) return page;
  return nullptr;
}

}  // namespace

// Counts pages of every class: with an editor in front of a canvas, that canvas is page 1 here but
// number 0 for GetNthCanvas.
myGLCanvas* MyFrame::GetCanvasPage(int page) {
  return As<myGLCanvas>(PageAt(m_viewsBook, page));
}

myGLCanvas* MyFrame::GetNthCanvas(int n) {
  return NthPage<myGLCanvas>(m_viewsBook, n);
}

int MyFrame::GetCanvasCount() {
  int count = 0;
  if (m_viewsBook)
    for (size_t i = 0; i < m_viewsBook->GetPageCount(); ++i)
      if (As<myGLCanvas>(m_viewsBook->GetPage(i))) ++count;
  return count;
}

// Null when a plot or video page is selected, even one bound to a canvas; GetCurrentCanvas follows
// that binding.
myGLCanvas* MyFrame::GetSelectedCanvas() {
  return As<myGLCanvas>(SelectedPage(m_viewsBook));
}

myGLCanvas* MyFrame::GetCurrentCanvas() {
  wxWindow* page = SelectedPage(m_viewsBook);
  if (auto* canvas = As<myGLCanvas>(page)) return canvas;
  if (auto* plot = As<MyPlotC3D>(page)) return plot->GetCanvas();
  if (auto* media = As<wxMediaPlayerPage>(page)) return media->GetCanvas();
  if (auto* movie = As<CMovieView>(page)) return movie->GetCanvas();
  return nullptr;
}

wxSTEditorSafe* MyFrame::GetSelectedEditor() {
  return As<wxSTEditorSafe>(SelectedPage(m_viewsBook));
}

wxMediaPlayerPage* MyFrame::GetSelectedMediaPage() {
  return As<wxMediaPlayerPage>(SelectedPage(m_viewsBook));
}

CMovieView* MyFrame::GetSelectedMovieView() {
  return As<CMovieView>(SelectedPage(m_viewsBook));
}

MyPlotC3D* MyFrame::GetSelectedPlot() {
  return As<MyPlotC3D>(SelectedPage(m_viewsBook));
}

MyPlotC3D* MyFrame::GetFirstPlot() {
  return NthPage<MyPlotC3D>(m_viewsBook, 0);
}

wxSTEditorSafe* MyFrame::GetEditorPage(int page) {
  return As<wxSTEditorSafe>(PageAt(m_viewsBook, page));
}

// The comparison is exact, including case, so the name must be spelled as the editor holds it.
wxSTEditorSafe* MyFrame::FindEditor(const wxString& fileName) {
  if (!m_viewsBook) return nullptr;
  for (size_t i = 0; i < m_viewsBook->GetPageCount(); ++i) {
    auto* editor = As<wxSTEditorSafe>(m_viewsBook->GetPage(i));
    if (editor && editor->GetFileName() == fileName) return editor;
  }
  return nullptr;
}

// Both tests must pass: the shape's type name has to be "c3d" and its run-time class shapeC3D,
// otherwise the result is null.
shapeC3D* MyFrame::GetMotion(myGLCanvas* canvas) {
  if (!canvas) return nullptr;
  object3D* shape = canvas->GetMainShape();
  if (!shape || shape->GetTypeName() != "c3d") return nullptr;
  return dynamic_cast<shapeC3D*>(shape);
}

shapeC3D* MyFrame::GetCurrentMotion() {
  return GetMotion(GetCurrentCanvas());
}

// Reaches every plot bound to this canvas, selected or not. Without the null check, a null canvas
// would match plots that have none.
void MyFrame::ReloadPlotsOf(myGLCanvas* canvas) {
  if (!m_viewsBook || !canvas) return;
  for (size_t i = 0; i < m_viewsBook->GetPageCount(); ++i)
    if (auto* plot = As<MyPlotC3D>(m_viewsBook->GetPage(i)); plot && plot->GetCanvas() == canvas)
      plot->ReloadCurves();
}
