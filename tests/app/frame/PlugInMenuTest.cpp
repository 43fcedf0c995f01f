// The plug-ins menu over plug-in folders made by the tests: items, sub-menus, ids and separators
// of the three languages, the 256 limit, running an item, a plug-in gone since the menu was
// built, Save as PlugIns and Open PlugIns Folder.
#include <wx/aui/auibook.h>
#include <wx/menu.h>
#include <wx/textctrl.h>

#include <filesystem>
#include <fstream>

#include "AppTestSupport.h"
#include "app/dialogs/ShellPrompts.h"
#include "app/frame/CommandIds.h"
#include "host/html/BrowserLaunch.h"

namespace apptest {
namespace {

class PlugInMenu : public FrameWithBookTest {
 protected:
  void SetUp() override {
    FrameWithBookTest::SetUp();
    root = scratch + "/plugins";
    frame->m_zeltPlugInDirs = Folders({"zelt", "zelt2", "absent"});
    frame->m_cPlugInDirs = Folders({"c"});
    frame->m_jsPlugInDirs = Folders({"js"});
    savedPrompt = ShellFilePrompt();
    savedLaunch = BrowserLaunch();
    BrowserLaunch() = [this](const wxString& location) {
      launched.push_back(location.utf8_string());
      return true;
    };
    CapturedLog().clear();
  }
  void TearDown() override {
    ShellFilePrompt() = savedPrompt;
    BrowserLaunch() = savedLaunch;
    FrameWithBookTest::TearDown();
  }
  wxArrayString Folders(std::initializer_list<const char*> names) const {
    wxArrayString folders;
    for (const char* name : names) folders.Add(wxString::FromUTF8(root + "/" + name));
    return folders;
  }
  std::string Write(const std::string& name, const std::string& text = "") {
    const std::string path = root + "/" + name;
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream(path) << text;
    return path;
  }
  void Command(int id) {
    wxCommandEvent event(wxEVT_MENU, id);
    event.SetEventObject(frame);
    frame->ProcessWindowEvent(event);
  }
  std::string Log() const { return frame->m_logText->GetValue().utf8_string(); }
  // The menu as "label id" rows, separators as "-", sub-menus as "name>" then their rows
  // indented.
  static void Describe(wxMenu* menu, const std::string& indent, std::vector<std::string>& out) {
    for (size_t i = 0; i < menu->GetMenuItemCount(); ++i) {
      const wxMenuItem* item = menu->FindItemByPosition(i);
      if (item->IsSeparator()) {
        out.push_back(indent + "-");
      } else if (item->IsSubMenu()) {
        out.push_back(indent + item->GetItemLabel().utf8_string() + ">");
        Describe(item->GetSubMenu(), indent + "  ", out);
      } else {
        out.push_back(indent + item->GetItemLabel().utf8_string() + " " +
                      std::to_string(item->GetId()));
      }
    }
  }
  std::vector<std::string> Menu() const {
    std::vector<std::string> out;
    Describe(frame->m_plugInsMenu, "", out);
    return out;
  }

  std::string root;
  std::vector<std::string> launched;
  ShellFileQuestion savedPrompt;
  BrowserLauncher savedLaunch;
};

// Zelt first (sources, then compiled scripts, then each sub-folder's; folder by folder), then C
// and JavaScript, each after one separator; the same ids after every refresh.
TEST_F(PlugInMenu, FoldersGiveItemsAndSubMenusWithStableIds) {
  Write("zelt/a.zlt");
  Write("zelt/a.zlc");
  Write("zelt/tools/b.zlt");
  Write("zelt/notes/readme.txt");  // no script: no sub-menu
  Write("zelt/readme.txt");
  Write("zelt2/Upper.ZLT");  // extensions in any letter case
  Write("c/x.c");
  Write("c/lib/y.C");
  Write("js/s.js");
  const std::vector<std::string> expected = {"a 6023",     "a 6024", "tools>", "  b 6025",
                                             "Upper 6026", "-",      "x 6281", "lib>",
                                             "  y 6282",   "-",      "s 6539"};
  for (int refresh = 0; refresh < 3; ++refresh) {
    frame->m_logText->Clear();
    Command(kIdRefreshPlugIns);
    EXPECT_EQ(Menu(), expected) << refresh;
  }
  EXPECT_EQ(Strings(frame->m_zeltPlugIns),
            (std::vector<std::string>{root + "/zelt/a.zlt", root + "/zelt/a.zlc",
                                      root + "/zelt/tools/b.zlt", root + "/zelt2/Upper.ZLT"}));
  EXPECT_EQ(Strings(frame->m_cPlugIns),
            (std::vector<std::string>{root + "/c/x.c", root + "/c/lib/y.C"}));
  // Each folder is announced, the missing one too, and nothing is logged.
  std::string lines;
  for (const char* name : {"zelt", "zelt2", "absent", "c", "js"})
    lines += "Loading PlugIns from " + root + "/" + name + "\n";
  EXPECT_EQ(Log(), lines);
  EXPECT_TRUE(CapturedLog().empty());
}

// Without any plug-in the menu holds one disabled line that says so, not a blank box; the first
// plug-in found replaces it, and it comes back when the last one is gone.
TEST_F(PlugInMenu, AnEmptyMenuSaysSoUntilAPlugInIsThere) {
  const auto expectPlaceholder = [this] {
    ASSERT_EQ(frame->m_plugInsMenu->GetMenuItemCount(), 1u);
    const wxMenuItem* item = frame->m_plugInsMenu->FindItemByPosition(0);
    EXPECT_EQ(item->GetItemLabelText(), "(No plug-ins)");
    EXPECT_FALSE(item->IsEnabled());
    EXPECT_FALSE(item->GetId() >= kIdZeltPlugInFirst && item->GetId() <= kIdJSPlugInLast);
  };
  Command(kIdRefreshPlugIns);
  expectPlaceholder();
  const std::string script = Write("js/s.js");
  Command(kIdRefreshPlugIns);
  EXPECT_EQ(Menu(), std::vector<std::string>{"s 6539"});
  std::filesystem::remove(script);
  Command(kIdRefreshPlugIns);
  expectPlaceholder();
}

// Without Zelt plug-ins the C group starts the menu and gets no separator.
TEST_F(PlugInMenu, AtMost256PerLanguageAndNoLeadingSeparator) {
  for (int i = 0; i < 300; ++i) Write("c/p" + std::to_string(i) + ".c");
  Write("c/more/q.c");
  Write("js/s.js");
  Command(kIdRefreshPlugIns);
  EXPECT_EQ(frame->m_cPlugIns.size(), 256u);
  const std::vector<std::string> menu = Menu();
  ASSERT_EQ(menu.size(), 258u);
  EXPECT_NE(menu.front(), "-");
  EXPECT_EQ(menu[255].substr(menu[255].size() - 5), " 6536");
  EXPECT_EQ(menu[256], "-");  // no sub-menu "more": the list is full
  EXPECT_EQ(menu[257], "s 6539");
}

TEST_F(PlugInMenu, ChoosingAnItemRunsItsScriptUnlessItIsGone) {
  const std::string script = Write("zelt/hello.zlt", "PROCEDURE MAIN()\n  PRINT 'hello';\nEND;\n");
  const std::string c =
      Write("c/x.c", "#include <stdio.h>\nint main() { printf(\"from C\\n\"); return 0; }\n");
  const std::string helper = Write("lib/helper.c", "int helper(void) { return 1; }\n");
  Write("c/x.cmk", helper + "\r\n");
  Write("js/s.js", "print('from JS');\n");
  Command(kIdRefreshPlugIns);
  frame->m_logText->Clear();
  Command(kIdZeltPlugInFirst);
  EXPECT_NE(Log().find("hello"), std::string::npos) << Log();

  // A C plug-in first loads the project beside it, then runs; a JavaScript one runs.
  frame->m_logText->Clear();
  Command(kIdCPlugInFirst);
  EXPECT_EQ(Strings(frame->m_cProject), (std::vector<std::string>{helper}));
  EXPECT_NE(Log().find("from C"), std::string::npos) << Log();
  frame->m_logText->Clear();
  Command(kIdJSPlugInFirst);
  EXPECT_NE(Log().find("from JS"), std::string::npos) << Log();
  EXPECT_TRUE(CapturedLog().empty());

  // Past a language's list: nothing.
  StandInCalls().calls.Clear();
  for (int id : {kIdZeltPlugInFirst + 1, kIdCPlugInFirst + 1, static_cast<int>(kIdJSPlugInLast)})
    Command(id);
  EXPECT_TRUE(StandInCalls().calls.empty());
  EXPECT_TRUE(CapturedLog().empty());

  // Deleted since the menu was built: an error, and nothing runs.
  std::filesystem::remove(script);
  std::filesystem::remove(c);
  frame->m_logText->Clear();
  Command(kIdZeltPlugInFirst);
  Command(kIdCPlugInFirst);
  // The log's lines carry the time and level before the text.
  ASSERT_EQ(CapturedLog().size(), 2u);
  EXPECT_TRUE(wxString(CapturedLog()[0]).EndsWith("Error: Unable to find : " + script));
  EXPECT_TRUE(wxString(CapturedLog()[1]).EndsWith("Error: Unable to find : " + c));
  EXPECT_TRUE(StandInCalls().calls.empty());
  EXPECT_EQ(Log().find("hello"), std::string::npos);
}

// Saved into the first plug-in folder of the editor's language: the tab, the script history
// and the menu follow; a cancel gives the editor its old name back.
TEST_F(PlugInMenu, SaveAsPlugInsSavesIntoTheLanguagesFolderAndRebuildsTheMenu) {
  std::filesystem::create_directories(root + "/c");
  std::string askedFolder, askedFile, answer;
  ShellFilePrompt() = [&](const wxString&, const wxString& folder, const wxString& file,
                          const wxString&, const wxString&, int, wxWindow*) {
    askedFolder = folder.utf8_string();
    askedFile = file.utf8_string();
    return wxString::FromUTF8(answer);
  };
  auto* editor =
      new wxSTEditorSafe(book, wxID_ANY, wxDefaultPosition, wxDefaultSize, 0, "wxSTEditor", 1);
  editor->SetText("int main() { return 0; }\n");
  book->AddPage(editor, "new", true);

  Command(kIdSaveAsPlugIn);  // cancelled
  EXPECT_EQ(askedFolder, root + "/c");
  EXPECT_EQ(askedFile, "NoName.c");
  EXPECT_EQ(editor->GetFileName(), "");

  answer = root + "/c/mine.c";
  Command(kIdSaveAsPlugIn);
  EXPECT_TRUE(std::filesystem::exists(answer));
  EXPECT_EQ(editor->GetFileName(), answer);
  EXPECT_EQ(editor->GetName(), answer);
  EXPECT_EQ(book->GetPageText(book->GetPageIndex(editor)), "mine.c");
  EXPECT_EQ(frame->GetScriptHistory().Index(answer), 0);
  EXPECT_EQ(Menu(), (std::vector<std::string>{"mine 6281"}));

  // A named script is proposed under its own name; a cancel keeps that name.
  answer.clear();
  Command(kIdSaveAsPlugIn);
  EXPECT_EQ(askedFile, "mine.c");
  EXPECT_EQ(editor->GetFileName(), root + "/c/mine.c");
}

TEST_F(PlugInMenu, OpenPlugInsFolderShowsTheFirstFolderOfEachLanguage) {
  frame->m_cPlugInDirs.Clear();
  Command(kIdOpenPlugInsFolder);
  EXPECT_EQ(launched,
            (std::vector<std::string>{"file://" + root + "/zelt/", "file://" + root + "/js/"}));
}

}  // namespace
}  // namespace apptest
