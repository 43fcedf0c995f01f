// Help, About and the HTML page's navigation: the help books open as HTML pages through the open
// dispatcher, F1 picks the book for what is in front, and the three HTML tools move through the
// history of the selected HTML page only.
#include <wx/aui/auibook.h>
#include <wx/filename.h>
#include <wx/log.h>

#include "app/dialogs/AboutBox.h"
#include "app/desktop/HelpBooks.h"
#include "app/frame/MyFrame.h"
#include "app/frame/PageCast.h"
#include "host/html/MyHtmlWindow.h"
#include "host/editor/ScriptEditor.h"

namespace {

MyHtmlWindow* SelectedHtmlPage(wxAuiNotebook* book) {
  if (!book) return nullptr;
  const int page = book->GetSelection();
  return page == wxNOT_FOUND ? nullptr : PageAs<MyHtmlWindow>(book->GetPage(page));
}

}  // namespace

void MyFrame::OpenHelpBook(int book, const char* source) {
  const wxString path = HelpBookIndex(m_installDir, book);
  if (wxFileName::FileExists(path)) {
    OpenFile(path, 0);
    return;
  }
  wxLogger(wxLOG_Warning, __FILE__, __LINE__, source, wxLOG_COMPONENT)
      .Log("%s", _("Unable to find Varodyn Help file\n") + path);
}

void MyFrame::OnMenuMotionHelp(wxCommandEvent&) {
  OpenHelpBook(kProgramHelp, "MyFrame::OnMenuMotionHelp");
}

void MyFrame::OnMenuModelHelp(wxCommandEvent&) {
  OpenHelpBook(kModellingHelp, "MyFrame::OnMenuModelHelp");
}

void MyFrame::OnMenuZeltHelp(wxCommandEvent&) {
  OpenHelpBook(kScriptHelp, "MyFrame::OnMenuZeltHelp");
}

// Over a script editor only the script language has help: its compiled help, else its book; C
// and JavaScript editors get none. Anything else gets the program's book.
void MyFrame::OnMenuContextHelp(wxCommandEvent&) {
  if (wxSTEditorSafe* editor = GetSelectedEditor()) {
    if (editor->GetLanguage() == 0 && !ShowZeltHelp())
      OpenHelpBook(kScriptHelp, "MyFrame::OnMenuZeltHelp");
    return;
  }
  OpenHelpBook(kProgramHelp, "MyFrame::OnMenuMotionHelp");
}

void MyFrame::OnMenuAbout(wxCommandEvent&) {
  AboutBoxPrompt()(MakeAboutInfo());
}

void MyFrame::OnMenuHtmlHome(wxCommandEvent&) {
  if (MyHtmlWindow* page = SelectedHtmlPage(m_viewsBook)) page->GoHome();
}

void MyFrame::OnMenuHtmlBack(wxCommandEvent&) {
  if (MyHtmlWindow* page = SelectedHtmlPage(m_viewsBook)) page->HistoryBack();
}

void MyFrame::OnMenuHtmlForward(wxCommandEvent&) {
  if (MyHtmlWindow* page = SelectedHtmlPage(m_viewsBook)) page->HistoryForward();
}
