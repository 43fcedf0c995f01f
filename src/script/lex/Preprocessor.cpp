// The preprocessor's share of the lexer: directives after a '#' that starts a line, and macro
// expansion. Directives are token based: apart from the body of #define, which runs to the end
// of its line, a directive takes the tokens it needs and the source goes on with the next token
// wherever it stands.
#include <wx/intl.h>

#include <istream>
#include <string>

#include "platform/Text8.h"
#include "platform/TextCase.h"
#include "script/lex/DirectiveFiles.h"
#include "script/ext/ExtLibraries.h"
#include "script/lex/LexDefine.h"
#include "script/lex/LexStream.h"
#include "script/lex/ReadByte.h"
#include "script/lex/LexTokens.h"
#include "script/lex/YLex.h"
#include "script/files/ZeltPaths.h"

namespace {

std::string Translated(const char* text) {
  return platform::FromWx(wxGetTranslation(text));
}

std::string TranslatedWithName(const char* format, const std::string& name) {
  return platform::FromWx(wxString::Format(wxGetTranslation(format), platform::ToWx(name)));
}

bool StartsName(int c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_' || c == '@';
}

// Blanks outside literals, as the lexer sees them: every byte whose signed value is at most 32.
bool IsBlank(int c) {
  return static_cast<signed char>(c) <= ' ';
}

// Macros removed by #undef during their own expansion leave the table once it has ended.
void DropEndedMacros(LexList& table) {
  for (LexObj* obj = table.head; obj;) {
    LexObj* next = obj->next;
    const auto* define = static_cast<LexDefine*>(obj);
    if (define->undefined && define->busy == 0) table.Remove(obj);
    obj = next;
  }
}

}  // namespace

// ---- helpers ----

int YLex::ReadRaw() {
  if (!input) return -1;
  const int c = ReadByte(*input);
  if (c == std::char_traits<char>::eof()) return -1;
  if (lexstr) {
    ++lexstr->pos;
    if (c != '\n' && c != '\t' && c != '\v' && c != ' ' && c != '#') lexstr->atLineStart = 0;
  }
  return c;
}

int YLex::ReadOperand() {
  readingOperand_ = 1;
  int token;
  do token = ScanToken();
  while (token == lxRescan);
  readingOperand_ = 0;
  return token;
}

int YLex::ReadMacroOperand() {
  // A malformed operand is still looked up by its text (a keyword, a string or a number); a
  // token that writes no text, such as ';', must not match the text of the one before it.
  text[0] = 0;
  expand = 0;
  const int token = ReadOperand();
  expand = 1;
  return token;
}

LexDefine* YLex::FindMacro(const char* name) const {
  for (ListIdx i(defines, 1); i; i++) {
    auto* define = static_cast<LexDefine*>(i.cur);
    if (!define->undefined && platform::EqualNoCase(define->name.c_str(), name)) return define;
  }
  return nullptr;
}

void YLex::UpdateSkipping() {
  skipping = iflevel > 0 && ifstack[iflevel - 1] > 0 ? 1 : 0;
}

// ---- directives ----

int YLex::__preprocessor() {
  // A '#' after other text on its line, or one met while a directive reads its operand, is
  // the token '#' itself, which the parser rejects. The latter also keeps a run of malformed
  // directive lines from nesting calls one per line.
  if (readingOperand_ || !lexstr || !lexstr->atLineStart) {
    StoreValue(&ch, 1);
    return '#';
  }
  __whitespace();
  const int c = GetChar();
  if (c < 0) return lxRescan;
  if (!StartsName(c)) {
    PutBack(c);
    return lxRescan;
  }
  ch = static_cast<signed char>(c);
  // Scanned as any name: a word that is neither a directive nor a keyword may be a macro use.
  const int word = __name();

  switch (word) {
    case lxElse:
      if (iflevel == 0 && ifOverflow_ == 0) {
        yyerror(Translated("misplaced #else").c_str(), "", "");
        return lxRescan;
      }
      if (ifOverflow_ == 0 && ifstack[iflevel - 1] < 2) ifstack[iflevel - 1] ^= 1;
      UpdateSkipping();
      return lxRescan;
    case lxEndif:
      if (ifOverflow_ > 0) {
        --ifOverflow_;
      } else if (iflevel == 0) {
        yyerror(Translated("misplaced #endif").c_str(), "", "");
        return lxRescan;
      } else {
        --iflevel;
      }
      UpdateSkipping();
      return lxRescan;
    case lxIfdef:
    case lxIfndef:
      IfDirective(word == lxIfndef);
      return lxRescan;
    case lxDefine:
      if (!skipping) __definition();
      return lxRescan;
    case lxUndef:
      if (!skipping) UndefDirective();
      return lxRescan;
    case lxInclude:
      return IncludeDirective();
    case lxUse:
      return UseDirective();
    default:  // not a directive: the word is delivered as it is
      return word;
  }
}

void YLex::IfDirective(bool ifndef) {
  const int token = ReadMacroOperand();
  if (token != lxName) yyerror("syntax error", "", "");
  int state = 2;  // the whole construct lies inside a skipped block
  if (!skipping) {
    const bool defined = FindMacro(text);
    state = defined != ifndef ? 0 : 1;
  }
  if (iflevel < kMaxIfLevel) {
    ifstack[iflevel++] = state;
  } else {
    yyerror(Translated("too many nested #ifdef directives").c_str(), "", "");
    ++ifOverflow_;
  }
  UpdateSkipping();
}

void YLex::UndefDirective() {
  const int token = ReadMacroOperand();
  if (token != lxName) yyerror("syntax error", "", "");
  if (LexDefine* define = FindMacro(text)) {
    if (define->busy)
      define->undefined = 1;  // still being read: it leaves the table when its expansion ends
    else
      defines->Remove(define);
  }
  DropEndedMacros(*defines);
}

bool YLex::IsBeingRead(const std::string& path) const {
  if (!streams) return false;
  for (ListIdx i(streams, 1); i; i++) {
    auto* stream = static_cast<LStream*>(i.cur);
    if (stream->isFile() && stream->name == path) return true;
  }
  return false;
}

int YLex::IncludeDirective() {
  const int token = ReadOperand();
  // A block that is not taken includes nothing: its headers are neither read nor entered in
  // the include list.
  if (skipping) return lxRescan;
  if (token != lxString) {
    yyerror(Translated("String expected").c_str(), "", "");
  } else if (!FindIncludeFile(text)) {
    yyerror(TranslatedWithName("Unable to open ZLH library <%s>", text).c_str(), "", "");
  } else if (IsBeingRead(ResolveSourceFile(text))) {
    // A file that is still being read (the main file, or one whose #include led here) would
    // be read again inside itself.
    yyerror(TranslatedWithName("file <%s> includes itself", text).c_str(), "", "");
  } else if (!IsIncludeInList(text)) {
    AddIncludeInList(text);
    File(text, 0);
    input = nullptr;  // the included file is read next
    return lxRescan;
  }
  UpdateSkipping();
  return lxRescan;
}

int YLex::UseDirective() {
  const int token = ReadOperand();
  // A block that is not taken loads no library.
  if (skipping) return lxRescan;
  if (token != lxString) {
    yyerror(Translated("string expected !").c_str(), "", "");
    UpdateSkipping();
    return lxRescan;
  }
  const std::string written = text;
  const std::string file = UseLibraryName(written.c_str());
  // The loaded libraries are known by their base name followed by ".dll", so "mylib" and
  // "mylib.dll" name the same one.
  if (file.empty() || (!IsLibraryLoaded(file.c_str()) && InstallExtLibrary(file.c_str()) < 0)) {
    yyerror(TranslatedWithName("Unable to load library <%s>", written).c_str(), "", "");
    UpdateSkipping();
  }
  return lxRescan;
}

void YLex::__definition() {
  expand = 0;
  const int token = ReadOperand();
  expand = 1;
  std::string name = text;
  if (token == lxName && FindMacro(text)) {
    yyerror(Translated("redefinition of symbol ").c_str(), name.c_str(), "");
    return;  // the old definition stays; the rest of the line is read as source
  }
  if (token != lxName && token != yyVar && token != yyConst && token != yyStruct) {
    yyerror("error in definition", "", "");
    return;
  }
  DropEndedMacros(*defines);

  int c;
  do c = ReadRaw();
  while (c == ' ' || c == '\t');
  if (c < 0 || c == '\n') {
    if (c == '\n') NextLine();
    defines->Add(new LexDefine(name.c_str()));  // a flag: no parameters, no body
    return;
  }
  if (c == '(') {
    // The parameter list, kept with the name until the body is translated.
    name += '(';
    bool fits = true;
    for (;;) {
      c = ReadRaw();
      if (c < 0 || c == '\n') {
        yyerror("error in definition", "", "");  // on the line of the directive
        if (c == '\n') NextLine();
        return;
      }
      if (name.size() < static_cast<size_t>(kTextSize))
        name += static_cast<char>(c);
      else
        fits = false;
      if (c == ')') break;
    }
    if (!fits || CountMacroParams(name) > LexDefine::kMaxParams) {
      yyerror("error in definition", "", "");
      return;
    }
  } else {
    PutBack(c);
  }
  auto* define = new LexDefine(name.c_str());
  defines->Add(define);

  do c = ReadRaw();
  while (c == ' ' || c == '\t');
  PutBack(c);

  // The body runs to the end of the line. A backslash as the last thing on a line continues it
  // on the next one: the backslash and the line break become blanks, and the break is counted
  // so that the lines after the definition keep their numbers.
  std::string body;
  int lastMark = 0;                   // the last character other than a blank read
  size_t markAt = std::string::npos;  // where it was stored
  while (body.size() < static_cast<size_t>(kTextSize)) {
    c = ReadRaw();
    if (c < 0) break;
    if (c == '\n') {
      NextLine();
      // An empty line right after a continued one continues the body too: the last mark read
      // is still the backslash.
      if (lastMark != '\\') break;
      body[markAt] = ' ';
      body += ' ';
      continue;
    }
    if (c != ' ' && c != '\t') {
      lastMark = c;
      markAt = body.size();
    }
    body += static_cast<char>(c);
  }
  define->Translate(body.c_str());
}

// ---- macro use ----

int YLex::__macro(const char* used) {
  // Macros in a block that is not taken are not expanded: their arguments might run over the
  // #endif.
  if (skipping) return 0;
  LexDefine* define = FindMacro(used);
  if (!define || define->busy) return 0;
  const std::string name = define->name;

  // The expansion is reported on the line of the use.
  const LStream* usingStream = lexstr;
  const std::string usedIn = usingStream ? usingStream->name : std::string();
  const int line = usingStream ? usingStream->line : 1;
  const int pos = usingStream ? usingStream->pos : 0;

  std::optional<std::string> expansion;
  if (define->nparams == 0) {
    // Look for a '(' in the current stream only: reading on into the stream below would end an
    // expansion this name came from, and a macro could then expand inside its own expansion
    // without end.
    int c;
    do {
      c = ReadRaw();
      if (c == '\n') NextLine();
    } while (c >= 0 && IsBlank(c));
    if (c == '(') {
      yyerror(Translated("wrong number of arguments in macro ").c_str(), name.c_str(), "");
      return 0;
    }
    PutBack(c);
    expansion = define->Generate([] { return -1; });
  } else {
    __whitespace();
    const int c = GetChar();
    // At the end of all input the macro table may already be gone: define is not used again.
    if (c != '(') {
      yyerror(Translated("wrong number of arguments in macro ").c_str(), name.c_str(), "");
      return 0;
    }
    // Arguments are read from the stream that holds the '('; their line breaks are counted so
    // that the lines after a use written over several lines keep their numbers.
    expansion = define->Generate([this] {
      const int a = ReadRaw();
      if (a == '\n') NextLine();
      return a;
    });
    if (!expansion) {
      yyerror(Translated("bad arguments for macro ").c_str(), name.c_str(), "");
      return 0;
    }
  }

  expandedBytes_ += expansion->size() + 16;
  if (expandedBytes_ > kMaxExpansionBytes) {
    // Refused, and the input ends here: every further use would be refused the same way.
    yyerror(Translated("macro expansion too large: ").c_str(), name.c_str(), "");
    if (lexstr) {
      endName_ = lexstr->name;
      endLine_ = lexstr->line;
      endPos_ = lexstr->pos;
    }
    errorAtEnd_ = true;  // what the stop leaves open needs no report of its own
    while (!streams->isEmpty()) streams->Pop();
    lexstr = nullptr;
    input = nullptr;
    return 0;
  }

  // A trailing blank keeps the token scanners' look-ahead inside the expansion, so the last
  // token of an expansion is read while its macro is still busy, and never runs on into the
  // text after the use (a number before ".5", a name before more letters).
  auto* stream = new LSMacro(define, *expansion + " ");
  stream->name = usedIn;
  stream->line = line;
  stream->pos = pos;
  stream->atLineStart = 0;  // a use follows its name on the line
  streams->Push(stream);
  input = nullptr;
  return 1;
}
