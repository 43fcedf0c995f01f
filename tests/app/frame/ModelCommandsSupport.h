// The Model menu's commands on trials with and without a body model: the Yes/No and file
// questions answered from scripts of answers (and noted), the Hanavan script run by the test,
// the model tree read back by texts, and its refills counted.
#pragma once

#include <wx/dataview.h>
#include <wx/filename.h>

#include <deque>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "ModelPagesSupport.h"
#include "app/dialogs/ShellPrompts.h"
#include "app/frame/CommandIds.h"
#include "app/model/ModelScriptRun.h"
#include "model/MeasurementFile.h"
#include "platform/ByteOrder.h"

namespace apptest {

// A file question as it was put: message, folder, extension, wildcard and flags.
struct AskedFile {
  std::string message, folder, extension, wildcard;
  int flags = 0;
  bool parented = false;
};

// Counts the times the model tree is emptied (every fill starts so).
class ClearCounter : public wxDataViewModelNotifier {
 public:
  explicit ClearCounter(int& clears) : m_clears(clears) {}
  bool ItemAdded(const wxDataViewItem&, const wxDataViewItem&) override { return true; }
  bool ItemDeleted(const wxDataViewItem&, const wxDataViewItem&) override { return true; }
  bool ItemChanged(const wxDataViewItem&) override { return true; }
  bool ValueChanged(const wxDataViewItem&, unsigned int) override { return true; }
  bool Cleared() override {
    ++m_clears;
    return true;
  }
  void Resort() override {}

 private:
  int& m_clears;
};

class ModelCommandsTest : public ModelPages {
 protected:
  void SetUp() override {
    ModelPages::SetUp();
    savedQuestion = ShellQuestionPrompt();
    savedFile = ShellFilePrompt();
    savedRunner = ModelScriptRun();
    ShellQuestionPrompt() = [this](const wxString& text, const wxString& caption, long,
                                   wxWindow* parent) {
      questions.push_back((caption + ": " + text).utf8_string());
      EXPECT_EQ(parent, frame);
      if (answers.empty()) {
        ADD_FAILURE() << "unexpected question " << text;
        return wxNO;
      }
      const int answer = answers.front();
      answers.pop_front();
      return answer;
    };
    ShellFilePrompt() = [this](const wxString& message, const wxString& folder, const wxString&,
                               const wxString& extension, const wxString& wildcard, int flags,
                               wxWindow* parent) {
      asked.push_back({message.utf8_string(), folder.utf8_string(), extension.utf8_string(),
                       wildcard.utf8_string(), flags, parent != nullptr});
      if (files.empty()) {
        ADD_FAILURE() << "unexpected file question " << message;
        return wxString();
      }
      const std::string file = files.front();
      files.pop_front();
      return wxString::FromUTF8(file);
    };
    ModelScriptRun() = [](MyFrame&, const wxString& script, myGLCanvas*) {
      ADD_FAILURE() << "unexpected script " << script;
      return false;
    };
    CapturedLog().clear();
  }
  void TearDown() override {
    if (counter) frame->m_modelTree->GetModel()->RemoveNotifier(counter);
    ShellQuestionPrompt() = savedQuestion;
    ShellFilePrompt() = savedFile;
    ModelScriptRun() = savedRunner;
    ModelPages::TearDown();
  }

  // What Hanavan.zlt leaves for a subject of that body mass: 41 measurements after the file's
  // marker, the body mass last.
  static void WriteMeasurements(const std::string& path, double bodyMass) {
    std::string bytes(8 * (kMeasurementCount + 1), '\0');
    platform::StoreF64(&bytes[0], kMeasurementFileMarker, platform::ByteOrder::Little);
    for (int i = 0; i < kMeasurementCount; ++i)
      platform::StoreF64(&bytes[8 * (i + 1)], i == 40 ? bodyMass : 0.3 + 0.01 * i,
                         platform::ByteOrder::Little);
    std::ofstream(path, std::ios::binary) << bytes;
  }

  void Command(int id) {
    wxCommandEvent event(wxEVT_MENU, id);
    event.SetEventObject(frame);
    frame->ProcessWindowEvent(event);
  }
  static bool Logged(const std::string& text) {
    for (const std::string& line : CapturedLog())
      if (line.find(text) != std::string::npos) return true;
    return false;
  }
  // Whether the Log page (the frame's standard output) holds the text: a line that opens no box.
  bool InLogPage(const std::string& text) const {
    std::cout.flush();
    return frame->m_logText->GetValue().utf8_string().find(text) != std::string::npos;
  }

  // The leg trial without a model, in its own folder.
  myGLCanvas* OpenBareLeg(const std::string& folder = "bare") {
    const std::string dir = scratch + "/" + folder;
    std::filesystem::create_directories(dir);
    EXPECT_TRUE(trial_test::WriteModelTrial(dir + "/leg.c3d"));
    myGLCanvas* canvas = AddCanvas(dir + "/leg.c3d");
    EXPECT_FALSE(Model(canvas));
    return canvas;
  }
  static std::string Folder(myGLCanvas* canvas) {
    return wxFileName(canvas->GetFileName()).GetPath().utf8_string();
  }

  // The trial's three model strings, "model|joint|in3", without surrounding blanks.
  static std::string ModelStrings(myGLCanvas* canvas) {
    TDataFile* trial = Trial(canvas);
    char model[TC3DData::kTextSize], joint[TC3DData::kTextSize], in3[TC3DData::kTextSize];
    trial->GetDfnModel(model);
    trial->GetDfnJoint(joint);
    trial->GetDfnIn3(in3);
    // The writer pads them with blanks.
    return Trimmed(model) + "|" + Trimmed(joint) + "|" + Trimmed(in3);
  }
  static std::string Trimmed(const char* text) {
    return wxString::FromUTF8(text).Trim().Trim(false).utf8_string();
  }

  // ---- The model tree ----
  wxDataViewTreeCtrl* ModelTree() { return frame->m_modelTree; }
  // The texts of the tree's items, depth first, children indented by two spaces.
  std::vector<std::string> TreeTexts() {
    std::vector<std::string> texts;
    AppendTexts(wxDataViewItem(), "", texts);
    return texts;
  }
  void AppendTexts(const wxDataViewItem& parent, const std::string& indent,
                   std::vector<std::string>& texts) {
    for (int i = 0; i < ModelTree()->GetChildCount(parent); ++i) {
      const wxDataViewItem item = ModelTree()->GetNthChild(parent, i);
      texts.push_back(indent + ModelTree()->GetItemText(item).utf8_string());
      AppendTexts(item, indent + "  ", texts);
    }
  }
  // The item of that text anywhere in the tree; invalid when there is none.
  wxDataViewItem TreeItem(const std::string& text, const wxDataViewItem& parent = {}) {
    for (int i = 0; i < ModelTree()->GetChildCount(parent); ++i) {
      const wxDataViewItem item = ModelTree()->GetNthChild(parent, i);
      if (ModelTree()->GetItemText(item).utf8_string() == text) return item;
      const wxDataViewItem inside = TreeItem(text, item);
      if (inside.IsOk()) return inside;
    }
    return wxDataViewItem();
  }
  // From now on, the tree's refills are counted in treeClears.
  void CountTreeFills() {
    counter = new ClearCounter(treeClears);
    ModelTree()->GetModel()->AddNotifier(counter);
  }

  std::deque<int> answers;
  std::vector<std::string> questions;
  std::deque<std::string> files;
  std::vector<AskedFile> asked;
  int treeClears = 0;
  ClearCounter* counter = nullptr;  // owned by the tree's model
  ShellFileQuestion savedFile;      // the program's own file question
  ModelScriptRunner savedRunner;    // the program's own script run

 private:
  ShellQuestion savedQuestion;
};

}  // namespace apptest
