// What an editor colours and marks: the styles its lexer gives, read back, for each kind.
#include "EditorTestSupport.h"

namespace editortest {
namespace {

// The style at the first occurrence of word in the editor's text.
int StyleOf(wxSTEditorSafe* e, const char* word) {
  const int at = e->FindText(0, e->GetLength(), word, wxSTC_FIND_MATCHCASE);
  EXPECT_NE(at, wxSTC_INVALID_POSITION) << word;
  return at == wxSTC_INVALID_POSITION ? -1 : e->GetStyleAt(at);
}

TEST_F(EditorTest, ZeltKeywordsCommentsAndTextsEachGetTheirOwnStyleInBothCases) {
  editor->SetText("PROCEDURE Walk\n  x = fvector(3) // the note\n  print \"a text\"\nend\n");
  editor->Colourise(0, -1);
  const int keyword = StyleOf(editor, "PROCEDURE");
  const int comment = StyleOf(editor, "// the note");
  const int text = StyleOf(editor, "\"a text\"");
  const int plain = StyleOf(editor, "Walk");
  EXPECT_EQ(keyword, wxSTC_C_WORD);
  EXPECT_EQ(comment, wxSTC_C_COMMENTLINE);
  EXPECT_EQ(text, wxSTC_C_STRING);
  EXPECT_EQ(StyleOf(editor, "fvector"), wxSTC_C_WORD2);
  EXPECT_EQ(StyleOf(editor, "print"), wxSTC_C_WORD);
  EXPECT_EQ(StyleOf(editor, "end"), wxSTC_C_WORD);
  // Each of them is drawn unlike the rest of the text.
  for (int style : {keyword, comment, text})
    EXPECT_NE(editor->StyleGetForeground(style), editor->StyleGetForeground(plain)) << style;
  EXPECT_NE(editor->StyleGetForeground(comment), editor->StyleGetForeground(text));
}

// Each kind has its own words: what is a keyword in one is plain text in another.
TEST_F(EditorTest, EachKindColoursItsOwnWords) {
  struct Case {
    int kind;
    const char* text;
    const char* word;
    int style;
  };
  const Case cases[] = {
      {kScriptZelt, "procedure p\n", "procedure", wxSTC_C_WORD},
      {kScriptC, "procedure p\n", "procedure", wxSTC_C_IDENTIFIER},
      {kScriptC, "int n; /* c */\n", "int", wxSTC_C_WORD},
      {kScriptJavaScript, "function f() { return 1; }\n", "function", wxSTC_C_WORD},
      {kScriptJavaScript, "function f() { return 1; }\n", "1", wxSTC_C_NUMBER},
      {kScriptPython, "def f():\n  # note\n  return 'x'\n", "def", wxSTC_P_WORD},
      {kScriptPython, "def f():\n  # note\n  return 'x'\n", "# note", wxSTC_P_COMMENTLINE},
      {kScriptPython, "def f():\n  # note\n  return 'x'\n", "'x'", wxSTC_P_CHARACTER},
      {kScriptPlot, "plot x // note\n", "plot", 0},  // a new plot page: plain text
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.text) + " / " + c.word);
    wxSTEditorSafe* e = NewEditor(c.kind);
    e->SetText(c.text);
    e->Colourise(0, -1);
    EXPECT_EQ(StyleOf(e, c.word), c.style);
  }
}

// Markers 1 to 5 as the error list uses them, shown in a margin of their own beside the line
// numbers.
TEST_F(EditorTest, MarkersAndMarginsAreDefined) {
  const struct {
    int number, symbol;
    wxColour colour;
  } markers[] = {{1, wxSTC_MARK_ARROW, wxColour(255, 255, 0)},
                 {2, wxSTC_MARK_ARROW, wxColour(255, 0, 0)},
                 {3, wxSTC_MARK_ROUNDRECT, wxColour(255, 0, 0)},
                 {4, wxSTC_MARK_ARROW, wxColour(0, 255, 0)},
                 {5, wxSTC_MARK_ARROW, wxColour(0, 0, 255)}};
  editor->SetText("a\nb\nc\nd\ne\n");
  for (const auto& m : markers) {
    EXPECT_EQ(editor->GetMarkerSymbolDefined(m.number), m.symbol) << m.number;
    editor->MarkerAdd(m.number - 1, m.number);
    EXPECT_EQ(editor->MarkerGet(m.number - 1), 1 << m.number) << m.number;
  }
  EXPECT_EQ(editor->GetMarginType(0), wxSTC_MARGIN_NUMBER);
  EXPECT_GT(editor->GetMarginWidth(0), 0);
  EXPECT_GT(editor->GetMarginWidth(1), 0);
  EXPECT_EQ(editor->GetMarginMask(1) & (1 << 2), 1 << 2);
  EXPECT_EQ(editor->GetCaretLineBackground(), wxColour(255, 255, 196));
  editor->SetScriptKeywords(true);
  EXPECT_EQ(editor->GetCaretLineBackground(), wxColour(255, 196, 196));
}

}  // namespace
}  // namespace editortest
