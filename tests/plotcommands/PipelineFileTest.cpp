// Pipeline files and the list buttons: the file's exact bytes, reading back, CRLF line ends,
// long lines, wrong counts and short files; Add through its choice dialog, Remove, Clear, and
// Save and Load through the file prompt with the pipeline folder as working folder.
#include <gtest/gtest.h>
#include <wx/choicdlg.h>
#include <wx/filedlg.h>
#include <wx/filefn.h>
#include <wx/modalhook.h>
#include <wx/stattext.h>
#include <wx/testing.h>

#include <fstream>
#include <sstream>

#include "StandInFrame.h"
#include "plot/commands/PipelineCommands.h"
#include "plot/commands/PipelineFile.h"

// The choice dialog answered with one index, or cancelled with -1.
template <>
class wxExpectModal<wxSingleChoiceDialog> : public wxExpectModalBase<wxSingleChoiceDialog> {
 public:
  explicit wxExpectModal(int choice) : choice_(choice) {}

 protected:
  // The method is const and the expectation is a temporary, so what the dialog showed goes into
  // static members that the test can still read once the dialog is gone. It is read before the
  // answer is set, because SetSelection would overwrite the preselected index.
  int OnInvoked(wxSingleChoiceDialog* dialog) const override {
    offered = Offered(dialog);
    preselected = dialog->GetSelection();
    message = Message(dialog);
    title = dialog->GetTitle().utf8_string();
    if (choice_ < 0) return wxID_CANCEL;
    // The dialog is never shown. The caller takes the return value as the result of ShowModal and
    // then asks for the selection, so the index has to be set before wxID_OK is returned.
    dialog->SetSelection(choice_);
    return wxID_OK;
  }

 public:
  // The choices are taken from the list box among the direct children. A list nested in a panel
  // would not be found, and the result would be empty.
  static std::vector<std::string> Offered(wxSingleChoiceDialog* dialog) {
    std::vector<std::string> out;
    for (wxWindow* child : dialog->GetChildren())
      if (auto* list = dynamic_cast<wxListBox*>(child))
        for (unsigned i = 0; i < list->GetCount(); ++i)
          out.push_back(list->GetString(i).utf8_string());
    return out;
  }
  // Returns the first static text only, so a message laid out over several text controls comes
  // back in part. Without such a child it is empty.
  static std::string Message(wxSingleChoiceDialog* dialog) {
    for (wxWindow* child : dialog->GetChildren())
      if (auto* text = dynamic_cast<wxStaticText*>(child)) return text->GetLabel().utf8_string();
    return std::string();
  }
  // These hold the last dialog that was answered and are not reset between dialogs, so a test must
  // check them before it opens the next one.
  static std::vector<std::string> offered;
  static int preselected;
  static std::string message, title;

 private:
  int choice_;
};
// Members of a full specialization are defined as for an ordinary class, without a template
// prefix. In a header shared by several sources they would be defined more than once.
std::vector<std::string> wxExpectModal<wxSingleChoiceDialog>::offered;
int wxExpectModal<wxSingleChoiceDialog>::preselected = -1;
std::string wxExpectModal<wxSingleChoiceDialog>::message;
std::string wxExpectModal<wxSingleChoiceDialog>::title;

using namespace plotcommands_test;
using Strings = std::vector<std::string>;

namespace {

// Binary mode keeps the line ends as stored. A file that cannot be opened gives an empty string,
// the same as an empty file.
std::string ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}
// The temporary stream is closed at the end of the statement, so the bytes are on disk before the
// next read. An existing file is replaced.
void WriteBytes(const std::string& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}
// The list starts with an entry of its own, so a reader that appends instead of replacing shows up
// in the comparison. A failed read returns a marker entry, which keeps it apart from a file that
// yields no entries.
Strings Read(const std::string& path) {
  wxArrayString entries;
  entries.Add("left over");
  if (!ReadPipelineFile(wxString::FromUTF8(path), entries)) return {"<unreadable>"};
  Strings out;
  for (const wxString& e : entries) out.push_back(e.utf8_string());
  return out;
}

// Replaces the file prompt by one that records its arguments and returns the preset answer, so
// that Save and Load run without a dialog.
class PipelineFiles : public CommandFixture {
 protected:
  void SetUp() override {
    CommandFixture::SetUp();
    previous = SetPipelineFilePrompt(
        [this](wxWindow*, const wxString& title, const wxString& folder, long style) {
          // The working folder is noted inside the prompt because it may differ only while the
          // question is open.
          prompts.push_back(
              {title.utf8_string(), folder.utf8_string(), style, wxGetCwd().utf8_string()});
          return answer;
        });
  }
  void TearDown() override {
    // The installed prompt captures this fixture, so it must be taken out before the fixture is
    // destroyed.
    SetPipelineFilePrompt(previous);
    CommandFixture::TearDown();
  }
  struct Prompted {
    std::string title, folder;
    long style;
    std::string cwd;
  };
  PipelineFilePrompt previous;
  // Empty by default, which the commands take as a cancelled prompt.
  wxString answer;
  std::vector<Prompted> prompts;
};

TEST_F(PipelineFiles, SavedFileListsTheCountThenTheEntries) {
  const std::string path = Path("two.pip");
  main->SetEntries({"Filter", "Differentiate"});
  answer = wxString::FromUTF8(path);
  OnSavePipeline(*main);
  EXPECT_EQ(ReadBytes(path), "2\nFilter\nDifferentiate\n");
  // A different entry is put in first, so the check after loading proves that the list was
  // replaced by the file's entries.
  main->SetEntries({"Clear data"});
  OnLoadPipeline(*main);
  EXPECT_EQ(main->Entries(), Strings({"Filter", "Differentiate"}));
  ASSERT_EQ(prompts.size(), 2u);
  EXPECT_EQ(prompts[0].title, "Save pipeline file");
  EXPECT_EQ(prompts[0].style, long(wxFD_SAVE));
  EXPECT_EQ(prompts[1].title, "Load pipeline file");
  EXPECT_EQ(prompts[1].style, long(wxFD_OPEN));
}

TEST_F(PipelineFiles, ReadingCases) {
  // Of the 300 bytes the first 255 are kept. The other 45 are skipped up to the line end and do
  // not become an entry, so "Filter" is still the second of the three.
  const std::string long300(300, 'a');
  // "é" (two bytes) across the 255-byte cut: the partial character is dropped.
  const std::string accented = std::string(254, 'b') + "\xC3\xA9" + "cc";
  struct Case {
    const char* what;
    std::string bytes;
    Strings entries;
  } cases[] = {
      {"CRLF line ends", "2\r\nFilter\r\nDifferentiate\r\n", {"Filter", "Differentiate"}},
      {"no line end at the end", "2\nFilter\nBase Line", {"Filter", "Base Line"}},
      {"text after the count", "1 entries\nFill Gap\n", {"Fill Gap"}},
      {"empty entry", "3\nFilter\n\nScale Factor\n", {"Filter", "", "Scale Factor"}},
      {"any text is an entry", "1\nnot an operation\n", {"not an operation"}},
      {"count not a number", "x\nFilter\n", {}},
      {"count 0", "0\nFilter\n", {}},
      {"negative count", "-3\nFilter\n", {}},
      {"empty file", "", {}},
      {"fewer lines than the count", "5\nFilter\nScale Factor\n", {"Filter", "Scale Factor"}},
      {"huge count", "99999999999999999999\nFilter\n", {"Filter"}},
      {"fewer entries kept than lines", "1\nFilter\nScale Factor\n", {"Filter"}},
      {"long line cut alone",
       "3\n" + long300 + "\nFilter\nBase Line\n",
       {std::string(255, 'a'), "Filter", "Base Line"}},
      {"cut at a character", "1\n" + accented + "\n", {std::string(254, 'b')}},
      {"UTF-8 entry", "1\nFiltre \xC3\xA9tendu\n", {"Filtre \xC3\xA9tendu"}},
  };
  // The count is an upper limit: 5 with two lines gives two entries, and 1 with two lines gives
  // one. Every case rewrites the same file, so nothing remains from the case before.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string path = Path("case.pip");
    WriteBytes(path, c.bytes);
    EXPECT_EQ(Read(path), c.entries);
  }
  EXPECT_EQ(Read(Path("missing.pip")), Strings({"<unreadable>"}));
  EXPECT_EQ(Read(Path("")), Strings({"<unreadable>"}));  // a folder
}

TEST_F(PipelineFiles, CancelledOrFailedPromptsChangeNothing) {
  const std::string path = Path("kept.pip");
  WriteBytes(path, "1\nFilter\n");
  main->SetEntries({"Base Line"});
  // Both commands run with the empty answer, so neither the file nor the list may take the other's
  // content.
  answer = wxString();  // cancelled
  OnSavePipeline(*main);
  OnLoadPipeline(*main);
  EXPECT_EQ(ReadBytes(path), "1\nFilter\n");
  EXPECT_EQ(main->Entries(), Strings({"Base Line"}));
  answer = wxString::FromUTF8(Path("absent.pip"));  // cannot be opened
  OnLoadPipeline(*main);
  EXPECT_EQ(main->Entries(), Strings({"Base Line"}));
  // The parent folder does not exist, so the save fails and must not leave a file behind.
  answer = wxString::FromUTF8(Path("no-folder/x.pip"));  // cannot be written
  OnSavePipeline(*main);
  EXPECT_FALSE(wxFileExists(answer));
}

TEST_F(PipelineFiles, PipelineFolderIsTheWorkingFolderWhileAsking) {
  const wxString cwd = wxGetCwd();
  main->pipelineDir = wxString::FromUTF8(Path(""));
  answer = "relative.pip";  // resolved in the pipeline folder
  main->SetEntries({"Filter"});
  OnSavePipeline(*main);
  // The working folder is put back after the command, yet the relative name must be resolved
  // before that, or the file would land in the test's own folder.
  EXPECT_EQ(wxGetCwd(), cwd);
  ASSERT_EQ(prompts.size(), 1u);
  EXPECT_EQ(prompts[0].folder, Path(""));
  std::string folder = Path("");
  folder.pop_back();  // without its closing '/'
  EXPECT_EQ(prompts[0].cwd, folder);
  EXPECT_EQ(ReadBytes(Path("relative.pip")), "1\nFilter\n");
}

TEST_F(PipelineFiles, AddRemoveAndClear) {
  using Expect = wxExpectModal<wxSingleChoiceDialog>;
  { wxTEST_DIALOG(OnCalcAdd(*main), Expect(2)); }
  // Index 2 of this list is "Filter" and index 7 is "Fill Gap", the two entries expected below.
  // The cancelled third dialog adds nothing.
  EXPECT_EQ(Expect::offered, Strings({"Differentiate", "Integration", "Filter", "Scale Factor",
                                      "Add Offset", "Base Line", "Clear data", "Fill Gap"}));
  EXPECT_EQ(Expect::preselected, 0);
  EXPECT_EQ(Expect::title, "Calc functions");
  EXPECT_EQ(Expect::message, "Select one function to apply");
  { wxTEST_DIALOG(OnCalcAdd(*main), Expect(7)); }
  { wxTEST_DIALOG(OnCalcAdd(*main), Expect(-1)); }
  EXPECT_EQ(main->Entries(), Strings({"Filter", "Fill Gap"}));

  // Removing without a selection must leave the list alone rather than drop the first or last
  // entry.
  OnCalcRemove(*main);  // nothing selected
  EXPECT_EQ(main->Entries(), Strings({"Filter", "Fill Gap"}));
  main->list->SetSelection(0);
  OnCalcRemove(*main);
  EXPECT_EQ(main->Entries(), Strings({"Fill Gap"}));
  OnCalcClear(*main);
  EXPECT_TRUE(main->Entries().empty());
}

}  // namespace
