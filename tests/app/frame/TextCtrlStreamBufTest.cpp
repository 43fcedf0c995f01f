// A stream into a text control: whole lines, whole UTF-8 characters, and the fallback once the
// control is gone.
#include <gtest/gtest.h>
#include <wx/frame.h>
#include <wx/textctrl.h>

#include <ostream>
#include <sstream>

#include "app/panes/TextCtrlStreamBuf.h"

namespace {

class TextCtrlStream : public ::testing::Test {
 protected:
  void SetUp() override {
    window = new wxFrame(nullptr, wxID_ANY, "stream");
    text = new wxTextCtrl(window, wxID_ANY, wxString(), wxDefaultPosition, wxDefaultSize,
                          wxTE_MULTILINE | wxTE_READONLY);
  }
  void TearDown() override { delete window; }

  wxFrame* window = nullptr;
  wxTextCtrl* text = nullptr;
  std::stringbuf fallback;
};

TEST_F(TextCtrlStream, LinesArriveWholeAndCharactersSplitAcrossWritesStayIntact) {
  TextCtrlStreamBuf buffer(text, &fallback);
  std::ostream out(&buffer);
  out << "first ";
  EXPECT_EQ(text->GetValue(), "");  // the line is not finished
  out << "line\nsecond";
  EXPECT_EQ(text->GetValue(), "first line\n");
  out << std::flush;
  EXPECT_EQ(text->GetValue(), "first line\nsecond");

  // "é" (C3 A9) and "→" (E2 86 92), each cut in two writes with a flush in between.
  out << " \xC3" << std::flush;
  out << "\xA9 \xE2" << std::flush;
  out << "\x86\x92" << std::endl;
  EXPECT_EQ(text->GetValue(), wxString::FromUTF8("first line\nsecond \xC3\xA9 \xE2\x86\x92\n"));

  // Bytes that are not UTF-8 read as Latin-1: nothing is lost.
  out << "caf\xE9\n";
  EXPECT_TRUE(text->GetValue().EndsWith(wxString::FromUTF8("caf\xC3\xA9\n")));
  EXPECT_EQ(fallback.str(), "");
}

TEST_F(TextCtrlStream, TextGoesToTheFallbackOnceTheControlIsGone) {
  TextCtrlStreamBuf buffer(text, &fallback);
  std::ostream out(&buffer);
  out << "shown\nheld";
  delete text;  // a closed page
  out << " back\n";
  EXPECT_EQ(fallback.str(), "held back\n");
}

}  // namespace
