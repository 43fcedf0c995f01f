// The script menu over the selected editor: run (saving first), save as, the companion tool, the
// language help, the compile check and the function lists it fills.
#include <wx/aui/auibook.h>
#include <wx/dataview.h>
#include <wx/listctrl.h>
#include <wx/textctrl.h>

#include <filesystem>
#include <fstream>

#include "AppTestSupport.h"
#include "SaveDialogAnswer.h"
#include "TreeSearch.h"
#include "app/dialogs/ShellPrompts.h"
#include "app/frame/CommandIds.h"
#include "app/frame/CompanionLaunch.h"
#include "app/frame/ScriptFunctionDescription.h"
#include "app/panes/ErrorList.h"
#include "shape/My3DItemData.h"

namespace apptest {
namespace {

// Fixture that sends menu commands through the real frame while a stub stands in for the file
// question. Each question is counted in asked and gets answer back, which stays empty until a test
// sets it, so by default a question counts as cancelled. The question and the companion launcher
// are functions reached through references that outlive a test, so both are saved first and put
// back in TearDown; a stub left in place would hold a pointer to a dead fixture.
class ScriptMenu : public FrameWithBookTest {
 protected:
  void SetUp() override {
    FrameWithBookTest::SetUp();
    savedPrompt = ShellFilePrompt();
    savedLaunch = CompanionLaunch();
    ShellFilePrompt() = [this](const wxString&, const wxString&, const wxString&,
                               const wxString&, const wxString&, int, wxWindow*) {
      ++asked;
      return answer;
    };
  }
  void TearDown() override {
    ShellFilePrompt() = savedPrompt;
    CompanionLaunch() = savedLaunch;
    FrameWithBookTest::TearDown();
  }
  // Handles the event before returning, so a test can check the results on the next line without
  // running an event loop.
  void Command(int id) {
    wxCommandEvent event(wxEVT_MENU, id);
    event.SetEventObject(frame);
    frame->ProcessWindowEvent(event);
  }
  // Folders in name are created first and an existing file is replaced. The stream is a temporary
  // that closes at the end of its statement, so the text is on disk before the path is returned.
  std::string Write(const std::string& name, const std::string& text) {
    const std::string path = scratch + "/" + name;
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream(path) << text;
    return path;
  }
  // A file that cannot be opened reads as an empty string, so only a comparison with non-empty
  // text also proves that the file exists.
  static std::string Read(const std::string& path) {
    std::ifstream in(path);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  // The page is added as the selected one, so the next command works on this editor. It has no
  // file name until it is saved. In these tests language 0 is a Zelt script and 1 is C.
  wxSTEditorSafe* NewEditor(int language, const std::string& text) {
    auto* editor = new wxSTEditorSafe(book, wxID_ANY, wxDefaultPosition, wxDefaultSize, 0,
                                      "wxSTEditor", language);
    editor->SetText(text);
    book->AddPage(editor, "new", true);
    return editor;
  }
  std::string Log() const { return frame->m_logText->GetValue().utf8_string(); }
  // The labels under item, depth first, each indented by its depth.
  static void Labels(wxDataViewTreeCtrl* tree, const wxDataViewItem& item, int depth,
                     std::vector<std::string>& out) {
    wxDataViewItemArray children;
    tree->GetModel()->GetChildren(item, children);
    for (const wxDataViewItem& child : children) {
      // Two blanks per level: an item at depth 2 gets four blanks before its text.
      out.push_back(std::string(2 * depth, ' ') + tree->GetItemText(child).utf8_string());
      Labels(tree, child, depth + 1, out);
    }
  }
  static std::vector<std::string> Labels(wxDataViewTreeCtrl* tree) {
    std::vector<std::string> out;
    // An invalid item stands for the hidden root, so the top-level items come out at depth 0,
    // without indent.
    Labels(tree, wxDataViewItem(), 0, out);
    return out;
  }
  static wxDataViewItem Find(wxDataViewTreeCtrl* tree, const wxDataViewItem& from,
                             const std::string& text) {
    return FindTreeItem(tree, from, wxString::FromUTF8(text));
  }

  ShellFileQuestion savedPrompt;
  CompanionLauncher savedLaunch;
  wxString answer;
  int asked = 0;
};

constexpr const char* kHello = "PROCEDURE MAIN()\n  PRINT 'hello';\nEND;\n";

TEST_F(ScriptMenu, RunSavesFirstAndAnUnnamedScriptAsksForAName) {
  wxSTEditorSafe* editor = NewEditor(0, kHello);
  // The old line gives the empty log below its meaning: the command clears the log even when the
  // save question is cancelled.
  frame->m_logText->AppendText("old\n");
  // Cancelled: nothing is saved and nothing runs.
  Command(kIdRunScript);
  EXPECT_EQ(asked, 1);
  EXPECT_EQ(Log(), "");
  EXPECT_TRUE(editor->GetFileName().empty());

  // With an answer set, the same command names the editor, writes the file and then runs it.
  answer = scratch + "/hello.zlt";
  Command(kIdRunScript);
  EXPECT_EQ(editor->GetFileName(), answer);
  EXPECT_EQ(Read(answer.utf8_string()), kHello);
  EXPECT_EQ(Log(), "hello");
  EXPECT_EQ(book->GetPageText(book->GetPageIndex(editor)), "hello.zlt");
  EXPECT_EQ(frame->GetScriptHistory().Index(answer), 0);

  // Named and unchanged: not written again, still run.
  std::filesystem::last_write_time(answer.utf8_string(),
                                   std::filesystem::file_time_type::clock::now() -
                                       std::chrono::hours(1));
  // The stamp is read back rather than kept from the value set, since the file system may round
  // it. Being an hour old, it would visibly change on any rewrite.
  const auto stamp = std::filesystem::last_write_time(answer.utf8_string());
  Command(kIdRunScript);
  EXPECT_EQ(std::filesystem::last_write_time(answer.utf8_string()), stamp);
  // Still 2, one cancelled and one answered: the third run already has a name and asks nothing.
  EXPECT_EQ(asked, 2);
  EXPECT_EQ(Log(), "hello");
}

// A new page's first save offers its tab's name; a name typed without an extension is saved
// with the script's, which the script open dialog lists.
TEST_F(ScriptMenu, FirstSaveOffersTheTabsNameAndKeepsTheExtension) {
  // Keeps the fixture's stub, because this test needs the program's own question for a while and
  // the stub again afterwards.
  const ShellFileQuestion answering = ShellFilePrompt();
  ShellFilePrompt() = savedPrompt;  // the program's own save question
  Command(kIdNewZeltScript);
  auto* editor = dynamic_cast<wxSTEditorSafe*>(book->GetPage(book->GetSelection()));
  ASSERT_NE(editor, nullptr);
  EXPECT_EQ(book->GetPageText(book->GetSelection()), "NoName.zlt");
  editor->SetText(kHello);
  {
    SaveDialogAnswer typed(wxString::FromUTF8(scratch + "/walk"), 0);
    Command(kIdSaveScriptAs);
    EXPECT_EQ(typed.asked, 1);
    EXPECT_EQ(typed.offered, "NoName.zlt");
  }
  ShellFilePrompt() = answering;
  const std::string saved = scratch + "/walk.zlt";
  EXPECT_EQ(editor->GetFileName(), wxString::FromUTF8(saved));
  EXPECT_EQ(Read(saved), kHello);
  // The name as typed must not be left behind as a second file beside walk.zlt.
  EXPECT_FALSE(std::filesystem::exists(scratch + "/walk"));
  EXPECT_EQ(book->GetPageText(book->GetPageIndex(editor)), "walk.zlt");

  wxString openWildcard;
  ShellFilePrompt() = [&](const wxString&, const wxString&, const wxString&, const wxString&,
                          const wxString& wildcard, int, wxWindow*) {
    openWildcard = wildcard;
    // An empty path cancels the opening, so the command does no more than hand over its wildcard.
    return wxString();
  };
  Command(kIdOpenScript);
  ShellFilePrompt() = answering;
  EXPECT_TRUE(WildcardLists(openWildcard, wxString::FromUTF8(saved)));
}

TEST_F(ScriptMenu, CompanionGetsTheScriptAsOneArgument) {
  std::vector<wxArrayString> launched;
  // Records the arguments instead of starting a process.
  CompanionLaunch() = [&](const wxArrayString& argv) { launched.push_back(argv); };
  // Both the folder and the file name hold a blank, so a command line split at blanks would break
  // the path into several arguments.
  const std::string script = Write("with blanks/my script.zlt", kHello);
  ASSERT_TRUE(frame->OpenFile(script, 0));
  Command(kIdDebugScript);
  EXPECT_TRUE(launched.empty());  // no companion installed

  // An empty file at this place is enough to be found, as nothing starts it. The same frame
  // launches now, so the program is looked for at each command and not once at startup.
  const std::string exe = Write("install/Pellanor", "");
  const wxString cwd = wxGetCwd();
  Command(kIdDebugScript);
  ASSERT_EQ(launched.size(), 1u);
  EXPECT_EQ(Strings(launched[0]), (std::vector<std::string>{exe, script}));
  EXPECT_EQ(wxGetCwd(), cwd);
}

TEST_F(ScriptMenu, LanguageHelpOnlyForZeltEditors) {
  NewEditor(1, "int main() { return 0; }\n");
  CapturedLog().clear();
  // Both calls return false in this test, so the log tells the cases apart: the C editor is turned
  // away silently, while the Zelt editor gets as far as looking for the help file.
  EXPECT_FALSE(frame->ShowZeltHelp());
  EXPECT_TRUE(CapturedLog().empty());
  NewEditor(0, kHello);
  EXPECT_FALSE(frame->ShowZeltHelp());
  ASSERT_FALSE(CapturedLog().empty());
  EXPECT_NE(CapturedLog().back().find("Warning: Zelt Help file not found !"), std::string::npos);
}

TEST_F(ScriptMenu, CompileCheckListsErrorsOrFunctions) {
  // An undefined function is not reported: nothing is linked.
  const std::string lib = Write("lib.zlh",
                                "FUNCTION MEAN(a, b)\n// returns the mean\n  RETURN (a + b) / 2;\n"
                                "END;\nFUNCTION LAST()\n  RETURN 1;\nEND;");
  const std::string main = Write("main.zlt",
                                 "#include \"lib.zlh\"\nFUNCTION Later;\nPROCEDURE MAIN()\n"
                                 "  PRINT Later(1) + MEAN(1, 2);\nEND;\n");
  ASSERT_TRUE(frame->OpenFile(main, 0));
  Command(kIdCompileScript);
  EXPECT_EQ(Log(), "No error on " + main + "\n");
  EXPECT_EQ(frame->m_errorList->GetItemCount(), 0) << frame->m_errorList->GetItemText(0, 3);
  const std::vector<std::string> labels = Labels(frame->m_functionTree);
  ASSERT_FALSE(labels.empty()) << Log();
  EXPECT_EQ(labels[0], "Functions");

  wxDataViewTreeCtrl* tree = frame->m_functionTree;
  // The line in the label belongs to the file that defines the function, here the first line of
  // lib.zlh.
  const wxDataViewItem mean = Find(tree, wxDataViewItem(), "MEAN :  line 1");
  ASSERT_TRUE(mean.IsOk()) << ::testing::PrintToString(labels);
  auto* data = dynamic_cast<My3DItemData*>(tree->GetItemData(mean));
  ASSERT_TRUE(data);
  EXPECT_EQ(data->type, My3DItemData::kZeltFunction);
  EXPECT_EQ(data->fileName, "FUNCTION MEAN(a, b) : returns the mean");

  // Selecting the item opens its file at the line; a container does nothing.
  tree->Select(mean);
  wxDataViewEvent select(wxEVT_DATAVIEW_SELECTION_CHANGED, tree, mean);
  tree->GetEventHandler()->ProcessEvent(select);
  wxSTEditorSafe* opened = frame->GetSelectedEditor();
  ASSERT_TRUE(opened);
  EXPECT_EQ(opened->GetFileName(), lib);
  EXPECT_EQ(opened->GetCurrentLine(), 0);

  // A syntax error: a row and a marker, and the tree stays.
  wxSTEditorSafe* editor = frame->FindEditor(main);
  // Selecting the tree item brought the header's editor to the front, and the command checks the
  // selected editor, so the script's page has to be selected again.
  frame->SelectEditorPage(editor);
  editor->SetText("PROCEDURE MAIN()\n  VAR := ;\nEND;\n");
  Command(kIdCompileScript);
  ASSERT_GE(frame->m_errorList->GetItemCount(), 1);
  EXPECT_EQ(frame->m_errorList->GetItemText(0, 2), "2");
  EXPECT_NE(editor->MarkerGet(1) & (1 << wxSTEditorSafe::kMarkerError), 0);
  EXPECT_EQ(Labels(frame->m_functionTree), labels);
}

TEST_F(ScriptMenu, FunctionDescriptionsFromTheSource) {
  const std::string file = Write("d.zlt", "FUNCTION A()\n   //  two words  \nFUNCTION B()\n//\nx\n"
                                          "FUNCTION C()\nEND;");
  EXPECT_EQ(GetScriptFunctionDescription(file, 1), "FUNCTION A() : two words");
  // An empty comment on the next line still leaves the separator.
  EXPECT_EQ(GetScriptFunctionDescription(file, 3), "FUNCTION B() : ");
  EXPECT_EQ(GetScriptFunctionDescription(file, 5), "x");
  EXPECT_EQ(GetScriptFunctionDescription(file, 7), "");  // the last line
  EXPECT_EQ(GetScriptFunctionDescription(scratch + "/none.zlt", 1), "");
}

TEST_F(ScriptMenu, JavaScriptFunctionsGroupByFileAndObject) {
  const std::string f = Write("a.js", "function area(w, h) {}\n"), g = Write("b.js", "\n");
  wxArrayString entries;
  for (const std::string& entry : {"area,2," + f + ",3", "Shape.draw,0," + f + ",10",
                                   "Shape.move,0," + g + ",4", "Other.x,0," + g + ",5"})
    entries.Add(wxString::FromUTF8(entry));
  frame->ListJSFunctions(f, entries);
  EXPECT_EQ(Labels(frame->m_jsLibraryTree),
            (std::vector<std::string>{"a", "  a.js", "    area(2) :  line 3", "    Shape",
                                      "      draw :  line 10", "      move :  line 4", "  b.js",
                                      "    Other", "      x :  line 5"}));
  // No entries leave the tree as it was.
  frame->ListJSFunctions(g, wxArrayString());
  // The root still comes from the first call for a.js, although this one names b.js.
  EXPECT_EQ(Labels(frame->m_jsLibraryTree).front(), "a");
}

}  // namespace
}  // namespace apptest
