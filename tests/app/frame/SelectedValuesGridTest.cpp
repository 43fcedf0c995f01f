// The selected-values panel: the grid built from the lines, Remove and Clear with their
// questions, and the saved text and CSV forms.
#include <wx/ffile.h>
#include <wx/filefn.h>
#include <wx/grid.h>
#include <wx/msgdlg.h>
#include <wx/testing.h>

#include <filesystem>

#include "AppTestSupport.h"
#include "app/frame/CommandIds.h"
#include "app/pages/SelectedValuesGrid.h"
#include "plot/SelectedValues.h"

namespace apptest {
namespace {

// Answers the question, noting its text.
class Question : public wxExpectModal<wxMessageDialog> {
 public:
  Question(std::string& asked, int answer) : wxExpectModal(answer), asked_(asked) {}

 protected:
  int OnInvoked(wxMessageDialog* dialog) const override {
    asked_ = dialog->GetMessage().utf8_string();
    return wxExpectModal::OnInvoked(dialog);
  }

 private:
  // Refers to the test's own string, which must outlive the dialog; a reference can be written
  // even from the const OnInvoked.
  std::string& asked_;
};

// The collected lines and the save prompt live outside the frame and are shared between tests, so
// SetUp and TearDown both empty the list, and TearDown puts the earlier prompt back.
class ValuesGrid : public FrameTest {
 protected:
  void SetUp() override {
    FrameTest::SetUp();
    SelectedValues().Clear();
    savedPrompt = ValuesSavePath();
    // Stands in for the file dialog. It reads savePath when called, so Saved sets the path before
    // pressing the button, and it captures this, so it must not outlive the fixture.
    ValuesSavePath() = [this](wxWindow*) {
      ++prompts;
      return wxString::FromUTF8(savePath);
    };
    MakeFrame();
    grid = frame->GetValuesGrid();
    // A failure here skips the test body, so no test uses a null grid.
    ASSERT_TRUE(grid);
  }
  void TearDown() override {
    SelectedValues().Clear();
    ValuesSavePath() = savedPrompt;
    FrameTest::TearDown();
  }
  // Appends to the lines already collected, then refreshes the grid once.
  void Lines(std::initializer_list<const char*> lines) {
    for (const char* line : lines) SelectedValues().Add(wxString::FromUTF8(line));
    frame->RefreshValuesGrid();
  }
  void Button(int id) {
    wxCommandEvent event(wxEVT_BUTTON, id);
    frame->ProcessWindowEvent(event);
  }
  // Needs a fresh name on each call: a file left by an earlier save would be read as the result of
  // this one.
  std::string Saved(const std::string& name) {
    savePath = scratch + "/" + name;
    Button(kIdSaveValue);
    if (!wxFileExists(savePath)) return "<none>";
    wxFFile file(savePath, "rb");
    wxString text;
    if (!file.IsOpened() || !file.ReadAll(&text, wxConvUTF8)) return "<none>";
    return text.utf8_string();
  }

  wxGrid* grid = nullptr;
  ValuesSavePrompt savedPrompt;
  std::string savePath;
  int prompts = 0;
};

TEST_F(ValuesGrid, LinesFillTheGridGrowingItAndSelectingTheLastRow) {
  EXPECT_EQ(grid->GetNumberRows(), 9);
  EXPECT_EQ(grid->GetNumberCols(), 9);
  EXPECT_EQ(grid->GetName(), "grid");
  EXPECT_TRUE(grid->IsReadOnly(0, 0));
  // These nine bypass the refresh; the tenth line from Lines makes the grid grow from 9 to 10 rows
  // in one step.
  for (int i = 0; i < 9; ++i) SelectedValues().Add(wxString::Format("line%d", i));
  Lines({"walk:LASI\t\t12.5\t\t-3"});
  EXPECT_EQ(grid->GetNumberRows(), 10);
  EXPECT_EQ(grid->GetNumberCols(), 9);
  EXPECT_EQ(grid->GetCellValue(8, 0), "line8");
  EXPECT_EQ(grid->GetCellValue(9, 0), "walk:LASI");
  EXPECT_EQ(grid->GetCellValue(9, 1), "12.5");
  // The double tabs count as one separator, so -3 lands in column 2 and column 3 stays empty.
  EXPECT_EQ(grid->GetCellValue(9, 2), "-3");
  EXPECT_EQ(grid->GetCellValue(9, 3), "");
  EXPECT_EQ(grid->GetCellTextColour(9, 1), wxColour(0, 0, 255));
  EXPECT_NE(grid->GetCellTextColour(9, 0), wxColour(0, 0, 255));
  const wxArrayInt selected = grid->GetSelectedRows();
  ASSERT_EQ(selected.size(), 1u);
  EXPECT_EQ(selected[0], 9);
}

TEST_F(ValuesGrid, FieldsAndSavedFormsOfTheLines) {
  EXPECT_EQ(Strings(ValueFields("a\t\tb\t")), (std::vector<std::string>{"a", "b"}));
  EXPECT_TRUE(ValueFields("").empty());
  wxArrayString lines;
  for (const char* line : {"a\tb", "", "c"}) lines.Add(line);
  EXPECT_EQ(ValuesFileText(lines, false), "a\tb\n\nc");
  // In CSV a semicolon follows every field, the last included; an empty line stays empty and no
  // line break ends the text.
  EXPECT_EQ(ValuesFileText(lines, true), "a;b;\n\nc;");
}

TEST_F(ValuesGrid, SaveWritesTextOrCsvByTheExtension) {
  Button(kIdSaveValue);  // nothing collected: no dialog
  EXPECT_EQ(prompts, 0);
  Lines({"a\tb", "", "c\u00e9"});
  EXPECT_EQ(Saved("v.txt"), "a\tb\n\nc\u00e9");
  EXPECT_EQ(Saved("v.csv"), "a;b;\n\nc\u00e9;");
  // The extension is compared with its case, so V.CSV gets the tab-separated text.
  EXPECT_EQ(Saved("V.CSV"), "a\tb\n\nc\u00e9");
  EXPECT_EQ(prompts, 3);

  // Emptied so that the last entry can only come from the failing save below.
  CapturedLog().clear();
  EXPECT_EQ(Saved("missing/v.txt"), "<none>");
  ASSERT_FALSE(CapturedLog().empty());
  EXPECT_NE(CapturedLog().back().find("Unable to save Log File " + scratch +
                                      "/missing/v.txt: No such file or directory"),
            std::string::npos)
      << CapturedLog().back();
  EXPECT_EQ(SelectedValues().size(), 3u);
}

TEST_F(ValuesGrid, RemoveAsksForTheSelectedRowsAndKeepsTheOthersInOrder) {
  Lines({"l0", "l1", "l2", "l3", "l4"});
  // The refresh selected the last row, which Remove would otherwise ask about.
  grid->ClearSelection();
  {
    // Fails the test on any dialog; the block ends the hook before the questions that are
    // expected.
    wxTestingModalHook noDialog(__FILE__, __LINE__, "nothing selected");
    Button(kIdDeleteValue);
  }
  grid->SelectRow(1);
  // True adds row 3 to the selection instead of replacing row 1.
  grid->SelectRow(3, true);
  std::string asked;
  wxTEST_DIALOG(Button(kIdDeleteValue), Question(asked, wxID_NO));
  EXPECT_EQ(asked, "Delete 2 row(s)");
  EXPECT_EQ(SelectedValues().size(), 5u);
  wxTEST_DIALOG(Button(kIdDeleteValue), Question(asked, wxID_YES));
  // Indices 1 and 3 refer to the list before removal: taking out 1 first and then 3 unadjusted
  // would drop l4 instead of l3.
  EXPECT_EQ(Strings(SelectedValues()), (std::vector<std::string>{"l0", "l2", "l4"}));
  for (int row = 0; row < 3; ++row)
    EXPECT_EQ(grid->GetCellValue(row, 0), SelectedValues()[row]) << row;
  // The two rows leave the grid as well, 9 - 2 = 7, without refilling it to nine.
  EXPECT_EQ(grid->GetNumberRows(), 7);
}

TEST_F(ValuesGrid, ClearAsksThenEmptiesListAndGrid) {
  Lines({"a\t1", "b\t2"});
  std::string asked;
  wxTEST_DIALOG(Button(kIdClearValues), Question(asked, wxID_NO));
  EXPECT_EQ(asked, "Clear all setected values?");
  EXPECT_EQ(SelectedValues().size(), 2u);
  wxTEST_DIALOG(Button(kIdClearValues), Question(asked, wxID_YES));
  EXPECT_TRUE(SelectedValues().empty());
  EXPECT_EQ(grid->GetCellValue(0, 0), "");
  // This cell held the 2 of the second line.
  EXPECT_EQ(grid->GetCellValue(1, 1), "");
}

}  // namespace
}  // namespace apptest
