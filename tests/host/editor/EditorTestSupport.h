// A script editor in a hidden frame, scratch files, and expectations for the editor's message
// boxes and file questions.
#pragma once

#include <gtest/gtest.h>
#include <wx/filename.h>
#include <wx/frame.h>
#include <wx/msgdlg.h>
#include <wx/testing.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "host/editor/ScriptEditor.h"

namespace editortest {

// A message box with this text and caption, answered with answer (wxID_YES, wxID_OK, ...).
class ExpectBox : public wxExpectModalBase<wxMessageDialog, ExpectBox> {
 public:
  ExpectBox(const wxString& text, const wxString& caption, int answer)
      : m_text(text), m_caption(caption), m_answer(answer) {}

 protected:
  int OnInvoked(wxMessageDialog* box) const override {
    EXPECT_EQ(box->GetMessage(), m_text);
    EXPECT_EQ(box->GetTitle(), m_caption);
    return m_answer;
  }

 private:
  wxString m_text, m_caption;
  int m_answer;
};

class EditorTest : public ::testing::Test {
 protected:
  void SetUp() override {
    folder = std::filesystem::temp_directory_path() /
             ("editor-" + std::to_string(::getpid()) + "-" +
              ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    frame = new wxFrame(nullptr, wxID_ANY, "editor test", wxDefaultPosition, wxSize(600, 400));
    editor = NewEditor(kScriptZelt);
    savedPrompts = EditorPrompts();
    EditorPrompts().file = [this](const wxString& message, const wxString&,
                                  const wxString&, const wxString&, int, wxWindow*) {
      asked.push_back(message.utf8_string());
      return answer;
    };
  }
  void TearDown() override {
    EditorPrompts() = savedPrompts;
    frame->Destroy();
    std::filesystem::remove_all(folder);
  }

  wxSTEditorSafe* NewEditor(int kind) {
    return new wxSTEditorSafe(frame, wxID_ANY, wxDefaultPosition, wxSize(500, 300), 0,
                              "wxSTEditor", kind);
  }
  wxString Write(const std::string& name, const std::string& bytes) {
    const std::filesystem::path path = folder / name;
    std::ofstream(path, std::ios::binary) << bytes;
    return wxString::FromUTF8(path.string());
  }
  static std::string Read(const wxString& path) {
    std::ifstream in(path.utf8_string(), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  // The editor's text as its UTF-8 bytes (embedded zero bytes kept).
  static std::string Bytes(wxSTEditorSafe* e) {
    const wxCharBuffer raw = e->GetTextRaw();
    return std::string(raw.data(), raw.length());
  }

  std::filesystem::path folder;
  wxFrame* frame = nullptr;
  wxSTEditorSafe* editor = nullptr;
  ScriptEditorPrompts savedPrompts;
  wxString answer;                 // what the file question answers
  std::vector<std::string> asked;  // the file questions asked
};

}  // namespace editortest
