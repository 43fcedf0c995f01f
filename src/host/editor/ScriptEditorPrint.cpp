// Printing an editor's text: a printout that lays the text out page by page with the styled
// text control's own renderer, the print and page set-up dialogs, and the print preview.
#include <wx/dcmemory.h>
#include <wx/display.h>
#include <wx/intl.h>
#include <wx/msgdlg.h>
#include <wx/print.h>
#include <wx/printdlg.h>

#include <vector>

#include "host/editor/ScriptEditor.h"

namespace {

// The print data shared by every editor, made on first use.
wxPageSetupDialogData& EditorPageSetup() {
  static wxPageSetupDialogData data;
  return data;
}

// Paginate records where each page starts and the page and text rectangles; OnPrintPage later
// draws from those records. The editor is borrowed and must outlive the printout, and its text
// must not change between the two steps, or the recorded positions no longer fit.
class EditorPrintout : public wxPrintout {
 public:
  explicit EditorPrintout(wxStyledTextCtrl* editor) : wxPrintout(wxString()), m_editor(editor) {}

  void OnPreparePrinting() override { Paginate(); }
  bool HasPage(int page) override {
    // Pages count from 1 while m_starts is indexed from 0, so page 1 is m_starts[0].
    return page >= 1 && page <= static_cast<int>(m_starts.size());
  }
  void GetPageInfo(int* minPage, int* maxPage, int* fromPage, int* toPage) override {
    // Paginate records at least one start, even for an empty text, so the range reported is never
    // empty.
    if (m_starts.empty()) Paginate();
    *minPage = *fromPage = 1;
    *maxPage = *toPage = static_cast<int>(m_starts.size());
  }
  bool OnPrintPage(int page) override {
    wxDC* dc = GetDC();
    if (!dc || !HasPage(page)) return false;
    // Scales the device so that the layout's screen pixels fill its page; m_text and m_page can
    // then be used unchanged on a printer or in a preview.
    FitThisSizeToPage(m_page.GetSize());
    const int start = m_starts[page - 1];
    // The range runs to the end of the text; it is the text rectangle that ends the page.
    m_editor->FormatRange(true, start, m_editor->GetLength(), dc, dc, m_text, m_page);
    return true;
  }

 private:
  // Page starts, laid out in screen pixels on the set-up's paper with its margins; a
  // memory device measures, so the layout does not depend on when a printer device exists.
  void Paginate() {
    // Pagination can run more than once on the same printout, and old starts would otherwise be
    // counted as extra pages.
    m_starts.clear();
    int ppiX = 96, ppiY = 96;
    GetPPIScreen(&ppiX, &ppiY);
    if (ppiX <= 0 || ppiY <= 0) ppiX = ppiY = 96;
    const wxPageSetupDialogData& setup = EditorPageSetup();
    wxSize paper = setup.GetPaperSize();  // millimetres
    // Without a usable paper size the layout falls back to A4.
    if (paper.x <= 0 || paper.y <= 0) paper = wxSize(210, 297);
    // There are 25.4 millimetres to the inch and the fraction is dropped: at 96 pixels per inch,
    // 210 mm gives 793 pixels.
    const auto pixelsX = [&](int mm) { return static_cast<int>(mm * ppiX / 25.4); };
    const auto pixelsY = [&](int mm) { return static_cast<int>(mm * ppiY / 25.4); };
    m_page = wxRect(0, 0, pixelsX(paper.x), pixelsY(paper.y));
    const wxPoint topLeft = setup.GetMarginTopLeft();
    const wxPoint bottomRight = setup.GetMarginBottomRight();
    // A margin of zero or less counts as unset and becomes 20 mm, which is 75 pixels at 96 per
    // inch. A4 with four such margins leaves a text area of 643 by 972.
    const int left = pixelsX(topLeft.x > 0 ? topLeft.x : 20);
    const int top = pixelsY(topLeft.y > 0 ? topLeft.y : 20);
    const int right = pixelsX(bottomRight.x > 0 ? bottomRight.x : 20);
    const int bottom = pixelsY(bottomRight.y > 0 ? bottomRight.y : 20);
    m_text = wxRect(left, top, m_page.width - left - right, m_page.height - top - bottom);

    // One pixel is enough, because FormatRange is called with false below and only measures.
    wxBitmap bitmap(1, 1);
    wxMemoryDC dc(bitmap);
    const int length = m_editor->GetLength();
    int position = 0;
    // The body runs before the test, so an empty text still gets its one page. Each call returns
    // the position where the following page begins.
    do {
      m_starts.push_back(position);
      const int next = m_editor->FormatRange(false, position, length, &dc, &dc, m_text, m_page);
      if (next <= position) break;  // nothing fitted: stop rather than loop
      position = next;
    } while (position < length);
  }

  wxStyledTextCtrl* m_editor;
  std::vector<int> m_starts;
  wxRect m_page;
  wxRect m_text;
};

}  // namespace

void wxSTEditorSafe::ShowPrintDialog() {
  // The dialog works on a copy, so cancelling leaves the shared print data as it was.
  wxPrintDialogData data(EditorPageSetup().GetPrintData());
  if (!EditorPrompts().printSetup(this, data)) return;
  EditorPageSetup().SetPrintData(data.GetPrintData());
  wxPrinter printer(&data);
  EditorPrintout printout(this);
  // The user has already answered the set-up dialog, so Print is told not to prompt again. It also
  // returns false on a cancel, and only a real error may show the message.
  if (!printer.Print(this, &printout, false) && wxPrinter::GetLastError() == wxPRINTER_ERROR)
    wxMessageBox(_("A print error occurred, perhaps your printer is not correctly setup?"),
                 _("Print error"), wxOK | wxICON_ERROR, this);
}

void wxSTEditorSafe::ShowPrintSetupDialog() {
  wxPrintDialogData data(EditorPageSetup().GetPrintData());
  if (EditorPrompts().printSetup(this, data)) EditorPageSetup().SetPrintData(data.GetPrintData());
}

void wxSTEditorSafe::ShowPageSetupDialog() {
  EditorPrompts().pageSetup(this, EditorPageSetup());
}

wxPrintPreview* MakeEditorPrintPreview(wxSTEditorSafe* editor) {
  wxPrintDialogData data(EditorPageSetup().GetPrintData());
  // The preview takes ownership of both printouts, one to show pages and one to print from the
  // preview window, so they must be separate objects. Deleting the preview frees them too.
  auto* preview = new wxPrintPreview(new EditorPrintout(editor), new EditorPrintout(editor), &data);
  if (preview->IsOk()) return preview;
  delete preview;
  return nullptr;
}

bool ShowEditorPrintPreview(wxSTEditorSafe* editor) {
  wxPrintPreview* preview = MakeEditorPrintPreview(editor);
  if (!preview) {
    wxMessageBox(_("A print error occurred, perhaps your printer is not correctly setup?"),
                 _("Print preview error"), wxOK | wxICON_ERROR, editor);
    return false;
  }
  // The frame takes over the preview, which must not be deleted here.
  auto* frame = new wxPreviewFrame(preview, editor, _("Print Preview"), wxDefaultPosition,
                                   wxDefaultSize,
                                   wxDEFAULT_FRAME_STYLE | wxFRAME_FLOAT_ON_PARENT, "frame");
  const int display = wxDisplay::GetFromWindow(editor);
  // An editor that lies on no display uses the first one.
  wxRect area = wxDisplay(display == wxNOT_FOUND ? 0u : static_cast<unsigned>(display))
                    .GetClientArea();
  // The size is capped first and then shrunk by 20 on each side, so a large screen gives a frame
  // of 560 by 660.
  area.width = std::min(area.width, 600);
  area.height = std::min(area.height, 700);
  area.Deflate(20);
  // Initialize creates the preview canvas and the control bar, so it has to run before the frame
  // is shown.
  frame->Initialize();
  frame->SetSize(area);
  frame->Centre(wxBOTH);
  frame->Show();
  return true;
}
