// Document pages of the views book: the open and import commands with their filters.
#include <wx/aui/auibook.h>
#include <wx/filedlg.h>

#include <string>
#include <vector>

#include "AppTestSupport.h"
#include "OpenFileSupport.h"
#include "app/CommandIds.h"
#include "app/OpenFileWildcard.h"
#include "app/ShellPrompts.h"
#include "canvas/MotionView.h"
#include "shape/trial/ShapeC3D.h"

namespace apptest {
namespace {

TEST(OpenFileWildcard, TenFormatGroupsInOrderThenAllFiles) {
  const char* pieces[] = {
      "Motion data "
      "files|*.c3d;*.mdf;*.cme;*.ric;*.rif;*.rah;*.raw;*.txt;*.trb;*.trc;*.trt;*.taf;*.bvh;c#*.*|",
      "shape files|*.dxf;*.dxf.gz;*.dat;*.obj;*.3ds;*.shl;*.txv;*.txv.gz;*.shl.gz|",
      "Motion BVH files (*.bvh)|*.bvh|",
      "OBJ files (*.obj)|*.obj|",
      "3DS files (*.3ds)|*.3ds|",
      "DXF files (*.dxf;*.dxf)|*.dxf;*.dxf.gz|",
      "Iso Surface files (*.dat)|*.dat|",
      "SHL files (*.shl)|*.shl|",
      "Vertex/Facet files (*.txv)|*.txv;*.txv.gz|",
      "All files (*.*)|*.*"};
  std::string joined;
  for (const char* piece : pieces) joined += piece;
  EXPECT_EQ(GetOpenFileWildcard().utf8_string(), joined);
  EXPECT_EQ(GetOpenFileWildcard(), GetOpenFileWildcard());
  EXPECT_EQ(GetAnalogDataWildcard(), "Analog Data files|*.txt;*.trt|All files (*.*)|*.*");
}

// The open dialogs answered by the test: what each was asked with, and the paths it gives.
class OpenCommands : public OpenFileTest {
 protected:
  struct Asked {
    std::string message, wildcard;
    int flags;
    wxWindow* parent;
  };

  void SetUp() override {
    OpenFileTest::SetUp();
    savedFilesPrompt = ShellOpenFilesPrompt();
    ShellOpenFilesPrompt() = [this](const wxString& message, const wxString& wildcard,
                                    wxWindow* parent) {
      asked.push_back({message.utf8_string(), wildcard.utf8_string(), -1, parent});
      wxArrayString paths;
      for (const std::string& path : chosen) paths.Add(wxString::FromUTF8(path));
      return paths;
    };
    // The single selector; the save offer after a file of another format is cancelled.
    ShellFilePrompt() = [this](const wxString& message, const wxString& folder,
                               const wxString& file, const wxString& extension,
                               const wxString& wildcard, int flags, wxWindow* parent) {
      if (message == "Save data file") return wxString();
      EXPECT_TRUE(folder.empty() && file.empty() && extension.empty());
      asked.push_back({message.utf8_string(), wildcard.utf8_string(), flags, parent});
      return chosen.empty() ? wxString() : wxString::FromUTF8(chosen.front());
    };
  }
  void TearDown() override {
    ShellOpenFilesPrompt() = savedFilesPrompt;
    OpenFileTest::TearDown();
  }
  void Command(int id) {
    wxCommandEvent event(wxEVT_MENU, id);
    frame->ProcessWindowEvent(event);
  }
  std::vector<std::string> PageTexts() const {
    std::vector<std::string> texts;
    for (size_t i = 0; i < book->GetPageCount(); ++i)
      texts.push_back(book->GetPageText(i).utf8_string());
    return texts;
  }
  // Two analog channels of three samples, as the import reads them.
  std::string WriteAnalogText(const std::string& name) { return Write(name, "1\t2\n3\t4\n5\t6\n"); }

  ShellFilesQuestion savedFilesPrompt;
  std::vector<Asked> asked;
  std::vector<std::string> chosen;  // empty: the dialog is cancelled
};

TEST_F(OpenCommands, WithNewTabsEveryChosenFileOpensInTurn) {
  chosen = {WriteTrial("b.c3d"), Write("a.zlt", "// a\n"), WriteTrial("c.c3d")};
  Command(wxID_OPEN);
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_EQ(asked[0].message, "Select files");
  EXPECT_EQ(asked[0].wildcard, GetOpenFileWildcard().utf8_string());
  EXPECT_EQ(asked[0].parent, frame);
  EXPECT_EQ(PageTexts(), (std::vector<std::string>{"b.c3d", "a.zlt", "c.c3d"}));

  // A file that cannot be opened does not stop the ones after it.
  chosen = {scratch + "/absent.c3d", WriteTrial("d.c3d")};
  Command(wxID_OPEN);
  EXPECT_EQ(PageTexts().back(), "d.c3d");
  EXPECT_EQ(book->GetPageCount(), 4u);

  chosen.clear();
  Command(wxID_OPEN);
  Command(kIdImportAnalogData);
  EXPECT_EQ(book->GetPageCount(), 4u);
}

TEST_F(OpenCommands, WithoutNewTabsOneFileIsChosenWithTheSingleSelector) {
  frame->m_open_new_tab = false;
  chosen = {WriteTrial("walk.c3d"), WriteTrial("other.c3d")};
  Command(wxID_OPEN);
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_EQ(asked[0].message, "Choose shape Model");
  EXPECT_EQ(asked[0].wildcard, GetOpenFileWildcard().utf8_string());
  EXPECT_EQ(asked[0].flags, wxFD_OPEN);
  EXPECT_EQ(asked[0].parent, nullptr);
  EXPECT_EQ(PageTexts(), std::vector<std::string>{"walk.c3d"});

  chosen.clear();
  Command(wxID_OPEN);
  EXPECT_EQ(asked.size(), 2u);
  EXPECT_EQ(PageTexts(), std::vector<std::string>{"walk.c3d"});
}

// The import filter, and the import flag: the text file becomes the analog samples of a
// one-point trial, where opening it reads its columns as points.
TEST_F(OpenCommands, ImportReadsTheFileAsAnalogData) {
  for (bool newTab : {true, false}) {
    SCOPED_TRACE(newTab);
    frame->m_open_new_tab = newTab;
    asked.clear();
    chosen = {WriteAnalogText(newTab ? "emg1.txt" : "emg2.txt")};
    Command(kIdImportAnalogData);
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].wildcard, GetAnalogDataWildcard().utf8_string());
    shapeC3D* motion = frame->GetCurrentMotion();
    ASSERT_TRUE(motion);
    EXPECT_EQ(motion->data->GetChannelCount(), 2);
    EXPECT_EQ(motion->data->GetPointCount(), 1);
    EXPECT_EQ(motion->data->GetFrameCount(), 3);
  }
}

}  // namespace
}  // namespace apptest
