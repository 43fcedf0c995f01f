// The buttons of the "C Script" and "JavaScript" pages: the C project list kept through the file
// and question prompts, sources and their headers opened in editor pages, and help pages looked
// for in the documentation folders.
#include <gmock/gmock.h>
#include <wx/dataview.h>
#include <wx/filefn.h>
#include <wx/msgdlg.h>

#include "AppTestSupport.h"
#include "ExtensionTestSupport.h"
#include "app/dialogs/ShellPrompts.h"
#include "app/frame/CommandIds.h"
#include "host/html/MyHtmlWindow.h"
#include "shape/My3DItemData.h"

namespace apptest {
namespace {

namespace fs = std::filesystem;

class LibraryButtons : public FrameTest {
 protected:
  void SetUp() override {
    FrameTest::SetUp();
    // The install folder's documentation and library folders exist before the frame looks.
    for (const char* sub : {"PICOC/doc", "PICOC/Libs", "JS/doc"})
      fs::create_directories(fs::path(install) / "extension" / sub);
    previousFiles = ShellOpenFilesPrompt();
    previousQuestion = ShellQuestionPrompt();
    MakeFrame();
    book = frame->GetViewsBook();
  }
  void TearDown() override {
    ShellOpenFilesPrompt() = previousFiles;
    ShellQuestionPrompt() = previousQuestion;
    FrameTest::TearDown();
  }

  void Press(int id) {
    wxCommandEvent event(wxEVT_BUTTON, id);
    event.SetEventObject(frame);
    frame->ProcessWindowEvent(event);
  }
  // Adds the paths through the Add button, as if chosen in its dialog; the working folder the
  // dialog saw goes to seenFolder.
  void Add(const std::vector<std::string>& paths, std::string* seenFolder = nullptr) {
    ShellOpenFilesPrompt() = [=](const wxString& message, const wxString&, const wxString& wildcard,
                                 wxWindow*) {
      EXPECT_EQ(message, "Select files");
      EXPECT_EQ(wildcard, "C scripts (*.c)|*.c|All files (*.*)|*.*");
      if (seenFolder) *seenFolder = wxGetCwd().utf8_string();
      wxArrayString chosen;
      for (const std::string& path : paths) chosen.Add(wxString::FromUTF8(path));
      return chosen;
    };
    Press(kIdAddCSource);
  }
  // The node of the C tree under the group (0 sources, 1 headers) with that text, selected.
  bool SelectC(size_t group, const std::string& text) {
    return Select(frame->m_cLibraryTree, {0, group}, text);
  }
  bool SelectJS(const std::string& text) { return Select(frame->m_jsLibraryTree, {0}, text); }
  bool Select(wxDataViewTreeCtrl* tree, std::vector<size_t> path, const std::string& text) {
    wxDataViewItem item;
    for (size_t step : path) {
      wxDataViewItemArray children;
      if (tree->GetStore()->GetChildren(item, children) <= step) return false;
      item = children[step];
    }
    wxDataViewItemArray children;
    tree->GetStore()->GetChildren(item, children);
    for (const wxDataViewItem& child : children)
      if (tree->GetItemText(child).utf8_string() == text) {
        tree->Select(child);
        return true;
      }
    return false;
  }
  std::vector<std::string> SourceNodes() const { return ShownCSources(frame->m_cLibraryTree); }
  std::vector<std::string> PageNames() const {
    std::vector<std::string> names;
    for (size_t i = 0; i < book->GetPageCount(); ++i)
      names.push_back(book->GetPageText(i).utf8_string());
    return names;
  }
  std::string Log() const { return frame->m_logText->GetValue().utf8_string(); }
  std::string File(const std::string& path, const char* text = "int main(void) { return 0; }\n") {
    WriteText(path, text);
    return path;
  }

  ShellFilesQuestion previousFiles;
  ShellQuestion previousQuestion;
  wxAuiNotebook* book = nullptr;
};

TEST_F(LibraryButtons, AddingKeepsOneEntryPerFileAndPutsTheWorkingFolderBack) {
  ASSERT_FALSE(frame->m_cLibraryDirs.empty());
  const std::string before = wxGetCwd().utf8_string();
  const std::string a = scratch + "/a.c", b = scratch + "/b.c", upper = scratch + "/A.c";
  std::string seen;
  Add({a, b}, &seen);
  EXPECT_EQ(seen, frame->m_cLibraryDirs[0].utf8_string());
  EXPECT_EQ(wxGetCwd().utf8_string(), before);
  // Twice the same file; another that differs only in case is another file.
  Add({b, a, upper});
  EXPECT_EQ(Strings(frame->m_cProject), (std::vector<std::string>{a, b, upper}));
  EXPECT_EQ(SourceNodes(), (std::vector<std::string>{"a.c", "b.c", "A.c"}));
  // Cancel: nothing changes, the folder comes back too.
  Add({}, &seen);
  EXPECT_EQ(seen, frame->m_cLibraryDirs[0].utf8_string());
  EXPECT_EQ(wxGetCwd().utf8_string(), before);
  EXPECT_EQ(frame->m_cProject.size(), 3u);
}

TEST_F(LibraryButtons, RemovingAsksAndYesRemovesTheSelectedSource) {
  const std::string a = scratch + "/a.c", b = scratch + "/b.c";
  Add({a, b});
  std::vector<std::string> asked;
  int answer = wxNO;
  ShellQuestionPrompt() = [&](const wxString& text, const wxString& caption, long style,
                              wxWindow*) {
    asked.push_back(text.utf8_string() + "|" + caption.utf8_string());
    EXPECT_TRUE(style & wxYES_NO);
    return answer;
  };
  // Nothing selected, or not a source: no question.
  Press(kIdRemoveCSource);
  ASSERT_TRUE(SelectC(1, "stdio"));
  Press(kIdRemoveCSource);
  EXPECT_TRUE(asked.empty());

  ASSERT_TRUE(SelectC(0, "b.c"));
  Press(kIdRemoveCSource);
  EXPECT_EQ(asked, (std::vector<std::string>{"Remove : " + b + "|C-Script "}));
  EXPECT_EQ(frame->m_cProject.size(), 2u);
  answer = wxYES;
  Press(kIdRemoveCSource);
  EXPECT_EQ(Strings(frame->m_cProject), (std::vector<std::string>{a}));
  EXPECT_EQ(SourceNodes(), (std::vector<std::string>{"a.c"}));
  EXPECT_FALSE(frame->m_cLibraryTree->GetSelection().IsOk());

  // The last source goes from the tree too, though nothing else is left to show.
  ASSERT_TRUE(SelectC(0, "a.c"));
  Press(kIdRemoveCSource);
  EXPECT_TRUE(frame->m_cProject.empty());
  EXPECT_TRUE(SourceNodes().empty());
  EXPECT_EQ(asked.size(), 3u);
}

TEST_F(LibraryButtons, OpenShowsTheSourceAndTheFirstHeaderOfTheLibraryFolders) {
  ASSERT_EQ(frame->m_cLibraryDirs.size(), 2u);
  const std::string source = File(scratch + "/src/gait.c");
  File(frame->m_cLibraryDirs[1].utf8_string() + "/gait.h", "int gait(void);\n");
  Add({source});
  ASSERT_TRUE(SelectC(0, "gait.c"));
  Press(kIdOpenCLib);
  EXPECT_EQ(PageNames(), (std::vector<std::string>{"gait.c", "gait.h"}));

  // A source that is gone is reported with its path; no page opens.
  const std::string missing = scratch + "/gone.c";
  Add({missing});
  CapturedLog().clear();
  ASSERT_TRUE(SelectC(0, "gone.c"));
  Press(kIdOpenCLib);
  EXPECT_EQ(book->GetPageCount(), 2u);
  ASSERT_EQ(CapturedLog().size(), 1u);
  EXPECT_THAT(CapturedLog()[0],
              ::testing::EndsWith("Warning: Unable to find  script file\n" + missing));
}

// Each help button looks in its documentation folders for the page named after the selection.
TEST_F(LibraryButtons, HelpOpensThePageOfTheSelectionOrReportsEachFolderWithoutIt) {
  Add({scratch + "/walk.c"});
  frame->FillJSExtensionTree();
  struct Case {
    int button;
    std::function<bool()> select;
    const wxArrayString& folders;
    const char* page;
  };
  const Case cases[] = {
      {kIdCHelp, [&] { return SelectC(1, "vdAPI"); }, frame->m_cDocDirs, "vdAPI.html"},
      {kIdCHelp, [&] { return SelectC(0, "walk.c"); }, frame->m_cDocDirs, "walk.html"},
      {kIdJSHelp, [&] { return SelectJS("Vd"); }, frame->m_jsDocDirs, "Vd.html"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.page);
    ASSERT_EQ(c.folders.size(), 2u);
    ASSERT_TRUE(c.select());
    frame->m_logText->Clear();
    Press(c.button);
    std::string expected;
    for (const wxString& folder : c.folders)
      expected += "Unable to find  Help file : " + folder.utf8_string() + "/" + c.page + "\n";
    EXPECT_EQ(Log(), expected);
    EXPECT_EQ(book->GetPageCount(), 0u);

    // Present in the second folder: the first is reported, the page opens as an HTML page.
    const std::string page = File(c.folders[1].utf8_string() + "/" + c.page, "<html>help</html>");
    frame->m_logText->Clear();
    Press(c.button);
    EXPECT_EQ(Log(),
              "Unable to find  Help file : " + c.folders[0].utf8_string() + "/" + c.page + "\n");
    ASSERT_EQ(book->GetPageCount(), 1u);
    auto* html = dynamic_cast<MyHtmlWindow*>(book->GetPage(0));
    ASSERT_TRUE(html);
    EXPECT_EQ(html->GetFileName().utf8_string(), page);
    book->DeletePage(0);
    fs::remove(page);  // the user's folder outlives the test
  }
  // A function of the host object has no page of its own.
  wxDataViewTreeCtrl* tree = frame->m_jsLibraryTree;
  wxDataViewItemArray top, objects, functions;
  tree->GetStore()->GetChildren(wxDataViewItem(), top);
  tree->GetStore()->GetChildren(top[0], objects);
  ASSERT_GT(tree->GetStore()->GetChildren(objects[0], functions), 0u);
  tree->Select(functions[0]);
  frame->m_logText->Clear();
  Press(kIdJSHelp);
  EXPECT_EQ(Log(), "");
}

}  // namespace
}  // namespace apptest
