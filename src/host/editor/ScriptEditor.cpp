/*
 * Sets up a script editor page: margins, markers, colours and keyword lists. Both constructors end
 * in Init, which stores the kind, derives the language from it and calls SetScriptKeywords. That
 * picks the lexer and its usual words through ApplyLanguage, which also lays down the styles, and
 * then lets the kind replace the words. The dialogs' questions go through one shared table of
 * replaceable functions.
 */
#include "host/editor/ScriptEditor.h"

#include <wx/fdrepdlg.h>
#include <wx/filedlg.h>
#include <wx/printdlg.h>
#include <wx/textdlg.h>

#include "platform/gui/SaveFilePrompt.h"

wxIMPLEMENT_CLASS(wxSTEditorSafe, wxStyledTextCtrl);

namespace {

const wxColour kCaretLineNormal(255, 255, 196);
const wxColour kCaretLineAlert(255, 196, 196);

// Zelt ignores case and scripts are often written in capitals, but the C lexer compares words
// exactly: each word is listed in lower and in upper case.
wxString BothCases(const char* words) {
  const wxString lower(words);
  // Mixed case such as While matches neither form and stays uncoloured.
  return lower + " " + lower.Upper();
}

const char kZeltStatements[] =
    "break const var nil return exit continue do if then else while false float int for goto "
    "begin end loop step struct true and or not print function procedure proc func while";
const char kZeltBuiltins[] = "typeof sizeof print array empty fvector ivector aadd adel vadd";
const char kPlotCommands[] = "set plot splot with print from to at";
const char kPlotLabels[] = "xlabel ylabel title";
const char kCWords[] =
    "auto break case char const continue default do double else enum extern float for goto if "
    "inline int long register return short signed sizeof static struct switch typedef union "
    "unsigned void volatile while";
const char kCTypes[] = "NULL FILE size_t true false bool";
const char kJavaScriptWords[] =
    "break case catch class const continue debugger default delete do else export extends "
    "false finally for function if import in instanceof let new null return super switch this "
    "throw true try typeof undefined var void while with yield";
const char kPythonWords[] =
    "False None True and as assert async await break class continue def del elif else except "
    "finally for from global if import in is lambda nonlocal not or pass raise return try "
    "while with yield";

// The number is both the marker's handle and its bit in the margin mask, so it must stay below 32.
struct MarkerShape {
  int number;
  int symbol;
  wxColour colour;
};
const MarkerShape kMarkers[] = {
    {wxSTEditorSafe::kMarkerWarning, wxSTC_MARK_ARROW, wxColour(255, 255, 0)},
    {wxSTEditorSafe::kMarkerError, wxSTC_MARK_ARROW, wxColour(255, 0, 0)},
    {wxSTEditorSafe::kMarkerRound, wxSTC_MARK_ROUNDRECT, wxColour(255, 0, 0)},
    {wxSTEditorSafe::kMarkerGreen, wxSTC_MARK_ARROW, wxColour(0, 255, 0)},
    {wxSTEditorSafe::kMarkerBlue, wxSTC_MARK_ARROW, wxColour(0, 0, 255)},
};

constexpr int kLineMargin = 0;
constexpr int kMarkerMargin = 1;

}  // namespace

// The table is built on the first call and handed out by reference, so replacing a member changes
// that question for every later caller.
ScriptEditorPrompts& EditorPrompts() {
  static ScriptEditorPrompts prompts{
      [](const wxString& message, const wxString& folder, const wxString& file,
         const wxString& wildcard, int flags, wxWindow* parent) {
        if (flags & wxFD_SAVE) return AskSaveFile(message, folder, file, wildcard, flags, parent);
        return wxFileSelector(message, folder, file, wxString(), wildcard, flags, parent);
      },
      [](wxWindow* parent, wxPrintDialogData& data) {
        wxPrintDialog dialog(parent, &data);
        if (dialog.ShowModal() != wxID_OK) return false;
        // Copied back only after OK, so a cancelled dialog leaves the caller's settings as they
        // were.
        data = dialog.GetPrintDialogData();
        return true;
      },
      [](wxWindow* parent, wxPageSetupDialogData& data) {
        wxPageSetupDialog dialog(parent, &data);
        if (dialog.ShowModal() == wxID_OK) data = dialog.GetPageSetupDialogData();
      },
      [](wxWindow* parent, const wxString& message, const wxString& caption, long initial,
         long& value) {
        wxTextEntryDialog dialog(parent, message, caption, wxString::Format("%ld", initial));
        if (dialog.ShowModal() != wxID_OK) return false;
        // Blanks at both ends are dropped first: " 42 " gives 42, while "4x" or an empty box gives
        // false.
        return dialog.GetValue().Trim().Trim(false).ToLong(&value);
      }};
  return prompts;
}

wxSTEditorSafe::wxSTEditorSafe(wxWindow* parent, wxWindowID id, const wxPoint& pos,
                               const wxSize& size, long style, const wxString& name, int kind)
    : wxStyledTextCtrl(parent, id, pos, size, style, name) {
  Init(kind);
}

wxSTEditorSafe::wxSTEditorSafe(wxWindow* parent, const wxString& fileName)
    : wxStyledTextCtrl(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, 0, "wxSTEditor"),
      m_fileName(fileName) {
  // The file is not read here, so m_modTime stays invalid.
  Init(kScriptZelt);
}

// The find dialog goes now: left to the toolkit's deferred deletion it would outlive the editor
// its handlers are bound to.
wxSTEditorSafe::~wxSTEditorSafe() {
  delete m_findDialog;
}

void wxSTEditorSafe::Init(int kind) {
  m_kind = kind;
  m_language = LanguageOfKind(kind);
  // The control then takes and returns UTF-8 bytes, the form the editortext functions work with.
  SetCodePage(wxSTC_CP_UTF8);
  SetMarginType(kMarkerMargin, wxSTC_MARGIN_SYMBOL);
  SetMarginWidth(kMarkerMargin, 16);
  int mask = 0;
  // Markers 1 to 5 give 2 + 4 + 8 + 16 + 32 = 62, so the symbol margin shows these and no others.
  for (const MarkerShape& marker : kMarkers) mask |= 1 << marker.number;
  SetMarginMask(kMarkerMargin, mask);
  // An empty mask keeps marker symbols out of the line numbers.
  SetMarginMask(kLineMargin, 0);
  SetCaretLineVisible(true);
  SetScriptKeywords(false);
}

void wxSTEditorSafe::DefineStyles() {
  StyleResetDefault();
  StyleSetFont(wxSTC_STYLE_DEFAULT, wxFont(wxFontInfo(10).Family(wxFONTFAMILY_TELETYPE)));
  // Copies the default style to all the others. It must follow the font, which it spreads, and
  // precede the colours, which it would wipe out.
  StyleClearAll();
  const wxColour comment(0, 128, 0), word(0, 0, 192), word2(128, 0, 128), text(160, 32, 32),
      number(0, 128, 128), preprocessor(128, 96, 0);
  const auto style = [this](int number, const wxColour& colour, bool bold = false) {
    StyleSetForeground(number, colour);
    StyleSetBold(number, bold);
  };
  // The lexers reuse the same style numbers for different things, so only the active lexer's set
  // may be coloured.
  if (m_language == EditorLanguage::Python) {
    style(wxSTC_P_COMMENTLINE, comment);
    style(wxSTC_P_COMMENTBLOCK, comment);
    style(wxSTC_P_NUMBER, number);
    style(wxSTC_P_STRING, text);
    style(wxSTC_P_CHARACTER, text);
    style(wxSTC_P_TRIPLE, text);
    style(wxSTC_P_TRIPLEDOUBLE, text);
    style(wxSTC_P_WORD, word, true);
    style(wxSTC_P_CLASSNAME, word2, true);
    style(wxSTC_P_DEFNAME, word2, true);
  } else if (m_language != EditorLanguage::Text) {
    style(wxSTC_C_COMMENT, comment);
    style(wxSTC_C_COMMENTLINE, comment);
    style(wxSTC_C_COMMENTDOC, comment);
    style(wxSTC_C_COMMENTLINEDOC, comment);
    style(wxSTC_C_NUMBER, number);
    style(wxSTC_C_WORD, word, true);
    style(wxSTC_C_WORD2, word2, true);
    style(wxSTC_C_STRING, text);
    style(wxSTC_C_CHARACTER, text);
    style(wxSTC_C_PREPROCESSOR, preprocessor);
  }
  // Line numbers are coloured for every language, plain text included, and after StyleClearAll,
  // which resets them too.
  StyleSetForeground(wxSTC_STYLE_LINENUMBER, wxColour(96, 96, 96));
  StyleSetBackground(wxSTC_STYLE_LINENUMBER, wxColour(232, 232, 232));
}

void wxSTEditorSafe::ApplyLanguage() {
  switch (m_language) {
    case EditorLanguage::Text:
      SetLexer(wxSTC_LEX_NULL);
      break;
    case EditorLanguage::Python:
      SetLexer(wxSTC_LEX_PYTHON);
      SetKeyWords(0, kPythonWords);
      break;
    case EditorLanguage::CFamily:
      SetLexer(wxSTC_LEX_CPP);
      SetKeyWords(0, kCWords);
      SetKeyWords(1, kCTypes);
      break;
    case EditorLanguage::JavaScript:
      SetLexer(wxSTC_LEX_CPP);
      SetKeyWords(0, kJavaScriptWords);
      // JavaScript shares its lexer with the C family, so the second list is emptied lest C type
      // names stay coloured.
      SetKeyWords(1, wxString());
      break;
  }
  // Runs whichever lexer was chosen, since the style set depends on the language.
  DefineStyles();
}

void wxSTEditorSafe::SetScriptKeywords(bool alert) {
  SetMarginType(kLineMargin, wxSTC_MARGIN_NUMBER);
  // Room for five digits, with the underscore as a gap.
  SetMarginWidth(kLineMargin, TextWidth(wxSTC_STYLE_LINENUMBER, "_99999"));
  ApplyLanguage();
  // The kind's words must come after ApplyLanguage, which would put the language's own lists back.
  // A Zelt page whose language is not the C family keeps that language's words.
  if (m_kind == kScriptZelt && m_language == EditorLanguage::CFamily) {
    SetKeyWords(0, BothCases(kZeltStatements));
    SetKeyWords(1, BothCases(kZeltBuiltins));
  } else if (m_kind == kScriptPlot && m_language != EditorLanguage::Text &&
             m_language != EditorLanguage::Python) {
    // Plot words are listed in lower case only, so SET stays plain.
    SetKeyWords(0, kPlotCommands);
    SetKeyWords(1, kPlotLabels);
  }
  // Colours the whole text again, -1 meaning its end, so that text already in the page follows the
  // new lists.
  Colourise(0, -1);
  for (const MarkerShape& marker : kMarkers)
    MarkerDefine(marker.number, marker.symbol, marker.colour, marker.colour);
  // The alert lasts until the next call with false.
  SetCaretLineBackground(alert ? kCaretLineAlert : kCaretLineNormal);
}

void wxSTEditorSafe::ShowLine(int line) {
  // Out-of-range lines are clamped: in a text of 100 lines, 250 becomes 99 and -3 becomes 0.
  line = std::max(0, std::min(line, GetLineCount() - 1));
  // Opens a fold that hides the line, so that the caret does not land out of sight.
  EnsureVisible(line);
  GotoLine(line);
  // The line in the middle of the page rather than at its edge.
  ScrollToLine(std::max(0, line - LinesOnScreen() / 2));
}
