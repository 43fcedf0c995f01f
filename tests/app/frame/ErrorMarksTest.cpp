// The "Errors" list over the open script editors: the lines its rows name are marked, the first
// error is brought forward, and a selected row leads to its file's line.
#include <wx/listctrl.h>

#include <fstream>

#include "AppTestSupport.h"
#include "app/frame/CommandIds.h"
#include "app/panes/ErrorList.h"

namespace apptest {
namespace {

class ErrorMarks : public FrameWithBookTest {
 protected:
  // A script of 30 lines, written to the scratch folder.
  std::string Script(const std::string& name) {
    const std::string path = scratch + "/" + name;
    std::ofstream out(path);
    for (int i = 1; i <= 30; ++i) out << "x" << i << " = " << i << "\n";
    return path;
  }
  wxSTEditorSafe* Open(const std::string& path) {
    EXPECT_TRUE(frame->OpenFile(path, 0));
    return frame->FindEditor(path);
  }
  void Row(const wxString& type, const wxString& file, const wxString& line) {
    wxListCtrl* list = frame->m_errorList;
    const long row = list->InsertItem(list->GetItemCount(), type);
    list->SetItem(row, 1, file);
    list->SetItem(row, 2, line);
    list->SetItem(row, 3, "comment");
  }
  // The 0-based lines that carry the marker.
  static std::vector<int> Marked(wxSTEditorSafe* editor, int marker) {
    std::vector<int> lines;
    for (int line = editor->MarkerNext(0, 1 << marker); line >= 0;
         line = editor->MarkerNext(line + 1, 1 << marker))
      lines.push_back(line);
    return lines;
  }
  void Activate(long row) {
    wxListEvent event(wxEVT_LIST_ITEM_ACTIVATED, kIdErrorList);
    event.SetIndex(row);
    frame->m_errorList->GetEventHandler()->ProcessEvent(event);
  }
  using Lines = std::vector<int>;
};

TEST_F(ErrorMarks, RowsMarkTheirLinesAndTheFirstErrorComesForward) {
  const std::string a = Script("a.zlt"), b = Script("b.zlt");
  wxSTEditorSafe* first = Open(a);
  wxSTEditorSafe* second = Open(b);
  ASSERT_TRUE(first && second);
  first->MarkerAdd(20, wxSTEditorSafe::kMarkerError);  // left from an earlier run
  second->MarkerAdd(21, wxSTEditorSafe::kMarkerWarning);
  wxString upperB = b;
  upperB.Replace("b.zlt", "B.ZLT");
  Row("Warning", a, "3");
  Row("Error", b, "12:5");
  Row("error", a, "7");            // the type is compared ignoring case
  Row("RunTime Error", upperB, "4");  // and so is the file
  Row("Error", a, "0");
  Row("Error", a, "");
  Row("Error", a, ":9");
  Row("Error", scratch + "/other.zlt", "5");
  ASSERT_TRUE(frame->GetSelectedEditor() == second);

  EXPECT_FALSE(frame->MarkScriptErrors());
  EXPECT_EQ(Marked(first, 2), Lines{6});
  EXPECT_EQ(Marked(first, 1), Lines{2});
  EXPECT_EQ(Marked(second, 2), Lines{11});
  EXPECT_EQ(Marked(second, 1), Lines{3});
  // The first matched error in page order: a's row, selected alone; its editor in front at the
  // line, the other editor's caret left where it was.
  wxListCtrl* list = frame->m_errorList;
  EXPECT_EQ(list->GetSelectedItemCount(), 1);
  EXPECT_EQ(list->GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED), 2);
  EXPECT_EQ(frame->GetSelectedEditor(), first);
  EXPECT_EQ(first->GetCurrentLine(), 6);
  EXPECT_EQ(second->GetCurrentLine(), 0);

  // Only warnings left: the error markers go, and no error matched.
  frame->ClearErrorList();
  Row("Warning", b, "30");
  EXPECT_TRUE(frame->MarkScriptErrors());
  EXPECT_EQ(Marked(first, 2), Lines{});
  EXPECT_EQ(Marked(first, 1), Lines{});
  EXPECT_EQ(Marked(second, 1), Lines{29});
}

TEST_F(ErrorMarks, ASelectedRowLeadsToItsFilesLineOpeningItWhenNeeded) {
  const std::string a = Script("a.zlt"), c = Script("c.zlt");
  wxSTEditorSafe* first = Open(a);
  ASSERT_TRUE(first);
  wxString backslashed = c;
  backslashed.Replace("/", "\\");
  wxString doubled = c;
  doubled.Replace("/", "//");
  Row("Error", backslashed, "5:1");
  Row("Warning", doubled, "9");
  Row("Error", a, "0");
  Row("Error", scratch + "/missing.zlt", "3");

  const size_t pages = book->GetPageCount();
  Activate(0);
  ASSERT_EQ(book->GetPageCount(), pages + 1);
  wxSTEditorSafe* opened = frame->GetSelectedEditor();
  ASSERT_TRUE(opened);
  EXPECT_EQ(opened->GetFileName(), c);
  EXPECT_EQ(opened->GetCurrentLine(), 4);

  frame->SelectEditorPage(first);
  Activate(1);  // the same file, found again: no second page
  EXPECT_EQ(book->GetPageCount(), pages + 1);
  EXPECT_EQ(frame->GetSelectedEditor(), opened);
  EXPECT_EQ(opened->GetCurrentLine(), 8);

  // Line 0, and a file that cannot be opened: the editor in front stays as it is.
  frame->SelectEditorPage(first);
  first->GotoLine(2);
  Activate(2);
  Activate(3);
  EXPECT_EQ(book->GetPageCount(), pages + 1);
  EXPECT_EQ(frame->GetSelectedEditor(), first);
  EXPECT_EQ(first->GetCurrentLine(), 2);
}

TEST(NormalizePathSeparators, EveryRunOfSeparatorsBecomesOneSlash) {
  const std::pair<const char*, const char*> cases[] = {
      {"/a//b.zlt", "/a/b.zlt"},     {"\\a\\b.zlt", "/a/b.zlt"},
      {"\\\\a/\\/b.zlt", "/a/b.zlt"}, {"a/b", "a/b"},
      {"", ""},                      {"c:\\x\\\\y\\", "c:/x/y/"},
  };
  for (const auto& [path, normal] : cases) EXPECT_EQ(NormalizePathSeparators(path), normal) << path;
}

}  // namespace
}  // namespace apptest
