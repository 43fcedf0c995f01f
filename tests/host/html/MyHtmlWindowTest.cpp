// The HTML page: home and current file, web links to the browser with the page left as it was,
// local links followed, and loading that never reaches the log.
#include <gtest/gtest.h>
#include <wx/frame.h>
#include <wx/log.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "host/html/BrowserLaunch.h"
#include "host/html/MyHtmlWindow.h"

namespace {

class RecordingLog : public wxLog {
 public:
  std::vector<std::string> messages;

 protected:
  void DoLogTextAtLevel(wxLogLevel, const wxString& text) override {
    messages.push_back(text.utf8_string());
  }
};

class HtmlPage : public ::testing::Test {
 protected:
  void SetUp() override {
    char templ[] = "/tmp/varodyn-html-XXXXXX";
    ASSERT_TRUE(mkdtemp(templ));
    folder = templ;
    // The first page links to the web three ways, to a local page whose name begins with
    // "http", to a second page, and shows a web image and a missing one.
    first = Write("index.html",
                  "<html><body><a href=\"http://example.org/a\">web</a>"
                  "<a href=\"https://example.org/b\">secure</a>"
                  "<a href=\"ftp://example.org/c\">ftp</a>"
                  "<a href=\"httpnotes.html\">notes</a><a href=\"next.html\">next</a>"
                  "<img src=\"http://example.org/logo.png\"><img src=\"missing.png\">"
                  "</body></html>");
    next = Write("next.html", "<html><body>second <a href=\"index.html\">back</a></body></html>");
    Write("httpnotes.html", "<html><body>notes</body></html>");

    savedLaunch = BrowserLaunch();
    BrowserLaunch() = [this](const wxString& location) {
      launched.push_back(location.utf8_string());
      return true;
    };
    log = new RecordingLog;
    previousLog = wxLog::SetActiveTarget(log);
    window = new wxFrame(nullptr, wxID_ANY, "html", wxDefaultPosition, wxSize(400, 300));
    page = new MyHtmlWindow(window);
  }
  void TearDown() override {
    window->Destroy();
    delete wxLog::SetActiveTarget(previousLog);
    BrowserLaunch() = savedLaunch;
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
  }
  std::string Write(const std::string& name, const std::string& text) {
    const std::string path = folder + "/" + name;
    std::ofstream(path) << text;
    return path;
  }
  bool Showing(const std::string& name) const {
    return page->GetOpenedPage().EndsWith("/" + wxString::FromUTF8(name));
  }

  std::string folder, first, next;
  std::vector<std::string> launched;
  BrowserLauncher savedLaunch;
  RecordingLog* log = nullptr;
  wxLog* previousLog = nullptr;
  wxFrame* window = nullptr;
  MyHtmlWindow* page = nullptr;
};

TEST(HtmlPageClass, IsRegisteredForDynamicCreation) {
  const wxClassInfo* info = wxClassInfo::FindClass("MyHtmlWindow");
  ASSERT_TRUE(info);
  EXPECT_TRUE(info->IsKindOf(wxCLASSINFO(wxHtmlWindow)));
  wxObject* made = info->CreateObject();
  EXPECT_TRUE(dynamic_cast<MyHtmlWindow*>(made));
  delete made;
}

// Loading the page asks for a web image and a missing one: neither starts the browser nor
// logs anything.
TEST_F(HtmlPage, OpensQuietlyAndKeepsItsFirstFileAsHome) {
  EXPECT_EQ(page->GetName(), "htmlWindow");
  EXPECT_FALSE(page->GoHome());  // never opened a file
  ASSERT_TRUE(page->OpenFile(first));
  EXPECT_TRUE(Showing("index.html"));
  EXPECT_EQ(page->GetFileName(), first);
  EXPECT_EQ(page->GetHomeFile(), first);
  EXPECT_TRUE(launched.empty());
  EXPECT_TRUE(log->messages.empty());

  ASSERT_TRUE(page->OpenFile(next));
  EXPECT_EQ(page->GetFileName(), next);
  EXPECT_EQ(page->GetHomeFile(), first);
  EXPECT_TRUE(page->GoHome());
  EXPECT_TRUE(Showing("index.html"));

  // A file that cannot be loaded leaves the page as it was and says nothing.
  EXPECT_FALSE(page->OpenFile(folder + "/absent.html"));
  EXPECT_TRUE(Showing("index.html"));
  EXPECT_FALSE(page->LoadPage(folder + "/absent.html"));
  EXPECT_TRUE(page->SetPage("<img src=\"nowhere.png\">"));
  EXPECT_TRUE(log->messages.empty());
}

TEST_F(HtmlPage, WebLinksGoToTheBrowserAndLocalLinksAreFollowed) {
  ASSERT_TRUE(page->OpenFile(first));
  for (const char* url : {"http://example.org/a", "https://example.org/b", "ftp://example.org/c"}) {
    page->OnLinkClicked(wxHtmlLinkInfo(url));
    EXPECT_TRUE(Showing("index.html")) << url;
  }
  EXPECT_EQ(launched, (std::vector<std::string>{"http://example.org/a", "https://example.org/b",
                                                "ftp://example.org/c"}));

  // A local page whose name only begins with "http" is a page, not a web address.
  page->OnLinkClicked(wxHtmlLinkInfo("httpnotes.html"));
  EXPECT_TRUE(Showing("httpnotes.html"));
  page->HistoryBack();
  page->OnLinkClicked(wxHtmlLinkInfo("next.html"));
  EXPECT_TRUE(Showing("next.html"));
  // Links do not change the current file; Home goes back to the first file.
  EXPECT_EQ(page->GetFileName(), first);
  EXPECT_TRUE(page->GoHome());
  EXPECT_TRUE(Showing("index.html"));
  EXPECT_EQ(launched.size(), 3u);
  EXPECT_TRUE(log->messages.empty());
}

}  // namespace
