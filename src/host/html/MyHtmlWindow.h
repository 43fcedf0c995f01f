// The document page that shows an HTML file: the toolkit's HTML window, which keeps the file it
// was last asked to show and the first one (its home), loads pages with the toolkit's log off
// (a missing image or a page that fails says nothing), and hands web links to the system's
// browser while the page stays as it is. Its tab carries the title of the page it shows.
#pragma once

#include <wx/html/htmlwin.h>

class MyHtmlWindow : public wxHtmlWindow {
 public:
  MyHtmlWindow() = default;  // for the toolkit's dynamic creation
  explicit MyHtmlWindow(wxWindow* parent);

  // Shows the file: it becomes the current file, and the home file when there is none yet.
  // True when the toolkit loaded it; a file that cannot be loaded leaves the page as it was.
  bool OpenFile(const wxString& path);
  // The file last given to OpenFile (links followed inside the page do not change it).
  wxString GetFileName() const { return m_currentFile; }
  wxString GetHomeFile() const { return m_homeFile; }

  bool SetPage(const wxString& source) override;
  bool LoadPage(const wxString& location) override;
  // A web page link goes to the browser and is blocked here; other web resources (images) are
  // blocked silently; everything else (local files, anchors, images) opens.
  wxHtmlOpeningStatus OnOpeningURL(wxHtmlURLType type, const wxString& url,
                                   wxString* redirect) const override;

  // The title of the page shown (its <title>) names the page's tab in the notebook that holds
  // it, so that pages of different books can be told apart; a page without one keeps its tab.
  void OnSetTitle(const wxString& title) override;
  // The tab text for the page shown: its title, or the file name when it has none.
  wxString GetCaption() const;

  virtual void SetCurrentFile(const wxString& name) { m_currentFile = name; }
  // Opens the home file again; false when the page never opened one or it cannot be loaded.
  virtual bool GoHome();

 private:
  wxString m_currentFile;
  wxString m_homeFile;
  wxDECLARE_DYNAMIC_CLASS(MyHtmlWindow);
};
