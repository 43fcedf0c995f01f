// The help books, the context-help key, the About box and the HTML page's navigation, on a frame
// whose install folder holds the books a test writes.
#include <wx/aboutdlg.h>
#include <wx/accel.h>
#include <wx/aui/auibook.h>
#include <wx/ffile.h>
#include <wx/filename.h>
#include <wx/html/helpctrl.h>
#include <wx/html/helpfrm.h>
#include <wx/html/htmlwin.h>
#include <wx/menu.h>
#include <wx/log.h>
#include <wx/version.h>

#include <filesystem>
#include <functional>
#include <memory>

extern "C" {
#include <libavcodec/version.h>
}

#include "AppTestSupport.h"
#include "app/dialogs/AboutBox.h"
#include "app/frame/CommandIds.h"
#include "app/StandIns.h"
#include "host/html/MyHtmlWindow.h"
#include "canvas/MotionView.h"

namespace apptest {
namespace {

// What reached the log, with its level and the function named as its source.
class SourceLog : public wxLog {
 public:
  struct Entry {
    wxLogLevel level;
    std::string text;
    std::string source;
  };
  std::vector<Entry> entries;

 protected:
  void DoLogRecord(wxLogLevel level, const wxString& text, const wxLogRecordInfo& info) override {
    entries.push_back({level, text.utf8_string(), info.func ? info.func : ""});
  }
};

class HelpAndAbout : public FrameWithBookTest {
 protected:
  void SetUp() override {
    FrameWithBookTest::SetUp();
    log = new SourceLog;
    previousLog = wxLog::SetActiveTarget(log);
  }
  void TearDown() override {
    delete wxLog::SetActiveTarget(previousLog);
    FrameWithBookTest::TearDown();
  }

  std::string Book(const char* folder) const { return install + "/help/" + folder + "/index.html"; }
  // Writes an HTML file (folders made as needed) and returns its path.
  std::string WriteHtml(const std::string& path, const std::string& body) {
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    wxFFile file(path, "w");
    EXPECT_TRUE(file.IsOpened() && file.Write("<html><body>" + body + "</body></html>"));
    return path;
  }
  void Command(int id) {
    wxCommandEvent event(wxEVT_MENU, id);
    event.SetEventObject(frame);
    frame->ProcessWindowEvent(event);
  }
  MyHtmlWindow* HtmlPage(size_t i) const { return dynamic_cast<MyHtmlWindow*>(book->GetPage(i)); }
  // An editor page of the language kind, selected.
  wxSTEditorSafe* AddEditor(int language) {
    auto* editor = new wxSTEditorSafe(book, wxID_ANY, wxDefaultPosition, wxDefaultSize, 0,
                                      "wxSTEditor", language);
    book->AddPage(editor, "script", true);
    return editor;
  }

  SourceLog* log = nullptr;
  wxLog* previousLog = nullptr;
};

// Each book opens as an HTML page of its index; asked again, the same page comes forward.
TEST_F(HelpAndAbout, EachBookOpensOnceAsAnHtmlPage) {
  const std::pair<int, const char*> books[] = {
      {kIdMotionHelp, "MOTION"}, {kIdModelHelp, "MODEL"}, {kIdZeltHelp, "Zelt"}};
  for (const auto& [id, folder] : books) WriteHtml(Book(folder), folder);
  for (size_t i = 0; i < std::size(books); ++i) {
    SCOPED_TRACE(books[i].second);
    Command(books[i].first);
    ASSERT_EQ(book->GetPageCount(), i + 1);
    ASSERT_TRUE(HtmlPage(i));
    EXPECT_EQ(HtmlPage(i)->GetFileName(), Book(books[i].second));
    EXPECT_EQ(book->GetSelection(), static_cast<int>(i));
  }
  Command(kIdMotionHelp);
  EXPECT_EQ(book->GetPageCount(), std::size(books));
  EXPECT_EQ(book->GetSelection(), 0);
  EXPECT_TRUE(log->entries.empty());
}

TEST_F(HelpAndAbout, AMissingBookIsAWarningNamingItsPathAndHandler) {
  const std::pair<int, const char*> books[] = {
      {kIdMotionHelp, "MOTION"}, {kIdModelHelp, "MODEL"}, {kIdZeltHelp, "Zelt"}};
  const char* handlers[] = {"MyFrame::OnMenuMotionHelp", "MyFrame::OnMenuModelHelp",
                            "MyFrame::OnMenuZeltHelp"};
  for (size_t i = 0; i < std::size(books); ++i) {
    SCOPED_TRACE(handlers[i]);
    log->entries.clear();
    Command(books[i].first);
    ASSERT_EQ(log->entries.size(), 1u);
    EXPECT_EQ(log->entries[0].level, wxLOG_Warning);
    EXPECT_EQ(log->entries[0].text, "Unable to find Varodyn Help file\n" + Book(books[i].second));
    EXPECT_EQ(log->entries[0].source, handlers[i]);
  }
  EXPECT_EQ(book->GetPageCount(), 0u);
}

// F1: nothing over a C or JavaScript editor; over a script-language editor its compiled help,
// which this build lacks, then its book; over anything else the program's book.
TEST_F(HelpAndAbout, ContextHelpPicksTheBookForThePageInFront) {
  for (const char* folder : {"MOTION", "Zelt"}) WriteHtml(Book(folder), folder);
  for (int language : {1, 2}) {
    AddEditor(language);
    StandInCalls().calls.Clear();
    Command(kIdContextHelp);
    EXPECT_TRUE(StandInCalls().calls.IsEmpty()) << language;
    EXPECT_EQ(book->GetPageCount(), static_cast<size_t>(language)) << language;
  }
  AddEditor(0);
  StandInCalls().calls.Clear();
  Command(kIdContextHelp);
  ASSERT_EQ(book->GetPageCount(), 4u);
  EXPECT_EQ(HtmlPage(3)->GetFileName(), Book("Zelt"));
  // Only the missing compiled help was reported.
  ASSERT_EQ(log->entries.size(), 1u);
  EXPECT_EQ(log->entries[0].text, "Zelt Help file not found !");
  log->entries.clear();

  // A 3D view, then an HTML page, then no page at all: the program's book each time.
  for (int step = 0; step < 3; ++step) {
    SCOPED_TRACE(step);
    if (step == 0) book->AddPage(new myGLCanvas(book), "NoName", true);
    if (step == 1) book->SetSelection(3);
    if (step == 2)
      while (book->GetPageCount()) book->DeletePage(0);
    Command(kIdContextHelp);
    ASSERT_GE(book->GetSelection(), 0);
    auto* shown = HtmlPage(book->GetSelection());
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown->GetFileName(), Book("MOTION"));
  }
  EXPECT_TRUE(log->entries.empty());
}

// The script-language book missing too: the warning names the script book's handler.
TEST_F(HelpAndAbout, ContextHelpOverAScriptEditorWithoutBooksWarnsOnce) {
  AddEditor(0);
  Command(kIdContextHelp);
  // The compiled help first, then the book.
  ASSERT_EQ(log->entries.size(), 2u);
  EXPECT_EQ(log->entries[0].text, "Zelt Help file not found !");
  EXPECT_EQ(log->entries[1].text, "Unable to find Varodyn Help file\n" + Book("Zelt"));
  EXPECT_EQ(log->entries[1].source, "MyFrame::OnMenuZeltHelp");
}

// The versions are read here from the headers the program was built with, which on this system
// are those of the libraries it runs with.
TEST_F(HelpAndAbout, AboutShowsTheProgramAndTheVersionsItRunsWith) {
  std::vector<wxAboutDialogInfo> shown;
  const AboutPresenter saved = AboutBoxPrompt();
  AboutBoxPrompt() = [&](const wxAboutDialogInfo& info) { shown.push_back(info); };
  Command(wxID_ABOUT);
  AboutBoxPrompt() = saved;
  ASSERT_EQ(shown.size(), 1u);
  const wxAboutDialogInfo& info = shown[0];
  EXPECT_EQ(info.GetName(), "Varodyn");
  EXPECT_EQ(info.GetVersion(), "1.9");
  EXPECT_EQ(info.GetLongVersion(), "Version 1.9");  // the toolkit's default: none of our own
  EXPECT_TRUE(info.HasWebSite());
  EXPECT_EQ(info.GetWebSiteDescription(), info.GetWebSiteURL());
  const wxString expected =
      "Kinematics and Kinetics motion analysis.\n\n"
      "Script Zelt \t\tv5.1\n"
      "Script C \t\tlibtcc\n"
      "JavaScript\t\tECMA-262\n"
      "\n" +
      wxString::Format("wxWidgets \t\t%d.%d.%d\n", wxMAJOR_VERSION, wxMINOR_VERSION,
                       wxRELEASE_NUMBER) +
      wxString::Format("libavcodec\t\t%d.%d.%d\n", LIBAVCODEC_VERSION_MAJOR,
                       LIBAVCODEC_VERSION_MINOR, LIBAVCODEC_VERSION_MICRO) +
      "CPU Target\t\tx64\n";
  EXPECT_EQ(info.GetDescription(), expected);
  EXPECT_EQ(info.GetDescription().Find("57.107.100"), wxNOT_FOUND);
  // The program's own icon, not the toolkit's missing-image picture.
  EXPECT_TRUE(info.HasIcon());
  EXPECT_TRUE(info.GetIcon().IsOk());
}

// Home, back and forward move through the selected HTML page's history; with another page in
// front they do nothing.
TEST_F(HelpAndAbout, HtmlNavigationFollowsTheSelectedPagesHistory) {
  const std::string first =
      WriteHtml(scratch + "/doc/index.html", "<a href=\"next.html\">next</a>");
  const std::string next = WriteHtml(scratch + "/doc/next.html", "<a href=\"last.html\">last</a>");
  WriteHtml(scratch + "/doc/last.html", "end");
  ASSERT_TRUE(frame->OpenFile(first, 0));
  MyHtmlWindow* page = HtmlPage(0);
  ASSERT_TRUE(page);
  const auto showing = [&](const char* name) {
    return page->GetOpenedPage().EndsWith(wxString("/doc/") + name);
  };
  EXPECT_TRUE(showing("index.html"));
  EXPECT_EQ(book->GetPageText(0), "index.html");  // a page without a title: its file's name
  Command(kIdHtmlBack);  // at the start of the history
  EXPECT_TRUE(showing("index.html"));

  page->OnLinkClicked(wxHtmlLinkInfo("next.html"));
  page->OnLinkClicked(wxHtmlLinkInfo("last.html"));
  EXPECT_TRUE(showing("last.html"));
  EXPECT_EQ(page->GetFileName(), first);
  Command(kIdHtmlBack);
  EXPECT_TRUE(showing("next.html"));
  Command(kIdHtmlForward);
  EXPECT_TRUE(showing("last.html"));
  Command(kIdHtmlForward);  // at the end
  EXPECT_TRUE(showing("last.html"));
  Command(kIdHtmlHome);
  EXPECT_TRUE(showing("index.html"));

  // Another kind of page in front: the HTML page stays where it is.
  Command(kIdHtmlBack);
  EXPECT_TRUE(showing("last.html"));
  AddEditor(0);
  for (int id : {kIdHtmlHome, kIdHtmlBack, kIdHtmlForward}) Command(id);
  EXPECT_TRUE(showing("last.html"));
  EXPECT_EQ(frame->OpenFile(next, 0), true);  // a page of its own: it is not the first's home
  EXPECT_EQ(book->GetPageCount(), 3u);
}

// The books the build puts beside the program: a frame whose install folder is the program's own
// has the three Help items enabled, each opens its book's index page, a link between books is
// followed in the page, and F1 over a Zelt editor opens the packed Zelt help without a warning.
class BuiltHelpBooks : public FrameTest {
 protected:
  void SetUp() override {
    FrameTest::SetUp();
    programFolder = std::filesystem::path(VARODYN_PROGRAM).parent_path().string();
    ApplicationInstallDir() = programFolder;
    MakeFrame();
    book = frame->GetViewsBook();
    ASSERT_TRUE(book);
    log = new SourceLog;
    previousLog = wxLog::SetActiveTarget(log);
  }
  void TearDown() override {
    delete wxLog::SetActiveTarget(previousLog);
    FrameTest::TearDown();
  }
  void Command(int id) {
    wxCommandEvent event(wxEVT_MENU, id);
    event.SetEventObject(frame);
    frame->ProcessWindowEvent(event);
  }

  std::string programFolder;
  wxAuiNotebook* book = nullptr;
  SourceLog* log = nullptr;
  wxLog* previousLog = nullptr;
};

TEST_F(BuiltHelpBooks, HelpItemsAreEnabledAndOpenTheirBooks) {
  frame->UpdateMenuState();
  const std::pair<int, const char*> books[] = {
      {kIdMotionHelp, "MOTION"}, {kIdModelHelp, "MODEL"}, {kIdZeltHelp, "Zelt"}};
  const char* const titles[] = {"Varodyn Help", "Modelling Help", "Zelt Help"};
  for (size_t i = 0; i < std::size(books); ++i) {
    SCOPED_TRACE(books[i].second);
    EXPECT_TRUE(frame->m_menuBar->IsEnabled(books[i].first));
    Command(books[i].first);
    ASSERT_EQ(book->GetPageCount(), i + 1);
    auto* page = dynamic_cast<MyHtmlWindow*>(book->GetPage(i));
    ASSERT_TRUE(page);
    EXPECT_EQ(page->GetFileName(),
              programFolder + "/help/" + books[i].second + "/index.html");
    // The page loaded a real book: a title and some links.
    EXPECT_FALSE(page->GetOpenedPageTitle().empty());
    EXPECT_GT(page->ToText().length(), 100u);
    // Its tab carries the book's title, not the file's name.
    EXPECT_EQ(book->GetPageText(i), titles[i]);
  }
  EXPECT_TRUE(log->entries.empty());

  // From the program's book to the modelling book, and back.
  auto* motion = dynamic_cast<MyHtmlWindow*>(book->GetPage(0));
  book->SetSelection(0);
  motion->OnLinkClicked(wxHtmlLinkInfo("../MODEL/index.html"));
  EXPECT_TRUE(motion->GetOpenedPage().EndsWith("MODEL/index.html")) << motion->GetOpenedPage();
  EXPECT_EQ(motion->GetOpenedPageTitle(), "Modelling Help");
  EXPECT_EQ(book->GetPageText(0), "Modelling Help");  // the tab follows the page shown
  Command(kIdHtmlBack);
  EXPECT_TRUE(motion->GetOpenedPage().EndsWith("/help/MOTION/index.html"));
  EXPECT_EQ(book->GetPageText(0), "Varodyn Help");
  motion->OnLinkClicked(wxHtmlLinkInfo("start.html"));
  EXPECT_EQ(book->GetPageText(0), "Varodyn Help: Getting started");
}

TEST_F(BuiltHelpBooks, ContextHelpOverAZeltEditorOpensThePackedHelp) {
  auto* editor = new wxSTEditorSafe(book, wxID_ANY, wxDefaultPosition, wxDefaultSize, 0,
                                    "wxSTEditor", 0);
  book->AddPage(editor, "script", true);
  Command(kIdContextHelp);
  for (const auto& entry : log->entries) ADD_FAILURE() << entry.text;
  EXPECT_EQ(book->GetPageCount(), 1u);  // no HTML page: the help window shows the book
  wxHtmlHelpFrame* help = frame->m_helpController.GetFrame();
  ASSERT_TRUE(help);
  EXPECT_TRUE(help->IsShown());
  help->Close(true);
}

// The book's table of menu commands is the menu bar's: every command of the menus (but the
// plug-ins and the recent files, which the user's folders make) with its key, as the menus show
// them. A key moved in the menus and not in the book fails here.
TEST_F(BuiltHelpBooks, TheCommandTableListsEveryMenuCommandWithItsKey) {
  wxFFile file(programFolder + "/help/MOTION/commands.html");
  wxString page;
  ASSERT_TRUE(file.IsOpened() && file.ReadAll(&page, wxConvUTF8));
  const std::function<void(wxMenu*)> check = [&](wxMenu* menu) {
    for (wxMenuItem* item : menu->GetMenuItems()) {
      if (item->IsSeparator()) continue;
      if (item->IsSubMenu()) {
        if (item->GetItemLabelText() != "Recent files") check(item->GetSubMenu());
        continue;
      }
      const std::unique_ptr<wxAcceleratorEntry> accel(item->GetAccel());
      wxString key = accel ? accel->ToString() : wxString();
      wxString label = item->GetItemLabelText();
      // The frame steps name their keys in the label.
      static const char* const inLabel[] = {"Left", "Right", "Home", "End"};
      for (const char* named : inLabel)
        if (key.empty() && label.EndsWith(wxString("(") + named + ")")) key = named;
      label.Replace("&", "&amp;");
      label.Replace("<", "&lt;");
      label.Replace(">", "&gt;");
      EXPECT_NE(page.Find("<td>" + label + "</td><td>" + key + "</td>"), wxNOT_FOUND)
          << label << " " << key;
    }
  };
  for (size_t i = 0; i < frame->m_menuBar->GetMenuCount(); ++i)
    if (frame->m_menuBar->GetMenuLabelText(i) != "PlugIns") check(frame->m_menuBar->GetMenu(i));
}

}  // namespace
}  // namespace apptest
