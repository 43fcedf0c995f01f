#include "host/html/MyHtmlWindow.h"

#include <wx/bookctrl.h>
#include <wx/filename.h>
#include <wx/log.h>
#include <wx/uri.h>

#include "host/html/BrowserLaunch.h"

wxIMPLEMENT_DYNAMIC_CLASS(MyHtmlWindow, wxHtmlWindow);

namespace {

// Addresses of the web: the schemes the browser is for. The scheme is checked as a scheme, so
// that a local page whose name only begins with "http" is still followed inside the page.
bool IsWebAddress(const wxString& url) {
  const wxURI uri(url);
  if (!uri.HasScheme()) return false;
  const wxString scheme = uri.GetScheme().Lower();
  return scheme == "http" || scheme == "https" || scheme == "ftp";
}

}  // namespace

MyHtmlWindow::MyHtmlWindow(wxWindow* parent)
    : wxHtmlWindow(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxHW_SCROLLBAR_AUTO,
                   "htmlWindow") {}

bool MyHtmlWindow::OpenFile(const wxString& path) {
  wxLogNull quiet;
  m_currentFile = path;
  if (m_homeFile.empty()) m_homeFile = path;
  return LoadFile(wxFileName(path));
}

bool MyHtmlWindow::SetPage(const wxString& source) {
  wxLogNull quiet;
  return wxHtmlWindow::SetPage(source);
}

bool MyHtmlWindow::LoadPage(const wxString& location) {
  wxLogNull quiet;
  return wxHtmlWindow::LoadPage(location);
}

wxHtmlOpeningStatus MyHtmlWindow::OnOpeningURL(wxHtmlURLType type, const wxString& url,
                                               wxString*) const {
  if (!IsWebAddress(url)) return wxHTML_OPEN;
  // Only a page the user asked for starts the browser: a page's remote images would otherwise
  // start it once each while the page loads.
  if (type == wxHTML_URL_PAGE) BrowserLaunch()(url);
  return wxHTML_BLOCK;
}

bool MyHtmlWindow::GoHome() {
  return !m_homeFile.empty() && OpenFile(m_homeFile);
}

void MyHtmlWindow::OnSetTitle(const wxString& title) {
  wxHtmlWindow::OnSetTitle(title);
  auto* book = dynamic_cast<wxBookCtrlBase*>(GetParent());
  if (!book || title.empty()) return;
  const int page = book->FindPage(this);
  if (page != wxNOT_FOUND) book->SetPageText(page, title);
}

wxString MyHtmlWindow::GetCaption() const {
  const wxString title = GetOpenedPageTitle();
  return title.empty() ? wxFileName(m_currentFile).GetFullName() : title;
}
